// The install engine's look at an item before it runs, and the check of the whole script from
// where the run begins: the same look at every item, every path expanded as the run will, and
// the walk that finds a file where the script made a folder, or the reverse.

#include "setup/engine/CInstallEngine.h"

#include "fwkc/data/PackReader.h"
#include "fwkc/system/CSystemMac.h"
#include "fwkc/text/WideText.h"
#include "setup/engine/ScriptRules.h"
#include "setup/engine/ScriptWalk.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

namespace {

// What stands at path: a link is followed for its kind (one that leads nowhere stands in the
// way of a folder as a file does); a folder says whether it holds anything.
ScriptWalk::Look LookAtDisk(const std::wstring& path)
{
    ScriptWalk::Look look;
    const std::string os = SysText::ToOs(path.c_str());
    struct stat st { };
    if (lstat(os.c_str(), &st) != 0) {
        look.kind = errno == ENOENT || errno == ENOTDIR ? ScriptWalk::Disk::Missing
                                                        : ScriptWalk::Disk::Unknown;
        return look;
    }
    look.link = S_ISLNK(st.st_mode);
    if (look.link && stat(os.c_str(), &st) != 0) {
        look.kind = ScriptWalk::Disk::File;
        return look;
    }
    look.kind = S_ISDIR(st.st_mode) ? ScriptWalk::Disk::Folder : ScriptWalk::Disk::File;
    if (look.kind == ScriptWalk::Disk::Folder) {
        if (DIR* dir = opendir(os.c_str())) {
            look.empty = true;
            while (const dirent* entry = readdir(dir)) {
                if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
                    look.empty = false;
                    break;
                }
            }
            closedir(dir);
        }
    }
    return look;
}

} // namespace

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
        if (ScriptRules::NamesFile(c))
            fault = ScriptRules::FileNameFault(fields[i]);
        if (fault != ScriptRules::Fault::None) {
            Refuse(fault, fields[i]);
            return false;
        }
        if (!Expand(fields[i], walk.Folder(), full))
            return false;
        fault = walk.Path(c, full, !ScriptRules::IsPlain(fields[i]));
        if (fault != ScriptRules::Fault::None) {
            // What the script made is named as the item names it; what the disk holds, where
            // it stands.
            const bool script = fault == ScriptRules::Fault::FileOverFolder
                || fault == ScriptRules::Fault::FolderOverFile;
            Refuse(fault, script || walk.Where().empty() ? full : walk.Where());
            return false;
        }
    }
    return true;
}

std::wstring CInstallEngine::ItemLabel(size_t index, const std::wstring& name)
{
    return L"Item " + std::to_wstring(index) + L" (" + WideText::ShownInLog(name) + L"): ";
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
    // The run's current folder and what the items so far make, and what the disk holds before
    // the install: each name is looked at once.
    ScriptWalk walk(LookAtDisk);
    bool ok = true;
    for (const unsigned char* item = start;; item += e.entryLength, ++index) {
        if (!Begin(item, e)) {
            FailWith(kStrNoEnd, L"");
            ok = false;
            break;
        }
        Screening s = Screen(e);
        if (s == Screening::Fail || (s == Screening::Run && !CheckArguments(e, walk))) {
            m_failItem = ItemLabel(index, m_name);
            ok = false;
            break;
        }
        if (s == Screening::End)
            break;
    }
    m_curItem = start; // where the run begins
    return ok;
}
