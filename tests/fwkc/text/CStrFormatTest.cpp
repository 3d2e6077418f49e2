// CStr: appending formatted values and typed data as text (STR_FMT_*, STR_DATA2TEXT).

#include "fwkc/sdk/IArray.h"
#include "fwkc/sdk/IServices.h"
#include "tests/fwkc/text/CStrFixture.h"
#include "tests/fwkc/text/CommaLocale.h"

#include <cmath>
#include <functional>
#include <limits>

namespace {

// Angles go in as radians and come out in degrees, so this value gives 90 and a third of it 30.
constexpr double kHalfPi = 1.5707963267948966;
// A std::wstring rather than a single character, so that L"90" + kDeg joins text; with a wchar_t
// the same expression would be pointer arithmetic.
const std::wstring kDeg(1, wchar_t(176));

using CStrFormatTest = StrWithServicesTest;

// A row has no field for the answer, because each of these messages is expected to answer 0.
struct FormatCase {
    const char* name;
    std::function<MRESULT(IStr*)> send;
    std::wstring text; // appended after "<"
};

// For messages that read their value through a pointer. The function keeps its own copy of the
// record, so the row's temporary may be gone by the time it runs.
template <class Rec> std::function<MRESULT(IStr*)> With(unsigned int msg, Rec rec)
{
    // The lambda is mutable because Msg takes a non-const pointer; otherwise the captured copy
    // would be const and its address would not convert.
    return [msg, rec](IStr* s) mutable { return s->Msg(msg, &rec); };
}

// For messages whose parameter is the value itself, or a pointer to text. The rows cast negative
// numbers to uint32_t first, so that widening to uintptr_t fills with zeros instead of sign bits.
std::function<MRESULT(IStr*)> WithValue(unsigned int msg, uintptr_t value)
{
    return [msg, value](IStr* s) { return s->Msg(msg, MsgParam(value)); };
}

// The string gets only an address, so the layout is the contract: two doubles in a row, printed in
// this order with a comma between them.
struct P2 {
    double x, y;
};
struct P3 {
    double x, y, z;
};
// A type of its own because nothing converts on the way through the untyped pointer: the float
// messages need 4-byte values side by side.
struct FP2 {
    float x, y;
};
struct FP3 {
    float x, y, z;
};

TEST_F(CStrFormatTest, ValuesAreAppendedAsText)
{
    // In the hex rows the width includes the "0x": 255 at width 6 leaves four digits, "0x00ff".
    // Padding stops at eight digits even for width 40, while digits that are needed are not cut,
    // as 0xDEADBEEF at width 4 shows.
    const FormatCase cases[] = {
        { "int32 min", WithValue(STR_FMT_INT32, uint32_t(INT32_MIN)), L"-2147483648" },
        { "int32 zero", WithValue(STR_FMT_INT32, 0), L"0" },
        { "int32 negative", WithValue(STR_FMT_INT32, uint32_t(-42)), L"-42" },
        { "int64 min", With(STR_FMT_INT64, std::numeric_limits<int64_t>::min()),
            L"-9223372036854775808" },
        { "int64", With(STR_FMT_INT64, int64_t(1234567890123)), L"1234567890123" },
        { "uint32 max", WithValue(STR_FMT_U_INT32, 0xffffffffu), L"4294967295" },
        { "uint64 max", With(STR_FMT_U_INT64, ~uint64_t(0)), L"18446744073709551615" },
        { "hex8 low byte", WithValue(STR_FMT_HEX8, 0x1AB), L"ab" },
        { "hex8 two digits", WithValue(STR_FMT_HEX8, 5), L"05" },
        { "hex32 width 6", With(STR_FMT_HEX32, MSGS_StrHex32 { 255, 6 }), L"0x00ff" },
        { "hex32 width 0", With(STR_FMT_HEX32, MSGS_StrHex32 { 255, 0 }), L"0xff" },
        { "hex32 zero", With(STR_FMT_HEX32, MSGS_StrHex32 { 0, 0 }), L"0x0" },
        { "hex32 never cut", With(STR_FMT_HEX32, MSGS_StrHex32 { 0xDEADBEEF, 4 }), L"0xdeadbeef" },
        { "hex32 width 10", With(STR_FMT_HEX32, MSGS_StrHex32 { 1, 10 }), L"0x00000001" },
        { "hex32 wide pads to 8", With(STR_FMT_HEX32, MSGS_StrHex32 { 1, 40 }), L"0x00000001" },
        { "hex64 all digits", With(STR_FMT_HEX64, MSGS_StrHex64 { 0x123456789ABCDEF0ull, 0 }),
            L"0x123456789abcdef0" },
        { "hex64 pads to 8", With(STR_FMT_HEX64, MSGS_StrHex64 { 0xabc, 18 }), L"0x00000abc" },
        { "double", With(STR_FMT_DBL, 2.5), L"2.5" },
        { "double six digits", With(STR_FMT_DBL, 1234567.0), L"1.23457e+06" },
        { "double small", With(STR_FMT_DBL, 0.0001), L"0.0001" },
        { "double exponent", With(STR_FMT_DBL, 1e20), L"1e+20" },
        { "double negative zero", With(STR_FMT_DBL, -0.0), L"-0" },
        { "double infinity", With(STR_FMT_DBL, -HUGE_VAL), L"-inf" },
        { "double nan", With(STR_FMT_DBL, std::nan("")), L"nan" },
        { "fixed", With(STR_FMT_DBL_EX, MSGS_StrDblEx { 3.14159, 8, 2 }), L"    3.14" },
        { "fixed rounds", With(STR_FMT_DBL_EX, MSGS_StrDblEx { 2.6, 0, 0 }), L"3" },
        { "fixed left", With(STR_FMT_DBL_EX, MSGS_StrDblEx { -1.5, -6, 1 }), L"-1.5  " },
        { "distance", With(STR_FMT_DIST, 0.125), L"0.125" },
        { "point 2", With(STR_FMT_P2, P2 { 1.5, -2 }), L"1.5,-2" },
        { "point 3", With(STR_FMT_P3, P3 { 1, 2.5, -3 }), L"1,2.5,-3" },
        { "ip loopback", WithValue(STR_FMT_IP_ADR, 0x7F000001), L"127.000.000.001" },
        { "ip parts", WithValue(STR_FMT_IP_ADR, 0xC0A8010A), L"192.168.001.010" },
        { "bearing", With(STR_FMT_BRNG, kHalfPi), L"90" + kDeg },
        { "bearing by the old pi", With(STR_FMT_BRNG, 3.141592654), L"180" + kDeg },
        { "bearing unbounded", With(STR_FMT_BRNG, -4 * 3.141592654), L"-720" + kDeg },
        { "angular width", With(STR_FMT_A_WID, kHalfPi / 3), L"30" + kDeg },
        { "int2", WithValue(STR_FMT_INT2, 7), L"07" },
        { "int2 hundreds dropped", WithValue(STR_FMT_INT2, 123), L"23" },
        { "float", With(STR_FMT_FLOAT, 0.5f), L"0.5" },
        { "float distance", With(STR_FMT_F_DIST, 0.25f), L"0.25" },
        { "float point 2", With(STR_FMT_FP2, FP2 { 1.5f, 2 }), L"1.5,2" },
        { "float point 3", With(STR_FMT_FP3, FP3 { 1, -0.5f, 3 }), L"1,-0.5,3" },
        { "float bearing", With(STR_FMT_F_BRNG, float(kHalfPi)), L"90" + kDeg },
        { "float angular width", With(STR_FMT_FA_WID, float(kHalfPi)), L"90" + kDeg },
        { "quoted", WithValue(STR_FMT_Q_TEXT, uintptr_t(L"a\"b\n")), L"\"a\\\"b\\n\"" },
        { "quoted escapes", WithValue(STR_FMT_Q_TEXT, uintptr_t(L"\\\r\tx")), L"\"\\\\\\r\tx\"" },
        { "quoted empty", WithValue(STR_FMT_Q_TEXT, uintptr_t(L"")), L"\"\"" },
        { "quoted null", WithValue(STR_FMT_Q_TEXT, 0), L"" },
        { "null pointer", WithValue(STR_FMT_DBL, 0), L"" },
        { "unused id", WithValue(0x213d, 1), L"" },
    };
    for (const FormatCase& c : cases) {
        // The "<" shows that the value is added behind existing text. For the null pointer and the
        // unused id it must be all that is left.
        StrRef s = Str(L"<");
        EXPECT_EQ(c.send(s.get()), 0) << c.name;
        EXPECT_EQ(Text(s.get()), L"<" + c.text) << c.name;
    }
}

TEST_F(CStrFormatTest, OneConversionIsCutTo255Characters)
{
    // Each text is its start, then one character repeated up to 255 characters in all. The digits
    // of 1e300 are Python's '%.10f' % 1e300 (the exact value of the double), cut to 255 characters.
    const struct {
        // The last rows ask for widths and precisions of two billion. INT32_MIN is there because
        // its negation does not fit in 32 bits, yet it must still give a left-aligned "1".
        MSGS_StrDblEx rec;
        std::wstring start;
        // For 1e300 the start already fills all 255 characters, so the 'x' would appear in the
        // expected text only if the digits above were too few.
        wchar_t fill;
    } cases[] = {
        { { 1e300, 0, 10 },
            L"1000000000000000052504760255204420248704468581108159154915854115511802457988908195786"
            L"3713750804478640437044438328838781769425232353604305756447921847867069828483872009265"
            L"758037378302337947880900593689532349707999450811190389676408800746527427801424945792"
            L"5",
            L'x' },
        { { 1, 2000000000, 0 }, L"", L' ' },
        { { 1, -2000000000, 0 }, L"1", L' ' },
        { { 1, INT32_MIN, 0 }, L"1", L' ' },
        { { 0.5, 0, 2000000000 }, L"0.5", L'0' },
    };
    for (const auto& c : cases) {
        StrRef s = Str(L"");
        // The table is const and Msg takes a non-const pointer, so a copy is sent.
        MSGS_StrDblEx rec = c.rec;
        s->Msg(STR_FMT_DBL_EX, &rec);
        // Adding 255 fill characters and then cutting gives exactly 255 whatever the start's
        // length: "0.5" is followed by 252 zeros, and an empty start gives 255 spaces.
        std::wstring expected = (c.start + std::wstring(255, c.fill)).substr(0, 255);
        EXPECT_EQ(Text(s.get()), expected) << c.rec.width << " " << c.rec.precision;
    }
}

TEST_F(CStrFormatTest, QuotingItsOwnTextCopiesItFirst)
{
    StrRef s = Str(L"say \"hi\"");
    // The parameter points into the very text that is about to grow. Growth may move that block
    // and the append writes behind it, so the source has to be copied before anything changes.
    s->Msg(STR_FMT_Q_TEXT, const_cast<wchar_t*>(TextPtr(s.get())));
    EXPECT_EQ(Text(s.get()), L"say \"hi\"\"say \\\"hi\\\"\"");
}

TEST_F(CStrFormatTest, NumbersIgnoreTheUsersLocale)
{
    CommaLocale comma;
    // A machine without such a locale cannot run this check, so the test is skipped rather than
    // failed.
    if (!comma.active())
        GTEST_SKIP() << "no locale with a decimal comma";
    char probe[16];
    snprintf(probe, sizeof probe, "%g", 2.5);
    // Proves that the C library's own formatting now writes a comma. Without this check the test
    // would also pass where the locale had no effect.
    ASSERT_STREQ(probe, "2,5") << "the locale did not take effect";

    StrRef s = Str(L"");
    double d = 2.5;
    s->Msg(STR_FMT_DBL, &d);
    s->Msg(STR_APPEND_C, MsgParam(L' '));
    MSGS_StrDblEx rec { 0.125, 0, 3 };
    s->Msg(STR_FMT_DBL_EX, &rec);
    s->Msg(STR_APPEND_C, MsgParam(L' '));
    // The comma here separates the coordinates; with decimal commas as well, the pair would read
    // "1,5,-0,5" and could not be told apart again.
    P2 p { 1.5, -0.5 };
    s->Msg(STR_FMT_P2, &p);
    EXPECT_EQ(Text(s.get()), L"2.5 0.125 1.5,-0.5");
}

// The time is counted in units of 100 nanoseconds: the Unix seconds are multiplied by 10000000,
// then the count that stands for 1970-01-01 is added. Unlike the number messages, these replace
// what the string held.
TEST_F(CStrFormatTest, DateIdsReplaceTheTextThroughTheServices)
{
    // 2000-02-29 12:00:00 UTC; the system double's delta is 0, so local time is UTC.
    const int64_t time = 951825600LL * 10000000 + 116444736000000000LL;
    const struct {
        unsigned int msg;
        const wchar_t* text;
    } cases[] = {
        { STR_FMT_DATE, L"February 29, 2000" },
        { STR_FMT_TIME, L"12:00 PM" },
        { STR_FMT_DATE_TIME, L"February 29, 2000  12:00 PM" },
    };
    for (const auto& c : cases) {
        // If the date were appended, "before" would still stand in front of it.
        StrRef s = Str(L"before");
        int64_t t = time;
        auto* result = reinterpret_cast<const wchar_t*>(s->Msg(c.msg, &t));
        // The answer is the address of the new text, so it is compared with the pointer asked for
        // after the message, not with an earlier one.
        EXPECT_EQ(result, TextPtr(s.get()));
        EXPECT_EQ(Text(s.get()), c.text);
    }
}

TEST_F(CStrFormatTest, DateIdsWithoutServicesLeaveTheText)
{
    // Both steps are needed for the string to find no toolbox: the fixture's reference is
    // released, then the slot is emptied.
    services.reset();
    ClearSlot(GP_SERVICES);
    StrRef s = Str(L"before");
    int64_t t = 0;
    // With nothing to format the date, the answer is 0 instead of the text's address.
    EXPECT_EQ(s->Msg(STR_FMT_DATE_TIME, &t), 0);
    EXPECT_EQ(Text(s.get()), L"before");
}

// ---- typed data ----

MSGS_StrDatum Datum(
    int32_t type, const void* data, const wchar_t* names = nullptr, uintptr_t extra = 0)
{
    // The cast is needed because the record's data pointer is not const, although the tests point
    // it at constants. What extra means depends on the type: a bit mask for 23, the address of a
    // value table for 19.
    return MSGS_StrDatum { type, const_cast<void*>(data), names, extra };
}

TEST_F(CStrFormatTest, TypedDataAreAppendedByTypeCode)
{
    static const uint32_t u32 = 4000000000u;
    // 2 rather than 1, to show that "yes" does not depend on the value being exactly 1.
    static const uint8_t boolNo = 0, boolYes = 2;
    static const int8_t i8 = -5;
    static const uint8_t u8 = 250;
    static const int16_t i16 = -300;
    static const uint16_t u16 = 65535;
    static const int32_t i32 = -70000;
    static const int64_t i64 = std::numeric_limits<int64_t>::min();
    static const uint64_t u64 = ~uint64_t(0);
    static const uint32_t ip = 0x0A000001;
    static const uint32_t hex = 0xff;
    // Checked against the mask 4: 6 has that bit set and gives "yes", 3 does not and gives "no".
    static const uint32_t flags6 = 6, flags3 = 3;
    static const float f32 = 0.75f;
    static const double f64 = -1.25, right = kHalfPi;
    static const P2 p2 { 1.5, -2 };
    static const P3 p3 { 1, 2.5, -3 };
    static const double row[4] = { 1, 0.5, -2, 0 };
    // Without a table the value is itself the position, so 2 picks the third name, "blue". With
    // the table, 30 is looked up first, found at position 2, and gives the same name.
    static const uint32_t enumValue = 2, enumIndexed = 30;
    // The -1 marks the end of the table, which is passed without a length.
    static const int32_t table[] = { 10, 20, 30, -1 };
    // Each name ends with a zero, and the literal's own terminator adds the second zero that
    // closes the list. A position beyond it, such as 4000000000, adds no text.
    static const wchar_t names[] = L"red\0green\0blue\0";
    static const wchar_t text[] = L"plain \"text\"";
    // Held in a local so that the object outlives the loop; the row for type 50 stores only its
    // bare pointer.
    StrRef quoted = Str(L"a\"b");

    const struct {
        MSGS_StrDatum datum;
        std::wstring text;
    } cases[] = {
        { Datum(2, &u32), L"4000000000" },
        { Datum(67, &u32), L"4000000000" },
        { Datum(3, text), L"plain \"text\"" },
        { Datum(55, text), L"plain \"text\"" },
        { Datum(3, nullptr), L"" },
        { Datum(10, &boolNo), L"no" },
        { Datum(10, &boolYes), L"yes" },
        { Datum(11, &i8), L"-5" },
        { Datum(12, &u8), L"250" },
        { Datum(13, &i16), L"-300" },
        { Datum(14, &u16), L"65535" },
        { Datum(15, &i32), L"-70000" },
        { Datum(17, &i64), L"-9223372036854775808" },
        { Datum(18, &u64), L"18446744073709551615" },
        { Datum(19, &enumValue, names), L"blue" },
        { Datum(19, &enumIndexed, names, reinterpret_cast<uintptr_t>(table)), L"blue" },
        { Datum(19, &u32, names), L"" },
        { Datum(20, &ip), L"010.000.000.001" },
        { Datum(21, &hex), L"0x000000ff" },
        { Datum(60, &hex), L"0x000000ff" },
        { Datum(23, &flags6, nullptr, 4), L"yes" },
        { Datum(23, &flags3, nullptr, 4), L"no" },
        { Datum(30, &f32), L"0.75" },
        { Datum(31, &f64), L"-1.25" },
        { Datum(34, &f64), L"-1.25" },
        { Datum(32, &right), L"90" + kDeg },
        { Datum(33, &right), L"90" + kDeg },
        { Datum(40, &p2), L"1.5,-2" },
        { Datum(43, &p3), L"1,2.5,-3" },
        { Datum(50, quoted.get()), L"\"a\\\"b\"" },
        { Datum(51, nullptr), L"" },
        { Datum(53, row), L"1,0.5,-2,0" },
    };
    for (const auto& c : cases) {
        StrRef s = Str(L"<");
        MSGS_StrDatum datum = c.datum;
        // The answer is the text's address even where nothing is added, as with type 3 or 51 and
        // null data.
        EXPECT_EQ(s->Msg(STR_DATA2TEXT, &datum), reinterpret_cast<MRESULT>(TextPtr(s.get())))
            << "type " << c.datum.type;
        EXPECT_EQ(Text(s.get()), L"<" + c.text) << "type " << c.datum.type;
    }
}

TEST_F(CStrFormatTest, UnknownTypesAndMissingDataGiveNothing)
{
    static const uint32_t value = 1;
    // The data pointer is valid here, so it is the type code alone that makes the answer 0.
    for (int32_t type : { 0, 1, 4, 24, 54, 99, 204, 207, -1 }) {
        StrRef s = Str(L"<");
        MSGS_StrDatum datum = Datum(type, &value);
        EXPECT_EQ(s->Msg(STR_DATA2TEXT, &datum), 0) << type;
        EXPECT_EQ(Text(s.get()), L"<") << type;
    }
    StrRef s = Str(L"<");
    // Type 15 is a known code, so this time the missing data causes the 0. The null record below
    // is refused in the same way.
    MSGS_StrDatum noData = Datum(15, nullptr);
    EXPECT_EQ(s->Msg(STR_DATA2TEXT, &noData), 0);
    EXPECT_EQ(s->Msg(STR_DATA2TEXT, nullptr), 0);
    EXPECT_EQ(Text(s.get()), L"<");
}

TEST_F(CStrFormatTest, TheIdentityMatrixIsFourLines)
{
    double m[16] = {};
    // Steps of 5 hit 0, 5, 10 and 15, the diagonal of a 4 by 4 matrix stored in one run.
    for (int i = 0; i < 4; ++i)
        m[i * 5] = 1;
    StrRef s = Str(L"");
    MSGS_StrDatum datum = Datum(52, m);
    s->Msg(STR_DATA2TEXT, &datum);
    // Each row ends with a line feed, the last one included.
    EXPECT_EQ(Text(s.get()), L"1,0,0,0\n0,1,0,0\n0,0,1,0\n0,0,0,1\n");
}

TEST_F(CStrFormatTest, ATimeValueReplacesTheText)
{
    static const int64_t time = 116444736000000000LL; // 1970-01-01 00:00 UTC
    // Type 22 drops this "<", whereas the types in TypedDataAreAppendedByTypeCode write behind it.
    StrRef s = Str(L"<");
    MSGS_StrDatum datum = Datum(22, &time);
    EXPECT_EQ(s->Msg(STR_DATA2TEXT, &datum), reinterpret_cast<MRESULT>(TextPtr(s.get())));
    EXPECT_EQ(Text(s.get()), L"January 1, 1970  12:00 AM");
}

TEST_F(CStrFormatTest, PointArraysGiveOneLinePerRecord)
{
    // The first argument is the record size in bytes: 16 for two doubles here, 24 for three below.
    Ref<IArray> points2(MakeArray(16, 4, 8));
    Ref<IArray> points3(MakeArray(24, 4, 8));
    const double a[] = { 1, 2, -0.5, 4 };
    const double b[] = { 1, 2, 3, 4, 5, 6 };
    // The count is in records, so the four doubles of a are 2, and so are the six of b.
    MSGS_AryAppend add2 { a, 2 };
    MSGS_AryAppend add3 { b, 2 };
    points2->Msg(ARY_APPEND, &add2);
    points3->Msg(ARY_APPEND, &add3);

    StrRef s = Str(L"");
    MSGS_StrDatum d2 = Datum(205, points2.get());
    MSGS_StrDatum d3 = Datum(206, points3.get());
    // Goes into the same string as the 2-D points. The line feed after each record keeps the first
    // 3-D point on a line of its own.
    s->Msg(STR_DATA2TEXT, &d2);
    s->Msg(STR_DATA2TEXT, &d3);
    EXPECT_EQ(Text(s.get()), L"1,2\n-0.5,4\n1,2,3\n4,5,6\n");
}

TEST_F(CStrFormatTest, PointArraysReadOnlyTheBytesTheArrayHolds)
{
    // Twenty 1-byte records hold one whole 2-D point and no 3-D point.
    Ref<IArray> bytes(MakeArray(1, 32, 1));
    // Zero bytes read as doubles are 0, so the one whole point prints as "0,0".
    unsigned char raw[20] = {};
    // Records are one byte long here, so the byte size is also the record count.
    MSGS_AryAppend add { raw, sizeof raw };
    bytes->Msg(ARY_APPEND, &add);
    StrRef s = Str(L"");
    MSGS_StrDatum d2 = Datum(205, bytes.get());
    MSGS_StrDatum d3 = Datum(206, bytes.get());
    s->Msg(STR_DATA2TEXT, &d2);
    s->Msg(STR_DATA2TEXT, &d3);
    // 20 bytes hold one 16-byte point with 4 left over, and fall short of the 24 bytes of a 3-D
    // point. A reader that took the record count for a number of points would run past the data.
    EXPECT_EQ(Text(s.get()), L"0,0\n");
}

TEST_F(CStrFormatTest, MakeStrOfATypedDatum)
{
    int32_t value = -12;
    StrRef s(MakeStr(15, &value, nullptr, nullptr));
    // ASSERT stops the test on a null reference, which Text would otherwise use.
    ASSERT_TRUE(s);
    EXPECT_EQ(Text(s.get()), L"-12");

    // 7 stands at position 1 of the table, so the second name, "on", is taken. The factory
    // receives the table as a pointer, where the record holds it as an integer.
    int32_t table[] = { 5, 7, -1 };
    uint32_t color = 7;
    wchar_t names[] = L"off\0on\0";
    StrRef named(MakeStr(19, &color, names, table));
    EXPECT_EQ(Text(named.get()), L"on");
}

} // namespace
