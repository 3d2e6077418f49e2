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
    if (!ScriptRules::IsRunCommand(c))
        return true;
    const std::wstring name = Wide(item.name);
    Fault fault = ScriptRules::NameFault(name);
    if (fault != Fault::None) {
        error = Why(fault, letter, item.name);
        return false;
    }
    const int count = ScriptRules::FieldCount(c);
    for (int i = 0; i < (count ? count : 1); ++i) {
        if (!ScriptRules::IsPathArgument(c, i))
            continue;
        const std::wstring path = count ? ScriptRules::Field(name, i) : name;
        fault = ScriptRules::NameFault(path);
        if (path.empty())
            fault = Fault::Empty;
        else if (ScriptRules::IsPlain(path) && !m_folder)
            fault = Fault::RelativeBeforeFolder;
        else if (ScriptRules::MinExpandedLength(path) >= ScriptRules::kMaxPath)
            fault = Fault::TooLong;
        if (fault != Fault::None) {
            error = Why(fault, letter, item.name);
            return false;
        }
    }
    m_folder = m_folder || ScriptRules::SetsFolder(c);
    return true;
}

} // namespace mkpack
