// The raw-buffer value texts whatever the user's locale.

#include "fwkc/text/ValueFormat.h"
#include "tests/fwkc/text/CStrFixture.h"
#include "tests/fwkc/text/CommaLocale.h"

#include <cstdio>

TEST_F(StrTest, RawBufferNumbersIgnoreTheUsersLocale)
{
    CommaLocale comma;
    if (!comma.active())
        GTEST_SKIP() << "no locale with a decimal comma";
    // The probe shows that the C library really prints a comma now; otherwise the point expected
    // below would prove nothing.
    char probe[16];
    snprintf(probe, sizeof probe, "%g", 2.5);
    ASSERT_STREQ(probe, "2,5") << "the locale did not take effect";

    FormatText::TextPiece piece;
    // Two significant digits turn 0.125 into "0.12", and width 6 pads it with two spaces.
    ValueFormat::AddDoubleG(piece, 0.125, 6, 2);
    EXPECT_EQ(std::wstring(piece.data(), piece.size()), L"  0.12");

    wchar_t line[32];
    SvcStFormat(line, 32, L"d", L"%1", 2.5);
    EXPECT_STREQ(line, L"2.5");
}
