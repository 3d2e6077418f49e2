#pragma once
// The picture controls: CImageCtl (keyword IMAGE) draws an image at its top-left corner, framed
// and with rounded corners when asked; CIconCtl (keyword ICON) is a clickable picture centred in
// a styled face that notifies BTN_SELECT_CHANGE as a push icon or as a two-state switch. Both
// take a new picture with BTN_SET_IMAGE (IButtonCtl.h): they keep a copy of it, and null leaves
// them without one.

#include "fwkw/sdk/IButtonCtl.h"

// An image control showing the image file name (none when the name is null or empty, or the
// file does not load).
IControl* MakeImageCtl(IControl* parent, unsigned int id, CTRLLOC* loc, const wchar_t* name, bool frame, bool rounded);
// IMAGE, id, location, "file name", flags (FRAME, ROUNDED).
IControl* MakeImageCtl(wchar_t** cursor, IControl** parent);
// An icon showing the image file name (none when the name is null or empty); isSwitch makes it a
// two-state switch.
IControl* MakeIconCtl(IControl* parent, unsigned int id, CTRLLOC* loc, const wchar_t* name, bool isSwitch);
// ICON, id, location, "file name", flags (SWITCH).
IControl* MakeIconCtl(wchar_t** cursor, IControl** parent);
