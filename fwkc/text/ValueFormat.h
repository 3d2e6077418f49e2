#pragma once
// The value texts of the services toolbox's raw-buffer formatting ids that differ from the
// string's own (FormatText in StrFormat.h gives the others), and SvcStFormat, the positional
// formatter into a wide buffer. Numbers are printed in the C locale, whatever the user's locale.

#include "fwkc/text/StrFormat.h"

namespace ValueFormat {

// Lower-case hexadecimal digits of the low byte, no prefix and no leading zeros (0 gives "0").
void AddHexByte(FormatText::TextPiece& out, uint32_t value);
// "%*.*g" with that width and precision; one conversion gives at most 255 characters.
void AddDoubleG(FormatText::TextPiece& out, double value, int width, int precision);
// The four bytes from the most significant down, in decimal without leading zeros, joined by '.'.
void AddIpAddress(FormatText::TextPiece& out, uint32_t address);

} // namespace ValueFormat

// Formats the arguments as StrFormat does (the same type letters, widths, placeholders and
// escapes) into out, which holds capacity characters: the text, cut to capacity - 1 characters
// when longer, and a 0. out is always overwritten; the '+' of StrFormat adds nothing here.
void SvcStFormat(
    wchar_t* out, unsigned int capacity, const wchar_t* types, const wchar_t* format, ...);
