/*
 * Pure checks on the letters and names of script items: each function works on its arguments
 * alone, and only OptionBoxes remembers anything between calls. Field cuts a name at its commas,
 * and FieldCount and IsPathArgument tell, by letter, how many pieces there are and which are
 * paths. The text checks return the first Fault they meet, or Fault::None; PathFault and
 * ShortcutNameFault both begin with NameFault, so a control character or a ".." is reported before
 * their own findings. OsBytes and AppendOsBytes share one encoding, on which the limits for name
 * lengths rest.
 */
#include "setup/engine/ScriptRules.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cwchar>

namespace ScriptRules {

namespace {

bool OneOf(unsigned int letter, const char* set)
{
    // strchr also finds the 0 that ends the set, so letter 0 is excluded first. It also narrows
    // its argument to a char, so without the upper bound 0x141 would pass as 'A' (0x41).
    return letter != 0 && letter <= 'Z' && std::strchr(set, static_cast<int>(letter)) != nullptr;
}

} // namespace

const char* FaultText(Fault fault)
{
    // The texts have no subject, so the caller puts one before them. None falls to the default and
    // gives an empty string, never null.
    switch (fault) {
    case Fault::ControlCharacter:
        return "names a path with a control character";
    case Fault::Climbs:
        return "names a path that climbs with \"..\"";
    case Fault::Empty:
        return "names an empty path";
    case Fault::RelativeBeforeFolder:
        return "names a relative path before any folder";
    case Fault::NotFullPath:
        return "names a path that does not expand to a full path";
    case Fault::TooLong:
        return "names a path that is too long";
    case Fault::BadOptionDigit:
        return "has a bad option digit";
    case Fault::EmptyComponent:
        return "names a path with an empty folder or file name";
    case Fault::DotComponent:
        return "names a path with a \".\" component";
    case Fault::NameTooLong:
        return "names a path with a folder or file name longer than 255 bytes";
    case Fault::ShortcutName:
        return "names a shortcut that cannot be a file's name";
    case Fault::FileOverFolder:
        return "names as a file a folder it made";
    case Fault::FolderOverFile:
        return "names as a folder a file it wrote";
    case Fault::UnknownNamedPath:
        return "names a path under a named path that the installer does not know";
    case Fault::DriveLetter:
        return "names a path with a drive letter or colon form (\"a:\"), which no folder here "
               "stands for";
    case Fault::NoDocumentFolder:
        return "names a path under the current document's folder (\"$\"), which the installer "
               "has none of";
    case Fault::LeadingBackslash:
        return "names a path that begins with a backslash, which no folder stands for";
    case Fault::SecondOptionBox:
        return "makes a second box for its option digit";
    case Fault::MissingFolder:
        return "names a folder that does not exist";
    case Fault::MissingFile:
        return "names a file that does not exist";
    case Fault::LinkInFolder:
        return "names a path through a link that stands in the install folder";
    case Fault::FileOverDiskFolder:
        return "names as a file a folder that stands on the disk";
    case Fault::FolderOverDiskFile:
        return "names as a folder a file that stands on the disk";
    default:
        return "";
    }
}

bool IsRunCommand(unsigned int letter)
{
    return OneOf(letter, "BCDFGJKMPRSTU");
}

bool IsLeading(unsigned int letter)
{
    return OneOf(letter, "AIXY");
}

bool IsGated(unsigned int letter)
{
    // E, A, I, X and Y need no mention here, since IsRunCommand already refuses them.
    return IsRunCommand(letter) && letter != 'P' && letter != 'U';
}

bool IsOptionDigit(unsigned int option)
{
    return option >= '0' && option <= '9';
}

bool SetsFolder(unsigned int letter)
{
    return letter == 'M' || letter == 'C';
}

int FieldCount(unsigned int letter)
{
    if (OneOf(letter, "KS"))
        return 2;
    if (OneOf(letter, "PTU"))
        return 3;
    return 0;
}

bool IsPathArgument(unsigned int letter, int field)
{
    switch (letter) {
    case 'K':
    case 'S':
        return field == 1;
    case 'P':
    case 'T':
        return field == 2;
    case 'U':
        return field == 1 || field == 2;
    default:
        // These letters have a FieldCount of 0, so the whole name is the path and field is not
        // looked at.
        return OneOf(letter, "CDFGJM");
    }
}

bool IsPlain(std::wstring_view name)
{
    // The empty test must come first, because name[0] is read next. wcschr also matches the set's
    // ending 0, so a name that starts with a 0 character is not plain either.
    return !name.empty() && !std::wcschr(L"!#$%/@\\|~", name[0])
        && !(name.size() > 1 && name[1] == L':');
}

bool IsNamedPath(std::wstring_view name)
{
    // The system object's names; it compares them with the letters a to z folded.
    static constexpr std::wstring_view kNames[] = { L"%AppData", L"%UserAppData", L"%InstalledAt",
        L"%Documents", L"%Desktop", L"%RscPath", L"%LogicalPgmPath", L"%AppPath", L"%Home",
        L"%BundleName", L"%Fonts", L"%InstallTo" };
    auto fold = [](wchar_t c) { return c >= L'a' && c <= L'z' ? c - L'a' + L'A' : c; };
    for (std::wstring_view known : kNames) {
        // The sizes are compared first because std::equal reads as many characters of name as
        // known has, and would run past the end of a shorter name.
        if (known.size() == name.size()
            && std::equal(known.begin(), known.end(), name.begin(),
                [&](wchar_t a, wchar_t b) { return fold(a) == fold(b); }))
            return true;
    }
    return false;
}

Fault PlacementFault(std::wstring_view name)
{
    if (name.empty())
        return Fault::None;
    switch (name[0]) {
    case L'\\':
        return Fault::LeadingBackslash;
    case L'$':
        return Fault::NoDocumentFolder;
    case L'%':
        // The named path ends at the first separator of either kind, or at the end of the name:
        // "%fonts/a.ttf" is looked up as "%fonts" and found, while "%Fontsx/a.ttf" is not.
        return IsNamedPath(name.substr(0, name.find_first_of(L"/\\"))) ? Fault::None
                                                                        : Fault::UnknownNamedPath;
    default:
        // A second character ':' takes the name as it stands, which is no full path here.
        return !std::wcschr(L"!#/@|~", name[0]) && name.size() > 1 && name[1] == L':'
            ? Fault::DriveLetter
            : Fault::None;
    }
}

std::wstring Normalize(std::wstring_view path)
{
    std::wstring out;
    size_t start = 0;
    // The loop runs one step past the last character so that the last component is closed like the
    // others. "/a//./b/" gives the parts "", "a", "", ".", "b" and "", of which "a" and "b" stay:
    // "/a/b". A ".." is kept as it is.
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != L'/')
            continue;
        std::wstring_view part = path.substr(start, i - start);
        start = i + 1;
        if (part.empty() || part == L".")
            continue;
        if (!out.empty() || path[0] == L'/')
            out += L'/';
        out += part;
    }
    // A path such as "/" or "/./" has no part left to carry its leading '/', so the root is put
    // back here; "./" becomes empty.
    if (out.empty() && !path.empty() && path[0] == L'/')
        out = L"/";
    return out;
}

