#pragma once
// Interface 0x4e: the colour picker (CColorCtl), a 16 x 16 grid of a palette's entries.

#include "fwkw/sdk/IControl.h"

#include <cstdint>

// Notification with a plain value, not a record: the palette manager's current palette id
// ORed with the entry picked (column + 16 x row), a colour reference the palette manager
// resolves.
constexpr unsigned int CLR_PICKED = 0x4e01;
// Palette pointer (256 colours, not owned) -> the previous one; no repaint.
constexpr unsigned int CLR_SET_PALETTE = 0x4e02;

constexpr MRESULT CTLTYPE_COLORCTL = 0x3000b;

// A null palette shows the palette manager's current one.
IControl* MakeColorCtl(IControl* parent, unsigned int id, CTRLLOC* loc, unsigned int* palette, bool endDlg);
// COLORPICK,id,location,flags: the flag ENDDLG ends the dialog at a pick; the current palette.
IControl* MakeColorCtl(wchar_t** cursor, IControl** parent);
