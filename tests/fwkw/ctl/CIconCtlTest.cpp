// The icon control through the headless driver: the notifications of push and switch icons
// (a release counts only after a press on the icon), where its picture sits in its face, read
// back from a snapshot, and BTN_SET_IMAGE's copy and its null.

#include "tests/fwkw/ctl/CtlFixture.h"
#include "tests/support/SolidImage.h"

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/IImage.h"
#include "fwkw/sdk/IImageCtl.h"

#include <cstring>

namespace {

using Entry = NotifyLog::Entry;
using Log = std::vector<Entry>;
constexpr unsigned int ICON_SEL = BTN_SELECT_CHANGE;
constexpr uint32_t RED = 0xFFFF0000;

class CIconCtlTest : public CtlTest {
protected:
    // One icon (id 10) at (10, 10), 32 x 32, with the flags given, without a picture.
    CWindowMac* Window(const wchar_t* flags)
    {
        return Build(std::wstring(L"WINDOW,7,100,100,200,100,0\n{\nCONTAINER,1\n{\n"
                                  L"ICON,10,PARENT,10,10,32,32,0,\"\",")
            + flags + L"\n}\n}\nEND\n");
    }

    // The colour of a pixel of the window as the driver's snapshot saves it.
    uint32_t Snapped(int32_t x, int32_t y)
    {
        Play("snap " + tmp.file("icon.png"));
        Ref<IImage> shot(MakeImage(tmp.wfile("icon.png").c_str()));
        if (!shot)
            return 0;
        auto* info = reinterpret_cast<const IMGINFO*>(shot->Msg(IMG_GET_INFO, nullptr));
        if (x < 0 || y < 0 || uint32_t(x) >= info->width || uint32_t(y) >= info->height)
            return 0;
        uint32_t v = 0;
        std::memcpy(&v, info->pixels + ((size_t(info->height) - 1 - y) * info->width + x) * 4, 4);
        return v;
    }
};

TEST_F(CIconCtlTest, NotificationsOfPushAndSwitchIcons)
{
    struct Case {
        const char* name;
        const wchar_t* flags;
        std::string events;
        Log expected;
    };
    const Case cases[] = {
        { "switch toggles at each press", L"SWITCH", "click 26 26\nclick 26 26\nclick 26 26\n",
            { { 10, ICON_SEL, 1 }, { 10, ICON_SEL, 0 }, { 10, ICON_SEL, 1 } } },
        { "switch turns on at the press", L"SWITCH", "down 26 26\n", { { 10, ICON_SEL, 1 } } },
        { "switch ignores moves and leaving while on", L"SWITCH", "click 26 26\nmove 30 30\nmove 150 80\nup 26 26\n",
            { { 10, ICON_SEL, 1 } } },
        { "push notifies once per click", L"NONE", "click 26 26\nclick 26 26\nclick 26 26\n",
            { { 10, ICON_SEL, 1 }, { 10, ICON_SEL, 1 }, { 10, ICON_SEL, 1 } } },
        { "push notifies at the release", L"NONE", "down 26 26\n", {} },
        { "push released after a press elsewhere", L"NONE", "down 150 80\nmove 26 26\nup 26 26\n", {} },
        { "push pressed, led away and back", L"NONE", "down 26 26\nmove 150 80\nmove 26 26\nup 26 26\n", {} },
        { "push released twice after one press", L"NONE", "down 26 26\nup 26 26\nup 26 26\n", { { 10, ICON_SEL, 1 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CWindowMac* w = Window(c.flags);
        ASSERT_NE(w, nullptr);
        log.entries.clear();
        Play(c.events);
        EXPECT_EQ(log.entries, c.expected);
        w->Msg(WIN_CLOSE, nullptr);
        backend->PumpUntilIdle();
    }
}

TEST_F(CIconCtlTest, APictureSitsInTheMiddleOfTheFace)
{
    CWindowMac* w = Window(L"NONE");
    ASSERT_NE(w, nullptr);
    IMObject* icon = Find(w, 10);
    ASSERT_EQ(Rect(icon), (RECT { 10, 10, 42, 42 }));
    {
        Ref<IImage> red = SolidImage(16, 16, RED);
        icon->Msg(BTN_SET_IMAGE, red.get());
    }
    backend->PumpUntilIdle();
    // 16 x 16 in 32 x 32: eight pixels in from each side.
    EXPECT_EQ(Snapped(18, 18), RED);
    EXPECT_EQ(Snapped(33, 33), RED);
    EXPECT_NE(Snapped(17, 18), RED);
    EXPECT_NE(Snapped(18, 17), RED);
    EXPECT_NE(Snapped(34, 33), RED);
    EXPECT_NE(Snapped(33, 34), RED);
    // Odd sizes round toward the top-left: 15 x 15 starts (32 - 15 + 1) / 2 = 9 in.
    icon->Msg(BTN_SET_IMAGE, SolidImage(15, 15, 0xFF00FF00).get());
    backend->PumpUntilIdle();
    EXPECT_EQ(Snapped(19, 19) & 0xFFFFFF, 0x00FF00u);
    EXPECT_NE(Snapped(18, 19) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(Snapped(33, 33) & 0xFFFFFF, 0x00FF00u);
    EXPECT_NE(Snapped(34, 33) & 0xFFFFFF, 0x00FF00u);
}

TEST_F(CIconCtlTest, SetImageKeepsACopyAndNullRemovesIt)
{
    CWindowMac* w = Window(L"NONE");
    ASSERT_NE(w, nullptr);
    IMObject* icon = Find(w, 10);
    Ref<IImage> red = SolidImage(16, 16, RED);
    icon->Msg(BTN_SET_IMAGE, red.get());
    // The caller's image changes and goes away; the icon still shows what it was given.
    auto* info = reinterpret_cast<const IMGINFO*>(red->Msg(IMG_GET_INFO, nullptr));
    std::memset(info->pixels, 0, info->size);
    red.reset();
    icon->Msg(CTL_CHANGED, MsgParam(1));
    backend->PumpUntilIdle();
    EXPECT_EQ(Snapped(26, 26), RED);
    icon->Msg(BTN_SET_IMAGE, nullptr);
    backend->PumpUntilIdle();
    EXPECT_NE(Snapped(26, 26), RED);
}

} // namespace
