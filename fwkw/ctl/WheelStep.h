#pragma once
// The wheel's one direction for every control that scrolls by steps: a turn away from the user
// (a positive delta) goes one step toward the start, a turn toward the user one step toward the
// end. The editors, which scroll by lines, turn the same way.

#include "fwkw/sdk/IWinMgr.h"

inline int32_t WheelStep(const MOUSEPKT& pkt)
{
    return pkt.wheel >= 1 ? -1 : 1;
}
