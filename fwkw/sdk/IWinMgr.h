#pragma once
// Interface 0x3a: the window manager (gp slot 3). It runs the event loop, wakes the main message
// queue from other threads, offers run-loop timers (SYSTEM_START_TIMER / SYSTEM_STOP_TIMER, the
// records of ISystem.h), and routes the mouse packets and keys that the windows hand it.

#include "fwkc/sdk/IMObject.h"
#include "fwkc/sdk/IServices.h"
#include "fwkc/sdk/GeomTypes.h"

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
// The close list: windows and objects registered for an owner, closed or released together.
constexpr unsigned int WINMGR_CLOSE_TARGETS = 0x3a50;      // owner -> 0
constexpr unsigned int WINMGR_ADD_TARGET = 0x3a51;         // MSGS_WinMgrTarget* -> 0
constexpr unsigned int WINMGR_RMV_TARGET = 0x3a52;         // MSGS_WinMgrTarget* -> 1 listed, 0 not
constexpr unsigned int WINMGR_ADD_CTL_WINDOW = 0x3a53;     // MSGS_WinMgrTarget* (a control) -> 1, 0 no window
constexpr unsigned int WINMGR_RMV_CTL_WINDOW = 0x3a54;     // MSGS_WinMgrTarget* (a control) -> 1 listed, 0 not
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
constexpr unsigned int WINMGR_SET_NO_FRAME_HIT = 0x3a1b;   // flag: a window drag by a control runs -> 0
constexpr unsigned int WINMGR_MOUSE_GRAB = 0x3ae4;         // control or 0 -> the previous grab
constexpr unsigned int WINMGR_VALIDATE_LOC = 0x3ae7;       // MSGS_WinMgrLoc* -> 0
constexpr unsigned int WINMGR_GET_MONITORS = 0x3ae8;       // RECT** -> count
constexpr unsigned int WINMGR_WIN_ACTIVATE = 0x3afa;       // window or 0 -> 0

// WINMGR_ADD_TARGET and WINMGR_RMV_TARGET; for the two CTL_WINDOW ids the target is a control
// and its window stands for it.
struct MSGS_WinMgrTarget {
    IMObject* owner;
    IMObject* target;
};

// Shortcuts and registrations, sent by the install script from the installer's worker thread.
constexpr unsigned int WINMGR_MAKE_DT_SHORTCUT = 0x3a01;    // MSGS_WinMgrShortcut* -> 1 or 0
constexpr unsigned int WINMGR_MAKE_SM_SHORTCUT = 0x3a02;    // MSGS_WinMgrShortcut* -> 1 or 0
constexpr unsigned int WINMGR_REGISTER_PGM = 0x3a03;        // MSGS_WinMgrRegister* {f1, f2, path}
constexpr unsigned int WINMGR_REGISTER_FILE_TYPE = 0x3a04;  // MSGS_WinMgrRegister* {f1, f2, f3}
constexpr unsigned int WINMGR_REGISTER_UNINSTALL = 0x3a05;  // MSGS_WinMgrRegister* {f1, f2, f3}

// Shell services. Shortcut and registration requests are safe on any thread; the others belong
// to the main thread. Shortcuts are desktop entries: "%Desktop/NAME.desktop" and, for the start
// menu, "$XDG_DATA_HOME/applications/NAME.desktop" (default ~/.local/share/applications).
constexpr unsigned int WINMGR_MAKE_SHORTCUT = 0x3a00;       // -> 0; the two requests above write
constexpr unsigned int WINMGR_SHELL_OPEN_DOC = 0x3a07;      // wide path or URL -> 0

