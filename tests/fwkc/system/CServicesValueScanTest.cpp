// The toolbox's value scanners as a table: a text, one scanner, and what it answers, what it
// stores, how far it moves the caller's cursor and the delimiter it reports. Malformed input is in
// the table beside the sound; every output buffer is checked for writes past its capacity.

#include "tests/fwkc/system/CServicesFixture.h"

#include "fwkc/sdk/CtrlLoc.h"

#include <charconv>
#include <functional>
#include <vector>

namespace {

// Writes the shortest text that reads back as the same double. Two values thus compare equal as
// text only if they are the same number, and 777 comes out as "777", like the untouched integers.
std::wstring Num(double v)
{
    char buffer[64];
    // to_chars writes no closing 0; the end it returns bounds the copy below.
    auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
    return std::wstring(buffer, end);
}

// What one scanner did, with the stored value turned into text, so that integers, doubles, points
// and names fit in one table.
struct Outcome {
    MRESULT result;
    std::wstring value;
};

// Needed because 0 is a real report, the one made at the end of the text; a delimiter left alone
// must look different.
constexpr uint32_t kUntouched = 0xDDDD;

// Runs one scanner on a cursor; the delimiter starts as kUntouched.
using ValueScanOp = std::function<Outcome(IServices*, const wchar_t**, uint32_t*)>;

// The value starts at 777 to show whether the scanner stored anything. With no digits this one
// stores 0, where the double scanner leaves 777. A number too large wraps: 4294967298 is 2^32 + 2
// and gives 2.
ValueScanOp Int()
{
    return [](IServices* s, const wchar_t** cursor, uint32_t* delimiter) {
        int32_t v = 777;
        MSGS_SvcScanInt rec { cursor, &v, delimiter };
        MRESULT r = s->Msg(SVC_SCAN_INT, &rec);
        return Outcome { r, std::to_wstring(v) };
    };
}

ValueScanOp Int64()
{
    return [](IServices* s, const wchar_t** cursor, uint32_t* delimiter) {
        int64_t v = 777;
        MSGS_SvcScanInt64 rec { cursor, &v, delimiter };
        MRESULT r = s->Msg(SVC_SCAN_INT64, &rec);
        return Outcome { r, std::to_wstring(v) };
    };
}

// The message is a parameter because angles use the same record. They are read in degrees and
// stored in radians; the result is compared exactly, so the table computes its expected value with
// the same 3.141592654.
ValueScanOp Dbl(unsigned int msg = SVC_SCAN_DBL)
{
    return [=](IServices* s, const wchar_t** cursor, uint32_t* delimiter) {
        double v = 777;
        MSGS_SvcScanDbl rec { cursor, &v, delimiter };
        MRESULT r = s->Msg(msg, &rec);
        return Outcome { r, Num(v) };
    };
}

ValueScanOp UInt(unsigned int msg)
{
    return [=](IServices* s, const wchar_t** cursor, uint32_t* delimiter) {
        uint32_t v = 777;
        MSGS_SvcScanUInt rec { cursor, &v, delimiter };
        MRESULT r = s->Msg(msg, &rec);
        return Outcome { r, std::to_wstring(v) };
    };
}

// SVC_SCAN_TOKEN or SVC_SCAN_Q_TEXT into a buffer of capacity characters.
ValueScanOp Text(unsigned int msg, uint32_t capacity = 64)
{
    // The capacity counts the closing 0: with 4, "abc" fits and "abcdef" does not. The token
    // scanner still passes over a token that is too long, moving 7 for "abcdef,", while the quoted
    // text scanner leaves the cursor where it was.
    return [=](IServices* s, const wchar_t** cursor, uint32_t* delimiter) {
        // The 8 places behind the capacity are not announced to the scanner and must keep their
        // '#'.
        std::vector<wchar_t> buffer(capacity + 8, L'#');
        MSGS_SvcScanText rec { cursor, buffer.data(), delimiter, capacity };
        MRESULT r = s->Msg(msg, &rec);
        // The text "<overrun>" is expected by no row, so a write past the capacity fails the case
        // under its own name.
        for (size_t i = capacity; i < buffer.size(); ++i)
            if (buffer[i] != L'#')
                return Outcome { r, L"<overrun>" };
        // Read up to the first 0. Failing rows expect an empty text, so the scanner has to put a 0
        // at the start even then.
        return Outcome { r, buffer.data() };
    };
}

// The list is a run of words, each ended by a 0, and the literal's own 0 ends the list. The stored
// value counts from 1: TWO in "ONE, TWO" is 2. The operation keeps the bare pointer, which is
// enough for literals.
ValueScanOp Keyword(const wchar_t* list)
{
    return [=](IServices* s, const wchar_t** cursor, uint32_t* delimiter) {
        uint32_t v = 777;
        MSGS_SvcScanKeyword rec { cursor, &v, delimiter, list };
        MRESULT r = s->Msg(SVC_SCAN_KEYWORD, &rec);
        return Outcome { r, std::to_wstring(v) };
    };
}

// Three numbers are kept even for a point of two, so a third one stored by mistake would show:
// "1,2 x" must leave 777 there. The three-number scanner fills a missing third with 0.
ValueScanOp Point(int n)
{
    return [=](IServices* s, const wchar_t** cursor, uint32_t* delimiter) {
        double p[3] = { 777, 777, 777 };
        MSGS_SvcScanPoint rec { cursor, p, delimiter };
        MRESULT r = s->Msg(n == 2 ? SVC_SCAN_POINT2 : SVC_SCAN_POINT3, &rec);
        return Outcome { r, Num(p[0]) + L"," + Num(p[1]) + L"," + Num(p[2]) };
    };
}

// A failure must leave "junk" in place. After a quoted name the closing quote itself is the
// delimiter; after a bare name blanks and a comma are passed together, so "rel  ,next" moves 3 + 2
// + 1 = 6 and reports the blank.
ValueScanOp FileName()
{
    return [](IServices* s, const wchar_t** cursor, uint32_t* delimiter) {
        wchar_t out[FWK_MAX_PATH] = L"junk";
        // No capacity is passed along, so the buffer has the full FWK_MAX_PATH.
        MSGS_SvcScanFileName rec { cursor, out, delimiter };
        MRESULT r = s->Msg(SVC_SCAN_FILE_NAME, &rec);
        return Outcome { r, out };
    };
}

// One row: the input and everything a scanner can change. A failing row states what must be left
// alone as firmly as what is answered.
struct ValueScanCase {
    const char* what;
    // Held by the table itself, since the cursor points into this text while the scanner runs.
    std::wstring text;
    ValueScanOp op;
    MRESULT result;
    std::wstring value;
    size_t moved; // characters the cursor moved
    uint32_t delimiter; // kUntouched: not reported
};

// Has to stand before the table, which copies it: objects of one file are initialised in the order
// they are written.
const std::wstring kLongName = L"\"" + std::wstring(300, L'a') + L"\"";

// clang-format off
const ValueScanCase kValueScanCases[] = {
    // Integers: the character after the number is the delimiter and is passed over.
    {"int", L"  -12,5", Int(), 1, L"-12", 6, L','},
    {"int hex", L"0x1F", Int(), 1, L"31", 4, 0},
    {"int x first", L"x10)", Int(), 1, L"16", 4, L')'},
    {"int at the end", L"12", Int(), 1, L"12", 2, 0},
    {"int no digits", L"abc", Int(), 0, L"0", 0, kUntouched},
    {"int lone sign", L"- 5", Int(), 0, L"0", 0, kUntouched},
    {"int wraps", L"4294967298 ", Int(), 1, L"2", 11, L' '},
    {"int64 smallest", L"-9223372036854775808 ", Int64(), 1, L"-9223372036854775808", 21, L' '},
    {"int64 no digits", L"", Int64(), 0, L"0", 0, kUntouched},

    // Doubles, angles and addresses.
    {"dbl", L" 2.5e3)", Dbl(), 1, L"2500", 7, L')'},
    {"dbl comma is no point", L"1,5", Dbl(), 1, L"1", 2, L','},
    {"dbl not a number", L"x", Dbl(), 0, L"777", 0, kUntouched},
    {"dbl at the end", L"7", Dbl(), 1, L"7", 1, 0},
    {"bearing", L"180,", Dbl(SVC_SCAN_BRNG), 1, Num(180 * 3.141592654 / 180.0), 4, L','},
    {"bearing2", L"90", Dbl(SVC_SCAN_BRNG2), 1, Num(90 * 3.141592654 / 180.0), 2, 0},
    {"ip", L"10.0.0.1 x", UInt(SVC_SCAN_IP_ADR), 1, std::to_wstring((10u << 24) + 1), 9, L' '},
    {"ip empty later part", L"1..2.3", UInt(SVC_SCAN_IP_ADR), 1, std::to_wstring(0x01000203u), 6, 0},
    {"ip two dots", L"1.2.3", UInt(SVC_SCAN_IP_ADR), 0, L"777", 0, kUntouched},
    {"ip part above 255", L"256.1.1.1", UInt(SVC_SCAN_IP_ADR), 0, L"777", 0, kUntouched},
    {"ip first part empty", L".1.1.1", UInt(SVC_SCAN_IP_ADR), 0, L"777", 0, kUntouched},

    // Tokens: the cursor always moves past the delimiter.
    {"token paren", L"ok(1)", Text(SVC_SCAN_TOKEN), 1, L"ok", 3, L'('},
    {"token blanks", L"two  words", Text(SVC_SCAN_TOKEN), 1, L"two", 5, L' '},
    {"token tab", L"a\tb", Text(SVC_SCAN_TOKEN), 1, L"a", 2, L' '},
    {"token CR LF", L"a\r\nb", Text(SVC_SCAN_TOKEN), 1, L"a", 3, 13},
    {"token LF", L"a\nb", Text(SVC_SCAN_TOKEN), 1, L"a", 2, 10},
    {"token empty", L" ,x", Text(SVC_SCAN_TOKEN), 0, L"", 2, L','},
    {"token at the end", L"", Text(SVC_SCAN_TOKEN), 0, L"", 0, 0},
    {"token too long is passed over", L"abcdef,g", Text(SVC_SCAN_TOKEN, 4), 0, L"", 7, L','},
    {"token exactly fits", L"abc,g", Text(SVC_SCAN_TOKEN, 4), 1, L"abc", 4, L','},

    // Quoted text.
    {"qtext doubled quote", L"\"a\"\"b\"", Text(SVC_SCAN_Q_TEXT), 1, L"a\"b", 6, 0},
    {"qtext escapes", L"\"a\\nb\\r\\x\"", Text(SVC_SCAN_Q_TEXT), 1, L"a\nb\rx", 10, 0},
    {"qtext then comma", L"\"ab\", x", Text(SVC_SCAN_Q_TEXT), 1, L"ab", 5, L','},
    {"qtext then blanks", L"\"ab\"  x", Text(SVC_SCAN_Q_TEXT), 1, L"ab", 6, L' '},
    {"qtext unterminated", L"\"abc", Text(SVC_SCAN_Q_TEXT), 0, L"", 0, kUntouched},
    {"qtext line end inside", L"\"ab\ncd\"", Text(SVC_SCAN_Q_TEXT), 0, L"", 0, kUntouched},
    {"qtext escape at the end", L"\"a\\", Text(SVC_SCAN_Q_TEXT), 0, L"", 0, kUntouched},
    {"qtext lone quote", L"\"", Text(SVC_SCAN_Q_TEXT), 0, L"", 0, kUntouched},
    {"qtext needs a quote", L"ab", Text(SVC_SCAN_Q_TEXT), 0, L"", 0, kUntouched},
    {"qtext too long for the buffer", L"\"abcd\"", Text(SVC_SCAN_Q_TEXT, 4), 0, L"", 0, kUntouched},
    {"qtext exactly fits", L"\"abc\"", Text(SVC_SCAN_Q_TEXT, 4), 1, L"abc", 5, 0},

    // Keywords (a to z folded), booleans and toolbar locations move only on success.
    {"keyword", L"two, x", Keyword(L"ONE\0TWO\0"), 1, L"2", 4, L','},
    {"keyword unknown", L"three", Keyword(L"ONE\0TWO\0"), 0, L"777", 0, kUntouched},
    {"keyword empty token", L",x", Keyword(L"ONE\0TWO\0"), 0, L"777", 0, kUntouched},
    {"bool Yes", L"Yes", UInt(SVC_SCAN_BOOL), 1, L"1", 3, 0},
    {"bool 0", L"0,", UInt(SVC_SCAN_BOOL), 1, L"0", 2, L','},
    {"bool maybe", L"maybe", UInt(SVC_SCAN_BOOL), 0, L"777", 0, kUntouched},
    {"toolbar top", L"TOP", UInt(SVC_SCAN_T_BAR_LOC), 1, L"2", 3, 0},
    {"toolbar outside", L"outside ", UInt(SVC_SCAN_T_BAR_LOC), 1, L"0", 8, L' '},
    {"toolbar unknown", L"middle", UInt(SVC_SCAN_T_BAR_LOC), 0, L"777", 0, kUntouched},

    // Points answer the number of coordinates read.
    {"point2", L"1,2 x", Point(2), 2, L"1,2,777", 4, L' '},
    {"point2 one coordinate", L"1 x", Point(2), 1, L"1,777,777", 2, L' '},
    {"point2 missing after comma", L"1,x", Point(2), 0, L"1,777,777", 0, kUntouched},
    {"point2 nothing", L"x", Point(2), 0, L"777,777,777", 0, kUntouched},
    {"point3 two given", L"1,2", Point(3), 2, L"1,2,0", 3, 0},
    {"point3", L"1,2,3;", Point(3), 3, L"1,2,3", 6, L';'},

    // File names: backslashes become '/', the name is expanded.
    {"file quoted", L" \"%Home/a b\\c.txt\" next", FileName(), 1, L"/h/a b/c.txt", 18, L'"'},
    {"file relative", L"rel  ,next", FileName(), 1, L"/cur/rel", 6, L' '},
    {"file at the end", L"  ", FileName(), 0, L"junk", 0, kUntouched},
    {"file too long", kLongName, FileName(), 0, L"junk", 0, kUntouched},
};
// clang-format on

} // namespace

