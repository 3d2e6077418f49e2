#pragma once
// Interface 0x3a: the window manager (gp slot 3). It runs the event loop, wakes the main message
// queue from other threads, offers run-loop timers (SYSTEM_START_TIMER / SYSTEM_STOP_TIMER, the
// records of ISystem.h), and routes the mouse packets and keys that the windows hand it.

#include "fwkc/sdk/IMObject.h"
#include "fwkc/sdk/IServices.h"

#include <cstdint>

constexpr unsigned int WINMGR_EMBEDDED_PB_ADDED = 0x3a06;  // 0: the built-in pack was registered
constexpr unsigned int WINMGR_WIN_SIZE_DIF = 0x3a12;       // MSGS_WinMgrSizeDif* -> 0
constexpr unsigned int WINMGR_DRAW_FRAME = 0x3a13;         // the frame of a custom window
constexpr unsigned int WINMGR_NOTIFY_ONCE = 0x3a1a;        // the first full draw of a window -> 0
constexpr unsigned int WINMGR_SET_USER1 = 0x3a36;          // value -> 0
constexpr unsigned int WINMGR_SET_USER2 = 0x3a37;          // value -> 0
constexpr unsigned int WINMGR_SET_BROADCAST_FLAG = 0x3a38; // flag -> 0
constexpr unsigned int WINMGR_SET_APP_NAME = 0x3a3d;       // wide text -> 0
constexpr unsigned int WINMGR_GET_APP_NAME = 0x3a3e;       // -> wide text of 260 characters
constexpr unsigned int WINMGR_HOT_KEY_CAPTURE = 0x3a43;
constexpr unsigned int WINMGR_GET_BROADCAST_FLAG = 0x3a45;
constexpr unsigned int WINMGR_CLEAR_GRAB_IF = 0x3a46;      // control -> 0
constexpr unsigned int WINMGR_CYCLE_COUNTER = 0x3a55;      // up (non-zero) or down (0) -> 0
constexpr unsigned int WINMGR_SET_CUR_WIN = 0x3ace;        // MSGS_WinMgrCurWin* -> 0
constexpr unsigned int WINMGR_WIN_CLOSING = 0x3ad0;        // window -> 0
constexpr unsigned int WINMGR_WIN_DRAW_ICONS = 0x3ad1;     // frame icons of a main window
constexpr unsigned int WINMGR_MOUSE_EVENT = 0x3ad6;        // MOUSEPKT* -> 0
constexpr unsigned int WINMGR_GET_MOUSE_PKT = 0x3ad7;      // -> the last MOUSEPKT
constexpr unsigned int WINMGR_CLOSE_DROPDOWNS = 0x3adc;    // window -> 0
constexpr unsigned int WINMGR_SET_CURSOR = 0x3ade;         // WINMGR_CURSOR_* -> 0
constexpr unsigned int WINMGR_SET_FOCUS = 0x3ae0;          // control or 0 -> 0
constexpr unsigned int WINMGR_GET_GRAB = 0x3ae3;           // -> control or 0
constexpr unsigned int WINMGR_MOUSE_GRAB = 0x3ae4;         // control or 0 -> the previous grab
constexpr unsigned int WINMGR_VALIDATE_LOC = 0x3ae7;       // MSGS_WinMgrLoc* -> 0
constexpr unsigned int WINMGR_GET_MONITORS = 0x3ae8;       // RECT** -> count
constexpr unsigned int WINMGR_WIN_ACTIVATE = 0x3afa;       // window or 0 -> 0

// Services the controls ask for: the prompt-text font in a drawing context (param: the drawing
// context), a control's point on the screen, and the end of an open pop-up or tooltip.
constexpr unsigned int WINMGR_POPUP_CLOSE = 0x3aca;        // 0 -> 0
constexpr unsigned int WINMGR_GET_SCREEN_PT = 0x3ae5;      // MSGS_WinMgrScreenPt* -> 0
constexpr unsigned int WINMGR_USE_PROMPT_TEXT = 0x3ae9;    // drawing context -> 0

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

