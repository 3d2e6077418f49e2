// The corner masks of the built-in pack (drawn at build time by tools/mkmasks) as the image
// operations use them: found by number through the resource manager, expanded over rectangles.

#include "fwkc/sdk/IPackMgr.h"
#include "fwkc/sdk/IRscMgr.h"
#include "fwkc/sdk/IServices.h"
#include "fwkw/sdk/IDraw.h"
#include "tests/fwkc/image/ImageFixture.h"
#include "tests/support/SessionMgrDouble.h"

#include <cstdlib>

namespace {

class BuiltInMaskTest : public GPFixture {
protected:
    void SetUp() override
    {
        GPFixture::SetUp();
        SetSlot(GP_SESSION_MGR, &session);
        services.reset(MakeServices());
        packs.reset(MakePackMgr());
        LoadDefaultResources();
        rsc.reset(MakeRscMgr());
    }
    void TearDown() override
    {
        rsc.reset();
        packs.reset();
        services.reset();
        GPFixture::TearDown();
    }
    SessionMgrDouble session;
    Ref<IMObject> services, packs, rsc;
};

} // namespace

TEST_F(BuiltInMaskTest, EveryMaskIsARoundedBoxOfItsRadius)
{
    // Number and corner radius: 2N, N, 3 (frame only), 2N (round at the top only).
    const struct { uint32_t id; int radius; bool frameOnly, squareBottom; } masks[] = {
        { 50, 0, false, false }, { 51, 2, false, false }, { 53, 6, false, false },
        { 56, 12, false, false }, { 60, 0, false, false }, { 62, 2, false, false },
        { 64, 4, false, false }, { 68, 3, true, false }, { 70, 0, false, true },
        { 73, 6, false, true }, { 76, 12, false, true } };
    for (auto& m : masks) {
        auto* img = reinterpret_cast<IImage*>(rsc->Msg(RSCMGR_RSC_OBJ, MsgParam(m.id)));
        ASSERT_NE(img, nullptr) << m.id;
        const IMGINFO* info = Info(img);
        const int n = 2 * m.radius + 4;
        ASSERT_EQ(int(info->width), n) << m.id;
        ASSERT_EQ(int(info->height), n) << m.id;
        const int mid = n - n / 2;  // the row and column an expansion repeats
        EXPECT_EQ(PixelAt(img, mid, 0), 0xFF000000u) << m.id;  // frame: opaque, grey 0
        EXPECT_EQ(PixelAt(img, mid, mid), m.frameOnly ? 0u : 0xFFFFFFFFu) << m.id;
        EXPECT_EQ(PixelAt(img, 0, mid), 0xFF000000u) << m.id;
        // Round corners leave the corner pixel (mostly) out; square ones keep it whole.
        auto cornerKept = [&](int y) { return PixelAt(img, 0, y) >> 24; };
        if (m.radius == 0)
            EXPECT_EQ(cornerKept(0), 255u) << m.id;
        else
            EXPECT_LT(cornerKept(0), 128u) << m.id;
        if (m.radius == 0 || m.squareBottom)
            EXPECT_EQ(cornerKept(n - 1), 255u) << m.id;
        else
            EXPECT_LT(cornerKept(n - 1), 128u) << m.id;
    }
}

TEST_F(BuiltInMaskTest, ARoundedFrameIsFirstColourOnTheEdgeAndSecondInside)
{
    Ref<IImage> target(MakeImage(40, 24));
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 40; ++x)
            SetPixel(target.get(), x, y, 0xFF808080u);
    Ref<IMObject> dc(MakeDraw(target.get()));
    RECT r { 2, 2, 37, 21 };
    MSGS_DrawRndFrame frame { &r, 0xFF203040u, 0xFFF0E0D0u, 10, 3 };  // image 53, radius 6
    dc->Msg(DRAW_F_RND_FRAME, &frame);

    dc->Msg(DRAW_F_COLOR, MsgParam(0xFF203040u));
    RECT a { 0, 0, 0, 0 };
    dc->Msg(DRAW_F_RECT_P, &a);
    dc->Msg(DRAW_F_COLOR, MsgParam(0xFFF0E0D0u));
    RECT b { 1, 0, 1, 0 };
    dc->Msg(DRAW_F_RECT_P, &b);
    const uint32_t first = PixelAt(target.get(), 0, 0), second = PixelAt(target.get(), 1, 0);
    EXPECT_EQ(PixelAt(target.get(), 20, 2), first);     // top edge
    EXPECT_EQ(PixelAt(target.get(), 2, 12), first);     // left edge
    EXPECT_EQ(PixelAt(target.get(), 37, 12), first);    // right edge
    EXPECT_EQ(PixelAt(target.get(), 20, 21), first);    // bottom edge
    EXPECT_EQ(PixelAt(target.get(), 20, 12), second);   // inside
    EXPECT_EQ(PixelAt(target.get(), 2, 2), 0xFF808080u);   // the round corner leaves it
    EXPECT_EQ(PixelAt(target.get(), 38, 12), 0xFF808080u); // outside
    if (const char* out = std::getenv("FWK_SAVE_PNG"))
        target->Msg(IMG_SAVE_TO_FILE_A, const_cast<char*>(out));
}
