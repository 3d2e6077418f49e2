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

// A full path holds at most this many characters less one (the 0 that ends it): the installer's
// path buffers. Such a path takes at most 4 * 259 bytes, well inside the system's 4096, so this is
// the limit on a whole path that binds.
constexpr size_t kMaxPath = 260;
// The most bytes one folder or file name (a path's component) may take on the file system.
constexpr size_t kMaxNameBytes = 255;
// What the window manager adds to a shortcut's name to make its file's name (".desktop").
constexpr size_t kShortcutSuffixBytes = 8;

enum class Fault {
    None,
    ControlCharacter,
    Climbs, // a ".." component
    Empty,
    RelativeBeforeFolder, // a name under the current folder before any M or C
    NotFullPath, // its expansion is not a full path
    TooLong, // 260 characters or more once expanded
    BadOptionDigit,
    EmptyComponent, // a file's name that ends in '/', or two backslashes in a row
    DotComponent, // a file's name that ends in ".", or a "." between backslashes
    NameTooLong, // a folder or file name in the path over 255 bytes
    ShortcutName, // a K or S name that cannot be one file's name
    FileOverFolder, // a file where the script made or entered a folder
    FolderOverFile, // a folder (or a path through one) where the script wrote a file
    UnknownNamedPath, // "%Unknown/a.txt"
    DriveLetter, // "a:b.txt": a drive letter or colon form
    NoDocumentFolder, // "$x.txt": the installer has no current document
    LeadingBackslash, // a name that begins with a backslash: no folder stands for it
    SecondOptionBox, // an X or Y item for a digit whose box an earlier one made
    MissingFolder, // a folder to enter or to write into that is not there
    MissingFile, // a J item's file that is not there
    LinkInFolder, // a link at or below an install root (or at a file's own name)
    FileOverDiskFolder, // a file where a folder stands on the disk
    FolderOverDiskFile, // a folder (or a path through one) where a file stands on the disk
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
// The named paths the system knows ("%InstallTo", ...), letters a to z of the name in any case.
bool IsNamedPath(std::wstring_view name);
// Why the name's leading reference can expand to no full path on any machine: an unknown
// named path, a drive letter or colon form ("a:"), '$' (the installer has no current
// document) or a leading backslash; Fault::None for a plain name, a full one, a known named
// path and the prefixes !, #, @, | and ~.
Fault PlacementFault(std::wstring_view name);
// The path with its "." components and empty ones (from "//" or a trailing '/') left out; a
// leading '/' stays. The path expansion drops every "./" as well, and the folders and files
// such a path names are those of the path without them.
std::wstring Normalize(std::wstring_view path);
// A control character or a ".." component ('/' and '\' both separate components).
Fault NameFault(std::wstring_view name);
// A path argument as written: NameFault, an empty path, or an empty or "." component between
// backslashes, which the '/' of Normalize does not fold.
Fault PathFault(std::wstring_view path);
// F, G and J name a file: a name that ends in '/' or in a "." component names none.
bool NamesFile(unsigned int letter);
Fault FileNameFault(std::wstring_view path);
// The bytes the text takes as a file name: its UTF-8, with U+DC80 to U+DCFF taking one byte
// each (the system's text conversion keeps a byte that is not UTF-8 that way).
size_t OsBytes(std::wstring_view text);
// Appends those bytes to out.
void AppendOsBytes(std::string& out, std::wstring_view text);
// A folder or file name in the path ('/' separates them) longer than kMaxNameBytes: the file
// system refuses it however short the whole path is.
Fault NameBytesFault(std::wstring_view path);
// K and S: the first field names the shortcut.
bool IsShortcutName(unsigned int letter, int field);
// A shortcut's name becomes a file's name of its own: not empty, not "." or "..", no '/', and
// short enough with the suffix the window manager adds.
Fault ShortcutNameFault(std::wstring_view name);
// The fewest characters the name can have once expanded: a plain name follows a folder and a
// '/', a prefix or named path stands for at least "/".
size_t MinExpandedLength(std::wstring_view name);

// The option check boxes that the X and Y items make, one per digit.
class OptionBoxes {
public:
    // The box of an X or Y item at where (an item or line number above 0): the where of the
    // earlier item that made the digit's box already (the item is refused), or 0.
    size_t Add(unsigned int digit, size_t where);
    // A gated command of this digit can run: its box exists, or it is '0' and has none.
    bool CanRun(unsigned int option) const;

private:
    size_t m_where[10] = {};
};

// Field index of a comma-separated name, as the run's scanner reads it: blanks before it
// skipped, up to the next comma.
std::wstring Field(std::wstring_view name, int index);

} // namespace ScriptRules
