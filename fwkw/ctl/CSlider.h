#pragma once
// CSlider: a linear slider (keyword SLIDER): a thin slot with a raised thumb that the user drags,
// holding a position from 0 to a range. It lies vertically when its rectangle is higher than
// wide, otherwise horizontally; position 0 is at the bottom or the right end. The notification
// target hears SL_TRACK while the thumb is pressed or dragged and SL_RELEASE at the release.

#include "fwkw/ctl/CControl.h"

class CSlider : public CControl {
public:
    CSlider(IMObject* parent, unsigned int id, const CTRLLOC* loc);
    MRESULT Msg(unsigned int msg, void* param) override;

    // The slot and the thumb as last painted (zero before the first paint).
    const RECT& SlotRect() const { return m_slot; }
    const RECT& ThumbRect() const { return m_thumb; }

protected:
    // How far the thumb lies from position 0 along the slot, in pixels.
    virtual int32_t CalcOfst();
    virtual int32_t Inset(RECT* r, int32_t n);
    // Strictly inside r.
    virtual bool Inside(const RECT* r, int32_t x, int32_t y);
    // Sets the position from a pointer point, taking the drag offset into account.
    virtual void CalcPos(int32_t x, int32_t y);

    // What differs between the two generations: the background and the slot's outline.
    virtual void PaintBackground(IMObject* draw);
    virtual uint32_t OutlineColour();
    virtual bool PaintsChildren() const { return true; }

    float m_range = 1000.0f;
    float m_position = 500.0f;

private:
    MRESULT OnResize(void* param);
    MRESULT OnMouseEvent(void* param);
    MRESULT OnDraw(void* param);
    void Layout();
    void NotifyHeld(unsigned int msg);
    int32_t SlotLength() const;

    int32_t m_halfWidth = 0;
    int32_t m_halfHeight = 0;
    int32_t m_dragX = 0;
    int32_t m_dragY = 0;
    bool m_vertical = false;
    RECT m_slot {};
    RECT m_thumb {};
    uint32_t m_slotColour = 97;
    uint32_t m_thumbColour = 96;
    // A drag runs from a press on the thumb to the release; the position follows the pointer
    // only once it has left the press point, so a click on the thumb keeps the position.
    bool m_tracking = false;
    bool m_moved = false;
    POINT m_pressAt {};
};