TEST_F(ServicesTest, ValueScanners)
{
    for (const ValueScanCase& c : kValueScanCases) {
        const wchar_t* cursor = c.text.c_str();
        // Reset for each row, or the delimiter of the row before could pass for a report.
        uint32_t delimiter = kUntouched;
        Outcome got = c.op(services.get(), &cursor, &delimiter);
        EXPECT_EQ(got.result, c.result) << c.what;
        EXPECT_EQ(got.value, c.value) << c.what;
        // In "  -12,5" two blanks, three characters of number and the comma make 6.
        EXPECT_EQ(size_t(cursor - c.text.c_str()), c.moved) << c.what;
        EXPECT_EQ(delimiter, c.delimiter) << c.what;
    }
}

TEST_F(ServicesTest, ControlLocations)
{
    struct LocCase {
        const char* what;
        const wchar_t* text;
        MRESULT result;
        CTRLLOC loc;
        size_t moved;
    };
    // None of these numbers is one a case expects to be stored, so a field that still holds its 9
    // or 99 was not written.
    const CTRLLOC kBlank { 99, 9, 9, 9, 9, 99 };
    // The third and fourth numbers are a width and a height, stored as edges: 10 + 100 = 110 and
    // 20 + 30 = 50. Negative ones are stored as they are. On a failure the fields read so far stay
    // stored, yet the cursor does not move.
    const LocCase cases[] = {
        { "widths become edges", L"LEFT 10,20,100,30,0 next", 1, { LOC_LEFT, 10, 20, 110, 50, 0 },
            20 },
        { "negative edges stay", L"right,10,20,-5,-1,4", 1, { LOC_RIGHT, 10, 20, -5, -1, 4 }, 19 },
        { "centered", L"CENTERED 1.5 2.5 3 4 7,", 1, { LOC_CENTERED, 1.5f, 2.5f, 4.5f, 6.5f, 7 },
            23 },
        { "unknown keyword", L"FOO 1,2,3,4,5", 0, kBlank, 0 },
        { "missing size keeps what was read", L"TOP 1,2,3,4", 0, { LOC_TOP, 1, 2, 4, 6, 99 }, 0 },
        { "bad number", L"ALL 1,x,3,4,5", 0, { LOC_ALL, 1, 9, 9, 9, 99 }, 0 },
    };
    for (const LocCase& c : cases) {
        // A new copy for each case, because failures leave some fields written.
        CTRLLOC loc = kBlank;
        const wchar_t* cursor = c.text;
        uint32_t delimiter = kUntouched;
        MSGS_SvcScanCtlLoc rec { &cursor, &loc, &delimiter };
        EXPECT_EQ(Send(SVC_SCAN_CTL_LOC, &rec), c.result) << c.what;
        EXPECT_EQ(loc.type, c.loc.type) << c.what;
        // Exact comparison works here because values such as 1.5 and 4.5 have no rounding in a
        // float.
        EXPECT_EQ(std::vector<float>({ loc.x1, loc.y1, loc.x2, loc.y2 }),
            std::vector<float>({ c.loc.x1, c.loc.y1, c.loc.x2, c.loc.y2 }))
            << c.what;
        EXPECT_EQ(loc.size, c.loc.size) << c.what;
        EXPECT_EQ(size_t(cursor - c.text), c.moved) << c.what;
    }
    // Only the keyword's delimiter is reported.
    const wchar_t* cursor = L"PARENT,0,0,0,0,0)";
    CTRLLOC loc {};
    uint32_t delimiter = 0;
    MSGS_SvcScanCtlLoc rec { &cursor, &loc, &delimiter };
    EXPECT_EQ(Send(SVC_SCAN_CTL_LOC, &rec), 1);
    EXPECT_EQ(loc.type, LOC_PARENT);
    // This is the ',' after PARENT; the last number is followed by ')', which would show up here
    // if it were reported.
    EXPECT_EQ(delimiter, uint32_t(L','));
}

