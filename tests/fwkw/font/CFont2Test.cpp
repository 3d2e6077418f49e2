#include "tests/fwkw/font/Font2Fixture.h"

#include "tests/fwkw/draw/DrawCanvas.h"

#include <map>

namespace {

// Keeps what the text index request sends.
class IndexCollector : public IMObject {
public:
    struct Entry {
        RECT cell;
        uint32_t logical;
        uint32_t kind;
        uint32_t chr;
    };
    MRESULT Msg(unsigned int msg, void* param) override
    {
        switch (msg) {
        case TXINDEX_BEGIN:
            count = static_cast<uint32_t>(ParamValue(param));
            entries.clear();
            break;
        case TXINDEX_ADD: {
            auto* add = static_cast<const MSGS_TxIndexAdd*>(param);
            entries.push_back({ *add->cell, add->logical, add->kind, add->chr });
            break;
        }
        case TXINDEX_END:
            ++ends;
            break;
        }
        return 0;
    }
    uint32_t count = 0;
    int ends = 0;
    std::vector<Entry> entries;
};

// A drawing target that keeps the fills, lines and glyphs it is asked for, with their colours.
class DrawRecorder : public IMObject {
public:
    struct Fill {
        RECT rect;
        uint32_t color;
    };
    struct Line {
        MSGS_DrawLine line;
        uint32_t color;
    };
    struct Glyph {
        MSGS_DrawGlyph glyph;
        uint32_t color;
    };
    MRESULT Msg(unsigned int msg, void* param) override
    {
        auto value = static_cast<uint32_t>(ParamValue(param));
        switch (msg) {
        case DRAW_L_COLOR: lineColor = value; break;
        case DRAW_F_COLOR: fillColor = value; break;
        case DRAW_T_COLOR: textColor = value; break;
        case DRAW_GET_L_COLOR: return 0x11;
        case DRAW_GET_F_COLOR: return 0x22;
        case DRAW_GET_T_COLOR: return 0x33;
        case DRAW_F_RECT_P: fills.push_back({ *static_cast<RECT*>(param), fillColor }); break;
        case DRAW_D_LINE_P: lines.push_back({ *static_cast<MSGS_DrawLine*>(param), lineColor }); break;
        case DRAW_D_ALPHA_GLYPH:
            glyphs.push_back({ *static_cast<MSGS_DrawGlyph*>(param), textColor });
            break;
        }
        return 0;
    }
    size_t FillsOf(uint32_t color) const
    {
        size_t n = 0;
        for (const Fill& f : fills)
            n += f.color == color;
        return n;
    }
    uint32_t lineColor = 0, fillColor = 0, textColor = 0;
    std::vector<Fill> fills;
    std::vector<Line> lines;
    std::vector<Glyph> glyphs;
};

class CFont2Test : public FontMgr2Fixture {
protected:
    void SetUp() override
    {
        FontMgr2Fixture::SetUp();
        MSGS_FmMakeFont name { L"DejaVuSans", nullptr };
        font.reset(reinterpret_cast<IMObject*>(mgr->Msg(FM_MAKE_FONT_BY_NAME, &name)));
        ASSERT_TRUE(font);
    }
    void TearDown() override
    {
        font.reset();
        FontMgr2Fixture::TearDown();
    }

    void Bounds(int32_t left, int32_t top, int32_t right, int32_t bottom)
    {
        RECT r { left, top, right, bottom };
        font->Msg(FONT_SET_BOUNDS, &r);
    }
    MRESULT Layout(const std::wstring& text, bool wrap = true, IMObject* target = nullptr)
    {
        MSGS_FontLayout rec { target, text.c_str(), wrap ? 1u : 0u };
        return font->Msg(FTFONT_GET_FACE_NAME, &rec);
    }
    // The index of the last layout.
    std::vector<IndexCollector::Entry> Index()
    {
        IndexCollector collector;
        font->Msg(FTFONT_GET_TEXT_POS, &collector);
        EXPECT_EQ(collector.ends, 1);
        return collector.entries;
    }
    // The lines of the last layout as text in display order, one per cell row.
    std::vector<std::wstring> Lines()
    {
        std::map<int32_t, std::wstring> rows;
        for (const auto& e : Index())
            rows[e.cell.top] += e.chr == L'\n' ? L'|' : static_cast<wchar_t>(e.chr);
        std::vector<std::wstring> lines;
        for (auto& [top, text] : rows)
            lines.push_back(text);
        return lines;
    }
    int32_t Advance(wchar_t c, int size = 20)
    {
        GLYPHSPEC spec { 0, 1, static_cast<uint16_t>(size), static_cast<uint16_t>(c) };
        auto* info = reinterpret_cast<const GLYPHINFO*>(FaceById(1)->Msg(FFACE_GET_GLYPH_INFO, &spec));
        return info ? info->advX >> 6 : -1;
    }

