#pragma once
// Interface 0x48: the single-line edit (CEditCtl, keyword EDIT): a text field with a caret and a
// selection, the clipboard's cut, copy and paste, and typed getters and setters. Notifications
// carry a record on the sender's stack, valid for the call only.

#include "fwkw/sdk/IControl.h"

constexpr unsigned int ED_SET_TEXT = 0x4801; // wide text or null -> 0; caret at the end
constexpr unsigned int ED_GET_TEXT = 0x4802; // -> wide text, valid until the text changes
constexpr unsigned int ED_DELIM = 0x4803; // notification: MSGS_EdNotify*, Return typed
constexpr unsigned int ED_EMPTY = 0x4804;
constexpr unsigned int ED_SET_EDITABLE = 0x4805; // flag
constexpr unsigned int ED_SET_ICON = 0x4806; // IImage* or null, not owned
constexpr unsigned int ED_TAB = 0x4807; // notification: MSGS_EdNotify*; nonzero: taken
constexpr unsigned int ED_SET_INT = 0x480a; // i32 value
constexpr unsigned int ED_GET_INT = 0x480b; // int32_t* out -> 1 when a number was read
constexpr unsigned int ED_SET_DBL = 0x480c; // double*
constexpr unsigned int ED_GET_DBL = 0x480d; // double* out -> 1 or 0
constexpr unsigned int ED_SET_DBL2 = 0x480e;
constexpr unsigned int ED_GET_DBL2 = 0x480f;
constexpr unsigned int ED_SET_BRNG = 0x4810; // double* radians: the bearing in degrees
constexpr unsigned int ED_GET_BRNG = 0x4811; // double* out: degrees read, radians stored
constexpr unsigned int ED_SET_BRNG2 = 0x4812;
constexpr unsigned int ED_GET_BRNG2 = 0x4813;
constexpr unsigned int ED_SET_P2 = 0x4814; // double[2]: "x,y"
constexpr unsigned int ED_GET_P2 = 0x4815; // double[2] out -> 1 when both were read
constexpr unsigned int ED_SET_P3 = 0x4816; // double[3]: "x,y,z"
constexpr unsigned int ED_GET_P3 = 0x4817; // double[3] out -> 1 when all three were read
constexpr unsigned int ED_SET_HEX = 0x4818; // u32: "0x" and at least 8 digits
constexpr unsigned int ED_SET_HEX_BYTE = 0x4819; // u32: "0x" and at least 2 digits
// u32 id: adds the drop-down button, an icon at the field's right edge whose clicks come to the
// field as BTN_SELECT_CHANGE and go on to its target; nothing when it has one already. The
// field passes BTN_SET_STATE on to it.
constexpr unsigned int ED_ADD_DROP_BUTTON = 0x481e;
constexpr unsigned int ED_LOST_FOCUS = 0x481f; // notification: MSGS_EdLostFocus*
// flag: the password style. The field shows one bullet per character and copies and cuts
// nothing to the clipboard; ED_GET_TEXT and the notifications still carry the text typed.
constexpr unsigned int ED_SET_PASSWORD = 0x4820;

// ED_DELIM and ED_TAB.
struct MSGS_EdNotify {
    const wchar_t* text;
    IControl* edit;
};

struct MSGS_EdLostFocus {
    uint32_t id;
    IControl* edit;
};

constexpr MRESULT CTLTYPE_EDIT = 0x3000a;

IControl* MakeEditCtl(IControl* parent, unsigned int id, CTRLLOC* loc, const wchar_t* text);
// Reads "id, location, "text"" of an EDIT line.
IControl* MakeEditCtl(wchar_t** cursor, IControl** parent);