// Cursor ids of WINMGR_SET_CURSOR.
constexpr uint32_t WINMGR_CURSOR_UP_DOWN = 1;
constexpr uint32_t WINMGR_CURSOR_LEFT_RIGHT = 2;
constexpr uint32_t WINMGR_CURSOR_WAIT = 7;
constexpr uint32_t WINMGR_CURSOR_HAND = 10;
constexpr uint32_t WINMGR_CURSOR_NOT_ALLOWED = 11;
constexpr uint32_t WINMGR_CURSOR_ARROW = 13;
constexpr uint32_t WINMGR_CURSOR_IBEAM = 14;
constexpr uint32_t WINMGR_CURSOR_CLOSED_HAND = 15;

// Kinds of mouse packets.
enum MOUSEKIND : uint32_t {
    MOUSE_LEFT_DOWN = 2,
    MOUSE_LEFT_UP = 3,
    MOUSE_RIGHT_DOWN = 4,
    MOUSE_RIGHT_UP = 5,
    MOUSE_MOVE = 6,
    MOUSE_LEFT_DRAG = 7,
    MOUSE_RIGHT_DRAG = 8,
    MOUSE_LEAVE = 9,
    MOUSE_MIDDLE_DOWN = 10,
    MOUSE_MIDDLE_UP = 11,
    MOUSE_MIDDLE_DRAG = 12,
    MOUSE_WHEEL = 13,
    MOUSE_LEFT_DOUBLE = 14,
    MOUSE_RIGHT_DOUBLE = 15,
    MOUSE_MIDDLE_DOUBLE = 16,
};

// A mouse packet from a window to the window manager and on to a control. x and y are in the
// content of the window named in the packet.
struct MOUSEPKT {
    uint32_t event;       // MOUSEKIND
    int32_t x;
    int32_t y;
    int32_t wheel;        // notches times 120
    IMObject* target;     // 0 from the window; the window manager writes the receiving control
    IMObject* window;
    uint32_t time;        // whole seconds
    int32_t screenX;
    int32_t screenY;
};

// WINMGR_WIN_SIZE_DIF: the second field points at the two integers that receive the size
// differences of a window's frame.
struct MSGS_WinMgrSizeDif {
    IMObject* window;
    int32_t* dif;
};

struct MSGS_WinMgrCurWin {
    IMObject* window;
};

// WINMGR_VALIDATE_LOC: a window's planned place, moved onto a monitor.
struct MSGS_WinMgrLoc {
    int32_t* x;
    int32_t* y;
    int32_t* w;
    int32_t* h;
};

// WINMGR_DRAW_FRAME: a window asks for its frame to be painted into its image.
struct MSGS_WinMgrDrawFrame {
    IMObject* window;
    IMObject* draw;
    IMObject* docContext;
    const RECT* rect;
    uint32_t frameParam;
    uint32_t type;
    uint32_t color;
    uint8_t custom;
    uint8_t maximized;
};

// WINMGR_WIN_DRAW_ICONS: the frame icons of a main window.
struct MSGS_WinMgrDrawIcons {
    IMObject* window;
    IMObject* draw;
    const RECT* rect;
    uint32_t color;
    uint8_t maximized;
};

// The window manager's start and end, and the platform event loop (fwkw/win/WinApp.cpp).
// InitWinApp: the platform's windows, the system object, then the window manager; 0 or the
// framework error code. RunWinApp: the event loop until quit, then shutdown; the error code read
// before the loop.
unsigned int InitWinApp(int argc, char** argv, wchar_t* name);
unsigned int RunWinApp();

// WINMGR_GET_SCREEN_PT: the point, in the content of the control's window, becomes a point on
// the screen.
struct MSGS_WinMgrScreenPt {
    IMObject* control;
    POINT* point;
};