// The two messages share state inside the toolbox: SVC_SCAN_FLAGS keeps the token it read, and
// SVC_TEST_FLAG, which is given just a name, looks in that token. A test therefore answers for the
// latest scan, whichever cursor it used.
TEST_F(ServicesTest, FlagsAreTestedInTheLastFlagToken)
{
    const wchar_t* cursor = L" MODAL+EMBEDCTLS, 5";
    uint32_t delimiter = 0;
    MSGS_SvcScanFlags rec { &cursor, &delimiter };
    EXPECT_EQ(Send(SVC_SCAN_FLAGS, &rec), 1);
    EXPECT_EQ(delimiter, uint32_t(L','));
    // The comma is passed over but the blank behind it is not.
    EXPECT_STREQ(cursor, L" 5");
    EXPECT_EQ(Send(SVC_TEST_FLAG, L"MODAL"), 1);
    EXPECT_EQ(Send(SVC_TEST_FLAG, L"EMBEDCTLS"), 1);
    EXPECT_EQ(Send(SVC_TEST_FLAG, L"NONE"), 0);

    // An empty flag field clears the token, so no flag of the line before is seen.
    const wchar_t* empty = L",x";
    MSGS_SvcScanFlags none { &empty, &delimiter };
    // Answers 0 and leaves the cursor on the comma, unlike the token scanner, which passes the
    // delimiter of an empty token.
    EXPECT_EQ(Send(SVC_SCAN_FLAGS, &none), 0);
    EXPECT_STREQ(empty, L",x");
    EXPECT_EQ(Send(SVC_TEST_FLAG, L"MODAL"), 0);
}

