#pragma once
// The operating-system name (UTF-8) of a framework file name, expanded by the services toolbox
// (gp slot 2) as the toolbox's own file operations expand names: named paths, prefixes, the
// current folder. For code that opens files itself, to read or write them piece by piece.

#include <string>

// False without the toolbox, or for a name it cannot expand (unknown folder, too long).
bool OsFileName(const wchar_t* name, std::string& path);
