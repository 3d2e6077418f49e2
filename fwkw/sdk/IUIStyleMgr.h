#pragma once
// Interface 0x3e: the user-interface style manager (gp slot 49). Styled controls paint through
// it: they name their group and state and it fills, outlines, trims and places text and icons
// with the current style's entries. Controls read the slot as optional and paint plainly when
// no style manager is installed.

#include "fwkc/sdk/IMObject.h"
#include "fwkc/sdk/IServices.h"

#include <cstdint>

struct MOUSEPKT;

constexpr unsigned int UI_WIN_START = 0x3e0a;            // MSGS_UIWin*
constexpr unsigned int UI_WIN_END = 0x3e0b;              // MSGS_UIWin*
constexpr unsigned int UI_SAFE_INSET_LOC = 0x3e0f;       // MSGS_UISafeInset*
constexpr unsigned int UI_DRAW_CHILDREN = 0x3e10;        // MSGS_UIDrawChildren*
constexpr unsigned int UI_COLOR = 0x3e1f;                // MSGS_UIColor* -> colour
constexpr unsigned int UI_GET_ICON = 0x3e20;             // number -> image
constexpr unsigned int UI_SET_PAINT_PARAM = 0x3e22;      // colour or 0
constexpr unsigned int UI_SETUP_STYLE = 0x3e28;          // MSGS_UISetupStyle*
constexpr unsigned int UI_FILL = 0x3e3c;                 // state
constexpr unsigned int UI_TRIM = 0x3e3d;                 // state
constexpr unsigned int UI_OUTLINE = 0x3e3e;              // state
constexpr unsigned int UI_TEXT = 0x3e3f;                 // MSGS_UIText*
constexpr unsigned int UI_ICON = 0x3e40;                 // MSGS_UIIcon*
constexpr unsigned int UI_GROUP_BOX = 0x3e50;            // MSGS_UIGroupBox*
constexpr unsigned int UI_SCROLL_BAR = 0x3e54;           // MSGS_UIScrollBar*
constexpr unsigned int UI_SCROLL_BAR_HIT_TEST = 0x3e55;  // MSGS_UIScrollBarHit* -> part

// Groups of style entries.
constexpr uint32_t UIS_GROUP_WINDOW = 0;
constexpr uint32_t UIS_GROUP_LABEL = 2;
constexpr uint32_t UIS_GROUP_PUSHBUTTON = 4;
constexpr uint32_t UIS_GROUP_SCROLLBAR = 8;
constexpr uint32_t UIS_GROUP_POPUP = 14;

// States of a group: 0 normal, 1 hover, 2 pressed, 3 disabled, 4 the background entry.
constexpr uint32_t UIS_STATE_BACKGROUND = 4;

struct MSGS_UIWin {
    IMObject* window;
    const RECT* rect;
    uint32_t group;
};

struct MSGS_UISafeInset {
    IMObject* control;
    RECT* rect;
    const RECT* area;
};

struct MSGS_UIDrawChildren {
    IMObject* control;
    const RECT* rect;
};

struct MSGS_UIColor {
    uint32_t group;
    uint32_t state;
    uint32_t which;
};

struct MSGS_UISetupStyle {
    IMObject* control;
    uint32_t group;
};

struct MSGS_UIText {
    uint32_t state;
    const wchar_t* text;
    uint32_t alignment;
};

struct MSGS_UIIcon {
    uint32_t state;
    IMObject* image;
    uint32_t alignment;
};

struct MSGS_UIGroupBox {
    IMObject* control;
    const wchar_t* caption;
};

struct MSGS_UIScrollBar {
    IMObject* control;
    uint32_t state;
    uint32_t part;
    double position;  // 0 to 1
};

struct MSGS_UIScrollBarHit {
    IMObject* control;
    MOUSEPKT* packet;
    double* value;
    double range;
    uint8_t dragging;
};
