#pragma once
// Interface 0x3a: the window manager (gp slot 3). The core sends it the ids below; the window
// system adds the rest of the interface.

constexpr unsigned int WINMGR_EMBEDDED_PB_ADDED = 0x3a06;  // 0: the built-in pack was registered

// Shortcuts and registrations, sent by the install script from the installer's worker thread.
constexpr unsigned int WINMGR_MAKE_DT_SHORTCUT = 0x3a01;    // MSGS_WinMgrShortcut* -> 1 or 0
constexpr unsigned int WINMGR_MAKE_SM_SHORTCUT = 0x3a02;    // MSGS_WinMgrShortcut* -> 1 or 0
constexpr unsigned int WINMGR_REGISTER_PGM = 0x3a03;        // MSGS_WinMgrRegister* {f1, f2, path}
constexpr unsigned int WINMGR_REGISTER_FILE_TYPE = 0x3a04;  // MSGS_WinMgrRegister* {f1, f2, f3}
constexpr unsigned int WINMGR_REGISTER_UNINSTALL = 0x3a05;  // MSGS_WinMgrRegister* {f1, f2, f3}

// A desktop or start-menu shortcut: its name and the full path of what it starts.
struct MSGS_WinMgrShortcut {
    const wchar_t* name;
    const wchar_t* target;
};

struct MSGS_WinMgrRegister {
    const wchar_t* f1;
    const wchar_t* f2;
    const wchar_t* f3;
};