    Ref<IMObject> font;
};

} // namespace

TEST_F(CFont2Test, HelloWorldWrapsInAThirtyPixelBox)
{
    // DejaVuSans at 20 pixels: H 15, e 12, l 6, o 12, blank 6, W 20, r 8, d 13. A line of
    // 30 pixels takes a character while its advance is below the room left; "Hel" would need
    // 33. Without a blank on the line it breaks before the character that does not fit; with
    // one ("<blank>Wo") it ends with the blank, and the next line starts after it.
    ASSERT_EQ(Advance(L'H'), 15);
    ASSERT_EQ(Advance(L'e'), 12);
    ASSERT_EQ(Advance(L'W'), 20);
    Bounds(0, 0, 29, 1000);
    ASSERT_EQ(Layout(L"Hello World"), 1);
    EXPECT_EQ(Lines(), (std::vector<std::wstring> { L"He", L"llo", L" ", L"W", L"orl", L"d" }));
    EXPECT_EQ(font->Msg(FTFONT_SET_TEXT_POS, nullptr), 6 * 20);  // lines x size

    // A wider box breaks after the blank.
    Bounds(0, 0, 99, 1000);
    Layout(L"Hello World");
    EXPECT_EQ(Lines(), (std::vector<std::wstring> { L"Hello ", L"World" }));
    Layout(L"Hello World", false);
    EXPECT_EQ(Lines(), (std::vector<std::wstring> { L"Hello World" }));
}

TEST_F(CFont2Test, ALineTooNarrowForOneCharacterStillTakesOne)
{
    Bounds(0, 0, 0, 1000);
    Layout(L"abc");
    EXPECT_EQ(Lines(), (std::vector<std::wstring> { L"a", L"b", L"c" }));
    EXPECT_EQ(font->Msg(FONT_HEIGHT_PTEXT, nullptr), 0);  // no record: no text, no lines
    MSGS_FontText text { nullptr, L"abc" };
    EXPECT_EQ(font->Msg(FONT_HEIGHT_PTEXT, &text), 3 * 20);
}

TEST_F(CFont2Test, RecordsParagraphsAndSeparatorLines)
{
    Bounds(0, 0, 999, 1000);
    EXPECT_EQ(Layout(L""), 0);
    EXPECT_TRUE(Index().empty());
    EXPECT_EQ(font->Msg(FTFONT_SET_TEXT_POS, nullptr), 0);

    // CR LF is one record; the second line feed of two is a line of its own, the first one
    // ends its paragraph's line.
    ASSERT_EQ(Layout(L"ab\r\n\ncd"), 1);
    IndexCollector collector;
    font->Msg(FTFONT_GET_TEXT_POS, &collector);
    EXPECT_EQ(collector.count, 6u);
    EXPECT_EQ(Lines(), (std::vector<std::wstring> { L"ab|", L"|", L"cd" }));
    uint32_t kinds = 0;
    for (const auto& e : collector.entries)
        kinds |= e.chr == L'\n' ? e.kind : 0;
    EXPECT_EQ(kinds, 2u);  // separators, at an even level
    // A text that starts with an empty line indexes that line too (at a size whose line feed
    // is not in the glyph cache yet).
    MSGS_FontStyle style { 17, 0, 0, 0 };
    font->Msg(FONT_SET_STYLE, &style);
    Layout(L"\nab");
    EXPECT_EQ(Lines(), (std::vector<std::wstring> { L"|", L"ab" }));

    // A character beyond 16 bits is the replacement character, not its low bits.
    Layout(L"a\U0001F600b");
    std::vector<uint32_t> chars;
    for (const auto& e : Index())
        chars.push_back(e.chr);
    EXPECT_EQ(chars, (std::vector<uint32_t> { 'a', 0xFFFD, 'b' }));
}

