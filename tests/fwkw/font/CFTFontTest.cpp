#include "tests/fwkw/font/FontFixture.h"
#include "tests/fwkw/font/GlyphCanvas.h"

#include "fwkc/sdk/IArray.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace {

// Advances in whole pixels computed with FreeType alone, from the packaged font file.
class DirectFace {
public:
    DirectFace(const std::string& file, int pixels)
    {
        ok = !FT_Init_FreeType(&lib) && !FT_New_Face(lib, file.c_str(), 0, &face)
            && !FT_Set_Pixel_Sizes(face, 0, pixels);
    }
    ~DirectFace()
    {
        if (face)
            FT_Done_Face(face);
        if (lib)
            FT_Done_FreeType(lib);
    }
    int Advance(wchar_t c) const
    {
        return FT_Load_Char(face, c, FT_LOAD_DEFAULT) ? -1
                                                     : int(face->glyph->advance.x >> 6);
    }
    bool ok = false;
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
};

class FTFontTest : public FontTest {
protected:
    void SetUp() override
    {
        FontTest::SetUp();
        MakeManager();
        AddBuiltInPack();
    }
    static std::pair<int, int> Size(IMObject* font, const wchar_t* text)
    {
        int32_t wh[2] = { -1, -1 };
        MSGS_FtTextSize rec { text, wh };
        if (!font->Msg(FTFONT_TEXT_SIZE, &rec))
            return { -1, -1 };
        return { wh[0], wh[1] };
    }
    static int Width(IMObject* font, const wchar_t* text) { return Size(font, text).first; }
    // Draws each start of text (from none of it to all n characters) from the pen at (0, 16)
    // and expects the pen to end where the position table puts the next character.
    static void ExpectPenAtTable(IMObject* font, const wchar_t* text, uint32_t n, const int32_t* table,
        GlyphCanvas& canvas)
    {
        for (uint32_t i = 0; i <= n; ++i) {
            MSGS_FtPoint start { 0, 16 };
            font->Msg(FTFONT_SET_TEXT_POS, &start);
            std::wstring prefix(text, i);
            MSGS_FtDrawText draw { &canvas, prefix.c_str() };
            font->Msg(FTFONT_DRAW_TEXT, &draw);
            MSGS_FtPoint pen {};
            font->Msg(FTFONT_GET_TEXT_POS, &pen);
            EXPECT_EQ(table[i], pen.x) << i;
        }
    }
};

} // namespace

TEST_F(FTFontTest, DejaVuSansAt16MeasuresAsFreeTypeAlone)
{
    IMObject* font = Font(L"DejaVuSans.ttf", 16);
    ASSERT_NE(font, nullptr);
    DirectFace direct(DejaVuFile("DejaVuSans.ttf"), 16);
    ASSERT_TRUE(direct.ok);
    const struct { wchar_t c; int advance; } cases[] = {
        { L'H', 12 }, { L'e', 10 }, { L'l', 4 }, { L'o', 10 }, { L' ', 5 } };
    for (auto& c : cases) {
        const wchar_t text[2] = { c.c, 0 };
        EXPECT_EQ(direct.Advance(c.c), c.advance) << char(c.c);
        EXPECT_EQ(Width(font, text), c.advance) << char(c.c);
        EXPECT_EQ(font->Msg(FTFONT_GET_PEN_X, MsgParam(c.c)), c.advance) << char(c.c);
    }
    EXPECT_EQ(Size(font, L"Hello"), std::make_pair(40, 16));
    MSGS_FtSpanWidth span { L"Hello", 5 };
    EXPECT_EQ(font->Msg(FTFONT_SPAN_WIDTH, &span), 40);
}

