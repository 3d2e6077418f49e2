#pragma once
// The walk through one install script's items in order, remembering the current folder that M
// and C set and the names the script makes: the folders M makes (with every folder above them)
// and C enters, the files F and G write and J marks. An item that would need a folder where
// the script wrote a file, or a file where it made a folder, fails when it runs, after the items
// before it wrote their files: the walk finds it first. The installer walks with each path
// expanded as the run expands it; mkpack, which cannot expand named paths, with each name as
// written (a relative one joined to the current folder as written). Standard library only, so
// both link it.

#include "setup/engine/ScriptRules.h"

#include <set>
#include <string>

class ScriptWalk {
public:
    // The current folder as the M and C items so far set it; empty before the first.
    const std::wstring& Folder() const { return m_folder; }

    // A path argument of an item whose letter is given, in the walk's form (see above): the
    // clash it makes with what the items before it made, or Fault::None, the path then
    // remembered (and, for M and C, the current folder).
    ScriptRules::Fault Path(unsigned int letter, const std::wstring& full);

private:
    // A folder above path that the script wrote as a file.
    bool UnderFile(const std::wstring& path) const;
    // Something the script made lies below path.
    bool HoldsMade(const std::wstring& path) const;

    std::wstring m_folder;
    std::set<std::wstring> m_folders;
    std::set<std::wstring> m_files;
};
