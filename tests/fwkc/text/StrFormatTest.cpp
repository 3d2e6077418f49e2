// The positional formatter: type letters, widths, placeholders, escapes and argument widths.

#include "fwkc/text/StrFormat.h"
#include "fwkc/sdk/IServices.h"
#include "tests/fwkc/text/CStrFixture.h"

#include <cstdint>
#include <limits>

namespace {

const std::wstring kDegreeSign(1, wchar_t(176));
constexpr double kRightAngle = 1.5707963267948966;
// 2000-02-29 12:00:00 UTC in ticks since 1601.
constexpr int64_t kLeapNoon = 951825600LL * 10000000 + 116444736000000000LL;

class StrFormatTest : public StrWithServicesTest {
protected:

    // Formats into a fresh string that holds "old" first.
    template <class... Args>
    std::wstring Format(const wchar_t* types, const wchar_t* format, Args... args)
    {
        StrRef s = Str(L"old");
        StrFormat(s.get(), types, format, args...);
        return Text(s.get());
    }
};

TEST_F(StrFormatTest, PlusAppendsAndOtherwiseTheTargetIsEmptied)
{
    StrRef name = Str(L"Section");
    EXPECT_EQ(Format(L"+r", L"[%1]\n", name.get()), L"old[Section]\n");
    EXPECT_EQ(Format(L"r", L"[%1]\n", name.get()), L"[Section]\n");
    EXPECT_EQ(Format(L"r+", L"%1", name.get()), L"oldSection");
    EXPECT_EQ(Format(L"", L""), L"");
}

TEST_F(StrFormatTest, PlaceholdersNameArgumentsByNumber)
{
    EXPECT_EQ(Format(L"ii", L"%2-%1", 1, 2), L"2-1");
    EXPECT_EQ(Format(L"ii", L"%1%1%2", 1, 2), L"112");
    EXPECT_EQ(Format(L"ii", L"a%3b%0c", 1, 2), L"abc");
    EXPECT_EQ(Format(L"i", L"%01|%0001", 5), L"5|5");
    EXPECT_EQ(Format(L"i", L"%99999999999999999999x", 5), L"x");
    EXPECT_EQ(Format(L"i", L"100%% %x%", 5), L"100% x");
}

TEST_F(StrFormatTest, BackslashEscapes)
{
    EXPECT_EQ(Format(L"", L"a\\nb\\Nc\\rd\\Re\\tf\\Tg"), L"a\nb\nc\rd\re\tf\tg");
    EXPECT_EQ(Format(L"", L"\\\\ \\% \\q."), L"\\ % .");
    EXPECT_EQ(Format(L"", L"end\\"), L"end");
}

TEST_F(StrFormatTest, EachLetterFormatsItsArgument)
{
    double p2[2] = { 1.5, -2 };
    double p3[3] = { 1, 2.5, -3 };
    StrRef r = Str(L"from a string");
    const char narrow[] = "h\xe9!";

    EXPECT_EQ(Format(L"a", L"%1", kRightAngle), L"90" + kDegreeSign);
    EXPECT_EQ(Format(L"b6.1", L"%1", kRightAngle), L"  90.0" + kDegreeSign);
    EXPECT_EQ(Format(L"c", L"%1", narrow), std::wstring(L"h") + wchar_t(0xe9) + L"!");
    EXPECT_EQ(Format(L"c", L"[%1]", ""), L"[]");
    EXPECT_EQ(Format(L"d", L"%1", 2.5), L"2.5");
    EXPECT_EQ(Format(L"d8.3", L"%1", 2.5), L"   2.500");
    EXPECT_EQ(Format(L"v.2", L"%1", 1.0 / 3), L"0.33");
    EXPECT_EQ(Format(L"f", L"%1", 0.25f), L"0.25");
    EXPECT_EQ(Format(L"i", L"%1", -2147483647 - 1), L"-2147483648");
    EXPECT_EQ(Format(L"j", L"%1", 7u), L"07");
    EXPECT_EQ(Format(L"k", L"%1", std::numeric_limits<int64_t>::min()), L"-9223372036854775808");
    EXPECT_EQ(Format(L"l", L"%1", ~uint64_t(0)), L"18446744073709551615");
    EXPECT_EQ(Format(L"n", L"%1", 4000000000u), L"4000000000");
    EXPECT_EQ(Format(L"p", L"%1", p2), L"1.5,-2");
    EXPECT_EQ(Format(L"q", L"%1", 0x7F000001u), L"127.000.000.001");
    EXPECT_EQ(Format(L"r", L"%1", r.get()), L"from a string");
    EXPECT_EQ(Format(L"s", L"<%1>", L"wide"), L"<wide>");
    EXPECT_EQ(Format(L"w", L"%1", uint64_t(0x1234567890ull)), L"0x1234567890");
    EXPECT_EQ(Format(L"w12", L"%1", uint64_t(0xab)), L"0x000000ab");
    EXPECT_EQ(Format(L"x6", L"%1", 255u), L"0x00ff");
    EXPECT_EQ(Format(L"X", L"%1", 255u), L"0xff");
    EXPECT_EQ(Format(L"z", L"%1", p3), L"1,2.5,-3");
    EXPECT_EQ(Format(L"s", L"<%1>", static_cast<const wchar_t*>(nullptr)), L"<>");
    EXPECT_EQ(Format(L"r", L"<%1>", static_cast<IStr*>(nullptr)), L"<>");
    EXPECT_EQ(Format(L"egh", L"<%1%2%3>", 1, 2, 3), L"<>");
}

TEST_F(StrFormatTest, TimeValuesKeepTheTextBeforeThem)
{
    EXPECT_EQ(Format(L"sy", L"%1 %2", L"on", kLeapNoon), L"on February 29, 2000");
    EXPECT_EQ(Format(L"st", L"%1 %2", L"at", kLeapNoon), L"at 12:00 PM");
    EXPECT_EQ(Format(L"u", L"[%1]", kLeapNoon), L"[February 29, 2000  12:00 PM]");
}

TEST_F(StrFormatTest, ArgumentsAreFetchedWithTheirRealWidths)
{
    // Pointers between 32-bit values, 64-bit values and doubles: a pointer or a 64-bit value
    // fetched as 32 bits would lose its upper half (the pointers here lie above 4 GB).
    StrRef r = Str(L"R");
    double p2[2] = { 3, 4 };
    EXPECT_EQ(Format(L"isirpkdx", L"%1 %2 %3 %4 %5 %6 %7 %8", -1, L"S", 2, r.get(), p2,
                  int64_t(-5000000000), 0.5, 0xbeefu),
        L"-1 S 2 R 3,4 -5000000000 0.5 0xbeef");
    // Booleans arrive as int; letters without a meaning take them and show nothing.
    EXPECT_EQ(Format(L"gsmi", L"%1%2%3%4", true, L"s", false, 9), L"s9");
    // Doubles and integers travel apart on x86-64; the order of fetching still holds.
    EXPECT_EQ(
        Format(L"dididf", L"%1 %2 %3 %4 %5 %6", 1.5, 1, 2.5, 2, 3.5, 4.5f), L"1.5 1 2.5 2 3.5 4.5");
}

TEST_F(StrFormatTest, WidthTakesAtMostTwoDigits)
{
    // "x123": width 12, then the digit 3 describes the second argument (4 bytes, no text).
    EXPECT_EQ(Format(L"x123", L"%1|%2", 7u, 9u), L"0x00000007|");
    // A width on a letter that has no use for it changes nothing.
    EXPECT_EQ(Format(L"i5.5s", L"%1%2", 42, L"!"), L"42!");
}

TEST_F(StrFormatTest, AtMost63ArgumentsAreDescribed)
{
    std::wstring types(64, L'i');
    EXPECT_EQ(Format(types.c_str(), L"%1 %63 [%64]", 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14,
                  15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34,
                  35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54,
                  55, 56, 57, 58, 59, 60, 61, 62, 63, 64),
        L"1 63 []");
}

TEST_F(StrFormatTest, NullTypesFormatAndTargetAreHarmless)
{
    EXPECT_EQ(Format(nullptr, L"x%1"), L"x");
    EXPECT_EQ(Format(L"+", nullptr), L"old");
    StrFormat(nullptr, L"i", L"%1", 1);
}

// A wrapper in the shape of the raw-buffer formatter, forwarding its arguments.
void ForwardFormat(IStr* target, const wchar_t* types, const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    StrFormatV(target, types, format, args);
    va_end(args);
}

TEST_F(StrFormatTest, ArgumentsCanBeForwardedAsAList)
{
    StrRef s = Str(L"old");
    ForwardFormat(s.get(), L"sq", L"%1 = %2", L"address", 0x0A000001u);
    EXPECT_EQ(Text(s.get()), L"address = 010.000.000.001");
}

} // namespace
