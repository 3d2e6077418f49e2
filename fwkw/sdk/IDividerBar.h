#pragma once
// The divider bar (CDividerBar): a thin bar after a docked control; dragging it changes that
// control's docking size. It speaks interface 0x41 only; its notification is a 0x41 id.

#include "fwkw/sdk/IControl.h"

// To the notification target at every drag step: MSGS_CtlDividerChg*. A non-zero answer
// accepts the step, 0 refuses it (the docked control keeps its size).
constexpr unsigned int CTL_DIVIDER_CHG = 0x415a;

constexpr MRESULT CTLTYPE_DIVIDERBAR = 0x30024;

// The pointer's movement since the last step: dx for a vertical bar, dy for a horizontal one,
// the other 0. The record belongs to the bar and lives for the call only.
struct MSGS_CtlDividerChg {
    int32_t dx;
    int32_t dy;
    uint32_t id;
};

IControl* MakeDividerBar(IControl* parent, unsigned int id, CTRLLOC* loc);
// DIVIDERBAR,id,location,n,n: the two integers must be there and change nothing.
IControl* MakeDividerBar(wchar_t** cursor, IControl** parent);
