// Text through a drawing context on an image: fonts selected by face name from the integer font
// manager, with the DejaVu face in the fonts folder that the test controls.

#include "fwkw/sdk/IDraw.h"
#include "tests/fwkc/image/ImageFixture.h"
#include "tests/fwkw/font/FontFixture.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace {

// Puts the font file in place before the font manager is made. A test calls Target before
// SelectFont, because a new context starts without a font.
class TextDrawTest : public FontTest {
protected:
    void SetUp() override
    {
        FontTest::SetUp();
        PutFont("DejaVuSans.ttf", "DejaVuSans.ttf");
        MakeManager();
    }
    void TearDown() override
    {
        // The context may still hold a font from the manager, so it goes before the base class
        // cleans up.
        dc.reset();
        FontTest::TearDown();
    }
    // A white w x h image with a context that draws black text.
    void Target(int w, int h)
    {
        // The old context draws on the old image, so it is released before that image is replaced.
        dc.reset();
        target.reset(MakeImage(uint32_t(w), uint32_t(h)));
        width = w;
        height = h;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                SetPixel(target.get(), x, y, 0xFFFFFFFFu);
        dc.reset(MakeDraw(target.get()));
        dc->Msg(DRAW_T_COLOR, MsgParam(0xFF000000u));
    }
    void SelectFont(const wchar_t* face, int32_t pixels)
    {
        // pixels is the whole line height; the font splits it, for example 20 into 16 for the text
        // and a gap of 4.
        MSGS_DrawFont font { face, pixels, 0, 0, 0 };
        dc->Msg(DRAW_FONT, &font);
    }
    uint32_t At(int x, int y) { return PixelAt(target.get(), x, y); }
    Pixels All() { return PixelsOf(target.get()); }
    // The rows that hold anything but white.
    std::pair<int, int> InkRows()
    {
        // Both stay -1 when the image is still all white.
        int first = -1, last = -1;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (At(x, y) != 0xFFFFFFFFu) {
                    first = first < 0 ? y : first;
                    last = y;
                }
        return { first, last };
    }

    Ref<IImage> target;
    Ref<IMObject> dc;
    int width = 0, height = 0;
};

} // namespace

TEST_F(TextDrawTest, AnIChangesOnlyTheColumnsOfItsGlyph)
{
    Target(24, 24);
    SelectFont(L"DejaVuSans.ttf", 20);  // 16 pixels of text height and a gap of 4
    MSGS_DrawText text { 5, 18, L"I" };
    dc->Msg(DRAW_TEXT, &text);

    // The same glyph rendered by FreeType alone, placed with its baseline at y = 18.
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&lib), 0);
    ASSERT_EQ(FT_New_Face(lib, DejaVuFile("DejaVuSans.ttf").c_str(), 0, &face), 0);
    // FreeType gets the text height of 16, not the 20 that was selected, because the gap is no
    // part of the glyph size.
    FT_Set_Pixel_Sizes(face, 0, 16);
    ASSERT_EQ(FT_Load_Char(face, 'I', FT_LOAD_RENDER), 0);
    const FT_GlyphSlot g = face->glyph;
    std::vector<uint32_t> expected(size_t(width) * height, 0xFFFFFFFFu);
    int black = 0, grey = 0;
    for (unsigned r = 0; r < g->bitmap.rows; ++r)
        for (unsigned c = 0; c < g->bitmap.width; ++c) {
            int a = g->bitmap.buffer[r * g->bitmap.pitch + c];
            // bitmap_left counts right from the pen and bitmap_top upwards from the baseline, so
            // the top row is 18 - bitmap_top in an image whose y grows downwards.
            int x = 5 + g->bitmap_left + int(c), y = 18 - g->bitmap_top + int(r);
            // Black over white leaves 255 - a in each channel: full coverage gives 0, none leaves
            // 255.
            uint32_t v = uint32_t(255 - a);
            expected[size_t(y) * width + x] = 0xFF000000u | v << 16 | v << 8 | v;
            black += a == 255;
            grey += a > 0 && a < 255;
        }
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    // Two blank images would compare equal too, so the reference must hold both solid and partly
    // covered pixels.
    EXPECT_GT(black, 10);  // a black stem
    EXPECT_GT(grey, 0);    // with grey edges
    EXPECT_EQ(All(), expected);
}

