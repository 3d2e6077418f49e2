#pragma once
// Interface 0x4a: the scroll bar (CScrollBar). Every value is passed by pointer to a double.

#include "fwkw/sdk/IControl.h"

constexpr unsigned int SB_SET_RANGE = 0x4a01;        // double*; repaints
constexpr unsigned int SB_SET_POS = 0x4a02;          // double*; repaints, not clamped
constexpr unsigned int SB_SET_PDELTA = 0x4a03;       // double*: page step, 0 means range / 8
constexpr unsigned int SB_SET_RANGE_QUIET = 0x4a04;  // double*
constexpr unsigned int SB_GET_POS = 0x4a05;          // double* out
constexpr unsigned int SB_GET_PDELTA = 0x4a06;       // double* out
constexpr unsigned int SB_CHANGE = 0x4a07;           // notification: MSGS_CtlNotify* (value 0)

// The auto-repeat timer of an arrow press (timer manager id).
constexpr uint32_t SB_REPEAT_TIMER = 1;

IControl* MakeScrollBar(IControl* parent, unsigned int id, CTRLLOC* loc);
IControl* MakeScrollBar(wchar_t** cursor, IControl** parent);
