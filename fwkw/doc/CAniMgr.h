#pragma once
// CAniMgr: plays one opening or closing animation of a window (interface 0x3f, IAniMgr.h). Each
// 16 ms step clears the window's image and draws the window's snapshot into a rectangle that
// grows from a corner or the centre, slides in from an edge, or flips to the back image.

#include "fwkc/sdk/GeomTypes.h"
#include "fwkw/sdk/IAniMgr.h"
#include "fwkw/sdk/IDraw.h"

class CAniMgr : public IMObject {
public:
    MRESULT Msg(unsigned int msg, void* param) override;

private:
    ~CAniMgr() override;

    MRESULT OnAnimateWindow(void* param);
    MRESULT OnStart();
    MRESULT OnStep();
    MRESULT OnDelay(void* param);
    void DrawFrame();
    void Complete();
    void SetCursor();

    uint32_t m_kind = 0;
    IMObject* m_window = nullptr;
    IImage* m_front = nullptr;
    IImage* m_back = nullptr;
    IMObject* m_notify = nullptr;
    IDraw* m_draw = nullptr;
    RECT m_rect {};
    uint32_t m_timer = 0;
    bool m_done = false;
    int32_t m_steps = 0, m_step = 0;
    int32_t m_w = 0, m_h = 0;
    int32_t m_sx = 0, m_sy = 0, m_dx = 0, m_dy = 0;
    uint32_t m_opening = 0;
};
