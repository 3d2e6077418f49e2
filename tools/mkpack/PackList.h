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

// Checks a list read above for the mistakes that give a package the installer cannot use: an
// unknown command letter (A, I, X and Y only lead the script), no end item E, no banner item
// "setup.png", an item the installer reads in place (the banner, "EULA.TXT", a "*.RSC"
// script) deflated while storeAll is off, or an item that breaks the script's rules
// (ScriptCheck.h: option digits and names). False with "line N: reason" in error at the first.
bool CheckPackList(const std::vector<ListItem>& items, bool storeAll, std::string& error);

// Checks that a list gives the installer its texts: the agreement "EULA.TXT" and a resource
// script "*.RSC" (the wizard's strings), data items wherever they stand. False naming what is
// missing in error. What the script defines and whether the banner decodes is checked on the
// packed items (PackedTexts.h).
bool CheckPackageTexts(const std::vector<ListItem>& items, std::string& error);

// One "line N: ..." warning for each command that never runs: one after the end item E (the
// installer's run ends there), or one whose option digit has no box (no X or Y item).
std::vector<std::string> UnreadCommands(const std::vector<ListItem>& items);

// True when an item of this name is the package's resource script ("*.RSC", any case).
bool IsResourceScript(const std::string& name);

} // namespace mkpack
