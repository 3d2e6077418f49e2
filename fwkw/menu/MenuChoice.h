#pragma once
// How every menu front end ends a choice of a plain item, and the notices it gives on the way.

#include "fwkw/sdk/IMenuMgr.h"

namespace MenuChoice {

// The document manager makes the canvas under the menu current (nothing without one).
void LocateCanvas(IMObject* popup);
// The owner hears which item or sub-menu of its pop-up was taken.
void PopupItem(IMObject* owner, int32_t link);
// The command is offered to the target first; when there is none or it answers 0, the
// keystroke script player plays it.
void PlayCommand(IMObject* target, const wchar_t* command);
// Enter to the target and to the script player.
void PlayEnter(IMObject* target);

} // namespace MenuChoice
