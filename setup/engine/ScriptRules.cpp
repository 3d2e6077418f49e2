#include "setup/engine/ScriptRules.h"

#include <cstdint>
#include <cstring>
#include <cwchar>

namespace ScriptRules {

namespace {

bool OneOf(unsigned int letter, const char* set)
{
    return letter != 0 && letter <= 'Z' && std::strchr(set, static_cast<int>(letter)) != nullptr;
}

} // namespace

const char* FaultText(Fault fault)
{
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
        return OneOf(letter, "CDFGJM");
    }
}

bool IsPlain(std::wstring_view name)
{
    return !name.empty() && !std::wcschr(L"!#$%/@\\|~", name[0])
        && !(name.size() > 1 && name[1] == L':');
}

Fault NameFault(std::wstring_view name)
{
    for (wchar_t c : name) {
        if ((c >= 0 && c < 0x20) || c == 0x7f)
            return Fault::ControlCharacter;
    }
    size_t start = 0;
    for (size_t i = 0; i <= name.size(); ++i) {
        if (i < name.size() && name[i] != L'/' && name[i] != L'\\')
            continue;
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
    // A full path's leading '/' is the root, not an empty component.
    size_t start = path[0] == L'/' ? 1 : 0;
    for (size_t i = start; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != L'/' && path[i] != L'\\')
            continue;
        std::wstring_view part = path.substr(start, i - start);
        if (part.empty())
            return Fault::EmptyComponent;
        if (part == L".")
            return Fault::DotComponent;
        start = i + 1;
    }
    return Fault::None;
}

size_t OsBytes(std::wstring_view text)
{
    size_t bytes = 0;
    for (wchar_t c : text) {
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

Fault NameBytesFault(std::wstring_view path)
{
    size_t start = 0;
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != L'/')
            continue;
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
    return 1 + (cut == std::wstring_view::npos ? 0 : name.size() - cut);
}

std::wstring Field(std::wstring_view name, int index)
{
    size_t at = 0;
    for (int i = 0; i < index && at <= name.size(); ++i) {
        size_t comma = name.find(L',', at);
        at = comma == std::wstring_view::npos ? name.size() + 1 : comma + 1;
    }
    if (at > name.size())
        return {};
    while (at < name.size() && (name[at] == L' ' || name[at] == L'\t'))
        ++at;
    size_t end = name.find(L',', at);
    return std::wstring(name.substr(at, end == std::wstring_view::npos ? end : end - at));
}

} // namespace ScriptRules
