#pragma once
// The install script's rules that an item list can break without the user's machine: a bad
// option digit, a name with a control character or a ".." component, a relative name before
// any M or C item, a path longer than a full path can be. mkpack refuses such a list; the
// installer would fail on it (setup/engine/ScriptRules.h holds the rules both use).

#include "tools/mkpack/PackList.h"

#include <string>

namespace mkpack {

// Tracks the items of one list in order, from its first line up to its end item.
class ScriptCheck {
public:
    // A leading item (A, I, X, Y) or a command other than E. False with the reason, without
    // the line, in error.
    bool Item(const ListItem& item, std::string& error);

private:
    bool m_folder = false; // an M or C item came before: relative names have a folder
};

} // namespace mkpack
