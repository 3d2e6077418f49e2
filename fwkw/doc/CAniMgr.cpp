/*
 * Runs a window animation from a step timer. ANIMATE_WINDOW stores the request and goes on to
 * OnStart, which works out the first size, the change per step and the number of steps, then adds
 * the timer. Each tick lets OnStep draw one frame, and the tick after the last frame removes the
 * timer and reports ANIMATE_COMPLETE to the notify object. ANIMATE_DELAY is separate: it only sets
 * a timer for another object.
 */
#include "fwkw/doc/CAniMgr.h"

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/ITimeMgr.h"
#include "fwkw/sdk/IControl.h"
#include "fwkw/sdk/IWinMgr.h"

#include <algorithm>
#include <utility>

namespace {

enum : uint32_t { TOP_LEFT = 1, TOP_RIGHT, BOTTOM_LEFT, BOTTOM_RIGHT, FROM_BOTTOM, FROM_TOP, FROM_RIGHT, FROM_LEFT };
constexpr int32_t MIN_GROW = 22;
// The flip turns from the front image to the back one at this step.
constexpr int32_t FLIP_TURN = 8;
constexpr int32_t FLIP_STEPS = 17;

// The longer side sets the count, from 4 to 12: 200 pixels give 2400 / 260 = 9 steps, and from 260
// pixels on it stays at 12.
int32_t StepCount(int32_t w, int32_t h)
{
    const int32_t m = std::max(w, h) * 12;
    return m < 1040 ? 4 : m >= 3120 ? 12 : m / 260;
}

} // namespace

IMObject* MakeWinAnimator()
{
    return new CAniMgr;
}

// A running step timer has this object as its target, so it must go before the object does.
CAniMgr::~CAniMgr()
{
    if (m_timer)
        GPSend(GP_TIME_MGR, TIMEMGR_RMV_TIMER, MsgParam(m_timer));
}

MRESULT CAniMgr::Msg(unsigned int msg, void* param)
{
    switch (msg) {
    case ANIMATE_WINDOW: return OnAnimateWindow(param);
    case ANIMATE_START: return OnStart();
    case ANIMATE_STEP: return OnStep();
    case ANIMATE_DELAY: return OnDelay(param);
    default:
        return 0;
    }
}

MRESULT CAniMgr::OnAnimateWindow(void* param)
{
    auto* rec = static_cast<const MSGS_AnimateWindow*>(param);
    if (!rec)
        return 0;
    // The notify object may release the animator when it hears the end.
    Ref<IMObject> self = Ref<IMObject>::Retain(this);
    m_kind = rec->kind;
    m_opening = rec->opening;
    m_window = rec->window;
    m_front = rec->front;
    m_back = rec->back;
    m_notify = rec->notify;
    // No animation still reports its end, so the notify object can rely on the same message;
    // ANIMATE_START is not sent in this case.
    if (m_kind == ANIM_NONE) {
        SendMsg(m_notify, ANIMATE_COMPLETE, this);
        return 0;
    }
    m_draw = reinterpret_cast<IDraw*>(SendMsg(m_window, CTL_GET_DRAW));
    if (auto* r = reinterpret_cast<const RECT*>(SendMsg(m_window, CTL_GET_RECT)))
        m_rect = *r;
    // This can complete at once for an empty rectangle, so the notify object may hear the end
    // before ANIMATE_WINDOW returns.
    Msg(ANIMATE_START, nullptr);
    return 0;
}

void CAniMgr::SetCursor()
{
    GPSend(GP_WINMGR, WINMGR_SET_CURSOR, MsgParam(0));
}

void CAniMgr::Complete()
{
    m_done = true;
    SendMsg(m_notify, ANIMATE_COMPLETE, this);
}

MRESULT CAniMgr::OnStart()
{
    SetCursor();
    m_w = m_rect.right - m_rect.left + 1;
    m_h = m_rect.bottom - m_rect.top + 1;
    // Nothing to grow into: the animation is over before it starts.
    if (m_w <= 0 || m_h <= 0) {
        Complete();
        return 0;
    }
    m_steps = StepCount(m_w, m_h);
    const int32_t n = m_steps;
    m_sx = m_sy = m_dx = m_dy = 0;
    if ((m_kind >= TOP_LEFT && m_kind <= BOTTOM_RIGHT) || m_kind == ANIM_CENTRE) {
        // The small size is a tenth of the window, but neither side is under 22 and the
        // proportions are kept when it is raised: 200 x 100 starts from 20 x 10, becomes 22 x 11
        // and then 44 x 22.
        int32_t sx = int32_t(m_w * 0.1), sy = int32_t(m_h * 0.1);
        if (sx < MIN_GROW) {
            sx = MIN_GROW;
            sy = m_h * MIN_GROW / m_w;
        }
        if (sy < MIN_GROW) {
            sy = MIN_GROW;
            sx = m_w * MIN_GROW / m_h;
        }
        m_dx = (m_w - sx) / n;
        m_dy = (m_h - sy) / n;
        // Opening puts the remainder of the division into the first frame so that the last one is
        // exactly full size: 200 wide from 44 in 9 steps moves 17 a step and starts at 47. Closing
        // starts at 153 and ends at 0.
        if (m_opening) {
            m_sx = m_w - m_dx * n;
            m_sy = m_h - m_dy * n;
        } else {
            m_sx = m_dx * n;
            m_sy = m_dy * n;
            m_dx = -m_dx;
            m_dy = -m_dy;
        }
    } else if (m_kind == FROM_BOTTOM || m_kind == FROM_TOP) {
        m_dy = m_h / n;
        m_sy = m_opening ? m_h - m_dy * n : m_dy * n;
        if (!m_opening)
            m_dy = -m_dy;
    } else if (m_kind == FROM_RIGHT || m_kind == FROM_LEFT) {
        m_dx = m_w / n;
        m_sx = m_opening ? m_w - m_dx * n : m_dx * n;
        if (!m_opening)
            m_dx = -m_dx;
    } else if (m_kind == ANIM_FLIP) {
        // Closing plays the same flip with the images exchanged, so it ends on the front one.
        if (!m_opening)
            std::swap(m_front, m_back);
        // An 80 pixel window moves 10 a step: it is 70 wide at step 0, 0 at step 7, -10 at the
        // turn in step 8 and back to 80 at step 17.
        const int32_t d = m_w / 8;
        m_sx = m_w - d;
        m_dx = -d;
        m_steps = FLIP_STEPS;
    } else {
        return 0;
    }
    m_step = 0;
    MSGS_TimeMgrAddTimer add { this, ANIMATE_STEP, ANIMATE_STEP_MS, 0 };
    m_timer = uint32_t(GPSend(GP_TIME_MGR, TIMEMGR_ADD_TIMER, &add));
    m_done = false;
    SendMsg(m_notify, ANIMATE_START, this);
    return 0;
}

