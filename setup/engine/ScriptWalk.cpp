#include "setup/engine/ScriptWalk.h"

namespace {

bool Below(const std::set<std::wstring>& names, const std::wstring& path)
{
    const std::wstring head = path + L'/';
    auto it = names.lower_bound(head);
    return it != names.end() && it->compare(0, head.size(), head) == 0;
}

} // namespace

bool ScriptWalk::UnderFile(const std::wstring& path) const
{
    for (size_t slash = path.find(L'/', 1); slash != std::wstring::npos;
         slash = path.find(L'/', slash + 1)) {
        if (m_files.count(path.substr(0, slash)))
            return true;
    }
    return false;
}

bool ScriptWalk::HoldsMade(const std::wstring& path) const
{
    return Below(m_folders, path) || Below(m_files, path);
}

ScriptRules::Fault ScriptWalk::Path(unsigned int letter, const std::wstring& full)
{
    using ScriptRules::Fault;
    switch (letter) {
    case 'M':
    case 'C':
        if (m_files.count(full) || UnderFile(full))
            return Fault::FolderOverFile;
        // M makes every missing folder above its own; C enters a folder, so all above are.
        for (size_t slash = full.find(L'/', 1); slash != std::wstring::npos;
             slash = full.find(L'/', slash + 1))
            m_folders.insert(full.substr(0, slash));
        m_folders.insert(full);
        m_folder = full;
        return Fault::None;
    case 'F':
    case 'G':
    case 'J':
        if (m_folders.count(full))
            return Fault::FileOverFolder;
        if (UnderFile(full))
            return Fault::FolderOverFile;
        m_files.insert(full);
        return Fault::None;
    case 'D':
        // The run removes the folder only when it is empty: one that holds what the script
        // made stays a folder.
        if (!HoldsMade(full))
            m_folders.erase(full);
        return Fault::None;
    default:
        return Fault::None;
    }
}