TEST_F(TextDrawTest, FontSelectionSplitsTheHeightAndKeepsTheFontForTheSameFace)
{
    Target(8, 8);
    EXPECT_EQ(dc->Msg(DRAW_TEXT_HEIGHT, nullptr), 16);  // without a font
    int32_t size[2] = { 7, 7 };
    MSGS_DrawTextSize measure { L"Hello", size };
    EXPECT_EQ(dc->Msg(DRAW_TEXT_SIZE, &measure), 0);

    SelectFont(L"DejaVuSans.ttf", 20);
    auto* font = reinterpret_cast<IMObject*>(dc->Msg(DRAW_GET_FONT, nullptr));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->Msg(FTFONT_GET_METRIC1, nullptr), 16);
    EXPECT_EQ(font->Msg(FTFONT_GET_METRIC2, nullptr), 4);
    EXPECT_EQ(dc->Msg(DRAW_TEXT_HEIGHT, nullptr), 20);
    EXPECT_EQ(dc->Msg(DRAW_TEXT_SIZE, &measure), 1);
    EXPECT_EQ(size[0], 40);
    EXPECT_EQ(size[1], 16);

    // The same face in another letter case: the context keeps the font object and changes its
    // height from 20 to 30.
    SelectFont(L"DEJAVUSANS.TTF", 30);
    EXPECT_EQ(reinterpret_cast<IMObject*>(dc->Msg(DRAW_GET_FONT, nullptr)), font);
    EXPECT_EQ(dc->Msg(DRAW_TEXT_HEIGHT, nullptr), 30);
}

TEST_F(TextDrawTest, AFailedSelectionIsTriedAgain)
{
    Target(8, 8);
    Ref<IMObject> saved(mgr.leak());
    ClearSlot(GP_INT_FONT_MGR);
    SelectFont(L"DejaVuSans.ttf", 20);
    EXPECT_EQ(dc->Msg(DRAW_GET_FONT, nullptr), 0);
    SetSlot(GP_INT_FONT_MGR, saved.get());
    // The request is the same as the failed one. A context that had stored the face name as
    // current would skip the lookup here and stay without a font.
    SelectFont(L"DejaVuSans.ttf", 20);
    EXPECT_NE(dc->Msg(DRAW_GET_FONT, nullptr), 0);
    mgr = saved;
}

TEST_F(TextDrawTest, AFaceNameTooLongForTheContextStillSelectsAFont)
{
    AddBuiltInPack();
    Target(8, 8);
    const std::wstring name(5000, L'x');
    // The second round selects the same name again and must also end with a usable font.
    for (int i = 0; i < 2; ++i) {
        SelectFont(name.c_str(), 20);
        ASSERT_NE(dc->Msg(DRAW_GET_FONT, nullptr), 0);  // the fallback face
        int32_t size[2] = {};
        MSGS_DrawTextSize measure { L"Hello", size };
        EXPECT_EQ(dc->Msg(DRAW_TEXT_SIZE, &measure), 1);
        EXPECT_EQ(size[0], 40);
    }
}

TEST_F(TextDrawTest, JustifiedTextIsTheTextMovedByItsSize)
{
    Target(120, 40);
    SelectFont(L"DejaVuSans.ttf", 20);
    MSGS_DrawJustifiedText right { 100, 10, 8, L"Hello" };  // right and bottom at (100, 10)
    dc->Msg(DRAW_JUSTIFIED_TEXT, &right);
    // Copied now, because Target replaces the image.
    std::vector<uint32_t> justified = All();
    Target(120, 40);
    SelectFont(L"DejaVuSans.ttf", 20);
    // Hello measures 40 x 16, so the text starts at x = 60 with its baseline at y = 26.
    MSGS_DrawText plain { 100 - 40, 10 + 16, L"Hello" };
    dc->Msg(DRAW_TEXT, &plain);
    EXPECT_EQ(justified, All());
}

TEST_F(TextDrawTest, WrappedTextInTheHeightItWasSizedToShowsEveryLine)
{
    Target(120, 80);
    SelectFont(L"DejaVuSans.ttf", 20);
    MSGS_DrawWrapSize size { 120, L"Hello\nWorld" };
    auto h = int32_t(dc->Msg(DRAW_WRAP_SIZE, &size));
    // Rectangles include their bottom row, so h - 1 gives exactly h rows.
    RECT box { 0, 0, 119, h - 1 };
    MSGS_DrawWrapText wrap { &box, L"Hello\nWorld" };
    dc->Msg(DRAW_WRAP_TEXT, &wrap);
    auto rows = InkRows();
    // A line takes 20 rows, 16 of text and 4 of gap, so ink below row 20 must come from the second
    // line.
    EXPECT_GT(rows.second, 20);  // the second line is there
    EXPECT_LT(rows.second, h);
}

TEST_F(TextDrawTest, SpansDrawOnAPlainImage)
{
    Target(60, 20);
    SelectFont(L"DejaVuSans.ttf", 20);
    auto* font = reinterpret_cast<IMObject*>(dc->Msg(DRAW_GET_FONT, nullptr));
    MSGS_FtPoint pos { 2, 2 };
    const wchar_t* text = L"Hi";
    // The font is called directly and receives the context to draw on. text + 2 is the end of the
    // string and must point into the same array as the start, so one variable serves for both.
    MSGS_FtDrawSpan span { dc.get(), text, 2, &pos, text + 2, text + 2, nullptr };
    font->Msg(FTFONT_DRAW_SPAN, &span);
    EXPECT_NE(InkRows().first, -1);
}
