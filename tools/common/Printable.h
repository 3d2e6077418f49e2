#pragma once
// Text from outside (file names, item names, passwords) as a tool prints it on one line: every
// well-formed UTF-8 character that is printable stays as it is; control characters (C0, DEL and
// the C1 range U+0080 to U+009F) and bytes that are not well-formed UTF-8 are written as \xNN,
// one per byte, so a name can neither break the line nor drive the terminal.

#include <string>
#include <string_view>

namespace toolio {

std::string Printable(std::string_view text);

} // namespace toolio
