#pragma once
// CScrollBar: a position between 0 and a range (doubles) moved by two arrow buttons with
// auto-repeat (timer 1: 250 ms, then every 16 ms), by page clicks beside the thumb and by
// dragging the thumb. The style manager computes the parts, hit-tests and paints. Changes made by the user are told to the
// notification target with SB_CHANGE; the setters do not notify.

#include "fwkw/ctl/CControl.h"
#include "fwkw/sdk/IWinMgr.h"

class CScrollBar : public CControl {
public:
    CScrollBar(IMObject* parent, unsigned int id, const CTRLLOC* loc);
    MRESULT Msg(unsigned int msg, void* param) override;

protected:
    ~CScrollBar() override;

    virtual void StartUpButton();
    virtual void DoUpButton();
    virtual void EndUpButton();
    virtual void StartDownButton();
    virtual void DoDownButton();
    virtual void EndDownButton();
    virtual void DoPageButton(bool up);

private:
    MRESULT OnTimeout(void* param);
    MRESULT OnMouseEvent(void* param);
    MRESULT OnDraw(void* param);
    uint32_t HitTest(MOUSEPKT* pkt);
    double Ratio() const { return m_position / m_range; }
    void StartRepeat();

    double m_range = 100.0;
    double m_position = 0.0;
    double m_pageStep = 10.0;
    uint32_t m_drawState = 0;
    uint32_t m_part = 0;
    uint32_t m_prevPart = 0;
    uint32_t m_prevDrawState = 0;
    uint32_t m_repeatDir = 0;
    bool m_upPressed = false;
    bool m_downPressed = false;
    bool m_thumbDragging = false;
    bool m_timerRunning = false;
};
