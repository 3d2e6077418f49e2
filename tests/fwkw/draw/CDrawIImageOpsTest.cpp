// Image operations with sources whose pixels encode their own coordinates, so every written
// pixel tells which source pixel it came from.

#include "fwkc/sdk/IRscMgr.h"
#include "fwkw/sdk/IDraw.h"
#include "tests/fwkc/image/ImageFixture.h"
#include "tests/support/RecordingObject.h"
#include "tests/support/SessionMgrDouble.h"

#include <vector>

namespace {

constexpr uint32_t kBg = 0xFFFFFFFFu;  // never a coordinate pixel: those have 0 in red

uint32_t Coord(int x, int y) { return 0xFF000000u | uint32_t(x) << 8 | uint32_t(y); }

// A w x h image whose pixel (x, y) is 0xFF000000 | x << 8 | y.
Ref<IImage> CoordImage(int w, int h)
{
    Ref<IImage> img(MakeImage(uint32_t(w), uint32_t(h)));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            SetPixel(img.get(), x, y, Coord(x, y));
    return img;
}

class ImageOpsTest : public GPFixture {
protected:
    void SetUp() override
    {
        GPFixture::SetUp();
        SetSlot(GP_SESSION_MGR, &session);
    }
    // A white w x h target with its drawing context.
    void Target(int w, int h)
    {
        target.reset(MakeImage(uint32_t(w), uint32_t(h)));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                SetPixel(target.get(), x, y, kBg);
        dc.reset(MakeDraw(target.get()));
        width = w;
        height = h;
    }
    uint32_t At(int x, int y) { return PixelAt(target.get(), x, y); }
    // Every pixel: the coordinates expected there, or kBg where nothing is drawn.
    template <class F>
    void ExpectEach(F expected)
    {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                ASSERT_EQ(At(x, y), expected(x, y)) << "at " << x << "," << y;
    }

    SessionMgrDouble session;
    Ref<IImage> target;
    Ref<IMObject> dc;
    int width = 0, height = 0;
};

} // namespace

TEST_F(ImageOpsTest, CopyPlacesTheImageAtItsOffsetAndClipsAtTheEdges)
{
    Target(20, 30);
    Ref<IImage> src = CoordImage(4, 3);
    MSGS_DrawCopy copy { src.get(), 10, 20 };
    dc->Msg(DRAW_COPY, &copy);
    ExpectEach([](int x, int y) {
        return x >= 10 && x <= 13 && y >= 20 && y <= 22 ? Coord(x - 10, y - 20) : kBg;
    });
    Target(3, 3);
    MSGS_DrawCopy off { src.get(), -2, -1 };
    dc->Msg(DRAW_COPY, &off);
    ExpectEach([](int x, int y) { return x < 2 && y < 2 ? Coord(x + 2, y + 1) : kBg; });

    // The image's own origin is subtracted from the position.
    Target(20, 30);
    Info(src.get())->originX = 2;
    Info(src.get())->originY = -1;
    dc->Msg(DRAW_COPY, &copy);
    ExpectEach([](int x, int y) {
        return x >= 8 && x <= 11 && y >= 21 && y <= 23 ? Coord(x - 8, y - 21) : kBg;
    });
}

TEST_F(ImageOpsTest, StretchingTwiceGivesTwoByTwoBlocksAndKeepsItsSourceInside)
{
    Target(6, 6);
    Ref<IImage> src = CoordImage(2, 2);
    RECT dest { 0, 0, 3, 3 };
    MSGS_DrawStretch stretch { src.get(), &dest, nullptr };
    dc->Msg(DRAW_STRETCH, &stretch);
    ExpectEach([](int x, int y) { return x < 4 && y < 4 ? Coord(x / 2, y / 2) : kBg; });

    // A source part reaching past the image on both sides is the image itself.
    Ref<IImage> big = CoordImage(3, 3);
    RECT all { 0, 0, 5, 5 };
    RECT past { -7, -3, 40, 9 };
    MSGS_DrawStretch wide { big.get(), &all, &past };
    dc->Msg(DRAW_STRETCH, &wide);
    ExpectEach([](int x, int y) { return Coord(x / 2, y / 2); });
    RECT inner { 1, 1, 2, 1 };
    MSGS_DrawStretch part { big.get(), &all, &inner };
    dc->Msg(DRAW_STRETCH, &part);
    ExpectEach([](int x, int) { return Coord(1 + x / 3, 1); });
}

