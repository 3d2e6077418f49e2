/*
 * Runs a scroll bar whose geometry belongs to the style manager: each mouse packet is hit-tested
 * there, and the part returned decides what happens. A press on an arrow steps at once and starts
 * a timer, whose ticks return through Msg to OnTimeout and repeat the step until the release. A
 * thumb drag instead changes the position inside the hit test itself. Steps and pages keep the
 * position between 0 and the range, while the setters store what they are given.
 */
#include "fwkw/ctl/CScrollBar.h"

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/ITimeMgr.h"
#include "fwkw/ctl/CtlLineReader.h"
#include "fwkw/ctl/CtlPaint.h"
#include "fwkw/sdk/IScrollBar.h"
#include "fwkw/sdk/IUIStyleMgr.h"

#include <algorithm>

namespace {

constexpr uint32_t FIRST_REPEAT_MS = 250;
// One unit per tick makes about 62 units a second while an arrow is held.
constexpr uint32_t REPEAT_MS = 16;

// Reads the double behind a setter's parameter; a null pointer counts as 0.
double Value(const void* param)
{
    return param ? *static_cast<const double*>(param) : 0.0;
}

} // namespace

IControl* MakeScrollBar(IControl* parent, unsigned int id, CTRLLOC* loc)
{
    return (new CScrollBar(parent, id, loc))->AsControl();
}

IControl* MakeScrollBar(wchar_t** cursor, IControl** parent)
{
    return MakeFromIdLoc(cursor, parent, MakeScrollBar);
}

CScrollBar::CScrollBar(IMObject* parent, unsigned int id, const CTRLLOC* loc)
    : CControl(parent, id, loc)
{
}

CScrollBar::~CScrollBar()
{
    // The timer manager keeps a plain pointer to the bar while the repeat runs: a bar released
    // with an arrow held down must take its timer with it.
    if (m_timerRunning)
        GPSend(GP_TIME_MGR, TIMEMGR_RMV_TIMER, MsgParam(SB_REPEAT_TIMER));
}

MRESULT CScrollBar::Msg(unsigned int msg, void* param)
{
    // Messages 0x0100 to 0x01ff go straight to CDbObject, past CControl's own handling.
    if ((msg & 0xff00) == 0x0100)
        return CDbObject::Msg(msg, param);
    switch (msg) {
    case OBJ_TYPE_CODE: return CTLTYPE_SCROLLBAR;
    case TIMEMGR_TIMEOUT: return OnTimeout(param);
    case CTL_MOUSE_EVENT: return OnMouseEvent(param);
    case CTL_KEY: return 0;
    case CTL_DRAW: return OnDraw(param);
    case SB_SET_RANGE: m_range = Value(param); Repaint(); return 0;
    case SB_SET_POS: m_position = Value(param); Repaint(); return 0;
    case SB_SET_PDELTA: m_pageStep = Value(param); return 0;
    // Stores the range without a repaint, so the bar shows it at its next draw.
    case SB_SET_RANGE_QUIET: m_range = Value(param); return 0;
    case SB_GET_POS:
        if (param)
            *static_cast<double*>(param) = m_position;
        return 0;
    case SB_GET_PDELTA:
        if (param)
            *static_cast<double*>(param) = m_pageStep;
        return 0;
    // Only interfaces 0x41 and 0x43 are passed to the base class; other unknown messages answer 0.
    default: return MsgInterface(msg) == 0x41 || MsgInterface(msg) == 0x43 ? CControl::Msg(msg, param) : 0;
    }
}

uint32_t CScrollBar::HitTest(MOUSEPKT* pkt)
{
    // While dragging, the style manager writes the new position; with a range of 0 it could
    // only write a position that is not a number or 0: the bar keeps 0.
    MSGS_UIScrollBarHitTest hit { this, pkt, &m_position, m_range, uint8_t(m_thumbDragging) };
    auto part = static_cast<uint32_t>(GPSend(GP_UISTYLE_MGR, UI_SCROLL_BAR_HIT_TEST, &hit));
    // A value that is not a number is the only one unequal to itself, which is what the second
    // test looks for. Left in place, it would spread through each later sum.
    if (m_range == 0.0 || !(m_position == m_position))
        m_position = 0.0;
    return part;
}

