/*
 * Messages that set or read a static text once it exists, and a pair of factories for each kind:
 * one takes plain arguments, the other reads a dialog description line.
 */
#pragma once
// Interface 0x45: static texts (CLabelCtl, CLabelCtl2, CGroupBox).

#include "fwkw/sdk/IControl.h"

constexpr unsigned int LABEL_SET_TEXT = 0x4501;   // wide text
constexpr unsigned int LABEL_GET_TEXT = 0x4502;   // -> wide text
constexpr unsigned int LABEL_SET_GROUP = 0x450a;  // flag
constexpr unsigned int LABEL_SET_FRAME = 0x450b;  // flag
constexpr unsigned int LABEL_SET_WRAP = 0x450c;   // flag

IControl* MakeLabelCtl(IControl* parent, unsigned int id, CTRLLOC* loc, const wchar_t* text, bool group,
    bool frame, bool wrap);
// Fits CtlTextFactory (IMakeMgr.h), whose contract is null with the cursor left in place when a
// field does not scan.
IControl* MakeLabelCtl(wchar_t** cursor, IControl** parent);
IControl* MakeLabelCtl2(IControl* parent, unsigned int id, CTRLLOC* loc, const wchar_t* text, bool frame, bool wrap);
IControl* MakeLabelCtl2(wchar_t** cursor, IControl** parent);
IControl* MakeGroupBox(IControl* parent, unsigned int id, CTRLLOC* loc, const wchar_t* text);
IControl* MakeGroupBox(wchar_t** cursor, IControl** parent);
