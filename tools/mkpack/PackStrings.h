#pragma once
// The package strings (ids 300 to 387) of an install package's resource script that are longer
// than the installer keeps: it passes each through a path-sized buffer and shows only the first
// kPackageStringChars characters.

#include <istream>
#include <string>
#include <vector>

namespace mkpack {

constexpr size_t kPackageStringChars = 259;

// One "line N: package string ID has C characters ..." text per string that is too long, N the
// script line where the string begins. script reads the resource script's UTF-8 text, a line at
// a time: a script of any size is checked in little memory.
std::vector<std::string> LongPackageStrings(std::istream& script);

} // namespace mkpack