TEST_F(FTFontTest, LinesAddHeightAndGapAndCarriageReturnsAreIgnored)
{
    IMObject* font = Font(L"DejaVuSans.ttf", 16, 2);
    EXPECT_EQ(Size(font, L"Hello\nWorld"), std::make_pair(Width(font, L"World"), 34));
    EXPECT_EQ(Size(font, L"Hello\r\nWorld"), Size(font, L"Hello\nWorld"));
    EXPECT_EQ(Size(font, L"Hello\nHe"), std::make_pair(40, 34));
    EXPECT_EQ(font->Msg(FTFONT_GET_METRIC1, nullptr), 16);
    EXPECT_EQ(font->Msg(FTFONT_GET_METRIC2, nullptr), 2);
}

TEST_F(FTFontTest, TheMonospacedFaceMeasuresEveryCharacterAlike)
{
    IMObject* font = Font(L"monos.ttf", 16);
    EXPECT_EQ(Width(font, L"iiii"), 40);
    EXPECT_EQ(Width(font, L"MMMM"), 40);
}

TEST_F(FTFontTest, AnUnknownFaceMeasuresAsDejaVuSans)
{
    IMObject* font = Font(L"nosuch.ttf", 16);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(FaceName(font), L"DejaVuSans.ttf");
    EXPECT_EQ(Width(font, L"Hello"), 40);
}

TEST_F(FTFontTest, AStyleBelowTwoPixelsMeasuresAndDrawsNothing)
{
    IMObject* font = Font(L"DejaVuSans.ttf", 1);
    MSGS_FtTextStyle style { 1, 0, 0, 0 };
    EXPECT_EQ(font->Msg(FTFONT_SET_TEXT_STYLE, &style), 0);
    EXPECT_EQ(Size(font, L"Hello"), std::make_pair(-1, -1));
    GlyphCanvas canvas(40, 20);
    MSGS_FtDrawText draw { &canvas, L"Hello" };
    font->Msg(FTFONT_DRAW_TEXT, &draw);
    EXPECT_EQ(canvas.glyphs, 0);
}

TEST_F(FTFontTest, FontsOfTwoHeightsOnOneFaceEachMeasureAtTheirOwn)
{
    IMObject* small = Font(L"DejaVuSans.ttf", 16);
    IMObject* large = Font(L"DejaVuSans.ttf", 32);
    EXPECT_EQ(Width(small, L"Hello"), 40);
    EXPECT_GT(Width(large, L"Hello"), 70);
    EXPECT_EQ(Width(small, L"Hello"), 40);
}

TEST_F(FTFontTest, AQuarterTurnMovesLineFeedsAlongX)
{
    IMObject* font = Font(L"DejaVuSans.ttf", 16, 4, 900);
    MSGS_FtPoint at { 0, 16 };  // the pen at FreeType's origin
    font->Msg(FTFONT_SET_TEXT_POS, &at);
    GlyphCanvas canvas(40, 40);
    MSGS_FtDrawText draw { &canvas, L"\n" };
    font->Msg(FTFONT_DRAW_TEXT, &draw);
    MSGS_FtPoint pos {};
    font->Msg(FTFONT_GET_TEXT_POS, &pos);
    EXPECT_EQ(pos.x, 20);
    EXPECT_EQ(pos.y, 0);
}

TEST_F(FTFontTest, ThePositionTableIsWhereDrawingPutsEachGlyph)
{
    IMObject* font = Font(L"DejaVuSans.ttf", 16);
    int32_t table[6] = {};
    MSGS_FtTxTable rec { L"Hello", 5, 100, table };
    EXPECT_EQ(font->Msg(FTFONT_GET_TX_TABLE, &rec), 16);
    const int32_t expected[6] = { 100, 112, 122, 126, 130, 140 };
    EXPECT_TRUE(std::equal(table, table + 6, expected));

    // A kerning pair of the face still sits where drawing puts it.
    const wchar_t* text = L"AVATAR To";
    const uint32_t n = 9;
    std::vector<int32_t> kerned(n + 1);
    MSGS_FtTxTable k { text, n, 0, kerned.data() };
    font->Msg(FTFONT_GET_TX_TABLE, &k);
    GlyphCanvas canvas(200, 20);
    ExpectPenAtTable(font, text, n, kerned.data(), canvas);
}

