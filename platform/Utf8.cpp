/*
 * Turns UTF-8 bytes into code points in one forward pass, without rejecting malformed input.
 */
#include "platform/Utf8.h"

namespace platform {

std::u32string DecodeUtf8(std::string_view text)
{
    std::u32string out;
    out.reserve(text.size());
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        const char32_t lead = *p++;
        const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        // The mask drops the length bits: E2 82 AC has two extra bytes, so 0xE2 & 0x0F gives 2,
        // and the bytes after it make 0x20AC.
        char32_t c = extra ? lead & (0x3F >> extra) : lead;
        int taken = 0;
        for (; taken < extra && p + taken < end && (p[taken] & 0xC0) == 0x80; ++taken)
            c = (c << 6) | (p[taken] & 0x3F);
        // A lead byte without all its continuation bytes stands for itself.
        if (taken < extra)
            c = lead;
        else
            p += taken;
        out.push_back(c);
    }
    return out;
}

} // namespace platform
