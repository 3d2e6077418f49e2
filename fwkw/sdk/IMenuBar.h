#pragma once
// The menu front ends: the menu bar across the top of a window, its drop-down lists, and the
// circular and list pop-up menus that open at a point. All read the item records of a menu set
// (IMenuMgr.h) and end a choice the same way: a negative link opens sub-menu -link; otherwise the
// canvas under the menu becomes current and the item's command text is offered to the pop-up's
// command target (CTL_SET_POPUP_DATA), and when there is none or it answers 0, played by the
// keystroke script player (SCRIPT_TEXT).

#include "fwkw/sdk/IControl.h"

// Menu bar: menu 1 of the set as a row of labels; also tells its window WIN_USE_MENU with the set.
IControl* MakeMenuBar(IControl* parent, unsigned int id, unsigned int set);
// Dialog description: MENUBAR id, set.
IControl* MakeMenuBar(wchar_t** cursor, IControl** parent);

// A drop-down whose top-left corner is the owner's point (x, y); null when the menu has no items.
IControl* MakePopupMenuD(IControl* owner, int x, int y, unsigned int set, unsigned int menu, unsigned int level);
// The circle of sixteen icons around a centre button, centred on the owner's point.
IControl* MakePopupMenuC(IControl* owner, int x, int y, unsigned int set, unsigned int menu, unsigned int level);
// The list centred on the owner's point, a "Return" row in its middle; the object form's middle
// row reads "Continue" and only closes the menu.
IControl* MakePopupMenuR(IControl* owner, int x, int y, unsigned int set, unsigned int menu, unsigned int level);
IControl* MakePopupMenuRC(IControl* owner, int x, int y, unsigned int set, unsigned int menu, unsigned int level);
