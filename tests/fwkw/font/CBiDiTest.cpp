#include "tests/fwkw/font/Font2Fixture.h"

#include "fwkw/font/CBiDi.h"

#include <sstream>

namespace {

// Hebrew letters alef to gimel, an Arabic letter and the explicit codes.
#define ALEF L"\u05D0"
#define BET L"\u05D1"
#define GIMEL L"\u05D2"
#define LRE L"\u202A"
#define RLE L"\u202B"
#define PDF L"\u202C"
#define LRO L"\u202D"
#define RLO L"\u202E"

std::wstring Repeat(const wchar_t* s, int n)
{
    std::wstring out;
    while (n-- > 0)
        out += s;
    return out;
}

std::string Join(const std::vector<uint32_t>& v)
{
    std::ostringstream out;
    for (size_t i = 0; i < v.size(); ++i)
        out << (i ? " " : "") << v[i];
    return out.str();
}

struct Case {
    const char* what;
    std::wstring text;
    uint32_t direction;
    MRESULT rtl;        // the result: the paragraph level's low bit
    const char* levels;   // levels of the records left in the paragraph, in logical order
    const char* display;  // their logical numbers in display order
    int32_t change;
    uint32_t spanFirst = 0;  // the reordered span within the paragraph; length 0: all of it
    uint32_t spanLength = 0;
};

class CBiDiTest : public Font2Fixture {
protected:
    void SetUp() override
    {
        Font2Fixture::SetUp();
        bidi.reset(MakeBiDi());
    }
    void TearDown() override
    {
        bidi.reset();
        recs.reset();
        index.reset();
        Font2Fixture::TearDown();
    }

    struct Result {
        MRESULT rtl;
        std::string levels;
        std::string display;
        int32_t change;
        uint8_t hasRtl;
        std::vector<CHARREC> recs;
    };

    Result Resolve(const std::wstring& text, uint32_t direction, uint32_t spanFirst = 0,
        uint32_t spanLength = 0)
    {
        recs = Records(text);
        index = IndexList(text.size());
        Result r {};
        MSGS_BiDiResolve resolve { recs.get(), index.get(), 0, static_cast<uint32_t>(text.size()),
            direction, &r.change, &r.hasRtl };
        r.rtl = bidi->Msg(INTFONT_GET_FONT_FACE, &resolve);
        auto length = static_cast<uint32_t>(text.size() + r.change);
        std::vector<uint32_t> levels;
        for (uint32_t n : Entries(index.get()))
            levels.push_back(RecordsOf(recs.get())[n].level);
        r.levels = Join(levels);
        MSGS_BiDiReorder reorder { nullptr, nullptr, spanFirst, spanLength ? spanLength : length };
        bidi->Msg(INTFONT_LOAD_FONT_FILE, &reorder);
        r.display = Join(Entries(index.get()));
        auto* p = RecordsOf(recs.get());
        r.recs.assign(p, p + text.size());
        return r;
    }

    Ref<CBiDi> bidi;
    Ref<IArray> recs;
    Ref<IArray> index;
};

} // namespace

