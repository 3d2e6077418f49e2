#pragma once
// Interface 0x41: controls. The window system sends these to the controls of a window; the
// control base (CControl, fwkw/ctl/) answers them and every control class overrides the ones it
// paints or handles itself. A window is a control too.

#include "fwkc/sdk/CtrlLoc.h"
#include "fwkc/sdk/IDbObject.h"
#include "fwkc/sdk/IServices.h"

#include <cstdint>

class IControl : public IDbObject {};

constexpr unsigned int CTL_RELAYOUT = 0x4100;        // -> 0; resize with the own layout rectangle
constexpr unsigned int CTL_RESIZE = 0x4101;          // RECT* area -> 0
constexpr unsigned int CTL_LOCATE = 0x4102;          // RECT* area (docking shrinks it) -> 0
constexpr unsigned int CTL_FIND_XY = 0x4103;         // POINT* -> the control hit, or 0
constexpr unsigned int CTL_MOUSE_EVENT = 0x4104;     // MOUSEPKT* -> 0
constexpr unsigned int CTL_KEY = 0x4105;             // key code -> 1 when taken
constexpr unsigned int CTL_DRAW = 0x4106;
constexpr unsigned int CTL_SHOW = 0x4107;            // flag
constexpr unsigned int CTL_SET_LOC = 0x4108;         // CTRLLOC* -> 0
constexpr unsigned int CTL_GET_RECT = 0x4109;        // -> RECT* in the window's content
constexpr unsigned int CTL_SRECT = 0x410a;           // RECT* out: the rectangle on the screen
constexpr unsigned int CTL_REFRESH = 0x410b;
constexpr unsigned int CTL_GAIN_FOCUS = 0x410c;
constexpr unsigned int CTL_LOSE_FOCUS = 0x410d;
constexpr unsigned int CTL_SET_NOTIFY = 0x410e;      // object -> the previous target
constexpr unsigned int CTL_GET_NOTIFY = 0x410f;
constexpr unsigned int CTL_END_POPUP = 0x4110;
constexpr unsigned int CTL_POPUP_ENDED = 0x4111;     // a pop-up level ended (Escape, pointer left)
constexpr unsigned int CTL_POPUP_ABORTED = 0x4112;   // pop-up: the owner's open pop-up is this one
constexpr unsigned int CTL_SET_POPUP_DATA = 0x4113;  // value
constexpr unsigned int CTL_CLIP_PUSH = 0x4116;
constexpr unsigned int CTL_CLIP_POP = 0x4117;
constexpr unsigned int CTL_TOOLTIP = 0x4118;         // MSGS_CtlTooltip*
constexpr unsigned int CTL_END_TOOLTIP = 0x4119;
constexpr unsigned int CTL_411A = 0x411a;            // the tooltip stays until its time is over
constexpr unsigned int CTL_GET_LOC = 0x411b;         // -> CTRLLOC*
constexpr unsigned int CTL_ASK_CLOSING = 0x411c;     // -> nonzero while the control may close
constexpr unsigned int CTL_DETACH = 0x411d;
constexpr unsigned int CTL_ATTACH = 0x411e;          // new parent
constexpr unsigned int CTL_SET_END_DLG = 0x411f;     // flag
constexpr unsigned int CTL_SET_DEFAULT = 0x4120;     // flag
constexpr unsigned int CTL_SET_DEL_NOTIFY = 0x4121;  // object
constexpr unsigned int CTL_DELETED = 0x4122;         // to the delete target: the control
constexpr unsigned int CTL_TEXT_EDITED = 0x4123;     // to the target of a text editor: the editor
constexpr unsigned int CTL_POPUP_CLOSED_OUTSIDE = 0x4125;  // a menu choice closes the whole chain
constexpr unsigned int CTL_CHILD_ABORTED = 0x4126;   // to a pop-up from its sub-menu pop-up
constexpr unsigned int CTL_4127 = 0x4127;            // a dialog passes it to its owner, without parameter
constexpr unsigned int CTL_WINDOW = 0x4128;          // -> the control's window
constexpr unsigned int CTL_GET_DRAW = 0x4129;        // -> the drawing context it paints with
constexpr unsigned int CTL_SET_DRAW = 0x412a;
constexpr unsigned int CTL_GET_412B = 0x412b;        // -> frame style
constexpr unsigned int CTL_SET_412C = 0x412c;        // frame style
constexpr unsigned int CTL_UPDATE = 0x412d;
constexpr unsigned int CTL_SET_TOOLTIP = 0x412f;     // wide text or null
constexpr unsigned int CTL_SET_KIND = 0x4130;        // kind number -> 0
constexpr unsigned int CTL_GET_4131 = 0x4131;
constexpr unsigned int CTL_SET_DOC_CONTEXT = 0x4132;
constexpr unsigned int CTL_GET_DOC_CONTEXT = 0x4133;
constexpr unsigned int CTL_ALLOW_CLOSE = 0x4134;
constexpr unsigned int CTL_HAS_FOCUS = 0x4135;
constexpr unsigned int CTL_PARENT_CHANGED = 0x4136;
constexpr unsigned int CTL_ACCEPTS_TAB = 0x413b;     // -> 1 when the control takes the focus on Tab
constexpr unsigned int CTL_SET_COLOR = 0x413c;       // MSGS_CtlSetColor* -> 0
constexpr unsigned int CTL_GET_BKCOLOR = 0x413d;
constexpr unsigned int CTL_SET_BKCOLOR = 0x413e;     // colour
constexpr unsigned int CTL_SET_TEXTCOLOR = 0x413f;   // colour
constexpr unsigned int CTL_GET_4141 = 0x4141;
constexpr unsigned int CTL_SET_4142 = 0x4142;
constexpr unsigned int CTL_IS_CONTROL = 0x4143;      // -> 1
constexpr unsigned int CTL_INVALIDATE_LOC = 0x4144;
constexpr unsigned int CTL_SET_4145 = 0x4145;        // a container's background image
constexpr unsigned int CTL_LAST_DOC_CLOSED = 0x4146;
constexpr unsigned int CTL_CHANGED = 0x4147;         // flag: redraw, then reframe and refresh
constexpr unsigned int CTL_CAN_DRAW = 0x4148;        // 0 disables drawing once more, else enables
constexpr unsigned int CTL_IS_DRAW_ENABLED = 0x4149;
constexpr unsigned int CTL_GET_LAYOUT_RECT = 0x414a; // -> RECT*
constexpr unsigned int CTL_GET_CLIENT_RECT = 0x414b; // -> RECT*
constexpr unsigned int CTL_REFRAME_PARENT = 0x414c;
constexpr unsigned int CTL_SET_POPUP = 0x414d;       // object: the container holds a drop-down
constexpr unsigned int CTL_SET_STYLED_LOC = 0x414e;
constexpr unsigned int CTL_REQ_DLG_END = 0x4155;     // posts DLG_END to the control's dialog
constexpr unsigned int CTL_REQ_DLG_TAB = 0x4156;     // posts a tab request to the dialog, else the window manager
// 1 while the control's visible flag is set; the event-script driver asks it to tell which
// controls a user could see.
constexpr unsigned int CTL_IS_VISIBLE = 0x41f0;
// The text a user reads on the control (a label's text, a button's caption, an edit's text as
// shown, bullets for a password) copied into the given IStr -> 1; 0 for a control without one.
// The event-script driver's dump prints it.
constexpr unsigned int CTL_GET_SHOWN_TEXT = 0x41f1;

