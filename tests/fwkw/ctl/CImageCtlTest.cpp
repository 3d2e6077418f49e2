// The image control through the headless driver: the picture at the control's top-left corner,
// drawn whole even when larger, the frame around the picture, a picture loaded by file name, and
// BTN_SET_IMAGE's copy and its null, which gives the background back.

#include "tests/fwkw/ctl/CtlFixture.h"
#include "tests/support/SolidImage.h"

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/IImage.h"
#include "fwkc/sdk/IRscMgr.h"
#include "fwkw/sdk/IImageCtl.h"

#include <algorithm>

namespace {

constexpr uint32_t BLUE = 0xFF0000FF;

class CImageCtlTest : public CtlTest {
protected:
    // One image control (id 20) at (10, 10), 60 x 40.
    CWindowMac* Window(const std::wstring& name, const wchar_t* flags)
    {
        window = Build(L"WINDOW,7,100,100,200,100,0\n{\nCONTAINER,1\n{\nIMAGE,20,PARENT,10,10,60,40,0,\"" + name
            + L"\"," + flags + L"\n}\n}\nEND\n");
        return window;
    }

    uint32_t Pixel(int32_t x, int32_t y)
    {
        std::vector<uint32_t> px;
        int32_t width = 0, height = 0;
        backend->Surface(window->PlatformId(), px, width, height);
        return px.at(size_t(y) * width + x);
    }

    CWindowMac* window = nullptr;
};

TEST_F(CImageCtlTest, DrawsAtTheTopLeftCornerAndWholeWhenLarger)
{
    ASSERT_NE(Window(L"", L"NONE"), nullptr);
    IMObject* image = Find(window, 20);
    EXPECT_EQ(image->Msg(OBJ_TYPE_CODE, nullptr), MRESULT(0x30009));
    const uint32_t background = Pixel(15, 15);
    // No file name: no picture, nothing drawn.
    EXPECT_NE(background, BLUE);
    image->Msg(BTN_SET_IMAGE, SolidImage(20, 10, BLUE).get());
    backend->PumpUntilIdle();
    EXPECT_EQ(Pixel(10, 10), BLUE);
    EXPECT_EQ(Pixel(29, 19), BLUE);
    EXPECT_EQ(Pixel(30, 19), background);
    EXPECT_EQ(Pixel(29, 20), background);
    // 80 x 50 in a 60 x 40 control: nothing clips it.
    image->Msg(BTN_SET_IMAGE, SolidImage(80, 50, BLUE).get());
    backend->PumpUntilIdle();
    EXPECT_EQ(Pixel(89, 59), BLUE);
}

TEST_F(CImageCtlTest, NullTakesThePictureAwayAndTheBackgroundComesBack)
{
    ASSERT_NE(Window(L"", L"NONE"), nullptr);
    IMObject* image = Find(window, 20);
    const uint32_t background = Pixel(15, 15);
    image->Msg(BTN_SET_IMAGE, SolidImage(20, 10, BLUE).get());
    backend->PumpUntilIdle();
    ASSERT_EQ(Pixel(15, 15), BLUE);
    // A smaller picture leaves nothing of the larger one.
    image->Msg(BTN_SET_IMAGE, SolidImage(4, 4, BLUE).get());
    backend->PumpUntilIdle();
    EXPECT_EQ(Pixel(15, 15), background);
    image->Msg(BTN_SET_IMAGE, nullptr);
    backend->PumpUntilIdle();
    EXPECT_EQ(Pixel(10, 10), background);
}

TEST_F(CImageCtlTest, TheFrameGoesAroundThePictureNotTheControl)
{
    for (const wchar_t* flags : { L"FRAME", L"FRAME|ROUNDED" }) {
        SCOPED_TRACE(std::string(flags, flags + std::wcslen(flags)));
        ASSERT_NE(Window(L"", flags), nullptr);
        const uint32_t background = Pixel(35, 35);
        Find(window, 20)->Msg(BTN_SET_IMAGE, SolidImage(20, 10, BLUE).get());
        backend->PumpUntilIdle();
        // The picture's own edge pixels carry the frame; its middle and the control beyond it
        // do not.
        EXPECT_NE(Pixel(15, 10), BLUE);
        EXPECT_NE(Pixel(29, 15), BLUE);
        EXPECT_EQ(Pixel(20, 15), BLUE);
        EXPECT_EQ(Pixel(35, 35), background);
        window->Msg(WIN_CLOSE, nullptr);
        backend->PumpUntilIdle();
    }
}

TEST_F(CImageCtlTest, LoadsItsPictureByFileName)
{
    ASSERT_EQ(SaveImgFile(tmp.wfile("blue.png").c_str(), SolidImage(8, 8, BLUE).get()), 1);
    ASSERT_NE(Window(tmp.wfile("blue.png"), L"NONE"), nullptr);
    EXPECT_EQ(Pixel(17, 17), BLUE);
    EXPECT_NE(Pixel(18, 18), BLUE);
}

TEST_F(CImageCtlTest, TheBuiltInCloseBoxIsARedDiscWithAWhiteCross)
{
    // Image 2, drawn at build time, is what dialogs and title bars show as their close box.
    auto* close = reinterpret_cast<IMObject*>(GPSend(GP_RSC_MGR, RSCMGR_RSC_OBJ, MsgParam(2)));
    ASSERT_NE(close, nullptr);
    auto* info = reinterpret_cast<const IMGINFO*>(close->Msg(IMG_GET_INFO, nullptr));
    ASSERT_EQ(info->width, 16u);
    ASSERT_EQ(info->height, 16u);
    ASSERT_NE(Window(L"", L"NONE"), nullptr);
    const uint32_t background = Pixel(10, 10);
    Find(window, 20)->Msg(BTN_SET_IMAGE, close);
    backend->PumpUntilIdle();
    // Transparent outside the disc, white at the cross's middle, red between the arms.
    EXPECT_EQ(Pixel(10, 10), background);
    EXPECT_EQ(Pixel(18, 18) & 0xFFFFFF, 0xFFFFFFu);
    const uint32_t face = Pixel(18, 13);
    EXPECT_GT((face >> 16) & 0xFF, 0xA0u);
    EXPECT_LT((face >> 8) & 0xFF, 0x60u);
}

} // namespace
