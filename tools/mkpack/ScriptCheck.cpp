/*
 * Applies the install script's rules to a list's items, one call of Item for each. Item tests the
 * option digit, records option boxes and judges the name; Argument then judges each field of it
 * and hands paths to m_walk. The walk and the boxes carry state from item to item, so the items
 * must come in list order and one object must serve a single list.
 */
#include "tools/mkpack/ScriptCheck.h"

#include "setup/engine/ScriptRules.h"
#include "tools/common/Utf8.h"

namespace mkpack {

namespace {

// The name as the installer reads it; a byte that is not part of well-formed UTF-8 stands for
// itself (the pack writer refuses such a name anyway).
std::wstring Wide(const std::string& utf8)
{
    std::wstring out;
    for (size_t i = 0; i < utf8.size();) {
        uint32_t c = 0;
        size_t n = toolio::Utf8Sequence(utf8, i, c);
        if (!n) {
            // Taking one byte keeps the loop moving: a stray byte 0xFF becomes the character 0xFF.
            c = static_cast<unsigned char>(utf8[i]);
            n = 1;
        }
        out += static_cast<wchar_t>(c);
        i += n;
    }
    return out;
}

std::string Why(ScriptRules::Fault fault, char letter, const std::string& what)
{
    return std::string(1, letter) + " item " + ScriptRules::FaultText(fault) + ": " + what;
}

// A full name as the walk keeps it: a one-character prefix written as the named path it stands
// for, so that "~/a" and "%Home/a" are one name.
std::wstring Written(const std::wstring& name)
{
    const wchar_t* named = nullptr;
    switch (name.empty() ? 0 : name[0]) {
    case L'~':
        named = L"%Home";
        break;
    case L'!':
        named = L"%UserAppData";
        break;
    case L'#':
    case L'@':
        named = L"%LogicalPgmPath";
        break;
    case L'|':
        named = L"%InstalledAt";
        break;
    default:
        return name;
    }
    // The slash keeps the named path apart from what follows: "~docs" becomes "%Home/docs".
    return std::wstring(named) + L'/' + name.substr(1);
}

} // namespace

bool ScriptCheck::Item(const ListItem& item, std::string& error)
{
    using ScriptRules::Fault;
    const unsigned int c = item.command;
    const char letter = static_cast<char>(c);
    if ((ScriptRules::IsGated(c) || c == 'X' || c == 'Y') && !ScriptRules::IsOptionDigit(item.option)) {
        error = Why(Fault::BadOptionDigit, letter, item.option ? std::string(1, static_cast<char>(item.option)) : "-");
        return false;
    }
    if (c == 'X' || c == 'Y') {
        // Add gives 0 for a new digit and otherwise the line of the first box; list lines count
        // from 1, so the two cannot be confused.
        if (size_t first = m_boxes.Add(item.option - '0', static_cast<size_t>(item.line))) {
            error = Why(Fault::SecondOptionBox, letter,
                std::string(1, static_cast<char>(item.option)) + " (line " + std::to_string(first)
                    + " made the first)");
            return false;
        }
        return true;
    }
    if (!ScriptRules::IsRunCommand(c))
        return true;
    const std::wstring name = Wide(item.name);
    // The whole name is judged before the box test, so a fault found here is refused even in a
    // command that never runs.
    Fault fault = ScriptRules::NameFault(name);
    if (fault != Fault::None) {
        error = Why(fault, letter, item.name);
        return false;
    }
    // The installer looks no further at a command that never runs (UnreadCommands warns of it).
    if (ScriptRules::IsGated(c) && !m_boxes.CanRun(item.option))
        return true;
    const int count = ScriptRules::FieldCount(c);
    // A command without fields has count 0, and its single pass takes the whole name as field 0.
    for (int i = 0; i < (count ? count : 1); ++i) {
        fault = Argument(c, i, count ? ScriptRules::Field(name, i) : name);
        if (fault != Fault::None) {
            error = Why(fault, letter, item.name);
            return false;
        }
    }
    return true;
}

ScriptRules::Fault ScriptCheck::Argument(unsigned int letter, int field, const std::wstring& arg)
{
    using ScriptRules::Fault;
    if (ScriptRules::IsShortcutName(letter, field))
        return ScriptRules::ShortcutNameFault(arg);
    if (!ScriptRules::IsPathArgument(letter, field))
        return Fault::None;
    if (Fault fault = ScriptRules::PathFault(arg); fault != Fault::None)
        return fault;
    if (ScriptRules::NamesFile(letter))
        if (Fault fault = ScriptRules::FileNameFault(arg); fault != Fault::None)
            return fault;
    if (Fault fault = ScriptRules::PlacementFault(arg); fault != Fault::None)
        return fault;
    const bool plain = ScriptRules::IsPlain(arg);
    if (plain && m_walk.Folder().empty())
        return Fault::RelativeBeforeFolder;
    const std::wstring normal = ScriptRules::Normalize(arg);
    // The length is the least the name can expand to, so a name refused here is too long on every
    // machine.
    if (ScriptRules::MinExpandedLength(normal) >= ScriptRules::kMaxPath)
        return Fault::TooLong;
    if (Fault fault = ScriptRules::NameBytesFault(normal); fault != Fault::None)
        return fault;
    // A plain name is joined to the current folder: b under %Home/a is walked as %Home/a/b. Other
    // names go in as written, with a prefix spelled out, so that the walk can match them.
    return m_walk.Path(letter, plain ? m_walk.Folder() + L'/' + normal : Written(arg), !plain);
}

} // namespace mkpack
