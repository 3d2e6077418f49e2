#pragma once
// Interface 0x41: controls. The window system sends these to the controls of a window; the
// control base answers them (a window is a control too).

#include "fwkc/sdk/IDbObject.h"

#include <cstdint>

class IControl : public IDbObject {};

constexpr unsigned int CTL_RESIZE = 0x4101;          // RECT* area -> 0
constexpr unsigned int CTL_MOUSE_EVENT = 0x4104;     // MOUSEPKT* -> 0
constexpr unsigned int CTL_KEY = 0x4105;             // key code -> 1 when taken
constexpr unsigned int CTL_DRAW = 0x4106;
constexpr unsigned int CTL_SHOW = 0x4107;            // flag
constexpr unsigned int CTL_GET_RECT = 0x4109;        // -> RECT* in the window's content
constexpr unsigned int CTL_GAIN_FOCUS = 0x410c;
constexpr unsigned int CTL_LOSE_FOCUS = 0x410d;
constexpr unsigned int CTL_WINDOW = 0x4128;          // -> the control's window
constexpr unsigned int CTL_GET_DRAW = 0x4129;        // -> the drawing context it paints with
constexpr unsigned int CTL_SET_DOC_CONTEXT = 0x4132;
constexpr unsigned int CTL_GET_DOC_CONTEXT = 0x4133;
constexpr unsigned int CTL_ALLOW_CLOSE = 0x4134;
constexpr unsigned int CTL_LAST_DOC_CLOSED = 0x4146;
constexpr unsigned int CTL_CAN_DRAW = 0x4148;        // 0 disables drawing once more, else enables
constexpr unsigned int CTL_IS_DRAW_ENABLED = 0x4149;
// 1 while the control's visible flag is set; the event-script driver asks it to tell which
// controls a user could see.
constexpr unsigned int CTL_IS_VISIBLE = 0x41f0;