// The answer tells whether a comment was left open: 0 when the cursor rests on text, 1 when a
// block comment ran to the end, with the cursor then on the closing 0.
TEST_F(ServicesTest, SkipWhiteSpacePassesComments)
{
    const wchar_t* text = L" /* a\n b */\t// line\r\n  x";
    const wchar_t* cursor = text;
    EXPECT_EQ(Send(SVC_SKIP_WHITE_SPACE, &cursor), 0);
    EXPECT_STREQ(cursor, L"x");
    const wchar_t* open = L"  /* never closed";
    EXPECT_EQ(Send(SVC_SKIP_WHITE_SPACE, &open), 1);
    EXPECT_STREQ(open, L"");
    // A slash followed by neither '*' nor '/' begins no comment, so the cursor stops on it.
    const wchar_t* slash = L" /x";
    EXPECT_EQ(Send(SVC_SKIP_WHITE_SPACE, &slash), 0);
    EXPECT_STREQ(slash, L"/x");
}

// The record carries the start of the text beside the position, as the first character has no line
// end before it to look at. In this text the line ends are at 2 and 5, so 3 and 6 begin lines.
TEST_F(ServicesTest, AtStartOfLine)
{
    const wchar_t* text = L"ab\ncd\re";
    MSGS_SvcScanAtSol start { text, text };
    MSGS_SvcScanAtSol middle { text, text + 1 };
    MSGS_SvcScanAtSol afterLF { text, text + 3 };
    MSGS_SvcScanAtSol afterCR { text, text + 6 };
    EXPECT_EQ(Send(SVC_SCAN_AT_SOL, &start), 1);
    EXPECT_EQ(Send(SVC_SCAN_AT_SOL, &middle), 0);
    EXPECT_EQ(Send(SVC_SCAN_AT_SOL, &afterLF), 1);
    EXPECT_EQ(Send(SVC_SCAN_AT_SOL, &afterCR), 1);
}