// The clipboard (the platform's general pasteboard) and dropped data. Text travels as UTF-16
// (surrogate pairs for characters above U+FFFF) and UTF-8; images as TIFF. New strings and
// images belong to the caller.
constexpr unsigned int WINMGR_GET_DROP_STR = 0x3a15;        // MSGS_WinMgrDropGet* -> new IStr or 0
constexpr unsigned int WINMGR_GET_DROP_IMAGE = 0x3a16;      // MSGS_WinMgrDropGet* -> new IImage or 0
// Read from the HTML of a drop (format 10): the page it came from, an image's address and title.
constexpr unsigned int WINMGR_GET_DROP_SOURCE = 0x3a17;       // pasteboard -> new IStr or 0
constexpr unsigned int WINMGR_GET_DROP_IMAGE_SOURCE = 0x3a18; // pasteboard -> new IStr or 0
constexpr unsigned int WINMGR_GET_DROP_IMAGE_TITLE = 0x3a19;  // pasteboard -> new IStr or 0
constexpr unsigned int WINMGR_CLIP_SET_TEXT = 0x3a1e;       // IStr* -> 0
constexpr unsigned int WINMGR_CLIP_GET_TEXT = 0x3a1f;       // -> new IStr or 0
constexpr unsigned int WINMGR_CLIP_SET_FILE_NAME = 0x3a20;  // IStr* path -> 0
constexpr unsigned int WINMGR_CLIP_GET_FILE_NAME = 0x3a21;  // -> new IStr path or 0
constexpr unsigned int WINMGR_CLIP_GET_IMAGE = 0x3a24;      // -> new IImage or 0
constexpr unsigned int WINMGR_CLIP_SET_IMAGE = 0x3a25;      // IImage* -> 0
constexpr unsigned int WINMGR_CLIP_GET_URL = 0x3a26;        // -> new IStr or 0
constexpr unsigned int WINMGR_CLIP_SET_URL = 0x3a27;        // IStr* -> 0
constexpr unsigned int WINMGR_CLIP_I_STR_FMT_AVAIL = 0x3a29;  // format number -> 1 or 0
constexpr unsigned int WINMGR_GET_CLIP_FORMAT = 0x3a2a;     // format number -> const char* flavour or 0
constexpr unsigned int WINMGR_GET_CLIPBOARD_DATA_FORMAT_NAME = 0x3afc;  // MSGS_WinMgrClipFormat* -> 16-bit flag

// Clipboard format numbers.
constexpr uint32_t CLIPFMT_URL16 = 1;
constexpr uint32_t CLIPFMT_URL8 = 2;
constexpr uint32_t CLIPFMT_FILE16 = 3;
constexpr uint32_t CLIPFMT_FILE_URL8 = 4;
constexpr uint32_t CLIPFMT_TEXT16 = 5;
constexpr uint32_t CLIPFMT_TEXT8 = 6;
constexpr uint32_t CLIPFMT_TIFF = 7;
constexpr uint32_t CLIPFMT_HTML = 10;

// A dropped pasteboard (a platform::Pasteboard*) and the format asked of it.
struct MSGS_WinMgrDropGet {
    void* pasteboard;
    uint32_t format;
};

struct MSGS_WinMgrClipFormat {
    uint32_t format;
    const char** flavour;  // receives the flavour name or null
};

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


