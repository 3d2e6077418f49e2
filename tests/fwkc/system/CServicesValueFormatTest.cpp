// The toolbox's value formatting into wide buffers as a table: one id and its value, and the text
// it leaves at the cursor. Dates and times are checked in UTC (the system stand-in reports no
// local-time offset) against texts that `date -u -d @N '+%B %-d, %Y|%-I:%M %p'` printed for each
// N; the time value is N * 10^7 + 116444736000000000.

#include "tests/fwkc/system/CServicesFixture.h"

#include "fwkc/text/ValueFormat.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace {

using Op = std::function<void(IServices*, wchar_t**)>;

// Makes an operation that sends msg with a record of the cursor followed by fields. The cursor
// must therefore be the record's first member and the fields must come in its order. Braces refuse
// narrowing, which is why the table writes 7u and not 7 for unsigned records.
template <class Rec, class... Fields> Op Fmt(unsigned int msg, Fields... fields)
{
    // The fields are captured by copy, since the operation runs long after Fmt has returned.
    return [=](IServices* s, wchar_t** cursor) {
        Rec rec { cursor, fields... };
        s->Msg(msg, &rec);
    };
}

// Turns Unix seconds into the time value the records point to. Noon of the first day, 43200, gives
// 432000000000 + 116444736000000000 = 116445168000000000.
int64_t Ticks(int64_t unixSeconds)
{
    return unixSeconds * 10000000 + 116444736000000000;
}

Op Time(unsigned int msg, int64_t unixSeconds)
{
    return [=](IServices* s, wchar_t** cursor) {
        // The record holds the address of t, so t has to live until Msg returns; a local of the
        // operation does.
        int64_t t = Ticks(unixSeconds);
        MSGS_SvcFmtTime rec { cursor, &t };
        s->Msg(msg, &rec);
    };
}

// The points stand at namespace scope because Fmt captures a pointer to their first number, not a
// copy of the array.
const double kP2[] = { 1.5, -2 };
const double kP3[] = { 1, 2.5, -3 };

// One row of the table. The length of text matters as well as its characters: it is also the
// distance the cursor has to move.
struct Case {
    const char* what;
    Op op;
    std::wstring text;
};