Fault NameFault(std::wstring_view name)
{
    for (wchar_t c : name) {
        // wchar_t may be signed, and a negative value is not a control character.
        if ((c >= 0 && c < 0x20) || c == 0x7f)
            return Fault::ControlCharacter;
    }
    size_t start = 0;
    for (size_t i = 0; i <= name.size(); ++i) {
        if (i < name.size() && name[i] != L'/' && name[i] != L'\\')
            continue;
        // Only a whole component counts: "a..b" passes, "a/../b" does not.
        if (name.substr(start, i - start) == L"..")
            return Fault::Climbs;
        start = i + 1;
    }
    return Fault::None;
}

Fault PathFault(std::wstring_view path)
{
    Fault fault = NameFault(path);
    if (fault != Fault::None)
        return fault;
    if (path.empty())
        return Fault::Empty;
    // '/' components are folded (Normalize); the backslashes inside one are not, and a name
    // that begins with one is refused for its placement (PlacementFault).
    size_t start = path[0] == L'\\' ? 1 : 0;
    // True when the part being read follows a backslash. A part is checked when a backslash stands
    // on either side of it, so "a\." is a DotComponent and a name ending in a backslash an
    // EmptyComponent, while "a/./b" passes and is left for Normalize to fold.
    bool inBackslashes = false;
    for (size_t i = start; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != L'/' && path[i] != L'\\')
            continue;
        const bool backslash = i < path.size() && path[i] == L'\\';
        std::wstring_view part = path.substr(start, i - start);
        if (backslash || inBackslashes) {
            if (part.empty())
                return Fault::EmptyComponent;
            if (part == L".")
                return Fault::DotComponent;
        }
        inBackslashes = backslash;
        start = i + 1;
    }
    return Fault::None;
}

bool NamesFile(unsigned int letter)
{
    return OneOf(letter, "FGJ");
}

Fault FileNameFault(std::wstring_view path)
{
    // This needs the name as written: Normalize turns both "a/" and "a/." into "a", and the fault
    // would no longer show.
    if (path.empty())
        return Fault::Empty;
    size_t cut = path.find_last_of(L"/\\");
    std::wstring_view last = cut == std::wstring_view::npos ? path : path.substr(cut + 1);
    if (last.empty())
        return Fault::EmptyComponent;
    if (last == L".")
        return Fault::DotComponent;
    return Fault::None;
}

