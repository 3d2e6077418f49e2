#pragma once
// Interface 0x51: the folder controls. The folder list (CDirListCtl, keyword DIRLIST) shows the
// entries of one folder in columns that scroll sideways, folders first, files filtered by a
// wildcard pattern; a press on an entry tells the list's parent. The path bar (CDirPathCtl,
// keyword DIRPATH) shows a path and carries an up icon that climbs one folder and tells the
// bar's parent the new path. Paths are wide text of at most FWK_MAX_PATH characters.

#include "fwkw/sdk/IControl.h"

#include <cstdint>

constexpr unsigned int DIRPATH_SET = 0x5101;       // wide path -> 0; to the parent after a climb
constexpr unsigned int DIRPATH_GET = 0x5102;       // wide buffer of FWK_MAX_PATH -> 0
constexpr unsigned int DIRLIST_SET = 0x510a;       // wide path: scans its folder -> 0
constexpr unsigned int DIRLIST_GET = 0x510b;       // wide buffer of FWK_MAX_PATH -> 0
constexpr unsigned int DIRLIST_PICKED = 0x510c;    // to the parent: MSGS_DirListPicked*
constexpr unsigned int DIRLIST_FILTER = 0x510d;    // wide pattern list ("*.txt;*.png") -> 0
constexpr unsigned int DIRLIST_ENUM_FILES = 0x510e;  // the scan's report: MSGS_SysScanEntry*

// The list's report of a press on an entry; the name is the entry's own (a folder's or a file's
// name in the folder shown, its stray bytes kept as the system spelled them).
struct MSGS_DirListPicked {
    const wchar_t* name;
    uint8_t folder;
    uint8_t attr16;
};

// The volume report of SYSTEM_ENUM_DRIVES.
struct MSGS_DirListDrive {
    const wchar_t* name;
    uint32_t type;  // 1 floppy, 2 disk, 3 CD, 4 network, 0 other
};

constexpr MRESULT CTLTYPE_DIRLIST = 0x30020;
constexpr MRESULT CTLTYPE_DIRPATH = 0x30021;

IControl* MakeDirListCtl(IControl* parent, unsigned int id, CTRLLOC* loc);
IControl* MakeDirListCtl(wchar_t** cursor, IControl** parent);
IControl* MakeDirPathCtl(IControl* parent, unsigned int id, CTRLLOC* loc);
IControl* MakeDirPathCtl(wchar_t** cursor, IControl** parent);