TEST_F(FTFontTest, ThePositionTableOfATurnedFontIsWhereDrawingPutsEachGlyph)
{
    const wchar_t* text = L"Wide w-x 12";
    const uint32_t n = 11;
    for (int32_t angle : { 300, 450, 1350, 2250, 3150 }) {
        SCOPED_TRACE(angle);
        IMObject* font = Font(L"DejaVuSans.ttf", 16, 4, angle);
        std::vector<int32_t> table(n + 1);
        MSGS_FtTxTable rec { text, n, 0, table.data() };
        font->Msg(FTFONT_GET_TX_TABLE, &rec);
        EXPECT_NE(table[n], table[0]);
        GlyphCanvas canvas(60, 60);
        ExpectPenAtTable(font, text, n, table.data(), canvas);
    }
}

TEST_F(FTFontTest, LimitedSpansStopBeforeTheCharacterThatPassesTheLimit)
{
    IMObject* font = Font(L"DejaVuSans.ttf", 16);
    uint32_t taken = 0;
    MSGS_FtLimitedSpan rec { L"Hello", 5, 29, &taken };
    EXPECT_EQ(font->Msg(FTFONT_LIMITED_SPAN_WIDTH, &rec), 26);
    EXPECT_EQ(taken, 3u);
    MSGS_FtLimitedSpan lf { L"He\nllo", 6, 100, &taken };
    EXPECT_EQ(font->Msg(FTFONT_LIMITED_SPAN_WIDTH, &lf), 22);
    EXPECT_EQ(taken, 3u);  // the line feed is taken and ends the walk
}

TEST_F(FTFontTest, SpansGiveACellPerCharacterWithSelectionAndCaret)
{
    IMObject* font = Font(L"DejaVuSans.ttf", 16, 4);
    GlyphCanvas canvas(200, 40);
    Ref<IArray> cells(MakeArray(sizeof(RECT), 16, 4));
    const wchar_t text[] = { L'H', L'e', FONT_CHAR_NO_WIDTH, L'l', L'\n', 0 };
    MSGS_FtPoint pos { 10, 5 };
    MSGS_FtDrawSpan span { &canvas, text, 5, &pos, text + 1, text + 2, cells.get() };
    font->Msg(FTFONT_DRAW_SPAN, &span);

    ASSERT_EQ(cells->Msg(ARY_COUNT, nullptr), 5);
    auto* cell = reinterpret_cast<const RECT*>(cells->Msg(ARY_DATA_PTR, nullptr));
    // The line break's box is its glyph's advance and 10000 pixels more.
    auto lf = int32_t(font->Msg(FTFONT_GET_PEN_X, MsgParam(L'\n')));
    const RECT expected[5] = { { 10, 5, 21, 20 }, { 22, 5, 31, 20 }, { 32, 5, 31, 20 },
        { 32, 5, 35, 20 }, { 36, 5, 36 + lf - 1 + 10000, 20 } };
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(cell[i].left, expected[i].left) << i;
        EXPECT_EQ(cell[i].right, expected[i].right) << i;
        EXPECT_EQ(cell[i].top, 5);
        EXPECT_EQ(cell[i].bottom, 20);
    }
    // The selected "e" is filled in the selection colour; no caret for a selection.
    ASSERT_EQ(canvas.fills.size(), 1u);
    EXPECT_EQ(canvas.fills[0].left, 22);
    EXPECT_TRUE(canvas.lines.empty());
    EXPECT_EQ(canvas.fillColor, 2u);  // colours given back
    EXPECT_EQ(canvas.lineColor, 1u);
    // The pen ends after the line feed's glyph; y is given back unchanged.
    EXPECT_EQ(pos.y, 5);
    // Glyphs land in the line: baseline at y + height - descent.
    auto rows = canvas.InkRows();
    EXPECT_GE(rows.first, 5);
    EXPECT_LE(rows.second, 20);

    // A caret before "l", then one at the end of the text.
    GlyphCanvas again(200, 40);
    pos = { 10, 5 };
    MSGS_FtDrawSpan caret { &again, text, 5, &pos, text + 3, text + 3, nullptr };
    font->Msg(FTFONT_DRAW_SPAN, &caret);
    ASSERT_EQ(again.lines.size(), 1u);
    EXPECT_EQ(again.lines[0].x0, 32);
    EXPECT_EQ(again.lines[0].y0, 5);
    EXPECT_EQ(again.lines[0].y1, 5 + 20);
    GlyphCanvas end(200, 40);
    pos = { 10, 5 };
    MSGS_FtDrawSpan atEnd { &end, text, 4, &pos, text + 4, text + 4, nullptr };
    font->Msg(FTFONT_DRAW_SPAN, &atEnd);
    ASSERT_EQ(end.lines.size(), 0u);  // text + 4 is a line feed, not the end of the text
    MSGS_FtDrawSpan afterLf { &end, text, 5, &pos, text + 5, text + 5, nullptr };
    pos = { 10, 5 };
    font->Msg(FTFONT_DRAW_SPAN, &afterLf);
    ASSERT_EQ(end.lines.size(), 1u);
    EXPECT_EQ(end.lines[0].x0, 10);
    EXPECT_EQ(end.lines[0].y0, 5 + 16);
}

