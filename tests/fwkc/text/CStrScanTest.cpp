// Scanning at the string's scan position as a table: a text, the skip-line-ends option, one
// scanner, and what it answers, what it stores (or the 777 that was there) and where the position
// rests afterwards. Malformed input is in the table beside the sound.

#include "tests/fwkc/text/CStrScanFixture.h"

#include <vector>

namespace {

// What one scanner did, with the stored value turned into text so that a single table can hold
// numbers, addresses, points and strings. The scan position is not part of it, as the test reads
// that itself.
struct Outcome {
    MRESULT result;
    std::wstring value;
};

using ScanOp = std::function<Outcome(IStr*)>;

// T must have the width that the message stores, since the scanner writes through a bare pointer.
// An x switches the base without dropping the digits before it: 12x3 gives 12 * 16 + 3 = 195. The
// number wraps at its width, so 4294967297, which is 2^32 + 1, gives 1 in 32 bits.
template <class T> ScanOp Number(unsigned int msg)
{
    return [=](IStr* s) {
        // None of the cases expects 777 as a scanned number, so seeing it afterwards means that
        // nothing was stored. A 0 means that the scanner did store, even if it answered 0.
        T v = 777;
        MRESULT r = s->Msg(msg, &v);
        return Outcome { r, std::to_wstring(v) };
    };
}

ScanOp Ip()
{
    return [](IStr* s) {
        uint32_t v = 777;
        MRESULT r = s->Msg(STR_SCAN_IP_ADR, &v);
        std::wstring text = v == 777
            ? L"777"
            : std::to_wstring(v >> 24) + L"." + std::to_wstring((v >> 16) & 255) + L"."
                + std::to_wstring((v >> 8) & 255) + L"." + std::to_wstring(v & 255);
        return Outcome { r, text };
    };
}

// Num gives the shortest text that reads back as the same double, so comparing the texts is as
// strict as comparing the numbers.
ScanOp Dbl(unsigned int msg = STR_SCAN_DBL)
{
    return [=](IStr* s) {
        double v = 777;
        MRESULT r = s->Msg(msg, &v);
        return Outcome { r, Num(v) };
    };
}

// Shows three numbers even for a point of two, so that a write to the third would be noticed.
// Coordinates are stored as they are read: for 1,x the first is 1 and the other two are still 777.
ScanOp Point(int n)
{
    return [=](IStr* s) {
        double p[3] = { 777, 777, 777 };
        MRESULT r = s->Msg(n == 2 ? STR_SCAN_POINT2 : STR_SCAN_POINT3, p);
        return Outcome { r, Num(p[0]) + L"," + Num(p[1]) + L"," + Num(p[2]) };
    };
}

// A scanner that fills a string given in an MSGS_StrScanOut record.
ScanOp Out(unsigned int msg)
{
    return [=](IStr* s) {
        // The earlier text tells the outcomes apart: a scanner that leaves its output alone would
        // show junk. A failed name empties it, while quoted text without its closing quote keeps
        // what was read, abc, though the position returns to the opening quote.
        StrRef out = Str(L"junk");
        MSGS_StrScanOut rec { out.get() };
        MRESULT r = s->Msg(msg, &rec);
        return Outcome { r, Text(out.get()) };
    };
}

// A scanner that fills a string given directly.
ScanOp Into(unsigned int msg)
{
    // Differs from Out only in passing the string itself, without a record around it. A line's
    // result is its length, so an empty line answers 0 like the end of the text; only the
    // position, moved by 1, tells them apart.
    return [=](IStr* s) {
        StrRef out = Str(L"junk");
        MRESULT r = s->Msg(msg, out.get());
        return Outcome { r, Text(out.get()) };
    };
}

// For messages whose parameter is a plain value and that store nothing, so the value is always
// shown as empty. At the end test the value 1 lets blanks and line ends be passed over for the
// answer, but the position stays where it was.
ScanOp PlainScan(unsigned int msg, uintptr_t value = 0)
{
    return [=](IStr* s) { return Outcome { s->Msg(msg, MsgParam(value)), L"" }; };
}

// Only the address is kept until the scanner runs, so the word must live as long as the table; the
// string literals used here do. A keyword list ends with an empty string, which the literal's own
// closing zero supplies. The first entry that the text begins with wins: with in before int, the
// text int answers 1 and stops at 2.
ScanOp Word(unsigned int msg, const wchar_t* word)
{
    return PlainScan(msg, reinterpret_cast<uintptr_t>(word));
}

ScanOp Bool()
{
    return [](IStr* s) {
        // Neither true nor false, so a word that is no boolean can be seen to leave it alone.
        uint8_t v = 7;
        MRESULT r = s->Msg(STR_SCAN_BOOL, &v);
        return Outcome { r, std::to_wstring(v) };
    };
}

// A comma-separated field into a buffer of capacity characters; "<overrun>" when anything past
// the capacity was written.
ScanOp Csv(uint32_t capacity)
{
    return [=](IStr* s) {
        // The 8 characters past the capacity are never announced to the scanner, so any change
        // there is an overrun. With capacity 4, abc and its zero just fit and answer 3; abcdef
        // does not fit, answers 0 and leaves an empty field, yet the position moves past its comma
        // to 7.
        std::vector<wchar_t> buffer(capacity + 8, L'#');
        MSGS_StrCopyOut rec { buffer.data(), capacity };
        MRESULT r = s->Msg(STR_SCAN_CSV, &rec);
        for (size_t i = capacity; i < buffer.size(); ++i)
            if (buffer[i] != L'#')
                return Outcome { r, L"<overrun>" };
        return Outcome { r, buffer.data() };
    };
}

ScanOp Until(const wchar_t* find)
{
    return [=](IStr* s) {
        StrRef out = Str(L"junk");
        // The record wants the address of a string pointer, not the string, so the pointer needs a
        // variable of its own; out keeps the ownership. When = is found in key=v, the text before
        // it is stored and the position rests behind it, at 4. When it is not found, the output is
        // emptied and the position does not move.
        IStr* target = out.get();
        MSGS_StrScanUntil rec { find, &target };
        MRESULT r = s->Msg(STR_SCAN_UNTIL, &rec);
        return Outcome { r, Text(out.get()) };
    };
}

ScanOp Named(const wchar_t* name)
{
    return [=](IStr* s) {
        StrRef out = Str(L"junk");
        IStr* target = out.get();
        // The item is looked for in later lines too. In the table's text name= starts at 2, the
        // blank after it is dropped, val is stored, and the position goes past the line end to 12.
        MSGS_StrNamedItem rec { name, &target, 1 };
        MRESULT r = s->Msg(STR_SCAN_NAMED_ITEM, &rec);
        return Outcome { r, Text(out.get()) };
    };
}

struct ScanCase {
    const char* what;
    std::wstring text;
    // Decides whether a line end before the item is skipped like a blank: with it on, a number
    // after a line end is read; with it off, the scan answers 0 and stays at 0.
    bool skipEol;
    ScanOp op;
    MRESULT result;
    std::wstring value;
    // Checked after failures as well, because scanners differ there: some return to where they
    // began, others keep the blanks, sign or digits they have passed.
    uint32_t pos;
};

// Defined before the table because globals of one source file are initialised in order, and the
// table copies this string while it is being built.
const std::wstring kLongQuotedName = L"\"" + std::wstring(300, L'a') + L"\"";

// clang-format off
const ScanCase kScanCases[] = {
    // Integers: base 10, an x anywhere switches to 16; a consumed sign or x stays consumed.
    {"int hex negative", L"  -0x1f;", false, Number<int32_t>(STR_SCAN_INT), 1, L"-31", 7},
    {"int lone sign", L"-", false, Number<int32_t>(STR_SCAN_INT), 0, L"0", 1},
    {"int no digit", L"  ab", false, Number<int32_t>(STR_SCAN_INT), 0, L"0", 2},
    {"int base switch after digits", L"12x3", false, Number<int32_t>(STR_SCAN_INT), 1, L"195", 4},
    {"int x first", L"x1F", false, Number<int32_t>(STR_SCAN_INT), 1, L"31", 3},
    {"int run of x", L"0XX1f", false, Number<int32_t>(STR_SCAN_INT), 1, L"31", 5},
    {"int letter ends base 10", L"19a", false, Number<int32_t>(STR_SCAN_INT), 1, L"19", 2},
    {"int wraps", L"4294967297", false, Number<int32_t>(STR_SCAN_INT), 1, L"1", 10},
    {"int64 smallest", L"-9223372036854775808", false, Number<int64_t>(STR_SCAN_INT64), 1, L"-9223372036854775808", 20},
    {"uint takes no sign", L"+5", false, Number<uint32_t>(STR_SCAN_U_INT), 0, L"0", 0},
    {"uint line end, option off", L"\n12", false, Number<uint32_t>(STR_SCAN_U_INT), 0, L"0", 0},
    {"uint line end, option on", L"\n12", true, Number<uint32_t>(STR_SCAN_U_INT), 1, L"12", 3},
    {"uint64 largest", L"18446744073709551615", false, Number<uint64_t>(STR_SCAN_U_INT64), 1, L"18446744073709551615", 20},

    // IPv4 addresses: exactly three dots, parts up to 255, empty parts 0.
    {"ip", L" 10.0.0.1,", false, Ip(), 1, L"10.0.0.1", 9},
    {"ip two dots", L"10.0.1", false, Ip(), 0, L"777", 6},
    {"ip part above 255", L"10.0.0.256", false, Ip(), 0, L"777", 10},
    {"ip huge part", L"99999999999.1.1.1", false, Ip(), 0, L"777", 17},
    {"ip empty part", L"1..2.3", false, Ip(), 1, L"1.0.2.3", 6},
    {"ip four dots", L"1.2.3.4.5", false, Ip(), 0, L"777", 9},
    {"ip must start with a digit", L".1.2.3", false, Ip(), 0, L"777", 0},

    // Doubles: '.' is the decimal point whatever the locale; the target stays on failure.
    {"dbl exponent", L"2.5e3x", false, Dbl(), 1, L"2500", 5},
    {"dbl not a number", L" abc", false, Dbl(), 0, L"777", 1},
    {"dbl sign and point", L"-.5", false, Dbl(STR_SCAN_DBL2), 1, L"-0.5", 3},
    {"dbl comma is no point", L"1,5", false, Dbl(), 1, L"1", 1},
    {"dbl passes line ends", L" \n 7", false, Dbl(), 1, L"7", 4},
    {"dbl exponent without digits", L"1e", false, Dbl(), 1, L"1", 1},
    {"dbl empty text", L"", false, Dbl(), 0, L"777", 0},

    // Points: the ',' must follow at once; coordinates read so far are stored.
    {"point2", L"1, 2", false, Point(2), 1, L"1,2,777", 4},
    {"point2 blank before comma", L"1 ,2", false, Point(2), 0, L"1,777,777", 1},
    {"point2 no number after comma", L"1,x", false, Point(2), 0, L"1,777,777", 2},
    {"point3 missing z", L"1,2", false, Point(3), 0, L"1,2,777", 3},
    {"point3", L"1,2,3.5", false, Point(3), 1, L"1,2,3.5", 7},

    // Names, keywords and booleans.
    {"name", L" _ab9z+", false, Out(STR_SCAN_NAME), 1, L"_ab9z", 6},
    {"name digit first", L"9ab", false, Out(STR_SCAN_NAME), 0, L"", 0},
    {"keyword: first that the text begins with", L"trueish", false, Word(STR_SCAN_KEYWORD, L"false\0true\0"), 2, L"", 4},
    {"keyword: case matters", L"TRUE", false, Word(STR_SCAN_KEYWORD, L"false\0true\0"), 0, L"", 0},
    {"keyword: list order", L"int", false, Word(STR_SCAN_KEYWORD, L"in\0int\0"), 1, L"", 2},
    {"keyword: at the end", L"  ", false, Word(STR_SCAN_KEYWORD, L"a\0"), 0, L"", 2},
    {"keyword: empty list", L"a", false, Word(STR_SCAN_KEYWORD, L""), 0, L"", 0},
    {"bool true", L" true", false, Bool(), 1, L"1", 5},
    {"bool false", L"false", false, Bool(), 1, L"0", 5},
    {"bool other word", L"yes", false, Bool(), 0, L"7", 0},

    // File names: the opening delimiter is dropped; the name is expanded (here "/cur/").
    {"file quoted", L" \"a b.txt\" x", false, Out(STR_SCAN_FILE_NAME), 1, L"/cur/a b.txt", 10},
    {"file unquoted loses first", L"abc def", false, Out(STR_SCAN_FILE_NAME), 1, L"/cur/bc", 4},
    {"file backslash kept", L"\"a\\b\"", false, Out(STR_SCAN_FILE_NAME), 1, L"/cur/a\\b", 5},
    {"file without end", L"\"abc", false, Out(STR_SCAN_FILE_NAME), 0, L"", 4},
    {"file too long for a path", kLongQuotedName, false, Out(STR_SCAN_FILE_NAME), 0, L"", 0},
    {"file at end", L"  ", false, Out(STR_SCAN_FILE_NAME), 0, L"", 2},

    // Quoted text with escapes; on failure the output keeps what was read.
    {"qtext doubled quote", L"\"a\"\"b\"", false, Out(STR_SCAN_Q_TEXT), 1, L"a\"b", 6},
    {"qtext escapes", L"\"a\\nb\\r\\\\\\\"\\q\"!", false, Out(STR_SCAN_Q_TEXT), 1, L"a\nb\r\\\"q", 14},
    {"qtext tab kept", L"\"a\tb\"", false, Out(STR_SCAN_Q_TEXT), 1, L"a\tb", 5},
    {"qtext unterminated", L" \"abc", false, Out(STR_SCAN_Q_TEXT), 0, L"abc", 1},
    {"qtext line end inside", L"\"ab\ncd\"", false, Out(STR_SCAN_Q_TEXT), 0, L"ab", 0},
    {"qtext escape at the end", L"\"a\\", false, Out(STR_SCAN_Q_TEXT), 0, L"a", 0},
    {"qtext escape before line end", L"\"a\\\nb\"", false, Out(STR_SCAN_Q_TEXT), 0, L"a", 0},
    {"qtext needs a quote", L"x\"a\"", false, Out(STR_SCAN_Q_TEXT), 0, L"", 0},
    {"qtext line end first, option off", L"\n\"a\"", false, Out(STR_SCAN_Q_TEXT), 0, L"", 0},
    {"qtext line end first, option on", L"\n\"a\"", true, Out(STR_SCAN_Q_TEXT), 1, L"a", 4},

    // Comma-separated fields into a bounded buffer.
    {"csv first field", L"a,b", false, Csv(8), 1, L"a", 2},
    {"csv last field", L" b", false, Csv(8), 1, L"b", 2},
    {"csv empty field", L",b", false, Csv(8), 0, L"", 1},
    {"csv at the end", L"", false, Csv(8), 0, L"", 0},
    {"csv exactly fits", L"abc,d", false, Csv(4), 3, L"abc", 4},
    {"csv too long is passed over", L"abcdef,g", false, Csv(4), 0, L"", 7},

    // Lines and tokens.
    {"line empty but consumed", L"\nabc", false, Into(STR_SCAN_LINE), 0, L"", 1},
    {"line CR LF", L"ab\r\ncd", false, Into(STR_SCAN_LINE), 2, L"ab", 4},
    {"line CR", L"a\rb", false, Into(STR_SCAN_LINE), 1, L"a", 2},
    {"line last", L"xy", false, Into(STR_SCAN_LINE), 2, L"xy", 2},
    {"line at the end", L"", false, Into(STR_SCAN_LINE), 0, L"", 0},
    {"token before paren", L"ok(1)", false, Out(STR_SCAN_TOKEN), 1, L"ok", 2},
    {"token before blanks", L"two  words", false, Out(STR_SCAN_TOKEN), 1, L"two", 4},
    {"token before CR LF", L"a\r\nb", false, Out(STR_SCAN_TOKEN), 1, L"a", 2},
    {"token before CR", L"a\rb", false, Out(STR_SCAN_TOKEN), 1, L"a", 1},
    {"token before LF", L"a\nb", false, Out(STR_SCAN_TOKEN), 1, L"a", 1},
    {"token empty", L" ,x", false, Out(STR_SCAN_TOKEN), 0, L"", 1},

    // Searching, matching and single characters.
    {"until", L"key=v", false, Until(L"="), 1, L"key", 4},
    {"until not found", L"key", false, Until(L"="), 0, L"", 0},
    {"until empty text", L"key", false, Until(L""), 1, L"", 0},
    {"named item", L"a\nname= val\nb", false, Named(L"name="), 1, L"val", 12},
    {"named item absent", L"a\nb", false, Named(L"name="), 0, L"", 0},
    {"skip until", L"abcabc", false, Word(STR_SKIP_UNTIL, L"ca"), 1, L"", 4},
    {"skip until is case-sensitive", L"abc", false, Word(STR_SKIP_UNTIL, L"B"), 0, L"", 0},
    {"skip to line start", L"ab\r\ncd", false, PlainScan(STR_SKIP_TO_SOL), 0, L"", 4},
    {"skip to line start, no line end", L"ab", false, PlainScan(STR_SKIP_TO_SOL), 0, L"", 2},
    {"match folds case", L"  KEY=1", false, Word(STR_SCAN_MATCH, L"key"), 1, L"", 5},
    {"match keeps the blanks skipped", L"  abc", false, Word(STR_SCAN_MATCH, L"x"), 0, L"", 2},
    {"match empty word", L" a", false, Word(STR_SCAN_MATCH, L""), 1, L"", 1},
    {"match longer than the text", L"ke", false, Word(STR_SCAN_MATCH, L"key"), 0, L"", 0},
    {"match char", L"ab", false, PlainScan(STR_SCAN_MATCH_CHR, L'a'), 1, L"", 1},
    {"match char skips nothing", L" a", false, PlainScan(STR_SCAN_MATCH_CHR, L'a'), 0, L"", 0},
    {"match char 0 at the end", L"", false, PlainScan(STR_SCAN_MATCH_CHR, 0), 0, L"", 0},
    {"scan char", L"ab", false, PlainScan(STR_SCAN_CHR), L'a', L"", 1},
    {"scan char at the end", L"", false, PlainScan(STR_SCAN_CHR), 0, L"", 0},
    {"peek char", L"ab", false, PlainScan(STR_PEEK_CHR), L'a', L"", 0},
    {"at end past blanks and CR LF", L"  \r\n", false, PlainScan(STR_SCAN_AT_EOS, 1), 1, L"", 0},
    {"not at end", L"  \r\nx", false, PlainScan(STR_SCAN_AT_EOS, 1), 0, L"", 0},
    {"at end, flag 0", L" ", false, PlainScan(STR_SCAN_AT_EOS, 0), 0, L"", 0},
    {"time: nothing recognised", L"2024-01-01", false, Number<int64_t>(STR_SCAN_TIME), 0, L"777", 0},
};
// clang-format on

} // namespace

