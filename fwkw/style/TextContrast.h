#pragma once
// Text that reads on what lies behind it: the contrast of two colours as the web's accessibility
// guidelines measure it (relative luminance, 1:1 for equal colours to 21:1 for black on white),
// and the choice of black or white for a text colour that does not reach the least contrast on
// a background. Alpha is not taken into account.

#include <cstdint>

namespace TextContrast {

// The least contrast at which the controls' text still reads.
constexpr double MIN_TEXT_CONTRAST = 3.0;

// The relative luminance of a colour 0xAARRGGBB, 0 (black) to 1 (white).
double Luminance(uint32_t colour);
// The contrast ratio of two colours, 1 to 21, the same either way round.
double Ratio(uint32_t a, uint32_t b);
// text when it reaches minimum on background, otherwise opaque black or white, whichever
// contrasts more with it.
uint32_t Readable(uint32_t text, uint32_t background, double minimum = MIN_TEXT_CONTRAST);

} // namespace TextContrast
