// The contrast rule of styled text: the ratio's fixed points and the choice of black or white
// for a text colour that would not read.

#include "fwkw/style/TextContrast.h"

#include <gtest/gtest.h>

TEST(TextContrast, RatiosAndTheReadableChoice)
{
    EXPECT_DOUBLE_EQ(TextContrast::Ratio(0xFF000000, 0xFFFFFFFF), 21.0);
    EXPECT_DOUBLE_EQ(TextContrast::Ratio(0xFF123456, 0xFF123456), 1.0);
    EXPECT_DOUBLE_EQ(
        TextContrast::Ratio(0xFF808080, 0xFFFFFFFF), TextContrast::Ratio(0xFFFFFFFF, 0xFF808080));
    struct Case {
        uint32_t text, background, expected;
    };
    const Case cases[] = {
        { 0xFFFFFFFF, 0xFFFFFFFF, 0xFF000000 }, // white on white turns black
        { 0xFF000000, 0xFF101010, 0xFFFFFFFF }, // black on near black turns white
        { 0xFFC5DCFF, 0xFFF0F0F0, 0xFF000000 }, // pale blue on a pale page
        { 0xFFFFFFFF, 0xFF404040, 0xFFFFFFFF }, // reads: kept
        { 0xFF232730, 0xFFE0E8FF, 0xFF232730 }, // reads: kept
        { 0xFF5F5F5F, 0xFF606060, 0xFFFFFFFF }, // grey on dark grey: white reads better
        { 0xFF777777, 0xFF787878, 0xFF000000 }, // grey on mid grey: black reads better
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextContrast::Readable(c.text, c.background), c.expected)
            << std::hex << c.text << " on " << c.background;
}
