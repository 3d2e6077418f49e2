/*
 * Judges the encoding by the first two bytes, then either copies the bytes as they are or decodes
 * UTF-16 units and re-encodes each character through AppendUtf8. Both ways stop at the first zero
 * character.
 */
#include "platform/sdl/DraggedHtml.h"

namespace platform {

namespace {

void AppendUtf8(std::string& out, uint32_t c)
{
    if (c >= 0xD800 && c < 0xE000)
        c = 0xFFFD; // a surrogate on its own encodes no character
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        // Three bytes carry 4, 6 and 6 bits: U+20AC becomes E2 82 AC.
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

} // namespace

std::string DraggedHtmlAsUtf8(const uint8_t* data, size_t n)
{
    bool big = n >= 2 && data[0] == 0xFE && data[1] == 0xFF;
    bool little = n >= 2 && data[0] == 0xFF && data[1] == 0xFE;
    // Text that begins 3C 00 counts as little-endian without a mark; an odd length rules that out.
    bool bare = !big && !little && n >= 2 && n % 2 == 0 && data[1] == 0 && data[0] != 0;
    if (!big && !little && !bare) {
        std::string out(reinterpret_cast<const char*>(data), n);
        out.resize(out.find('\0') == std::string::npos ? out.size() : out.find('\0'));
        return out;
    }
    std::string out;
    // Starts past the mark if there is one; an odd last byte is ignored.
    for (size_t i = bare ? 0 : 2; i + 1 < n; i += 2) {
        uint32_t u = big ? (data[i] << 8) | data[i + 1] : data[i] | (data[i + 1] << 8);
        if (u == 0)
            break;
        if (u >= 0xD800 && u < 0xDC00 && i + 3 < n) {
            uint32_t low = big ? (data[i + 2] << 8) | data[i + 3] : data[i + 2] | (data[i + 3] << 8);
            if (low >= 0xDC00 && low < 0xE000) {
                // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600, and the extra step skips the
                // low half. An unpaired half goes on to AppendUtf8 to be replaced.
                u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        AppendUtf8(out, u);
    }
    return out;
}

} // namespace platform
