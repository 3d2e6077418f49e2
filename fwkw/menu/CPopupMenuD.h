#pragma once
// CPopupMenuD: the drop-down list under a menu bar item, or a sub-menu of another drop-down.
// Rows are the menu's items (headers left out) with their icons, labels and accelerators; a
// button release over a row chooses it. The menu bar hands it the packets below the bar.

#include "fwkw/menu/CPopupMenu.h"

class CPopupMenuD : public CPopupMenu {
public:
    CPopupMenuD(IControl* owner, int x, int y, uint32_t set, uint32_t menu, uint32_t level);
    MRESULT Msg(unsigned int msg, void* param) override;
    // Gathers the items and opens the window; false when the menu has none.
    bool Open();

private:
    MRESULT OnMouse(void* param);
    MRESULT OnPaint(void* param);
    void OpenSub(int32_t menu, int32_t x, int32_t y);
};
