#pragma once
// UTF-8 from the desktop (typed text, dropped names and data) as the code points of the
// platform's events.

#include <string>
#include <string_view>

namespace platform {

// Each lead byte starts a code point and takes the continuation bytes that follow it, at most
// three; a byte that is neither, or a lead byte without all the bytes it needs, stands for
// itself. Never reads past the end of text.
std::u32string DecodeUtf8(std::string_view text);

} // namespace platform