TEST_F(CFont2Test, BidirectionalLinesAreIndexedInDisplayOrder)
{
    Bounds(0, 0, 999, 1000);
    Layout(L"ab \u05D0\u05D1 cd");
    std::vector<uint32_t> logical;
    std::vector<uint32_t> kinds;
    int32_t x = 0;
    for (const auto& e : Index()) {
        logical.push_back(e.logical);
        kinds.push_back(e.kind);
        EXPECT_EQ(e.cell.left, x);  // cells follow each other from the left
        x = e.cell.right;
    }
    EXPECT_EQ(logical, (std::vector<uint32_t> { 0, 1, 2, 4, 3, 5, 6, 7 }));
    EXPECT_EQ(kinds, (std::vector<uint32_t> { 0, 0, 0, 1, 1, 0, 0, 0 }));

    // A right-to-left paragraph is right-justified by default: its last cell ends at the
    // bounds' right edge + 1.
    Layout(L"\u05D0\u05D1");
    auto cells = Index();
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0].logical, 1u);
    EXPECT_EQ(cells[1].cell.right, 1000);
}

TEST_F(CFont2Test, ExplicitCodesDoNotMoveTheLineBreaksOfARightToLeftParagraph)
{
    // The same right-to-left words wrapped alone and inside an embedding the resolver takes
    // out: the same lines, in the same order.
    Bounds(0, 0, 69, 1000);
    const std::wstring words = L"\u05D0\u05D1 aa bb cc \u05D2 dd ee ff gg";
    Layout(words);
    const std::vector<std::wstring> plain = Lines();
    EXPECT_GE(plain.size(), 4u);
    Layout(L"\u202B" + words + L"\u202C");
    EXPECT_EQ(Lines(), plain);
}

TEST_F(CFont2Test, OnlyParagraphsWithRightToLeftOrExplicitCodesAreReordered)
{
    // An embedding the resolver takes out, a right-to-left word in a left-to-right paragraph,
    // and plain paragraphs before and after: each paragraph is indexed as it reads.
    Bounds(0, 0, 999, 1000);
    Layout(L"ab\n\u202B\u05D0\u05D1\u202C x\nab \u05D2 cd\nef gh\n");
    std::vector<std::pair<uint32_t, uint32_t>> got;
    for (const auto& e : Index())
        got.push_back({ e.logical, e.kind });
    // The second paragraph is right to left: shown reversed, its separator at an odd level, its
    // embedding codes (3 and 6) gone; the third reverses only its Hebrew letter.
    EXPECT_EQ(got, (std::vector<std::pair<uint32_t, uint32_t>> { { 0, 0 }, { 1, 0 }, { 2, 2 },
        { 9, 3 }, { 8, 0 }, { 7, 1 }, { 5, 1 }, { 4, 1 }, { 10, 0 }, { 11, 0 }, { 12, 0 },
        { 13, 1 }, { 14, 0 }, { 15, 0 }, { 16, 0 }, { 17, 2 }, { 18, 0 }, { 19, 0 }, { 20, 0 },
        { 21, 0 }, { 22, 0 }, { 23, 2 } }));
}

TEST_F(CFont2Test, JustificationLeavesTrailingBlanksOut)
{
    Bounds(10, 0, 209, 1000);
    const int32_t ab = Advance(L'a') + Advance(L'b');
    for (uint32_t justify : { FONT_JUSTIFY_LEFT, FONT_JUSTIFY_RIGHT, FONT_JUSTIFY_CENTER }) {
        SCOPED_TRACE(justify);
        font->Msg(FONT_SET_JUSTIFY, MsgParam(justify));
        Layout(L"ab  ");
        auto cells = Index();
        ASSERT_EQ(cells.size(), 4u);
        int32_t expect = justify == FONT_JUSTIFY_LEFT ? 10
            : justify == FONT_JUSTIFY_RIGHT       ? 10 + 200 - ab
                                                  : 10 + ((200 - ab) >> 1);
        EXPECT_EQ(cells[0].cell.left, expect);
        EXPECT_EQ(cells[1].cell.right, expect + ab);
    }
}

