// Reading numbers out of wide text whatever the user's locale, and within bounds.

#include "fwkc/text/ValueScan.h"
#include "tests/fwkc/text/CStrScanFixture.h"
#include "tests/fwkc/text/CommaLocale.h"

#include <cstdio>

TEST_F(StrScanTest, NumbersAreReadWithAPointInEveryLocale)
{
    CommaLocale comma;
    if (!comma.active())
        GTEST_SKIP() << "no locale with a decimal comma";
    char probe[16];
    snprintf(probe, sizeof probe, "%g", 2.5);
    ASSERT_STREQ(probe, "2,5") << "the locale did not take effect";

    // The string keeps its read position between scans: the first takes "2.5", the second goes on
    // from there and stops at the comma, giving 1.
    StrRef s = Str(L"2.5 1,5");
    double first = 0, second = 0;
    EXPECT_EQ(s->Msg(STR_SCAN_DBL, &first), 1);
    EXPECT_EQ(s->Msg(STR_SCAN_DBL, &second), 1);
    EXPECT_EQ(first, 2.5);
    EXPECT_EQ(second, 1.0) << "a comma is never a decimal point";
}

TEST(ValueScan, ANumberIsReadFromAtMost255Characters)
{
    // A run of digits far longer than any number is not copied whole.
    std::wstring digits(100000, L'1');
    double v = 0;
    // The scan stops after 255 digits, a value of about 1.1e254, which still fits a double.
    EXPECT_EQ(ValueScan::ScanDouble(digits.c_str(), &v), 255u);
    EXPECT_GT(v, 1e254);
}

TEST(ValueScan, DigitsSwitchBaseAtAnX)
{
    // An x keeps the value read so far and continues in base 16: "12x3" gives 12 * 16 + 3 = 195.
    // Letters before an x end the scan, so "ffff" has length 0, while "xx" consumes two characters
    // without a digit. The last case is 2^64 + 1, which leaves 1.
    struct {
        const wchar_t* text;
        uint64_t value;
        size_t length;
        bool any;
    } cases[] = {
        { L"0x1F", 31, 4, true }, { L"12x3", 12 * 16 + 3, 4, true }, { L"xx", 0, 2, false },
        { L"ffff", 0, 0, false }, { L"18446744073709551617", 1, 20, true }, // wraps at 64 bits
    };
    for (const auto& c : cases) {
        ValueScan::Digits d = ValueScan::ScanDigits(c.text);
        EXPECT_EQ(d.value, c.value) << c.text;
        EXPECT_EQ(d.length, c.length) << c.text;
        EXPECT_EQ(d.any, c.any) << c.text;
    }
}
