#pragma once
// CMenuBar: the top-level menu (menu 1) of a menu set as a row of labels across the top of a
// window. A press on a label opens its drop-down (CPopupMenuD) under it, or plays the command of
// a label without a sub-menu; while a drop-down is open, moving along the bar switches it, and
// the packets below the bar go to the drop-down. With the session's MAINMENU off the bar takes
// no room, paints nothing and ignores the mouse.

#include "fwkw/ctl/CControl.h"
#include "fwkw/sdk/IMenuMgr.h"
#include "fwkw/menu/MenuRecords.h"

class CMenuBar : public CControl {
public:
    static constexpr size_t MAX_TOP_ITEMS = 64;
    static constexpr uint32_t KIND = 21;

    CMenuBar(IMObject* parent, unsigned int id, uint32_t set);
    MRESULT Msg(unsigned int msg, void* param) override;

private:
    struct TopItem {
        int32_t x;       // from the bar's left edge
        int32_t width;
        uint32_t at;  // position of its record in the set, as of the last paint
    };

    ~CMenuBar() override;

    MRESULT OnLocate(void* param);
    MRESULT OnPaint(void* param);
    MRESULT OnMouse(void* param);
    MRESULT OnPopupClosed(void* param);
    void MouseInside(const MOUSEPKT& pkt, uint32_t event);
    // The top item under the bar's x (from its left edge), or -1.
    int32_t HitItem(int32_t x) const;
    void OpenDropDown(int32_t menu);
    void CloseDropDown();
    void ReleaseGrab();
    void SetHover(int32_t hover);
    // The set changed since the last paint: the drop-down closes and the bar paints afresh.
    void TakeChange();

    uint32_t m_set;
    MenuRecords m_records;
    IMObject* m_barWindow = nullptr;
    TopItem m_items[MAX_TOP_ITEMS] {};
    size_t m_count = 0;
    int32_t m_hover = -1;
    int32_t m_openMenu = 0;
    IMObject* m_dropDown = nullptr;
    int32_t m_dropX = 0;
    bool m_pressed = false;
    bool m_changed = false;
    bool m_tracking = false;
};