TEST_F(CFont2Test, TheLineTextRequestGivesItsSizeBack)
{
    Bounds(0, 0, 999, 1000);
    MSGS_FontLineSize size { L"Hello\nWorld!", 100, nullptr, nullptr };
    FONTSIZE first {}, second {};
    size.size = &first;
    size.size2 = &second;
    font->Msg(FTFONT_LIMITED_SPAN_WIDTH, &size);
    int32_t world = Advance(L'W') + Advance(L'o') + Advance(L'r') + Advance(L'l') + Advance(L'd')
        + Advance(L'!');
    EXPECT_EQ(first.cx, world);
    EXPECT_EQ(first.cy, 2 * 20);
    EXPECT_EQ(second.cx, first.cx);
    size.length = 5;  // "Hello" alone
    font->Msg(FTFONT_LIMITED_SPAN_WIDTH, &size);
    EXPECT_EQ(first.cy, 20);

    // Drawing one line of text works a descent smaller; afterwards layout is at 20 again.
    Layout(L"H");
    int32_t before = Index()[0].cell.right;
    MSGS_FontText line { nullptr, L"H" };
    font->Msg(FTFONT_DRAW_SPAN, &line);
    Layout(L"H");
    EXPECT_EQ(Index()[0].cell.right, before);
    EXPECT_EQ(Index()[0].cell.bottom - Index()[0].cell.top, 20);
}

TEST_F(CFont2Test, StylePositionsAndSelectionLimits)
{
    MSGS_FontStyle style { 16, 2, 0, 0 };
    MRESULT descent = font->Msg(FONT_SET_STYLE, &style);
    EXPECT_GT(descent, 0);
    POINT at { 5, 40 };
    font->Msg(FONT_SET_TEXT_POS, &at);
    POINT back {};
    font->Msg(FONT_GET_TEXT_POS, &back);
    EXPECT_EQ(back.x, 5);
    EXPECT_EQ(back.y, 40);
    Layout(L"ab\ncd", false);  // text placed at a point has no width to wrap to
    auto cells = Index();
    ASSERT_EQ(cells.size(), 5u);
    EXPECT_EQ(cells[0].cell.top, 40 - 16);
    EXPECT_EQ(cells[3].cell.top - cells[0].cell.top, 18);  // size + gap
}

TEST_F(CFont2Test, SelectionEndsAreKeptWithinTheText)
{
    Bounds(0, 0, 999, 100);
    MSGS_FontColors colors { 0xFF000001, 0, 0xFF000003, 0xFF000004, 0xFF000005 };
    font->Msg(FONT_SET_COLORS, &colors);
    DrawRecorder target;
    MSGS_FontText text { &target, L"0123456789" };
    font->Msg(FONT_DRAW_PTEXT, &text);  // a layout of 10 records comes first
    MSGS_FontSelection sel { 0, -5, 1000 };
    font->Msg(FONT_SET_SELECTION, &sel);
    target.fills.clear();
    target.glyphs.clear();
    font->Msg(FONT_DRAW_PTEXT, &text);
    // Every character is selected: from 0 (not -5) to the end (11, not 1000).
    EXPECT_EQ(target.FillsOf(0xFF000004), 10u);
    ASSERT_EQ(target.glyphs.size(), 10u);
    for (const auto& g : target.glyphs)
        EXPECT_EQ(g.color, 0xFF000003u);
    // The target's colours are given back.
    EXPECT_EQ(target.lineColor, 0x11u);
    EXPECT_EQ(target.fillColor, 0x22u);
    EXPECT_EQ(target.textColor, 0x33u);
}