// A stretched row that nothing clips is written by the row kernels; one that the clip cuts,
// pixel by pixel. Both give the same pixels, in every compositing mode, from translucent
// sources, at kept and changed widths.
TEST_F(ImageOpsTest, StretchedRowsComeOutAsPixelByPixelWhateverTheMode)
{
    Ref<IImage> src(MakeImage(3, 2));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            SetPixel(src.get(), x, y, uint32_t(40 + 70 * x + 20 * y) << 24 | 0x00C08040u | uint32_t(x << 8 | y));
    const RECT dests[] = { { 1, 1, 7, 5 }, { 2, 0, 4, 4 }, { -2, 1, 8, 3 } };
    for (uint32_t mode : { 0u, 1u, 2u, 3u, 4u, 5u }) {
        for (const RECT& dest : dests) {
            MSGS_DrawStretch stretch { src.get(), const_cast<RECT*>(&dest), nullptr };
            auto draw = [&](bool cutEveryRow) {
                Target(9, 7);
                for (int y = 0; y < 7; ++y)
                    for (int x = 0; x < 9; ++x)
                        SetPixel(target.get(), x, y, 0x80000000u | uint32_t(x * 25) << 16 | uint32_t(y * 30));
                dc->Msg(DRAW_SET_MODE, MsgParam(mode));
                if (cutEveryRow) {
                    RECT column { 3, 0, 3, 6 };
                    dc->Msg(CLIP_RMV_RECT, &column);
                }
                dc->Msg(DRAW_STRETCH, &stretch);
                std::vector<uint32_t> pixels;
                for (int y = 0; y < 7; ++y)
                    for (int x = 0; x < 9; ++x)
                        pixels.push_back(At(x, y));
                return pixels;
            };
            std::vector<uint32_t> rows = draw(false), pixels = draw(true);
            for (size_t i = 0; i < rows.size(); ++i) {
                if (i % 9 != 3) {
                    ASSERT_EQ(rows[i], pixels[i]) << "mode " << mode << ", pixel " << i % 9 << "," << i / 9;
                }
            }
        }
    }
}

TEST_F(ImageOpsTest, ExpandRepeatsTheMiddleColumnAndRowOrCutsAtTheRight)
{
    Ref<IImage> src = CoordImage(5, 3);
    Target(9, 5);
    RECT wide { 0, 0, 8, 4 };
    MSGS_DrawImgRect expand { src.get(), &wide };
    dc->Msg(DRAW_IMG_EXPAND, &expand);
    const int cols[9] = { 0, 1, 2, 3, 3, 3, 3, 3, 4 };
    const int rows[5] = { 0, 1, 2, 2, 2 };
    ExpectEach([&](int x, int y) { return Coord(cols[x], rows[y]); });

    Target(4, 3);
    RECT narrow { 0, 0, 2, 1 };
    MSGS_DrawImgRect cut { src.get(), &narrow };
    dc->Msg(DRAW_IMG_EXPAND, &cut);
    ExpectEach([](int x, int y) { return x < 3 && y < 2 ? Coord(x, y) : kBg; });

    // One pixel wide: its only column is the one repeated.
    Ref<IImage> thin = CoordImage(1, 1);
    Target(3, 1);
    RECT line { 0, 0, 2, 0 };
    MSGS_DrawImgRect one { thin.get(), &line };
    dc->Msg(DRAW_IMG_EXPAND, &one);
    ExpectEach([](int, int) { return Coord(0, 0); });
}

TEST_F(ImageOpsTest, FitAndCentrePlaceTheImageInTheRectangle)
{
    Ref<IImage> src = CoordImage(20, 10);
    Target(12, 12);
    RECT r { 0, 0, 9, 9 };
    MSGS_DrawImgRect fit { src.get(), &r };
    dc->Msg(DRAW_FIT_IN, &fit);
    // Full width, 5 rows scaled from 10, placed at 2 and running to 2 + 5.
    ExpectEach([](int x, int y) -> uint32_t {
        if (x > 9 || y > 9)
            return kBg;
        if (y < 2 || y > 7)
            return 0xFF000000u;
        return Coord(x * 20 / 10, (y - 2) * 10 / 6);
    });

    Ref<IImage> small = CoordImage(4, 3);
    Target(10, 10);
    MSGS_DrawImgRect centre { small.get(), &r };
    dc->Msg(DRAW_CENTER_IN, &centre);
    ExpectEach([](int x, int y) {
        return x >= 3 && x <= 6 && y >= 3 && y <= 5 ? Coord(x - 3, y - 3) : kBg;
    });
}

