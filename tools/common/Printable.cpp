/*
 * Walks the text one UTF-8 sequence at a time, copying printable characters and writing the bytes
 * of everything else as hex escapes.
 */
#include "tools/common/Printable.h"

#include "tools/common/Utf8.h"

namespace toolio {

std::string Printable(std::string_view text)
{
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        uint32_t value = 0;
        size_t n = Utf8Sequence(text, i, value);
        if (n && value >= 0x20 && value != 0x7F && !(value >= 0x80 && value <= 0x9F)) {
            out.append(text.substr(i, n));
            i += n;
            continue;
        }
        // One escape per byte of the control character, or for the one bad byte.
        const size_t bytes = n ? n : 1;
        // U+0085 is the two bytes C2 85 and becomes \xc2\x85; a lone bad byte FF becomes \xff.
        for (size_t k = 0; k < bytes; ++k) {
            // Where char is signed, a byte from 0x80 up would be negative and index outside kHex
            // without this cast.
            auto b = static_cast<unsigned char>(text[i + k]);
            out += "\\x";
            out += kHex[b >> 4];
            out += kHex[b & 15];
        }
        i += bytes;
    }
    return out;
}

} // namespace toolio