TEST_F(CFont2Test, TheCaretIsABracketBetweenTwoCharacters)
{
    Bounds(0, 0, 999, 100);
    DrawRecorder target;
    MSGS_FontText text { &target, L"ab" };
    font->Msg(FONT_DRAW_PTEXT, &text);
    MSGS_FontSelection sel { 1, 1, 1 };
    font->Msg(FONT_SET_SELECTION, &sel);
    target.lines.clear();
    font->Msg(FONT_DRAW_PTEXT, &text);
    // Right edge of "a" opening left, left edge of "b" opening right: back to back.
    int32_t edge = Advance(L'a');
    ASSERT_EQ(target.lines.size(), 6u);
    std::vector<int32_t> stems;
    for (const auto& l : target.lines) {
        EXPECT_EQ(l.color, 0xFF0000FFu);
        if (l.line.x0 == l.line.x1)
            stems.push_back(l.line.x0);
        else
            EXPECT_EQ(std::abs(l.line.x1 - l.line.x0), 4);
    }
    EXPECT_EQ(stems, (std::vector<int32_t> { edge, edge }));
}

TEST_F(CFont2Test, DrawsBlackGlyphsOnWhite)
{
    SessionMgrDouble session;
    SetSlot(GP_SESSION_MGR, &session);
    Canvas canvas(40, 24);
    canvas(DRAW_F_COLOR, 0xFFFFFFFFu);
    RECT all { 0, 0, 39, 23 };
    canvas(DRAW_F_RECT_P, &all);
    Bounds(0, 0, 39, 23);
    MSGS_FontColors colors { 0xFF000000, 0, 0xFFFFFFFF, 0xFFFF0000, 0xFF0000FF };
    font->Msg(FONT_SET_COLORS, &colors);
    MSGS_FontText text { canvas.dc, L"Hi" };
    font->Msg(FONT_DRAW_PTEXT, &text);
    // The cap height reaches the bounds' top; the stems are solid black.
    const std::string stem = ".###.......###..###.....................\n";
    const std::string dot = ".###.......###..........................\n";
    const std::string bar = ".#############..###.....................\n";
    const std::string blank = std::string(40, '.') + "\n";
    std::string golden = stem + stem + dot + dot + stem + stem + bar + bar;
    for (int i = 0; i < 7; ++i)
        golden += stem;
    for (int i = 0; i < 9; ++i)
        golden += blank;
    EXPECT_EQ(canvas.Picture(0xFFFFFFFF), golden);
    EXPECT_EQ(canvas.img.Pixel(2, 10), 0xFF000000);
    EXPECT_EQ(canvas.img.Pixel(17, 10), 0xFF000000);
}

TEST_F(CFont2Test, TheCaretInRightToLeftTextStandsOnTheSharedEdge)
{
    // Bet is drawn left of alef; the caret between them (position 1) stands on the edge they
    // share: alef's left edge, bet's right edge.
    Bounds(0, 0, 999, 100);
    DrawRecorder target;
    MSGS_FontText text { &target, L"\u05D0\u05D1" };
    font->Msg(FONT_DRAW_PTEXT, &text);
    auto cells = Index();
    ASSERT_EQ(cells.size(), 2u);
    ASSERT_EQ(cells[0].logical, 1u);
    int32_t shared = cells[0].cell.right;
    MSGS_FontSelection sel { 1, 1, 1 };
    font->Msg(FONT_SET_SELECTION, &sel);
    target.lines.clear();
    font->Msg(FONT_DRAW_PTEXT, &text);
    std::vector<int32_t> stems;
    for (const auto& l : target.lines)
        if (l.line.x0 == l.line.x1)
            stems.push_back(l.line.x0);
    EXPECT_EQ(stems, (std::vector<int32_t> { shared, shared }));
}

TEST_F(CFont2Test, AppendContinuesWhereDrawingStopped)
{
    Bounds(0, 0, 999, 1000);
    DrawRecorder target;
    MSGS_FontText first { &target, L"a\nb" };
    font->Msg(FONT_DRAW_PTEXT, &first);
    int32_t top = Index()[0].cell.top;
    font->Msg(FONT_SET_APPEND, nullptr);
    Layout(L"x");
    EXPECT_EQ(Index()[0].cell.top, top + 2 * 20);
}
