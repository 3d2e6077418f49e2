#pragma once
// CPopupMenuC: a menu as a circle of sixteen icons around a centre button, opened at a point
// (the right-button pop-up with RBTYPE 1). Entry 0 of the menu is the centre, entries 1 to 16
// the sectors counter-clockwise from the right; further entries are neither drawn nor hit.
// A sub-menu opens as another circle, owned by this one and centred on the pointer.

#include "fwkw/menu/CPopupMenu.h"

class CPopupMenuC : public CPopupMenu {
public:
    static constexpr int32_t SECTORS = 16;
    static constexpr int32_t SIZE = 141;
    static constexpr int32_t CENTRE_RADIUS = 16;

    CPopupMenuC(IControl* owner, int x, int y, uint32_t set, uint32_t menu, uint32_t level);
    MRESULT Msg(unsigned int msg, void* param) override;
    bool Open();

    // The entry under a point given from the centre (dx right, dy up): 0 the centre, 1 to 16 a
    // sector.
    static int32_t EntryAt(int32_t dx, int32_t dy);

private:
    ~CPopupMenuC() override;

    MRESULT OnMouse(void* param);
    MRESULT OnPaint(void* param);
    MRESULT OnTooltip(void* param);
    void OpenSub(int32_t menu, int32_t x, int32_t y);
    void PaintSectorIcon(IMObject* draw, int32_t i, int32_t cx, int32_t cy, int32_t radius);
    void HideTooltip();

    IMObject* m_background = nullptr;  // a reference of this pop-up's own, or null
};
