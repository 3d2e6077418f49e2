#pragma once
// Interface 0x09: the top-level window (CWindowMac), a control of type 0x30001 that owns one
// platform window, the offscreen image behind it and the drawing object that paints into that
// image. Windows are the direct children of the global "Controls" list (gp slot 71).

#include "fwkc/sdk/IDbObject.h"
#include "fwkc/sdk/IImage.h"
#include "fwkc/sdk/IServices.h"

#include <cstdint>

class IWindow : public IDbObject {};

// The type code that windows answer to OBJ_TYPE_CODE.
constexpr MRESULT WINDOW_TYPE_CODE = 0x30001;

constexpr unsigned int WIN_CLOSE = 0x0901;
constexpr unsigned int WIN_MOVE = 0x0902;             // MSGS_WinPoint*: content's new place
constexpr unsigned int WIN_CTRLS_CHANGED = 0x0903;
constexpr unsigned int WIN_MAXIMIZE = 0x0904;         // 1 maximise, 0 restore
constexpr unsigned int WIN_IS_MAXIMIZED = 0x0905;
constexpr unsigned int WIN_TRANSLUCENT = 0x0906;      // 0, 1 or 2
constexpr unsigned int WIN_Z_MOVE = 0x0907;           // platform window to go behind, 0: front
constexpr unsigned int WIN_HIT_TEST = 0x0908;         // MSGS_WinFrameHit* -> frame code
constexpr unsigned int WIN_GROW_MOVE = 0x090a;        // MSGS_WinFrameHit*
constexpr unsigned int WIN_SET_Z_CLASS = 0x090b;
constexpr unsigned int WIN_GET_POS = 0x090c;          // -> WINPOS*
constexpr unsigned int WIN_SET_TITLE = 0x090d;        // wide text
constexpr unsigned int WIN_SET_COLOR = 0x090e;
constexpr unsigned int WIN_SHOW = 0x090f;
constexpr unsigned int WIN_HIDE = 0x0910;
constexpr unsigned int WIN_SET_FRAME_PARAM = 0x0911;
constexpr unsigned int WIN_GET_FRAME_PARAM = 0x0912;
constexpr unsigned int WIN_GET_TYPE = 0x0913;
constexpr unsigned int WIN_SET_QUIT_ON_CLOSE = 0x0914;
constexpr unsigned int WIN_SET_FRAME_KIND = 0x0915;
constexpr unsigned int WIN_GET_FRAME_KIND = 0x0916;
constexpr unsigned int WIN_MOVE_BEHIND = 0x0917;      // window or 0
constexpr unsigned int WIN_SET_CB_DATA = 0x0919;
constexpr unsigned int WIN_DRAW_FRAME = 0x091a;
constexpr unsigned int WIN_ASK_ESCAPE_KEY = 0x091c;   // -> nonzero when Escape is waited for
constexpr unsigned int WIN_DROP_DATA = 0x091f;        // MSGS_WinDropData* -> 1 when taken
constexpr unsigned int WIN_ACTIVATE_APP = 0x0920;
constexpr unsigned int WIN_MINIMIZE = 0x0921;
constexpr unsigned int WIN_IS_DESTROYED = 0x0923;
constexpr unsigned int WIN_GET_RESTORE = 0x0924;      // MSGS_WinPoint* out -> title-bar height
constexpr unsigned int WIN_IS_STANDARD = 0x0925;
constexpr unsigned int WIN_GET_FLAG2 = 0x0926;
constexpr unsigned int WIN_ANIMATE_CLOSE = 0x0928;
constexpr unsigned int WIN_ANIMATE_COMPLETE = 0x0929;
constexpr unsigned int WIN_NOTIFY_ONCE = 0x092a;
constexpr unsigned int WIN_IS_TOOL = 0x092b;
constexpr unsigned int WIN_SET_CUSTOM_FLAGS = 0x092c;
constexpr unsigned int WIN_IS_CUSTOM = 0x092d;        // 1 when the frame is drawn by the framework
constexpr unsigned int WIN_NOP = 0x092e;
constexpr unsigned int WIN_IS_STANDARD_ALT = 0x0931;
constexpr unsigned int WIN_RESIZE = 0x0932;
constexpr unsigned int WIN_REDRAW = 0x0933;
constexpr unsigned int WIN_CONTENT = 0x0934;
constexpr unsigned int WIN_UPDATE = 0x0935;
constexpr unsigned int WIN_GET_SIZE_PARAM1 = 0x093c;
constexpr unsigned int WIN_SET_SIZE_PARAM1 = 0x093d;
constexpr unsigned int WIN_GET_SIZE_PARAM2 = 0x093e;
constexpr unsigned int WIN_SET_SIZE_PARAM2 = 0x093f;
constexpr unsigned int WIN_FRAME_MOUSE = 0x0940;
constexpr unsigned int WIN_SET_RESIZABLE = 0x0941;   // flag: the user may resize the window     // MSGS_WinFrameMouse* -> nonzero: the frame took it
constexpr unsigned int WIN_CLOSE_DROPDOWN = 0x0941;  // -> 0; a menu bar closes its drop-down
constexpr unsigned int WIN_USE_MENU = 0x0942;


enum WINTYPE : uint32_t {
    WINTYPE_MAIN = 1,
    WINTYPE_FLOATING = 2,
    WINTYPE_HELP = 3,
    WINTYPE_HELP2 = 4,
    WINTYPE_POPUP = 5,
    WINTYPE_TOOL = 6,
    WINTYPE_DIALOG = 7,
};

// Frame codes of WIN_HIT_TEST and WIN_GROW_MOVE: edges 1 top, 2 right, 4 bottom, 8 left and
// their corners as sums; 15 moves the window.
constexpr uint32_t FRAME_MOVE = 15;

// One record for the frame hit test and the move or resize it starts: the hit test reads x, y
// and extra (the button) and writes the code; the move or resize reads the code.
struct MSGS_WinFrameHit {
    uint32_t code;
    int32_t x;
    int32_t y;
    uint32_t extra;
};

struct MSGS_WinPoint {
    int32_t x;
    int32_t y;
};

// WIN_GET_POS: one record shared by all windows.
struct WINPOS {
    int32_t x;
    int32_t y;
    int32_t right;
    int32_t bottom;
    uint8_t maximized;
    uint8_t one;
};

struct MOUSEPKT;
struct MSGS_WinFrameMouse {
    MOUSEPKT* pkt;
    int32_t inset;
};

class IControl;

// A new window of that type whose content lies at x, y with size w, h on the screen; null when
// the platform window cannot be made.
IWindow* MakeWindow(WINTYPE type, IControl* owner, int x, int y, int w, int h, bool show, bool maximize);
// The WINDOW line of a dialog description: type, x, y, w, h, maximise flag. Null, with the
// cursor where it was, when a field does not scan.
IWindow* MakeWindow(wchar_t** cursor, IControl** parent);

// WIN_DROP_DATA: to a window the point is on the screen; to a control, in the window's content.
// The pasteboard (a platform::Pasteboard*) is read through WINMGR_GET_DROP_STR and
// WINMGR_GET_DROP_IMAGE while the call lasts.
struct MSGS_WinDropData {
    int32_t x;
    int32_t y;
    void* pasteboard;
};