TEST_F(ImageOpsTest, TilesRepeatFromTheCornerAndAreNotCutAtTheRectangle)
{
    Ref<IImage> src = CoordImage(3, 2);
    Target(10, 6);
    RECT r { 0, 0, 7, 3 };
    MSGS_DrawImgRect tile { src.get(), &r };
    dc->Msg(DRAW_IMG_TILE_FILL, &tile);
    ExpectEach([](int x, int y) { return x < 9 && y < 4 ? Coord(x % 3, y % 2) : kBg; });
}

TEST_F(ImageOpsTest, RotationTakesEveryPixelFromInsideTheSource)
{
    Ref<IImage> src = CoordImage(8, 6);
    for (double angle : { 0.0, 0.3, 1.2, 3.0, -2.0 }) {
        Target(40, 40);
        RECT past { -4, -4, 30, 30 };
        MSGS_DrawRotate rot { src.get(), 20, 20, 16, 12, &past, angle };
        dc->Msg(DRAW_ROTATE, &rot);
        int written = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) {
                uint32_t p = At(x, y);
                if (p == kBg)
                    continue;
                ++written;
                ASSERT_EQ(p & 0xFFFF0000u, 0xFF000000u) << angle;
                ASSERT_LT((p >> 8) & 0xFF, 8u) << angle;
                ASSERT_LT(p & 0xFF, 6u) << angle;
            }
        // About the turned 16 x 12 rectangle, edges excluded.
        EXPECT_GT(written, 140) << angle;
        EXPECT_LT(written, 16 * 12 + 40) << angle;
    }
    // Unturned at twice the size, the centre holds the source's middle.
    Target(40, 40);
    MSGS_DrawRotate flat { src.get(), 20, 20, 16, 12, nullptr, 0.0 };
    dc->Msg(DRAW_ROTATE, &flat);
    EXPECT_EQ(At(20, 20), Coord(4, 3));
    EXPECT_EQ(At(13, 15), Coord(0, 0));
}

TEST_F(ImageOpsTest, ColourKeyReplacesOnlyExactMatches)
{
    Target(4, 1);
    RECT a { 0, 0, 1, 0 };
    dc->Msg(DRAW_F_COLOR, MsgParam(0xFF112233u));
    dc->Msg(DRAW_F_RECT_P, &a);
    SetPixel(target.get(), 2, 0, At(0, 0) & 0x7FFFFFFFu);  // same colour, other alpha
    const uint32_t keyed = At(0, 0);
    MSGS_DrawColorKey key { 0xFF112233u, 0, 0xFF445566u };
    dc->Msg(DRAW_COLOR_KEY, &key);
    dc->Msg(DRAW_F_COLOR, MsgParam(0xFF445566u));
    RECT b { 3, 0, 3, 0 };
    dc->Msg(DRAW_F_RECT_P, &b);
    EXPECT_NE(At(0, 0), keyed);
    EXPECT_EQ(At(0, 0), At(3, 0));
    EXPECT_EQ(At(1, 0), At(3, 0));
    EXPECT_EQ(At(2, 0), keyed & 0x7FFFFFFFu);
}

namespace {

// Serves one mask image for every resource number and records the numbers asked for.
class MaskRscDouble : public RecordingObject {
public:
    MRESULT Msg(unsigned int msg, void* param) override
    {
        RecordingObject::Msg(msg, param);
        if (msg != RSCMGR_RSC_OBJ)
            return 0;
        asked.push_back(uint32_t(ParamValue(param)));
        return reinterpret_cast<MRESULT>(mask);
    }
    IMObject* mask = nullptr;
    std::vector<uint32_t> asked;
};

// A 4 x 4 mask, transparent in its top-left pixel only, served for every number.
struct CornerMask {
    CornerMask() : image(MakeImage(4, 4))
    {
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                SetPixel(image.get(), x, y, x == 0 && y == 0 ? 0x00000000u : 0xFFFFFFFFu);
        rsc.mask = image.get();
    }
    Ref<IImage> image;
    MaskRscDouble rsc;
};

} // namespace

