#pragma once
// CTooltip: a short text in a small help window of its own near the pointer. It is held in gp
// slot 14 while it shows and closes itself after the show time (timer 2) or when told
// (CTL_END_TOOLTIP), unless kept (CTL_411A) until the time is over.

#include "fwkw/ctl/CControl.h"

class CTooltip : public CControl {
public:
    static constexpr uint32_t SHOW_TIMER = 2;
    // The show time when the session names none.
    static constexpr uint32_t SHOW_MS = 2500;
    static constexpr int32_t WRAP_WIDTH = 300;

    CTooltip(IControl* control, int x, int y, const wchar_t* text);
    MRESULT Msg(unsigned int msg, void* param) override;

    // The window size for a text of w x h pixels (h of the wrapped text when wrapped).
    static void WindowSize(int32_t w, int32_t h, int32_t& width, int32_t& height);

private:
    ~CTooltip() override;
    MRESULT OnTimeout(void* param);
    MRESULT OnDraw(void* param);
    MRESULT OnEnd(void* param);

    int32_t m_x = 0, m_y = 0, m_width = 0, m_height = 0;
    IStr* m_text;
    bool m_wrapped = false;
    bool m_keep = false;
};