// Turns a packet into a part and a draw state, then acts on it. Painting and notifying are held
// back to the end, so that a packet that changes nothing visible causes neither.
MRESULT CScrollBar::OnMouseEvent(void* param)
{
    auto* pkt = static_cast<MOUSEPKT*>(param);
    if (!m_visible || !pkt)
        return 0;
    Ref<IMObject> hold = Ref<IMObject>::Retain(this);
    // Taken before the hit test, which may already write a dragged position.
    const double before = m_position;
    const uint32_t hit = HitTest(pkt);
    m_part = hit;
    m_drawState = hit != SB_NONE ? 1 : 0;
    // A hit outside the bar is handled as a leave whatever the packet says, so the release check
    // further down has to look at pkt->event itself.
    const uint32_t event = hit == SB_OUTSIDE ? uint32_t(MOUSE_LEAVE) : pkt->event;
    bool forced = false, release = false;
    switch (event) {
    case MOUSE_LEFT_DOWN:
        GPSend(GP_WINMGR, WINMGR_MOUSE_GRAB, this);
        m_drawState = 2;
        if (m_part == SB_THUMB)
            m_thumbDragging = true;
        break;
    case MOUSE_LEFT_UP:
        m_drawState = 1;
        GPSend(GP_WINMGR, WINMGR_MOUSE_GRAB, nullptr);
        m_thumbDragging = false;
        release = true;
        break;
    case MOUSE_MOVE: m_drawState = 1; break;
    // Part and draw state can stay the same throughout a drag, so the repaint has to be forced for
    // the thumb to follow.
    case MOUSE_LEFT_DRAG: forced = m_thumbDragging; break;
    case MOUSE_LEAVE:
        m_part = 0;
        m_drawState = 0;
        m_thumbDragging = false;
        break;
    default: break;
    }
    // A release off the bar ends the capture too; otherwise every later packet would come here.
    if (pkt->event == MOUSE_LEFT_UP && event != MOUSE_LEFT_UP) {
        GPSend(GP_WINMGR, WINMGR_MOUSE_GRAB, nullptr);
        release = true;
    }
    bool changed = m_part != m_prevPart || m_drawState != m_prevDrawState || forced;
    m_prevPart = m_part;
    m_prevDrawState = m_drawState;
    if (event == MOUSE_LEFT_DOWN) {
        switch (m_part) {
        // The arrow functions notify and repaint by themselves; clearing changed prevents a second
        // round below.
        case SB_FIRST_BUTTON: StartUpButton(); changed = false; break;
        case SB_SECOND_BUTTON: StartDownButton(); changed = false; break;
        case SB_PAGE_BEFORE: DoPageButton(true); changed = false; break;
        case SB_PAGE_AFTER: DoPageButton(false); changed = false; break;
        default: break;
        }
    }
    // The repeat ends wherever the pointer is at the release, even off the bar.
    if (release && (m_upPressed || m_downPressed)) {
        if (m_upPressed)
            EndUpButton();
        else
            EndDownButton();
        Repaint();
    } else if (changed) {
        Repaint();
        // Hovering and pressing also repaint, but the target hears only of a position that really
        // moved.
        if (m_position != before)
            Notify(SB_CHANGE, 0);
    }
    GPSend(GP_WINMGR, WINMGR_SET_CURSOR, MsgParam(WINMGR_CURSOR_ARROW));
    return 0;
}

void CScrollBar::StartRepeat()
{
    MSGS_TimeMgrAddTimer timer { this, TIMEMGR_TIMEOUT, FIRST_REPEAT_MS, SB_REPEAT_TIMER };
    GPSend(GP_TIME_MGR, TIMEMGR_ADD_TIMER, &timer);
    // Tells the destructor that the timer manager still points here; it must match the timer's
    // real state.
    m_timerRunning = true;
}

void CScrollBar::StartUpButton()
{
    m_upPressed = true;
    StartRepeat();
    DoUpButton();
}

void CScrollBar::DoUpButton()
{
    // The last step may be shorter than 1: from 0.4 the bar goes to 0.
    m_position = std::max(0.0, m_position - 1.0);
    Notify(SB_CHANGE, 0);
    Repaint();
    // OnTimeout repeats the step by this value, 1 for up and 2 for down.
    m_repeatDir = 1;
}

void CScrollBar::EndUpButton()
{
    // Cleared before the timer is removed, so a tick arriving in between finds no arrow held.
    m_upPressed = false;
    Repaint();
    GPSend(GP_TIME_MGR, TIMEMGR_RMV_TIMER, MsgParam(SB_REPEAT_TIMER));
    m_timerRunning = false;
}

void CScrollBar::StartDownButton()
{
    m_downPressed = true;
    StartRepeat();
    DoDownButton();
}

void CScrollBar::DoDownButton()
{
    m_position = std::min(m_range, m_position + 1.0);
    Notify(SB_CHANGE, 0);
    Repaint();
    m_repeatDir = 2;
}

void CScrollBar::EndDownButton()
{
    m_downPressed = false;
    Repaint();
    GPSend(GP_TIME_MGR, TIMEMGR_RMV_TIMER, MsgParam(SB_REPEAT_TIMER));
    m_timerRunning = false;
}

void CScrollBar::DoPageButton(bool up)
{
    // A page step of 0 means an eighth of the range, so a range of 80 moves by 10.
    const double step = m_pageStep != 0.0 ? m_pageStep : m_range * 0.125;
    m_position = up ? m_position - step : m_position + step;
    // With a range of 100 and a step of 10, paging on from 95 gives 105, which is held to 100.
    m_position = std::min(std::max(m_position, 0.0), m_range);
    Notify(SB_CHANGE, 0);
}

MRESULT CScrollBar::OnTimeout(void*)
{
    // A tick with no arrow held (the timer outlived its press) ends the timer.
    if (!m_upPressed && !m_downPressed) {
        m_timerRunning = false;
        return 0;
    }
    // The step notifies the target and then still writes members, so the bar must outlive the
    // answer.
    Ref<IMObject> hold = Ref<IMObject>::Retain(this);
    // From the first tick on, the long initial delay gives way to the short interval.
    MSGS_TimeMgrResetTimer reset { SB_REPEAT_TIMER, REPEAT_MS };
    GPSend(GP_TIME_MGR, TIMEMGR_RESET_TIMER, &reset);
    if (m_repeatDir == 1)
        DoUpButton();
    else
        DoDownButton();
    // Unlike the 0 above, this answer lets the repeat go on.
    return 1;
}

MRESULT CScrollBar::OnDraw(void*)
{
    IMObject* draw = PaintContext();
    if (!draw)
        return 0;
    CtlPaint::ImageLock lock(draw);
    // A range of 0 shows the thumb at the start, never at a position that is not a number.
    MSGS_UIScrollBar bar { this, m_drawState, m_part, m_range != 0.0 ? Ratio() : 0.0 };
    GPSend(GP_UISTYLE_MGR, UI_SCROLL_BAR, &bar);
    return 0;
}