TEST_F(ImageOpsTest, TrimsPickTheirMaskByKindAndSizeAndScaleByItsAlpha)
{
    CornerMask masks;
    MaskRscDouble& rsc = masks.rsc;
    SetSlot(GP_RSC_MGR, &rsc);

    const struct { int32_t kind, size; uint32_t image; } cases[] = {
        { -10, 3, 73 }, { -10, 9, 71 }, { 2, 5, 68 }, { 5, 6, 61 }, { 4, 4, 64 },
        { 10, 3, 53 }, { -1, 0, 51 } };
    for (auto& c : cases) {
        Target(6, 6);
        RECT r { 0, 0, 5, 5 };
        MSGS_DrawTrim trim { &r, c.kind, c.size };
        dc->Msg(DRAW_WIN_ROUND_TRIM, &trim);
        ASSERT_FALSE(rsc.asked.empty());
        EXPECT_EQ(rsc.asked.back(), c.image) << c.kind << " " << c.size;
        // The window's corner is cleared where the mask is transparent; the rest is kept.
        EXPECT_EQ(At(0, 0), 0u);
        EXPECT_EQ(At(1, 0), kBg);
        EXPECT_EQ(At(5, 5), kBg);
        EXPECT_EQ(dc->Msg(DRAW_GET_MODE, nullptr), 0);  // the mode is given back
    }
}

TEST_F(ImageOpsTest, ReplaceRgbKeepsEveryPixelsAlpha)
{
    Target(3, 1);
    Ref<IImage> src = CoordImage(3, 1);
    MSGS_DrawCopy copy { src.get(), 0, 0 };
    dc->Msg(DRAW_COPY, &copy);
    SetPixel(target.get(), 2, 0, 0x40123456u);
    dc->Msg(DRAW_REPLACE_RGB, MsgParam(0xFF445566u));
    const uint32_t rgb = At(0, 0) & 0x00FFFFFFu;
    EXPECT_NE(rgb, Coord(0, 0) & 0x00FFFFFFu);
    EXPECT_EQ(At(0, 0), 0xFF000000u | rgb);
    EXPECT_EQ(At(1, 0), 0xFF000000u | rgb);
    EXPECT_EQ(At(2, 0), 0x40000000u | rgb);
    // The colour bytes are the colour's, in pixel order, as a fill writes them.
    dc->Msg(DRAW_F_COLOR, MsgParam(0xFF445566u));
    RECT one { 1, 0, 1, 0 };
    dc->Msg(DRAW_F_RECT_P, &one);
    EXPECT_EQ(At(1, 0) & 0x00FFFFFFu, rgb);
}

TEST_F(ImageOpsTest, ARectangleTrimFadesBackToTheSavedCopyWhereTheMaskIsClear)
{
    CornerMask masks;
    MaskRscDouble& rsc = masks.rsc;
    SetSlot(GP_RSC_MGR, &rsc);

    Target(6, 6);
    RECT r { 0, 0, 5, 5 };
    MSGS_DrawTrim trim { &r, 4, 2 };
    // Without a saved copy nothing changes.
    dc->Msg(DRAW_R_RECT_TRIM, &trim);
    ExpectEach([](int, int) { return kBg; });

    dc->Msg(DRAW_SAVE, nullptr);
    dc->Msg(DRAW_F_COLOR, MsgParam(0xFF102030u));
    dc->Msg(DRAW_F_RECT_P, &r);
    const uint32_t drawn = At(3, 3);
    ASSERT_NE(drawn, kBg);
    dc->Msg(DRAW_R_RECT_TRIM, &trim);
    EXPECT_EQ(rsc.asked.back(), 62u);
    ExpectEach([&](int x, int y) { return x == 0 && y == 0 ? kBg : drawn; });
    EXPECT_EQ(dc->Msg(DRAW_GET_MODE, nullptr), 0);  // the mode is given back
}
