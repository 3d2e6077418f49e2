#pragma once
// The rules an install script's items keep that the package alone decides: which letters are
// commands, which commands follow an option digit, what a name may hold, which names lie under
// the run's current folder, and which parts of a name are paths. The install engine checks a
// whole script with them before it writes anything, and mkpack refuses a list that breaks them.
// This file needs nothing but the standard library, so both link it.

#include <cstddef>
#include <string>
#include <string_view>

namespace ScriptRules {

// A full path holds at most this many characters less one (the 0 that ends it).
constexpr size_t kMaxPath = 260;

enum class Fault {
    None,
    ControlCharacter,
    Climbs, // a ".." component
    Empty,
    RelativeBeforeFolder, // a name under the current folder before any M or C
    NotFullPath, // its expansion is not a full path
    TooLong, // 260 characters or more once expanded
    BadOptionDigit,
};

// The reason, as the engine's and mkpack's messages word it ("names a path that climbs with
// \"..\""); empty for None.
const char* FaultText(Fault fault);

// Letters the run has a command for, E (the end) aside.
bool IsRunCommand(unsigned int letter);
// A, I, X and Y: read only before the first command; after it they are unknown commands.
bool IsLeading(unsigned int letter);
// Commands that run only when their option digit's box is on: all but E, P and U.
bool IsGated(unsigned int letter);
bool IsOptionDigit(unsigned int option);
// M and C: the folder they make or enter becomes the current folder.
bool SetsFolder(unsigned int letter);

// The name's fields that are separated by commas (2 for K and S, 3 for P, T and U); 0 when the
// whole name is one argument.
int FieldCount(unsigned int letter);
// Whether the argument (field, or the whole name when FieldCount is 0) is a path that the run
// expands to a full path.
bool IsPathArgument(unsigned int letter, int field);

// A name that no prefix, named path or drive letter places: it lies under the current folder.
bool IsPlain(std::wstring_view name);
// A control character or a ".." component ('/' and '\' both separate components).
Fault NameFault(std::wstring_view name);
// The fewest characters the name can have once expanded: a plain name follows a folder and a
// '/', a prefix or named path stands for at least "/".
size_t MinExpandedLength(std::wstring_view name);

// Field index of a comma-separated name, as the run's scanner reads it: blanks before it
// skipped, up to the next comma.
std::wstring Field(std::wstring_view name, int index);

} // namespace ScriptRules