// clang-format off
const Case kCases[] = {
    {"int negative", Fmt<MSGS_SvcFmtInt>(SVC_FMT_INT, -42), L"-42"},
    {"int zero", Fmt<MSGS_SvcFmtInt>(SVC_FMT_INT, 0), L"0"},
    {"int smallest", Fmt<MSGS_SvcFmtInt>(SVC_FMT_INT, INT32_MIN), L"-2147483648"},
    {"int64 smallest", Fmt<MSGS_SvcFmtInt64>(SVC_FMT_INT64, INT64_MIN), L"-9223372036854775808"},
    {"uint largest", Fmt<MSGS_SvcFmtUInt>(SVC_FMT_U_INT, UINT32_MAX), L"4294967295"},
    {"uint64 largest", Fmt<MSGS_SvcFmtUInt64>(SVC_FMT_U_INT64, UINT64_MAX), L"18446744073709551615"},
    {"two digits", Fmt<MSGS_SvcFmtUInt>(SVC_FMT_INT2, 7u), L"07"},
    {"two digits drop hundreds", Fmt<MSGS_SvcFmtUInt>(SVC_FMT_INT2, 123u), L"23"},
    {"hex byte", Fmt<MSGS_SvcFmtUInt>(SVC_FMT_HEX8, 10u), L"a"},
    {"hex byte low byte", Fmt<MSGS_SvcFmtUInt>(SVC_FMT_HEX8, 0x1ABu), L"ab"},
    {"hex byte zero", Fmt<MSGS_SvcFmtUInt>(SVC_FMT_HEX8, 0u), L"0"},
    {"hex width 6", Fmt<MSGS_SvcFmtHex>(SVC_FMT_HEX, 255u, 6u), L"0x00ff"},
    {"hex width 0", Fmt<MSGS_SvcFmtHex>(SVC_FMT_HEX, 255u, 0u), L"0xff"},
    {"hex zero", Fmt<MSGS_SvcFmtHex>(SVC_FMT_HEX, 0u, 0u), L"0x0"},
    {"hex never cut", Fmt<MSGS_SvcFmtHex>(SVC_FMT_HEX, 0x12345678u, 4u), L"0x12345678"},
    {"hex pads to 8 at most", Fmt<MSGS_SvcFmtHex>(SVC_FMT_HEX, 1u, 20u), L"0x00000001"},
    {"hex64", Fmt<MSGS_SvcFmtHex64>(SVC_FMT_HEX64, uint64_t(0x123456789a), 4u), L"0x123456789a"},
    {"hex64 pads to 8 at most", Fmt<MSGS_SvcFmtHex64>(SVC_FMT_HEX64, uint64_t(1), 20u), L"0x00000001"},
    {"dbl", Fmt<MSGS_SvcFmtDbl>(SVC_FMT_DBL, 0.1), L"0.1"},
    {"dbl six digits", Fmt<MSGS_SvcFmtDbl>(SVC_FMT_DBL, 1234567.0), L"1.23457e+06"},
    {"dbl large", Fmt<MSGS_SvcFmtDbl>(SVC_FMT_DBL, 1e20), L"1e+20"},
    {"dbl ex width and precision", Fmt<MSGS_SvcFmtDblEx>(SVC_FMT_DBL_EX, 3.14159, 8, 3), L"    3.14"},
    {"dbl ex left", Fmt<MSGS_SvcFmtDblEx>(SVC_FMT_DBL_EX, 2.5, -5, 2), L"2.5  "},
    {"dbl ex cut to the work area", Fmt<MSGS_SvcFmtDblEx>(SVC_FMT_DBL_EX, 1.0, 400, 1), std::wstring(255, L' ')},
    {"point2", Fmt<MSGS_SvcFmtPoint>(SVC_FMT_P2, kP2), L"1.5,-2"},
    {"point3", Fmt<MSGS_SvcFmtPoint>(SVC_FMT_P3, kP3), L"1,2.5,-3"},
    {"ip", Fmt<MSGS_SvcFmtUInt>(SVC_FMT_IP_ADR, (10u << 24) + 1), L"10.0.0.1"},
    {"ip loopback", Fmt<MSGS_SvcFmtUInt>(SVC_FMT_IP_ADR, 0x7F000001u), L"127.0.0.1"},
    {"bearing", Fmt<MSGS_SvcFmtDbl>(SVC_FMT_BRNG, 3.141592654), L"180"},
    {"bearing2", Fmt<MSGS_SvcFmtDbl>(SVC_FMT_BRNG2, 3.141592654 / 2), L"90"},
    // Leap day, year ends, midnight and noon.
    {"date leap day", Time(SVC_FMT_DATE, 1709212140), L"February 29, 2024"},
    {"time leap day", Time(SVC_FMT_TIME, 1709212140), L"1:09 PM"},
    {"date and time leap day", Time(SVC_FMT_DATE_TIME, 1709212140), L"February 29, 2024  1:09 PM"},
    {"last second of 2000", Time(SVC_FMT_DATE_TIME, 978307199), L"December 31, 2000  11:59 PM"},
    {"first minutes of 2001", Time(SVC_FMT_DATE_TIME, 978307500), L"January 1, 2001  12:05 AM"},
    {"noon 1970", Time(SVC_FMT_DATE_TIME, 43200), L"January 1, 1970  12:00 PM"},
    {"2100 is no leap year", Time(SVC_FMT_DATE, 4107542400), L"March 1, 2100"},
};
// clang-format on

} // namespace

