// A bitmap-only face (tests/data/fonts/tiny12.bdf: one 12-pixel strike, a single "A" ten pixels
// wide, so its 1-bit rows are two bytes) through both font systems: its glyph reaches the
// drawing as 8-bit coverage with exactly the strike's pixels, and a size the face does not have
// is refused.

#include "fwkw/font/CFTFontFace2.h"
#include "fwkw/sdk/IDraw.h"
#include "tests/fwkc/image/ImageFixture.h"
#include "tests/fwkw/font/Font2Fixture.h"
#include "tests/fwkw/font/FontFixture.h"

#include <fstream>
#include <sstream>

namespace {

const char* const kTinyA[] = {
    "##......##",
    "#.#....#.#",
    "#..#..#..#",
    "#...##...#",
    "##########",
    "#........#",
    ".#......#.",
    "..######..",
};
constexpr int kStrike = 12;  // the face's only pixel size
constexpr int kAdvance = 11;
constexpr int kTop = 8;      // rows above the baseline

std::string TinyPath()
{
    return std::string(FWK_TEST_DATA) + "/fonts/tiny12.bdf";
}

std::string TinyBytes()
{
    std::ifstream in(TinyPath(), std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

class BitmapFaceTest : public FontTest {
protected:
    void SetUp() override
    {
        FontTest::SetUp();
        std::filesystem::copy_file(TinyPath(), fontsFolder + "/tiny12.bdf");
        MakeManager();
    }
    void TearDown() override
    {
        dc.reset();
        target.reset();
        FontTest::TearDown();
    }
    // A white w x h image and a context on it that draws black text in the tiny face at a font
    // height of `pixels` (the context keeps four fifths of it for the glyphs).
    void Target(int w, int h, int32_t pixels)
    {
        target.reset(MakeImage(uint32_t(w), uint32_t(h)));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                SetPixel(target.get(), x, y, 0xFFFFFFFFu);
        dc.reset(MakeDraw(target.get()));
        dc->Msg(DRAW_T_COLOR, MsgParam(0xFF000000u));
        MSGS_DrawFont font { L"tiny12.bdf", pixels, 0, 0, 0 };
        dc->Msg(DRAW_FONT, &font);
    }

    Ref<IImage> target;
    Ref<IMObject> dc;
};

TEST_F(BitmapFaceTest, TheStrikeDrawsWithExactlyItsPixels)
{
    Target(24, 20, 15);  // a glyph height of 12, the strike's
    MSGS_DrawText text { 5, 14, L"AA" };
    dc->Msg(DRAW_TEXT, &text);
    const uint32_t white = 0xFFFFFFFFu, black = PixelAt(target.get(), 5, 14 - kTop);
    EXPECT_NE(black, white);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 24; ++x) {
            // Two glyphs side by side, the second one advance further on.
            const int gy = y - (14 - kTop);
            int gx = x - 5;
            if (gx >= kAdvance)
                gx -= kAdvance;
            const bool ink = gy >= 0 && gy < 8 && gx >= 0 && gx < 10 && kTinyA[gy][gx] == '#';
            EXPECT_EQ(PixelAt(target.get(), x, y), ink ? black : white) << x << "," << y;
        }
}

TEST_F(BitmapFaceTest, ASizeTheFaceDoesNotHaveIsNotUsable)
{
    IMObject* font = Font(L"tiny12.bdf", 16);
    ASSERT_NE(font, nullptr);
    MSGS_FtTextStyle other { 16, 0, 0, 0 };
    EXPECT_EQ(font->Msg(FTFONT_SET_TEXT_STYLE, &other), 0);
    int32_t size[2] = { -1, -1 };
    MSGS_FtTextSize measure { L"A", size };
    EXPECT_EQ(font->Msg(FTFONT_TEXT_SIZE, &measure), 0);
    MSGS_FtTextStyle own { kStrike, 0, 0, 0 };
    EXPECT_EQ(font->Msg(FTFONT_SET_TEXT_STYLE, &own), 1);
    EXPECT_EQ(font->Msg(FTFONT_TEXT_SIZE, &measure), 1);
    EXPECT_EQ(size[0], kAdvance);
}

class BitmapFace2Test : public FontMgr2Fixture {
protected:
    void SetUp() override
    {
        FontMgr2Fixture::SetUp();
        bytes = TinyBytes();
        ASSERT_FALSE(bytes.empty());
        AddMemPack({ PackItem("tiny12.bdf", bytes) });
        Ref<IStr> name(MakeStr(L"tiny12.bdf"));
        face = MakeFTFontFace2(name.get(), nullptr);
        ASSERT_NE(face, nullptr);
        id = static_cast<uint16_t>(face->Msg(FFACE_GET_ID, nullptr));
    }
    const GLYPHINFO* Info(int size)
    {
        GLYPHSPEC spec { 0, id, static_cast<uint16_t>(size), L'A' };
        return reinterpret_cast<const GLYPHINFO*>(face->Msg(FFACE_GET_GLYPH_INFO, &spec));
    }

    std::string bytes;
    IMObject* face = nullptr;  // held by the manager
    uint16_t id = 0;
};

TEST_F(BitmapFace2Test, TheRasterIsTheStrikeAsFullCoverage)
{
    const GLYPHINFO* info = Info(kStrike);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->advX, kAdvance * 64);
    auto* r = reinterpret_cast<GLYPHRASTER*>(
        face->Msg(FFACE_GET_GLYPH_RASTER, const_cast<GLYPHINFO*>(info)));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->rows, 8);
    EXPECT_EQ(r->width, 10);
    EXPECT_GE(r->pitch, 10);
    EXPECT_EQ(r->left, 0);
    EXPECT_EQ(r->top, kStrike - kTop);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(r->Bits()[y * r->pitch + x], kTinyA[y][x] == '#' ? 255 : 0) << x << "," << y;
}

TEST_F(BitmapFace2Test, ASizeTheFaceDoesNotHaveAnswersNothing)
{
    EXPECT_EQ(Info(16), nullptr);
    FFACEMETRICS metrics { 1, 1, 1, 1, 1, 1 };
    MSGS_FFaceMetrics rec { 16, &metrics };
    EXPECT_EQ(face->Msg(FFACE_METRICS, &rec), 0);
    EXPECT_EQ(metrics.xPpem, 0);
    EXPECT_NE(Info(kStrike), nullptr);  // the strike's own size still works
    rec.size = kStrike;
    EXPECT_EQ(face->Msg(FFACE_METRICS, &rec), 2);
    EXPECT_EQ(metrics.ascender, 10);
}

} // namespace