TEST_F(FTFontTest, TabsEndTheirCellsAtStopsOfFourTabWidths)
{
    IMObject* font = Font(L"DejaVuSans.ttf", 16, 4);
    // The tab's own glyph (the face's missing-glyph box) is 10 pixels wide: stops every 40.
    ASSERT_EQ(font->Msg(FTFONT_GET_PEN_X, MsgParam(L'\t')), 10);
    GlyphCanvas canvas(200, 40);
    Ref<IArray> cells(MakeArray(sizeof(RECT), 16, 4));
    const wchar_t* text = L"ab\tc\td";
    MSGS_FtPoint pos { 10, 5 };
    MSGS_FtDrawSpan span { &canvas, text, 6, &pos, nullptr, nullptr, cells.get() };
    font->Msg(FTFONT_DRAW_SPAN, &span);
    ASSERT_EQ(cells->Msg(ARY_COUNT, nullptr), 6);
    auto* cell = reinterpret_cast<const RECT*>(cells->Msg(ARY_DATA_PTR, nullptr));
    // The first tab starts at 30 and runs to the stop at 50; "c" ends short of the stop at 90,
    // where the second tab ends.
    const int32_t tabs[2][2] = { { 30, 50 }, { 59, 90 } };
    for (int t = 0; t < 2; ++t) {
        EXPECT_EQ(cell[2 + 2 * t].left, tabs[t][0]) << t;
        EXPECT_EQ(cell[2 + 2 * t].right, tabs[t][1]) << t;
        EXPECT_EQ(cell[3 + 2 * t].left, tabs[t][1]) << t;
    }
    EXPECT_EQ(pos.x, 90 + int32_t(font->Msg(FTFONT_GET_PEN_X, MsgParam(L'd'))));
    EXPECT_EQ(canvas.glyphs, 4);  // the letters: tabs draw nothing
}

TEST_F(FTFontTest, BoxedTextSizedForTwoLinesDrawsBothInABoxOfThatHeight)
{
    IMObject* font = Font(L"DejaVuSans.ttf", 16, 4);
    MSGS_FtSizeBoxText size { nullptr, 200, L"Hello\nWorld" };
    auto height = int32_t(font->Msg(FTFONT_SIZE_BOX_TEXT, &size));
    EXPECT_GE(height, 2 * 16 + 4);
    GlyphCanvas canvas(200, 100);
    RECT box { 0, 0, 199, height - 1 };
    MSGS_FtBoxText draw { &canvas, &box, L"Hello\nWorld" };
    EXPECT_EQ(font->Msg(FTFONT_DRAW_BOX_TEXT, &draw), 0);  // all drawn
    // The second line's glyphs lie below the first line's baseline and inside the box.
    auto rows = canvas.InkRows();
    EXPECT_GT(rows.second, 16 + 4);
    EXPECT_LT(rows.second, height);
    EXPECT_EQ(canvas.glyphs, 10);
}