// Routing of mouse and keys, focus, pop-ups, monitors and the screen capture.
constexpr unsigned int WINMGR_SCREEN_CAPTURE = 0x3a09;      // MSGS_WinMgrCapture* -> 0
constexpr unsigned int WINMGR_WIN_Y_OFFSET = 0x3a1c;        // control -> its window's right edge - 68
constexpr unsigned int WINMGR_IGNORE_NEXT_CLICK = 0x3a1d;  // packets are dropped until a button-up, move or leave
constexpr unsigned int WINMGR_ASK_ESCAPE_KEY_PRESSED = 0x3a2b;
constexpr unsigned int WINMGR_IS_SHIFT = 0x3a32;             // -> nonzero while Shift is held
constexpr unsigned int WINMGR_IS_CONTROL = 0x3a33;           // 1 with Command or Control held
constexpr unsigned int WINMGR_IS_ALT = 0x3a34;
constexpr unsigned int WINMGR_IS_KEY = 0x3a35;
constexpr unsigned int WINMGR_GET_MOUSE_POS = 0x3a39;
constexpr unsigned int WINMGR_SET_MOUSE_POS = 0x3a3a;
constexpr unsigned int WINMGR_GET_LAST_CLICK_WIN = 0x3a3b;
constexpr unsigned int WINMGR_FIND_A_DOC_WINDOW = 0x3a3c;
constexpr unsigned int WINMGR_SET_WAIT = 0x3a3f;             // flag -> 0
constexpr unsigned int WINMGR_REG_HOT_KEY = 0x3a40;          // MSGS_WinMgrHotKey* -> 0
constexpr unsigned int WINMGR_UN_REG_HOT_KEYS = 0x3a41;
constexpr unsigned int WINMGR_DISPATCH_HOT_KEY = 0x3a42;     // key code -> 0
constexpr unsigned int WINMGR_GRAB_ESC = 0x3a44;             // control or 0 -> 0
constexpr unsigned int WINMGR_GET_TOP_WIN = 0x3a56;
constexpr unsigned int WINMGR_SET_KEY_HOOK = 0x3a5a;         // control or 0 -> the previous hook
constexpr unsigned int WINMGR_CUR_DOC_CHANGED = 0x3a5c;     // the current document changed -> 0
constexpr unsigned int WINMGR_POPUP_OPEN = 0x3ac9;           // popup -> 0
constexpr unsigned int WINMGR_POPUP_CLOSE = 0x3aca;
constexpr unsigned int WINMGR_GET_POPUP = 0x3acb;
constexpr unsigned int WINMGR_ADJUST_WIN_Z = 0x3acd;         // MSGS_WinMgrWinZ* -> 1 or 0
constexpr unsigned int WINMGR_WIN_CHECK_ICONS = 0x3ad2;
constexpr unsigned int WINMGR_DRAW_ALL_FRAMES = 0x3ad3;
constexpr unsigned int WINMGR_MAKE_POPUP = 0x3ad4;           // MSGS_WinMgrPopup* -> 0
constexpr unsigned int WINMGR_MAKE_OBJ_POPUP = 0x3ad5;       // MSGS_WinMgrObjPopup* -> popup or 0
constexpr unsigned int WINMGR_GET_MOUSE_PRIOR_PT = 0x3ad8;   // MSGS_WinMgrCtlPt* -> 0
constexpr unsigned int WINMGR_SEND_PRIOR_MOUSE = 0x3ad9;     // MSGS_WinMgrPriorMouse* -> 0
constexpr unsigned int WINMGR_DISABLE_MOUSE = 0x3ada;        // flag -> 0
constexpr unsigned int WINMGR_IS_MOUSE_DISABLED = 0x3adb;
constexpr unsigned int WINMGR_SET_HOVER_TIPS = 0x3add;      // flag: tooltips of the control under the pointer -> 0
constexpr unsigned int WINMGR_GET_FOCUS_OR_APP = 0x3adf;
constexpr unsigned int WINMGR_LOCK_FOCUS = 0x3ae1;
constexpr unsigned int WINMGR_UNLOCK_FOCUS = 0x3ae2;
constexpr unsigned int WINMGR_GET_SCREEN_PT = 0x3ae5;        // MSGS_WinMgrCtlPt* -> 0
constexpr unsigned int WINMGR_GET_CTRL_PT = 0x3ae6;          // MSGS_WinMgrCtlPt* -> 0
constexpr unsigned int WINMGR_USE_PROMPT_TEXT = 0x3ae9;      // control -> 0
constexpr unsigned int WINMGR_IN_WIN_FRAME = 0x3aea;         // MSGS_WinMgrRectPt* -> 1 on the frame
constexpr unsigned int WINMGR_OVER_WIN_ICON = 0x3aeb;        // MSGS_WinMgrRectPt* -> 1 close, 2 maximise, 3 minimise
constexpr unsigned int WINMGR_ROLLOVER = 0x3aec;
constexpr unsigned int WINMGR_GET_POINT_REC = 0x3aed;        // -> the prior button-down MOUSEPKT
constexpr unsigned int WINMGR_SET_CSR_POSN = 0x3aee;
constexpr unsigned int WINMGR_WIN_GETS_KEYSTROKES = 0x3afb;

// Timer ids of the window manager's timers.
constexpr uint32_t WINMGR_TIMER_TT_SHOW = 2;
constexpr uint32_t WINMGR_TIMER_HOVER = 3;
constexpr uint32_t WINMGR_TIMER_ROLLOVER = 6;

struct MSGS_WinMgrCtlPt {
    IMObject* control;
    POINT* pt;
};
struct MSGS_WinMgrPriorMouse {
    IMObject* control;
    uint32_t kind;
};
struct MSGS_WinMgrRectPt {
    const RECT* rect;
    int32_t x;
    int32_t y;
};
struct MSGS_WinMgrWinZ {
    IMObject* window;
    uint32_t code;
};
struct MSGS_WinMgrHotKey {
    uint32_t key;
    uint8_t modifiers[3];
    IMObject* target;
    uint32_t msg;
};
struct MSGS_WinMgrPopup {
    IMObject* control;
    int32_t x, y;
    IMObject* menuSet;
    IMObject* menu;
};
struct MSGS_WinMgrObjPopup {
    IMObject* control;
    uintptr_t popupData;
    int32_t x, y;
    IMObject* menuSet;
    IMObject* menu;
};
struct MSGS_WinMgrCapture {
    IMObject* window;
    uintptr_t unused;
};

// The window manager's start and end, and the platform event loop (fwkw/win/WinApp.cpp).
// InitWinApp: the platform's windows, the system object, then the window manager; 0 or the
// framework error code. RunWinApp: the event loop until quit, then shutdown; the error code read
// before the loop.
unsigned int InitWinApp(int argc, char** argv, wchar_t* name);
unsigned int RunWinApp();