TEST_F(StrScanTest, Scanners)
{
    for (const ScanCase& c : kScanCases) {
        // Each case gets its own string, so the scan starts at 0 and neither the position nor the
        // option carries over to the next one.
        StrRef s = Str(c.text.c_str());
        // Has to come before the scanner runs, since the option changes what that scan skips.
        s->Msg(STR_SET_SKIP_EOL, MsgParam(c.skipEol));
        Outcome got = c.op(s.get());
        EXPECT_EQ(got.result, c.result) << c.what;
        EXPECT_EQ(got.value, c.value) << c.what;
        EXPECT_EQ(ScanPos(s.get()), c.pos) << c.what;
    }
}

TEST_F(StrScanTest, BearingIsStoredInRadiansWithTheFrameworkConstant)
{
    StrRef s = Str(L"90\u00b0;");
    double v = 0;
    EXPECT_EQ(s->Msg(STR_SCAN_BRNG, &v), 1);
    // The comparison is exact, so the expected value uses the same constant and order of
    // operations; a more precise pi would give a different double. The degree sign is consumed
    // with the number, the semicolon is not, hence position 3.
    EXPECT_EQ(v, 90 * 3.141592654 / 180);
    EXPECT_EQ(ScanPos(s.get()), 3u);
}

TEST_F(StrScanTest, PositionIsKeptWithinTheText)
{
    StrRef s = Str(L"abcdef");
    // A position past the end is cut back to the length, here 6, instead of being refused.
    s->Msg(STR_SET_SCAN_POS, MsgParam(99));
    EXPECT_EQ(ScanPos(s.get()), 6u);
    s->Msg(STR_SET_SCAN_POS, MsgParam(5));
    s->Msg(STR_SET_COUNT, MsgParam(2)); // an edit shortens the text under the position
    // The position was 5 and the text is now 2 long, so the pointer must be the one to the closing
    // zero. Reading a character there gives 0 and does not advance.
    auto* at = reinterpret_cast<const wchar_t*>(s->Msg(STR_SCAN_PTR, nullptr));
    EXPECT_EQ(at, TextPtr(s.get()) + 2);
    EXPECT_EQ(s->Msg(STR_SCAN_CHR, nullptr), 0);
    EXPECT_EQ(ScanPos(s.get()), 2u);
    s->Msg(STR_SET_TEXT_W, const_cast<wchar_t*>(L"xyz"));
    EXPECT_EQ(ScanPos(s.get()), 0u) << "setting the text resets the position";
}

TEST_F(StrScanTest, ALoopOverFieldsEndsOnAnOversizedField)
{
    // A caller that reads fields until the end must not stall on one it cannot hold.
    StrRef s = Str((std::wstring(40, L'x') + L",b,c").c_str());
    wchar_t field[8];
    MSGS_StrCopyOut rec { field, 8 };
    int reads = 0;
    // The limit of 10 turns a scanner that stays in place into a wrong count instead of a test
    // that never ends.
    while (!s->Msg(STR_SCAN_AT_EOS, nullptr) && reads < 10) {
        // The result cannot steer the loop, because 0 also stands for an empty or oversized field;
        // only the end test tells when the text is used up.
        s->Msg(STR_SCAN_CSV, &rec);
        ++reads;
    }
    EXPECT_EQ(reads, 3);
    EXPECT_STREQ(field, L"c");
}
