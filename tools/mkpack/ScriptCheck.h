#pragma once
// The install script's rules that an item list can break without the user's machine: a bad
// option digit, a second box for one digit, a name with a control character or a ".."
// component, a file name that is empty or ".", a name that expands to no full path (an unknown
// named path, a drive letter, '$', a leading backslash), a relative name before any M or C
// item, a path longer than a full path can be, a folder or file name longer than the file
// system takes, a shortcut name that is no file name, a file where the script made a folder or
// the reverse, and a folder that is missing whatever the machine holds. mkpack refuses such a list; the installer would
// fail on it (setup/engine/ScriptRules.h and ScriptWalk.h hold the rules and the walk both use).

#include "setup/engine/ScriptWalk.h"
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
    // Field field of the item's name (the whole name for a command without fields): the fault
    // that the run would meet with it, the name walked when it is a path.
    ScriptRules::Fault Argument(unsigned int letter, int field, const std::wstring& arg);

    // The current folder and the names made so far, as written: mkpack cannot expand the
    // named paths, but a name written the same way expands the same way in one run.
    ScriptWalk m_walk;
    ScriptRules::OptionBoxes m_boxes;
};

} // namespace mkpack
