// The frame of a window drawn by the framework: which edge or corner a point lies on, and moving
// or resizing the window while the mouse is held.

#include "fwkw/win/CWindowMac.h"

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"

namespace {

constexpr int32_t EDGE = 20;         // how close to an edge a point grabs it
constexpr int32_t INNER = 4;         // further inside than this is the content
constexpr int32_t MIN_SIDE = 40;     // a window is not resized smaller than this

uint32_t CursorOf(uint32_t code)
{
    switch (code) {
    case 0: return WINMGR_CURSOR_ARROW;
    case 1:
    case 4: return WINMGR_CURSOR_UP_DOWN;
    case 2:
    case 8: return WINMGR_CURSOR_LEFT_RIGHT;
    default: return WINMGR_CURSOR_CLOSED_HAND;
    }
}

} // namespace

MRESULT CWindowMac::OnHitTest(void* param)
{
    auto* hit = static_cast<MSGS_WinFrameHit*>(param);
    if (!hit || !m_hitTesting)
        return 0;
    const RECT& r = m_rect;
    int32_t x = hit->x, y = hit->y;
    if (x > r.left + INNER && x < r.right - INNER && y > r.top + INNER && y < r.bottom - INNER)
        return 0;
    int32_t width = r.right - r.left + 1;
    int32_t mid = r.left + width / 2;
    uint32_t code = 0;
    if (y < r.top + EDGE)
        code = x > mid - width / 8 && x < mid + width / 8 ? FRAME_MOVE : 1;
    else if (y > r.bottom - EDGE)
        code = 4;
    if (code != FRAME_MOVE) {
        if (x < r.left + EDGE)
            code += 8;
        else if (x > r.right - EDGE)
            code += 2;
    }
    if (!code)
        return 0;
    hit->code = code;
    Msg(WIN_GROW_MOVE, hit);
    return code;
}

MRESULT CWindowMac::OnGrowMove(void* param)
{
    auto* hit = static_cast<const MSGS_WinFrameHit*>(param);
    platform::WindowBackend* b = Backend();
    if (!hit || !b)
        return 0;
    GPSend(GP_WINMGR, WINMGR_SET_CURSOR, MsgParam(CursorOf(hit->code)));
    // A plain move over the frame only shows what a press there would do.
    if (!hit->code || !hit->extra)
        return 0;
    GPSend(GP_WINMGR, WINMGR_CLOSE_DROPDOWNS, this);
    b->SetOpacity(m_platform, 0.7f);
    const platform::Rect start = b->Bounds(m_platform);
    const int32_t fromX = start.x + hit->x, fromY = start.y + hit->y;
    const uint32_t code = hit->code;
    Ref<IMObject> hold = Ref<IMObject>::Retain(this);
    b->TrackMouse(m_platform, [&](const platform::Event& e) {
        if (m_destroyed)
            return;
        int32_t dx = e.screenX - fromX, dy = e.screenY - fromY;
        platform::Rect r = start;
        if (code == FRAME_MOVE) {
            r.x += dx;
            r.y += dy;
        } else {
            if (code & 1) { r.y += dy; r.h -= dy; }
            if (code & 4) r.h += dy;
            if (code & 8) { r.x += dx; r.w -= dx; }
            if (code & 2) r.w += dx;
            if (r.w < MIN_SIDE || r.h < MIN_SIDE)
                return;
        }
        b->SetBounds(m_platform, r);
        UpdateWindowSizes();
        Msg(WIN_CTRLS_CHANGED, nullptr);
    });
    if (!m_destroyed)
        b->SetOpacity(m_platform, 1.0f);
    return 0;
}