TEST_F(ServicesTest, ValueFormatting)
{
    for (const Case& c : kCases) {
        // The extra characters leave a filled place behind the closing 0 even for the row of 255
        // blanks, which the last check reads.
        wchar_t buffer[SVC_FMT_MAX + 8];
        // With '#' everywhere, a character the formatter did not write can be told from one it
        // did.
        std::fill(std::begin(buffer), std::end(buffer), L'#');
        wchar_t* cursor = buffer;
        c.op(services.get(), &cursor);
        EXPECT_EQ(std::wstring(buffer), c.text) << c.what;
        // For "-42" the cursor must stand at index 3, on the 0, and index 4 must still hold '#'.
        EXPECT_EQ(cursor, buffer + c.text.size()) << c.what << ": the cursor rests on the 0";
        EXPECT_EQ(buffer[c.text.size() + 1], L'#') << c.what << ": nothing after the 0";
    }
}

// Both records point to the same cursor. The first message writes "3" and moves it by one; the
// second writes "07" from there, over the first one's 0, which gives "307".
TEST_F(ServicesTest, FormattingContinuesAtTheCursor)
{
    wchar_t buffer[16];
    wchar_t* cursor = buffer;
    MSGS_SvcFmtInt three { &cursor, 3 };
    MSGS_SvcFmtUInt seven { &cursor, 7 };
    Send(SVC_FMT_INT, &three);
    Send(SVC_FMT_INT2, &seven);
    EXPECT_STREQ(buffer, L"307");
    EXPECT_EQ(cursor, buffer + 3);
}

TEST_F(ServicesTest, PositionalFormatIntoABoundedBuffer)
{
    wchar_t line[FWK_MAX_PATH];
    // The kinds string has one letter per argument, and q writes an address with three digits in
    // each part, where SVC_FMT_IP_ADR writes 127.0.0.1.
    SvcStFormat(line, FWK_MAX_PATH, L"sq", L"%1 = %2", L"", 0x7F000001u);
    EXPECT_STREQ(line, L" = 127.000.000.001");

    wchar_t small[8];
    std::fill(std::begin(small), std::end(small), L'#');
    // The capacity of 5 counts the closing 0, so four characters of "long text" remain and neither
    // ':' nor 12 gets in. The buffer is really 8 long, which makes index 5 the first place that
    // must stay '#'.
    SvcStFormat(small, 5, L"si", L"%1:%2", L"long text", 12);
    EXPECT_STREQ(small, L"long");
    EXPECT_EQ(small[5], L'#') << "nothing is written past the capacity";

    // The buffer still holds the address text from above; a formatter that appended would leave
    // that in front of the 5.
    SvcStFormat(line, FWK_MAX_PATH, L"+i", L"%1", 5);
    EXPECT_STREQ(line, L"5") << "the buffer is always overwritten";
}

TEST_F(ServicesTest, HugeWidthsAndPrecisionsAreCutWithoutPrintingThemAll)
{
    // Printed in full, a precision of 2e9 takes the C library some 20 s and 8 GB, a width of 2e9
    // some 4 s; only the 255 characters kept are worth making.
    const struct {
        // A positive width puts the blanks first, so the 255 characters kept hold no digit; a
        // negative one puts the number first, and "1.5" is followed by 252 blanks.
        int32_t width;
        // Counts significant digits, and trailing zeros are not printed: 1.5 stays "1.5" however
        // many are asked for.
        int32_t precision;
        std::wstring text;
    } cases[] = {
        { 0, 2000000000, L"1.5" },
        { 2000000000, 2, std::wstring(255, L' ') },
        { -2000000000, 2, L"1.5" + std::wstring(252, L' ') },
    };
    auto start = std::chrono::steady_clock::now();
    for (const auto& c : cases) {
        wchar_t buffer[SVC_FMT_MAX + 1];
        wchar_t* cursor = buffer;
        MSGS_SvcFmtDblEx rec { &cursor, 1.5, c.width, c.precision };
        Send(SVC_FMT_DBL_EX, &rec);
        EXPECT_EQ(std::wstring(buffer), c.text) << c.width << " " << c.precision;
    }
    // The limit lies below both times named above, so printing either in full would fail here even
    // though the text came out right.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}
