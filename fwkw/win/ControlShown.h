#pragma once
// Whether a user can see a control: its own visible flag is not enough, since a control on a
// hidden page (a label, a box, a button of a wizard step not shown) keeps its flag set.

#include "fwkc/sdk/IMObject.h"

// True when the control and every ancestor below the window (the window itself not asked) have
// their visible flag set.
bool ShownBelow(IMObject* control, IMObject* window);