TEST_F(CBiDiTest, LevelsAndDisplayOrder)
{
    const Case cases[] = {
        { "Latin letters", L"abc", FMPDIR_AUTO, 0, "0 0 0", "0 1 2", 0 },
        { "Hebrew then European digits", ALEF BET L"123", FMPDIR_AUTO, 1, "1 1 2 2 2",
            "2 3 4 1 0", 0 },
        { "Hebrew word inside Latin", L"ab " ALEF BET L" cd", FMPDIR_AUTO, 0,
            "0 0 0 1 1 0 0 0", "0 1 2 4 3 5 6 7", 0 },
        { "right-to-left forced on Latin", L"ab", FMPDIR_RTL, 1, "2 2", "0 1", 0 },
        { "left-to-right forced on Hebrew", ALEF BET, FMPDIR_LTR, 0, "1 1", "1 0", 0 },
        // Explicit codes are taken out of the index list; the length change counts them.
        { "RLE around Latin and Hebrew", L"a" RLE L"b" ALEF PDF L"c", FMPDIR_AUTO, 0, "0 2 1 0",
            "0 3 2 5", -2 },
        { "LRE in a right-to-left paragraph", ALEF LRE L"a1" PDF BET, FMPDIR_AUTO, 1,
            "1 2 2 1", "5 2 3 0", -2 },
        { "RLO makes Latin letters R", RLO L"abc" PDF, FMPDIR_RTL, 1, "3 3 3", "3 2 1", -2 },
        { "LRO makes digits L", ALEF LRO L"12" PDF, FMPDIR_AUTO, 1, "1 2 2", "2 3 0", -2 },
        { "PDF without an open embedding", PDF L"a" ALEF, FMPDIR_AUTO, 0, "0 1", "1 2", -1 },
        { "three explicit codes", RLE ALEF PDF PDF, FMPDIR_AUTO, 1, "3", "1", -3 },
        // 30 LREs reach level 60; the 32 beyond 61 overflow, and so do their PDFs.
        { "62 nested LREs", Repeat(LRE, 62) + L"x" ALEF + Repeat(PDF, 62) + L"y", FMPDIR_AUTO,
            0, "60 61 0", "62 63 126", -124 },
        { "separator between European numbers", ALEF L"1,2", FMPDIR_AUTO, 1, "1 2 2 2",
            "1 2 3 0", 0 },
        { "Arabic letter turns digits into Arabic numbers", L"\u0628" L"12", FMPDIR_AUTO, 1,
            "1 2 2", "1 2 0", 0 },
        { "combining mark follows its letter", ALEF L"\u0301a", FMPDIR_AUTO, 1, "1 1 2",
            "2 1 0", 0 },
        // Departures. W5: a terminator after a number joins it ...
        { "terminator after a number", ALEF L"1%", FMPDIR_AUTO, 1, "1 2 2", "1 2 0", 0 },
        // ... one before a number does not (it stays neutral and takes R).
        { "terminator before a number", ALEF L"%1", FMPDIR_AUTO, 1, "1 1 2", "2 1 0", 0 },
        // A paragraph of only left-to-right text is not resolved: its explicit codes stay.
        { "explicit codes in Latin text stay", L"a" RLE L"b" PDF L"c", FMPDIR_AUTO, 0,
            "0 0 0 0 0", "0 1 2 3 4", 0 },
        // BN neither joins nor ends the blanks around it and keeps the paragraph level.
        { "BN inside a neutral sequence", L"a" ALEF L" \u200B b", FMPDIR_AUTO, 0,
            "0 1 0 0 0 0", "0 1 2 3 4 5", 0 },
        // No isolates: RLI is an ordinary neutral.
        { "isolate code as a neutral", L"a\u2067" ALEF, FMPDIR_AUTO, 0, "0 0 1", "0 1 2", 0 },
        // L1 reads the table: the blank that ends this line resolved to R with the letters
        // around it, yet it is a blank, so it takes the paragraph level at the line's end.
        { "line-end blank of a wrapped line", ALEF L" " BET, FMPDIR_LTR, 0, "1 1 1", "0 1 2",
            0, 0, 2 },
        { "trailing blanks of a right-to-left line", ALEF L"b  ", FMPDIR_AUTO, 1, "1 2 1 1",
            "3 2 1 0", 0 },
        // Separators and terminators without numbers are neutrals.
        { "comma between Hebrew and Latin", ALEF L",a", FMPDIR_AUTO, 1, "1 1 2", "2 1 0", 0 },
        { "terminator between Latin letters", ALEF L" a%b", FMPDIR_AUTO, 1, "1 1 2 2 2",
            "2 3 4 1 0", 0 },
        { "separators around Hebrew in Latin", L"a-" ALEF L"/" BET L".b", FMPDIR_AUTO, 0,
            "0 0 1 1 1 0 0", "0 1 4 3 2 5 6", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Result r = Resolve(c.text, c.direction, c.spanFirst, c.spanLength);
        EXPECT_EQ(r.rtl, c.rtl);
        EXPECT_EQ(r.levels, c.levels);
        EXPECT_EQ(r.display, c.display);
        EXPECT_EQ(r.change, c.change);
    }
}

TEST_F(CBiDiTest, LevelsAfterTheLineRulesOfAWrappedLine)
{
    // The first line of "alef blank bet" holds "alef blank": its blank takes level 0 and stays
    // right of the letter.
    Result r = Resolve(ALEF L" " BET, FMPDIR_LTR, 0, 2);
    EXPECT_EQ(r.recs[0].level, 1);
    EXPECT_EQ(r.recs[1].level, 0);
    EXPECT_EQ(r.recs[1].bidiClass, BIDI_R);  // resolved, while L1 went by the table
}

TEST_F(CBiDiTest, HasRtlCoversTheWholeParagraph)
{
    // The first strong letter is L; the Hebrew letter far behind it still counts.
    Result r = Resolve(L"abc def " ALEF, FMPDIR_AUTO);
    EXPECT_EQ(r.hasRtl, 1);
    EXPECT_EQ(r.rtl, 0);
    EXPECT_EQ(r.recs[8].level, 1);
    EXPECT_EQ(Resolve(L"abc", FMPDIR_AUTO).hasRtl, 0);
}

TEST_F(CBiDiTest, FlagsComeFromTheTableClasses)
{
    // Latin text is not resolved, yet its trailing blanks, separators and zero-width
    // characters are flagged; so are the blanks of resolved text, which took a direction.
    for (auto text : { std::wstring(L"ab \u200B\t\n  "), std::wstring(ALEF L" \u200B\t\n  ") }) {
        SCOPED_TRACE(testing::PrintToString(text.size()));
        Result r = Resolve(text, FMPDIR_AUTO);
        std::vector<uint32_t> flags;
        for (const CHARREC& c : r.recs)
            flags.push_back(c.flags);
        std::vector<uint32_t> expect { 0, 2, 1, 0, 4, 2, 2 };
        if (text[0] == 'a')
            expect.insert(expect.begin(), 0);
        EXPECT_EQ(flags, expect);
    }
}

TEST_F(CBiDiTest, WithoutTheClassTableEveryCharacterIsL)
{
    ClearSlot(GP_RSC_MGR);
    rsc.reset();
    Result r = Resolve(ALEF BET L" 1", FMPDIR_AUTO);
    EXPECT_EQ(r.rtl, 0);
    EXPECT_EQ(r.levels, "0 0 0 0");
    EXPECT_EQ(r.display, "0 1 2 3");
    for (const CHARREC& c : r.recs)
        EXPECT_EQ(c.bidiClass, BIDI_L);
}

TEST_F(CBiDiTest, AStretchOutsideTheArraysChangesNothing)
{
    recs = Records(ALEF BET);
    index = IndexList(2);
    uint8_t hasRtl = 9;
    MSGS_BiDiResolve resolve { recs.get(), index.get(), 1, 5, FMPDIR_AUTO, nullptr, &hasRtl };
    EXPECT_EQ(bidi->Msg(INTFONT_GET_FONT_FACE, &resolve), 0);
    EXPECT_EQ(hasRtl, 0);
    MSGS_BiDiReorder reorder { nullptr, nullptr, 1, 5 };
    EXPECT_EQ(bidi->Msg(INTFONT_LOAD_FONT_FILE, &reorder), 0);
    EXPECT_EQ(Join(Entries(index.get())), "0 1");
}

TEST_F(CBiDiTest, ClassTableSpotValues)
{
    IArray* table = ClassTable();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->Msg(ARY_COUNT, nullptr), 65536);
    auto* c = reinterpret_cast<const uint8_t*>(table->Msg(ARY_DATA_PTR, nullptr));
    const struct {
        uint16_t unit;
        uint8_t cls;
    } spots[] = {
        { 0x0020, BIDI_WS }, { 0x0030, BIDI_EN }, { 0x05D0, BIDI_R }, { 0x0628, BIDI_AL },
        { 0x0300, BIDI_NSM }, { 0x0041, BIDI_L }, { 0x0009, BIDI_S }, { 0x000A, BIDI_B },
        { 0x2029, BIDI_B }, { 0x002B, BIDI_ES }, { 0x0025, BIDI_ET }, { 0x002C, BIDI_CS },
        { 0x0660, BIDI_AN }, { 0x0021, BIDI_ON }, { 0x200B, BIDI_BN }, { 0x202A, BIDI_LRE },
        { 0x202B, BIDI_RLE }, { 0x202C, BIDI_PDF }, { 0x202D, BIDI_LRO }, { 0x202E, BIDI_RLO },
        // Isolates are neutrals here.
        { 0x2066, BIDI_ON }, { 0x2067, BIDI_ON }, { 0x2068, BIDI_ON }, { 0x2069, BIDI_ON },
        // Unassigned units take the defaults of their blocks.
        { 0x05FF, BIDI_R }, { 0x07BF, BIDI_AL }, { 0x20CF, BIDI_ET }, { 0xFDD0, BIDI_BN },
        { 0x0378, BIDI_L }, { 0xD800, BIDI_L },
    };
    for (auto s : spots)
        EXPECT_EQ(c[s.unit], s.cls) << std::hex << s.unit;
}
