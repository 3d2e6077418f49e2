// The install engine's look at an item before it runs, and the check of the whole script from
// where the run begins: the same look at every item, every path expanded as the run will, and
// the walk that finds a file where the script made a folder, or the reverse.

#include "setup/engine/CInstallEngine.h"

#include "fwkc/data/PackReader.h"
#include "fwkc/text/WideText.h"
#include "setup/engine/ScriptRules.h"
#include "setup/engine/ScriptWalk.h"

#include <algorithm>

CInstallEngine::Screening CInstallEngine::Screen(const pack::Entry& e)
{
    const unsigned int c = e.command;
    if (c == 0)
        return Screening::Skip;
    if (c == 'E')
        return Screening::End;
    if (!ScriptRules::IsRunCommand(c)) {
        FailWith(kStrBadCommand, std::wstring(1, static_cast<wchar_t>(c)));
        return Screening::Fail;
    }
    if (!CheckName(m_name))
        return Screening::Fail;
    // P and U run whatever their digit; every other command follows its option.
    if (ScriptRules::IsGated(c) && !IsOptionOn(e))
        return m_aborted ? Screening::Fail : Screening::Skip;
    return Screening::Run;
}

bool CInstallEngine::CheckArguments(const pack::Entry& e, ScriptWalk& walk)
{
    const unsigned int c = e.command;
    const int count = ScriptRules::FieldCount(c);
    std::wstring fields[3] = { m_name };
    if (count && !ScanFields(fields, count))
        return false;
    for (int i = 0; i < std::max(count, 1); ++i) {
        ScriptRules::Fault fault = ScriptRules::IsShortcutName(c, i)
            ? ScriptRules::ShortcutNameFault(fields[i])
            : ScriptRules::Fault::None;
        if (fault != ScriptRules::Fault::None) {
            Refuse(fault, fields[i]);
            return false;
        }
        std::wstring full;
        if (!ScriptRules::IsPathArgument(c, i))
            continue;
        if (!Expand(fields[i], walk.Folder(), full))
            return false;
        fault = walk.Path(c, full);
        if (fault != ScriptRules::Fault::None) {
            Refuse(fault, full);
            return false;
        }
    }
    return true;
}

bool CInstallEngine::CheckScript()
{
    if (!PreScanScript()) // it answers again whether the package was refused
        return false;
    const unsigned char* start = m_curItem;
    // Items are numbered from 1 at the package's first, as packls lists them.
    size_t index = 1;
    pack::Entry e;
    for (pack::Walker walk(m_scriptStart, m_scriptSize - pack::kMagicSize);
         walk.Next(e) && e.start != start;)
        ++index;
    ScriptWalk walk; // the run's current folder and what the items so far make
    bool ok = true;
    for (const unsigned char* item = start;; item += e.entryLength, ++index) {
        if (!Begin(item, e)) {
            FailWith(kStrNoEnd, L"");
            ok = false;
            break;
        }
        Screening s = Screen(e);
        if (s == Screening::Fail || (s == Screening::Run && !CheckArguments(e, walk))) {
            m_failItem = L"Item " + std::to_wstring(index) + L" ("
                + WideText::ShownInLog(m_name) + L"): ";
            ok = false;
            break;
        }
        if (s == Screening::End)
            break;
    }
    m_curItem = start; // where the run begins
    return ok;
}
