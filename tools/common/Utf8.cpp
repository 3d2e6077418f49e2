/*
 * Takes the length and top bits from the lead byte, folds in six bits per continuation byte, then
 * range-checks the result.
 */
#include "tools/common/Utf8.h"

namespace toolio {

// at must be below text.size(), because the lead byte is read before the bounds test.
size_t Utf8Sequence(std::string_view text, size_t at, uint32_t& value)
{
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char c = byte(at);
    size_t extra;
    if (c < 0x80) {
        value = c;
        return 1;
    }
    // C0 and C1 could only start overlong forms, so two-byte values need no range check below.
    if (c >= 0xC2 && c <= 0xDF) {
        extra = 1;
        value = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        extra = 2;
        value = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        extra = 3;
        value = c & 0x07;
    } else {
        return 0;
    }
    if (at + extra >= text.size())
        return 0;
    for (size_t k = 1; k <= extra; ++k) {
        if ((byte(at + k) & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (byte(at + k) & 0x3F);
    }
    if ((extra == 2 && (value < 0x800 || (value >= 0xD800 && value <= 0xDFFF)))
        || (extra == 3 && (value < 0x10000 || value > 0x10FFFF)))
        return 0;
    return extra + 1;
}

} // namespace toolio
