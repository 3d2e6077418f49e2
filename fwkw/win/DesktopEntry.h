#pragma once
// Shortcut files of this platform: desktop entries (the freedesktop.org Desktop Entry format)
// that start a program: Type=Application, Name=, Exec= with the program's path as one quoted
// argument, Terminal=false. Text in and out is UTF-8.

#include <string>
#include <string_view>

namespace DesktopEntry {

// Why a shortcut name cannot name a file of its own ("empty", "'/'", ...), or null when it can.
const char* NameProblem(std::string_view name);
// The Exec= value that starts target with no argument: the path in double quotes, with the
// quoting escapes of the format and then its string escapes applied, and % doubled. Empty when
// the path holds a control character, which no command line can carry.
std::string ExecValue(std::string_view target);
// The whole file.
std::string Text(std::string_view name, std::string_view target);
// Writes folder/name.desktop with mode 0755 through a temporary file in the same folder,
// making the folder when it is missing; an existing file is replaced only when it is a regular
// file. On failure error says why (nothing is left behind) and the answer is false.
bool Write(
    const std::string& folder, std::string_view name, std::string_view target, std::string& error);

} // namespace DesktopEntry