MRESULT CAniMgr::OnStep()
{
    // A tick that arrives after the end must not report the end again.
    if (m_done)
        return 0;
    SetCursor();
    // The comparison includes m_steps, so 9 steps draw 10 frames, the last at the final size.
    if (m_step <= m_steps) {
        DrawFrame();
        ++m_step;
        // Non-zero keeps the step timer running.
        return 1;
    }
    if (m_timer)
        GPSend(GP_TIME_MGR, TIMEMGR_RMV_TIMER, MsgParam(m_timer));
    // Cleared so that the destructor does not remove the timer a second time.
    m_timer = 0;
    Ref<IMObject> self = Ref<IMObject>::Retain(this);
    Complete();
    return 0;
}

void CAniMgr::DrawFrame()
{
    const int32_t l = m_rect.left, t = m_rect.top, r = m_rect.right, b = m_rect.bottom;
    IImage* image = m_front;
    RECT dest = m_rect, source = m_rect;
    bool useSource = false, draw = true;
    switch (m_kind) {
    case TOP_LEFT: dest = { l, t, l + m_sx, t + m_sy }; break;
    case TOP_RIGHT: dest = { r - m_sx, t, r, t + m_sy }; break;
    case BOTTOM_LEFT: dest = { l, b - m_sy, l + m_sx, b }; break;
    case BOTTOM_RIGHT: dest = { r - m_sx, b - m_sy, r, b }; break;
    case ANIM_CENTRE:
        dest.left = l + (m_w - m_sx) / 2;
        dest.top = t + (m_h - m_sy) / 2;
        dest.right = dest.left + m_sx;
        dest.bottom = dest.top + m_sy;
        break;
    // For the slides the part of the image and its place are both m_sy or m_sx long, so the image
    // moves without being scaled. Here its top rows appear at the window's bottom edge.
    case FROM_BOTTOM: source.bottom = t + m_sy - 1; dest.top = b + 1 - m_sy; useSource = true; break;
    case FROM_TOP: dest.bottom = t + m_sy - 1; source.top = b + 1 - m_sy; useSource = true; break;
    case FROM_RIGHT: source.right = l + m_sx - 1; dest.left = r + 1 - m_sx; useSource = true; break;
    case FROM_LEFT: dest.right = l + m_sx - 1; source.left = r + 1 - m_sx; useSource = true; break;
    case ANIM_FLIP:
        // The sign of m_dx also tells which image is showing, so it has to change before the image
        // is chosen below.
        if (m_step == FLIP_TURN)
            m_dx = -m_dx;
        dest.left = l + (m_w - m_sx) / 2;
        dest.right = dest.left + m_sx - 1;
        image = m_dx < 0 ? m_front : m_back;
        // A flip narrower than a pixel shows nothing.
        draw = m_sx > 0;
        break;
    default: break;
    }
    if (m_draw) {
        m_draw->Msg(DRAW_SET_BLEND, MsgParam(0));
        m_draw->Msg(DRAW_F_COLOR, MsgParam(0));
        // The whole window is filled for each frame; when closing, the larger frame before would
        // otherwise show around the smaller one.
        m_draw->Msg(DRAW_F_RECT_P, &m_rect);
        m_draw->Msg(DRAW_SET_BLEND, MsgParam(1));
        m_draw->Msg(DRAW_SET_MODE, MsgParam(1));
        if (draw && image) {
            MSGS_DrawStretch stretch { image, &dest, useSource ? &source : nullptr };
            m_draw->Msg(DRAW_STRETCH, &stretch);
        }
        m_draw->Msg(DRAW_IMG_REFRESH, nullptr);
    }
    // The size moves on after drawing, so the first frame shows the values from OnStart. It moves
    // even when nothing was drawn, which the flip needs to come back from zero.
    m_sx += m_dx;
    m_sy += m_dy;
}

// The timer reports straight to the target in the record, so this object is not needed for the
// wait. It gives up a reference to itself even without a record; the caller must not count on the
// animator afterwards.
MRESULT CAniMgr::OnDelay(void* param)
{
    auto* rec = static_cast<const MSGS_AnimateDelay*>(param);
    if (rec) {
        MSGS_TimeMgrAddTimer add { rec->target, ANIMATE_COMPLETE, rec->delayMs, ANIMATE_DELAY_TIMER_ID };
        GPSend(GP_TIME_MGR, TIMEMGR_ADD_TIMER, &add);
    }
    Release();
    return 0;
}