size_t OsBytes(std::wstring_view text)
{
    size_t bytes = 0;
    for (wchar_t c : text) {
        // The ranges must stay the same as in AppendOsBytes, or the counted length would differ
        // from the bytes written. As unsigned, a negative wchar_t lies beyond 0x10FFFF and counts
        // 3.
        auto v = static_cast<uint32_t>(c);
        if (v < 0x80 || (v >= 0xDC80 && v <= 0xDCFF))
            bytes += 1;
        else if (v < 0x800)
            bytes += 2;
        else if (v < 0x10000 || v > 0x10FFFF) // beyond: written as U+FFFD
            bytes += 3;
        else
            bytes += 4;
    }
    return bytes;
}

void AppendOsBytes(std::string& out, std::wstring_view text)
{
    for (wchar_t wc : text) {
        auto c = static_cast<uint32_t>(wc);
        if (c < 0x80 || (c >= 0xDC80 && c <= 0xDCFF)) {
            // The low byte of U+DC80 to U+DCFF is the original byte: U+DCE9 gives 0xE9.
            out += static_cast<char>(c & 0xFF);
            continue;
        }
        if (c > 0x10FFFF)
            c = 0xFFFD;
        // The number of continuation bytes, which also sets the lead byte's marker bits. U+20AC
        // has 2: the marker is 0xE0, the top bits add 2 for 0xE2, and the loop appends 0x82 and
        // 0xAC.
        const int extra = c < 0x800 ? 1 : c < 0x10000 ? 2 : 3;
        out += static_cast<char>(((0xFF00 >> (extra + 1)) & 0xFF) | c >> (6 * extra));
        for (int k = extra - 1; k >= 0; --k)
            out += static_cast<char>(0x80 | (c >> (6 * k) & 0x3F));
    }
}

Fault NameBytesFault(std::wstring_view path)
{
    size_t start = 0;
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != L'/')
            continue;
        // Bytes count, not characters: 128 letters of two bytes each make 256 and are refused,
        // while 255 bytes still pass. A backslash does not end a name here.
        if (OsBytes(path.substr(start, i - start)) > kMaxNameBytes)
            return Fault::NameTooLong;
        start = i + 1;
    }
    return Fault::None;
}

bool IsShortcutName(unsigned int letter, int field)
{
    return (letter == 'K' || letter == 'S') && field == 0;
}

Fault ShortcutNameFault(std::wstring_view name)
{
    Fault fault = NameFault(name);
    if (fault != Fault::None)
        return fault;
    // With the suffix's 8 bytes set aside, the name itself may take at most 247.
    if (name.empty() || name == L"." || name == L".." || name.find(L'/') != std::wstring_view::npos
        || OsBytes(name) + kShortcutSuffixBytes > kMaxNameBytes)
        return Fault::ShortcutName;
    return Fault::None;
}

size_t MinExpandedLength(std::wstring_view name)
{
    if (IsPlain(name))
        return name.size() + 2;
    if (name.empty() || name[0] == L'/')
        return name.size();
    size_t cut = name.find_first_of(L"/\\");
    // Whatever stands before the first separator counts as one character and the rest as written:
    // "%Fonts/a.ttf" gives 1 + 6 = 7, and "!abc" gives 1. The real expansion may be longer.
    return 1 + (cut == std::wstring_view::npos ? 0 : name.size() - cut);
}

size_t OptionBoxes::Add(unsigned int digit, size_t where)
{
    // digit is the number 0 to 9 here, while CanRun takes the character '0' to '9'. A larger
    // number is not recorded and gives 0 as well.
    if (digit >= 10)
        return 0;
    // 0 marks a digit without a box, which is why where must be above 0. After Add(3, 12), Add(3,
    // 20) returns 12 and the 12 stays.
    if (m_where[digit])
        return m_where[digit];
    m_where[digit] = where;
    return 0;
}

bool OptionBoxes::CanRun(unsigned int option) const
{
    if (!IsOptionDigit(option))
        return false;
    // The answer covers only the boxes added so far, so it depends on when it is asked. The digit
    // test above keeps the index within the array.
    return option == '0' || m_where[option - '0'] != 0;
}

std::wstring Field(std::wstring_view name, int index)
{
    size_t at = 0;
    for (int i = 0; i < index && at <= name.size(); ++i) {
        size_t comma = name.find(L',', at);
        // One past the end means that the commas ran out, which sets a missing field apart from an
        // empty last one, where at equals the size; both give an empty string.
        at = comma == std::wstring_view::npos ? name.size() + 1 : comma + 1;
    }
    if (at > name.size())
        return {};
    while (at < name.size() && (name[at] == L' ' || name[at] == L'\t'))
        ++at;
    size_t end = name.find(L',', at);
    // For "a, b,c" and index 1, at moves from 2 to 3 over the blank and end is 4, which gives "b".
    // Blanks before the next comma stay in the field.
    return std::wstring(name.substr(at, end == std::wstring_view::npos ? end : end - at));
}

} // namespace ScriptRules
