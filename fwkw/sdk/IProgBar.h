#pragma once
// Interface 0x50: the progress bar (CProgBar).

#include "fwkw/sdk/IControl.h"

constexpr unsigned int PROGBAR_SET_RANGE = 0x5001;         // integer; no redraw
constexpr unsigned int PROGBAR_SET_POS = 0x5002;           // integer; no redraw
constexpr unsigned int PROGBAR_SET_AUTO_REFRESH = 0x5003;  // flag

IControl* MakeProgBar(IControl* parent, unsigned int id, CTRLLOC* loc, unsigned int range, unsigned int position);
IControl* MakeProgBar(wchar_t** cursor, IControl** parent);
