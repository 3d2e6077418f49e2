#pragma once
// CDividerBar: a thin bar placed right after a control docked at an edge of its parent (keyword
// DIVIDERBAR). Dragging it changes that control's docking size and lays the parent out again;
// the notification target may refuse each step (CTL_DIVIDER_CHG). A bar higher than wide moves
// sideways, otherwise up and down.

#include "fwkw/ctl/CControl.h"

class CDividerBar : public CControl {
public:
    CDividerBar(IMObject* parent, unsigned int id, const CTRLLOC* loc);
    MRESULT Msg(unsigned int msg, void* param) override;

    // Applies the last step's movement to the previous sibling's location and answers that
    // location; null when the bar has no previous sibling.
    CTRLLOC* AdjustPriorControl();

    // The docking size after moving the bar by delta pixels: a control docked RIGHT or BOTTOM
    // lies beyond the bar, so moving toward its edge shrinks it. Never below 1 (0 would mean
    // the default size), never past INT32_MAX.
    static uint32_t MovedSize(uint32_t size, uint32_t type, int32_t delta);

private:
    MRESULT OnResize(void* param);
    MRESULT OnMouseEvent(void* param);
    MRESULT OnDraw(void* param);
    void Step(const MOUSEPKT& pkt);

    RECT m_start {};
    POINT m_ref {};
    int32_t m_delta = 0;
    POINT m_screen {};
    bool m_vertical = false;
    bool m_tracking = false;
};
