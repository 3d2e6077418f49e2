#pragma once
// The item list of an install package, as mkpack reads it (format in tools/README.md): one item
// per line, "letter option mode name [source]".

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace mkpack {

enum class Mode {
    None,     // '-': the item has no data
    Deflate,  // 'z': deflated when that makes it smaller
    Store,    // 's': stored as is
};

struct ListItem {
    uint8_t command = 0;
    uint8_t option = 0;
    Mode mode = Mode::None;
    std::string name;
    std::string source;  // empty for Mode::None
    int line = 0;
};

// Reads the whole list; false with "line N: reason" in error at the first bad line.
bool ReadPackList(std::istream& in, std::vector<ListItem>& items, std::string& error);

} // namespace mkpack
