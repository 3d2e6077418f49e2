/*
 * Weighs the three linearised channels into one luminance and compares two of those; Readable
 * keeps the wanted colour unless that comparison falls short.
 */
#include "fwkw/style/TextContrast.h"

#include <algorithm>
#include <cmath>

namespace TextContrast {

namespace {

constexpr uint32_t BLACK = 0xFF000000, WHITE = 0xFFFFFFFF;

double Linear(uint32_t channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

} // namespace

double Luminance(uint32_t colour)
{
    return 0.2126 * Linear((colour >> 16) & 0xFF) + 0.7152 * Linear((colour >> 8) & 0xFF)
        + 0.0722 * Linear(colour & 0xFF);
}

double Ratio(uint32_t a, uint32_t b)
{
    const double la = Luminance(a), lb = Luminance(b);
    // The lighter colour goes on top, whichever argument it was. White against black gives 1.05 /
    // 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

uint32_t Readable(uint32_t text, uint32_t background, double minimum)
{
    if (Ratio(text, background) >= minimum)
        return text;
    // A tie goes to black.
    return Ratio(BLACK, background) >= Ratio(WHITE, background) ? BLACK : WHITE;
}

} // namespace TextContrast
