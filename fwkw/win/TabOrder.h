#pragma once
// Keyboard focus on Tab in a window that holds no dialog: the window manager moves the focus to
// the next control of the focused control's window that takes it (CTL_ACCEPTS_TAB), in the order
// the controls were made, and with Shift to the previous one; past the last it wraps to the
// first. Controls on a hidden page (a hidden ancestor) are passed over.

#include "fwkc/sdk/IMObject.h"

namespace TabOrder {

// The control that takes the focus after (back: before) from among the window's controls, or
// null when none takes it. From may be null or outside the window: the search then starts at
// the window's first (back: last) control.
IMObject* Next(IMObject* window, IMObject* from, bool back);

// Moves the focus from the given control (null: from no control, in the front window) to the
// next one, or to the previous one while Shift is down. True when the focus moved.
bool MoveFocus(IMObject* from);

} // namespace TabOrder
