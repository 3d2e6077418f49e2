#pragma once
// Text at the shell's boundary: file URLs and paths. Paths cross to the operating system as
// UTF-8 bytes (SysText in the core); these turn such bytes into file URLs and back.

#include <string>
#include <string_view>

namespace ShellText {

// "file:///a%20b" and "file://localhost/a%20b" (and the short form "file:/a%20b") give "/a b".
// The %-escapes are decoded bytewise; a bad escape, an escaped 0 byte, another host or a path
// that is not absolute answer false and leave path empty.
bool FileUrlToPath(std::string_view url, std::string& path);
// "file://" and the path with every byte outside letters, digits, "-._~/" written as %XX.
std::string PathToFileUrl(std::string_view path);

} // namespace ShellText
