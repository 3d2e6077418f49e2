#pragma once
// Interface 0x4d: buttons (CButtonCtl in its seven kinds, and the styled CCheckBox, CPushButton
// and CRadioBtn). They tell their notification target BTN_SELECT_CHANGE with MSGS_BtnNotify.

#include "fwkw/sdk/IControl.h"

constexpr unsigned int BTN_SELECT_CHANGE = 0x4d01;   // notification: MSGS_BtnNotify*
constexpr unsigned int BTN_SET_TEXT = 0x4d02;        // wide text or null
constexpr unsigned int BTN_SET_DOWN_TEXT = 0x4d03;   // wide text or null
constexpr unsigned int BTN_SET_IMAGE = 0x4d04;       // IImage* or null, not owned
constexpr unsigned int BTN_SET_STATE = 0x4d05;       // value; no notification
constexpr unsigned int BTN_GET_STATE = 0x4d06;       // -> 0 or 1
constexpr unsigned int BTN_ALT_CLICK = 0x4d07;       // notification: MSGS_BtnAltClick*
constexpr unsigned int BTN_DRAW_NOTIFY = 0x4d08;     // notification: MSGS_BtnDrawNotify*
constexpr unsigned int BTN_SET_STATE_VAR = 0x4d09;   // int* or null (unbinds)
constexpr unsigned int BTN_SET_KEY_CLICK = 0x4d0a;   // flag
constexpr unsigned int BTN_SET_RADIO_VALUE = 0x4d0b; // int

enum BUTTONTYPE : uint32_t {
    BTN3D = 1,
    SWITCH = 2,
    TRAY = 3,
    CHECKBOX = 4,
    RADIOBTN = 5,
    NOFRAME = 6,
    FLAT = 7,
};

// Captions hold this many characters, terminator included; longer text is cut.
constexpr uint32_t BTN_CAPTION_CHARS = 260;

struct MSGS_BtnNotify {
    uint32_t id;
    IControl* button;
    uint8_t state;
};

struct MSGS_BtnAltClick {
    uint32_t id;
    IControl* button;
};

struct MSGS_BtnDrawNotify {
    uint32_t id;
    IMObject* draw;
    const RECT* rect;
};

IControl* MakeButtonCtl(IControl* parent, unsigned int id, CTRLLOC* loc, BUTTONTYPE type, int value,
    const wchar_t* text, const wchar_t* downText, bool endDlg, bool isDefault);
IControl* MakeButtonCtl(wchar_t** cursor, IControl** parent);
IControl* MakeCheckBox(IControl* parent, unsigned int id, CTRLLOC* loc, bool endDlg, bool isDefault, const wchar_t* text);
IControl* MakeCheckBox(wchar_t** cursor, IControl** parent);
IControl* MakePushButton(IControl* parent, unsigned int id, CTRLLOC* loc, const wchar_t* text, bool endDlg, bool isDefault);
IControl* MakePushButton(wchar_t** cursor, IControl** parent);
IControl* MakeRadioButton(IControl* parent, unsigned int id, CTRLLOC* loc, int value, bool endDlg, bool isDefault);
IControl* MakeRadioButton(wchar_t** cursor, IControl** parent);