TEST_F(FTFontTest, BoxedTextBreaksAtBlanksAndAfterHyphensButNotBeforeDigits)
{
    IMObject* font = Font(L"DejaVuSans.ttf", 16, 4);
    const int pitch = 20;
    auto lines = [&](const wchar_t* text, int width) {
        MSGS_FtSizeBoxText size { nullptr, width, text };
        auto h = int(font->Msg(FTFONT_SIZE_BOX_TEXT, &size));
        return (h - 16 - 2 * 4 - 1) / pitch + 1;
    };
    EXPECT_EQ(lines(L"Hello", 200), 1);
    EXPECT_EQ(lines(L"Hello World", 200), 1);
    EXPECT_EQ(lines(L"Hello World", 60), 2);
    EXPECT_EQ(lines(L"Hello-World", 60), 2);
    EXPECT_EQ(lines(L"Hello-1234", 60), 2);   // cut where it no longer fits, not at the hyphen
    EXPECT_EQ(lines(L"Hello\n\nWorld", 200), 3);
    EXPECT_EQ(lines(L"HelloWorldHelloWorld", 1), 20);  // one character per line at least

    // Where the cut falls: after the hyphen, and never before a digit.
    GlyphCanvas canvas(60, 100);
    RECT box { 0, 0, 59, 99 };
    MSGS_FtBoxText draw { &canvas, &box, L"ab-cd" };
    font->Msg(FTFONT_DRAW_BOX_TEXT, &draw);
    MSGS_FtSizeBoxText hy { nullptr, 25, L"ab-cd" };
    MSGS_FtSizeBoxText dg { nullptr, 25, L"ab-12" };
    EXPECT_EQ(font->Msg(FTFONT_SIZE_BOX_TEXT, &hy), font->Msg(FTFONT_SIZE_BOX_TEXT, &dg));
}

TEST_F(FTFontTest, ABoxedLineEndsAfterAHyphenOrABlankButNotAtAHyphenBeforeADigit)
{
    IMObject* font = Font(L"DejaVuSans.ttf", 16, 4);
    // In a box one line high and as wide as the first five characters, drawing stops after
    // the first line and answers where the rest begins.
    auto rest = [&](const wchar_t* text) {
        int32_t left[9] = {};
        MSGS_FtTxTable table { text, 8, 0, left };
        font->Msg(FTFONT_GET_TX_TABLE, &table);
        RECT box { 0, 0, left[5], 16 };
        GlyphCanvas canvas(200, 40);
        MSGS_FtBoxText draw { &canvas, &box, text };
        auto* next = reinterpret_cast<const wchar_t*>(font->Msg(FTFONT_DRAW_BOX_TEXT, &draw));
        return next ? next - text : -1;
    };
    EXPECT_EQ(rest(L"ab-cdefg"), 3);
    EXPECT_EQ(rest(L"ab cdefg"), 3);  // the blank is taken with the line
    EXPECT_EQ(rest(L"ab-12345"), 5);
    EXPECT_EQ(rest(L"abcdefgh"), 5);
}

TEST_F(FTFontTest, BoxedTextMeasuresALongTextToItsEnd)
{
    IMObject* font = Font(L"DejaVuSans.ttf", 16, 4);
    std::wstring text;
    for (int i = 0; i < 2000; ++i)
        text += L"line\n";
    MSGS_FtSizeBoxText size { nullptr, 200, text.c_str() };
    // The last of 2000 lines has its baseline at 16 + 1999 * 20.
    EXPECT_EQ(font->Msg(FTFONT_SIZE_BOX_TEXT, &size), 16 + 1999 * 20 + 2 * 4 + 1);
    MSGS_FtTextStyle huge { 0x10000, 0, 0, 0 };
    EXPECT_EQ(font->Msg(FTFONT_SET_TEXT_STYLE, &huge), 0);
}