// Class type codes answered to OBJ_TYPE_CODE; several classes share one.
constexpr MRESULT CTLTYPE_WINDOW = 0x30001;
constexpr MRESULT CTLTYPE_CONTAINER = 0x30003;
constexpr MRESULT CTLTYPE_BUTTON = 0x30008;
constexpr MRESULT CTLTYPE_LABEL = 0x30009;
constexpr MRESULT CTLTYPE_SCROLLBAR = 0x30011;
constexpr MRESULT CTLTYPE_POPUP_MENU = 0x30014;
constexpr MRESULT CTLTYPE_MENU_BAR = 0x30015;
constexpr MRESULT CTLTYPE_PROGBAR = 0x30019;
constexpr MRESULT CTLTYPE_DIALOG = 0x3001d;
constexpr MRESULT CTLTYPE_TOOLTIP = 0x30022;
constexpr MRESULT CTLTYPE_ICON = 0x3002b;

// Base colour slots of CTL_SET_COLOR.
constexpr uint32_t CTL_COLOR_0 = 0;
constexpr uint32_t CTL_COLOR_FILL2 = 1;   // the progress bar's done part
constexpr uint32_t CTL_COLOR_TEXT = 3;
constexpr uint32_t CTL_COLOR_BK = 4;

struct MSGS_CtlSetColor {
    uint32_t colour;
    uint32_t slot;
};

// CTL_TOOLTIP: the window manager's hover point in the window's content.
struct MSGS_CtlTooltip {
    IMObject* control;
    int32_t x;
    int32_t y;
};

// What a control sends its notification target with its own notification id. The record
// belongs to the sender and lives for the call only.
struct MSGS_CtlNotify {
    uint32_t id;
    IControl* control;
    uint32_t value;
};

// CTL_REQ_DLG_TAB's payload as posted to the dialog.
struct MSGS_CtlDlgTab {
    uint32_t id;
    IControl* control;
};

// Containers (they speak interface 0x41 only).
IControl* MakeContainer(IControl* parent, unsigned int id);
IControl* MakeContainer(wchar_t** cursor, IControl** parent);
IControl* MakeContainerEx(IControl* parent, unsigned int id, CTRLLOC* loc);
IControl* MakeContainerEx(wchar_t** cursor, IControl** parent);
// The tooltip window near a control's point (in the control's window); null without a control.
IControl* MakeTooltip(IControl* control, int x, int y, const wchar_t* text);
