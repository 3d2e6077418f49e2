// Mouse routing: capture, hover and its leave packet, rollover, the hover tooltip, frame icons
// of windows with custom frames, cursors and coordinate conversions.

#include "fwkw/win/CWinMgr.h"

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/IAppNotice.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IRscMgr.h"
#include "fwkc/sdk/ITimeMgr.h"
#include "fwkw/sdk/IAlertTag.h"
#include "fwkw/sdk/IControl.h"
#include "fwkw/sdk/IDraw.h"
#include "fwkw/sdk/ISessionMgr.h"
#include "fwkw/sdk/IUIStyleMgr.h"

#include <utility>

namespace {

constexpr int32_t FRAMEGROWINSET = 7;
constexpr unsigned int MOUSE_ALERT_SERVICE_KEY = 0x0df4;
constexpr unsigned int APP_FRAME_RIGHT_DOWN = 0x3a0b;

const SESSIONDATA* MouseSession()
{
    return reinterpret_cast<const SESSIONDATA*>(GPSend(GP_SESSION_MGR, SESSION_GET_DATA));
}

// The control's window: its own answer, else the window among its parents.
IMObject* MouseWindowOf(IMObject* control)
{
    if (!control)
        return nullptr;
    // Asked first because a control may name its window directly. The walk below starts at the
    // control itself, so a window that answers 0 here is still found by its type code.
    if (auto* w = reinterpret_cast<IMObject*>(control->Msg(CTL_WINDOW, nullptr)))
        return w;
    for (IMObject* p = control; p; p = reinterpret_cast<IMObject*>(p->Msg(DBOBJECT_PARENT, nullptr))) {
        if (p->Msg(OBJ_TYPE_CODE, nullptr) == WINDOW_TYPE_CODE)
            return p;
    }
    return nullptr;
}

const DEVICE* DeviceOf(IMObject* window)
{
    return window ? reinterpret_cast<const DEVICE*>(window->Msg(IMG_GET_DEVICE, nullptr)) : nullptr;
}

// A drag with the left button held counts as a move, so ChangeHover treats it like plain pointer
// motion.
bool IsMove(uint32_t kind)
{
    return kind == MOUSE_MOVE || kind == MOUSE_LEFT_DRAG;
}

void Outline(IMObject* draw, const RECT& r, uint32_t colour)
{
    SendMsg(draw, DRAW_L_COLOR, MsgParam(colour));
    SendMsg(draw, DRAW_D_RECT_P, const_cast<RECT*>(&r));
}

} // namespace

// Single dispatch point for the manager's mouse, key, pop-up and monitor messages. An unknown
// message answers 0, the same as a handled one with nothing to report, so callers can't tell the
// two apart.
MRESULT CWinMgr::RoutingMsg(unsigned int msg, void* param)
{
    // A hot key or a monitor that cannot get memory fails the message; nothing is thrown past it.
    try {
        switch (msg) {
        case WINMGR_GET_MOUSE_PRIOR_PT: return OnGetMousePriorPt(param);
        case WINMGR_SEND_PRIOR_MOUSE: return OnSendPriorMouse(param);
        // The parameter serves only as a flag: any non-null value switches the state on and null
        // switches it off. The frame-hit and hover-tip settings below work the same way.
        case WINMGR_DISABLE_MOUSE: m_mouseDisabled = param ? 1 : 0; return 0;
        case WINMGR_IS_MOUSE_DISABLED: return m_mouseDisabled;
        case WINMGR_SET_NO_FRAME_HIT: m_noFrameHit = param ? 1 : 0; return 0;
        case WINMGR_SET_HOVER_TIPS: m_hoverTips = param ? 1 : 0; return 0;
        case WINMGR_GET_LAST_CLICK_WIN: return reinterpret_cast<MRESULT>(m_lastClickWin);
        case WINMGR_GET_SCREEN_PT: return OnGetScreenPt(param);
        case WINMGR_GET_CTRL_PT: return OnGetCtrlPt(param);
        case WINMGR_SET_CSR_POSN:
        case WINMGR_GET_MOUSE_POS:
        case WINMGR_SET_MOUSE_POS: return 0;
        case WINMGR_ROLLOVER: return OnRollover(param);
        case WINMGR_ADJUST_WIN_Z: return OnAdjustWinZ(param);
        case CTL_TOOLTIP: return OnTooltip(param);
        case WINMGR_SET_WAIT: return OnSetWait(param);
        case WINMGR_IGNORE_NEXT_CLICK: m_ignoreClick = 1; return 0;
        case WINMGR_DRAW_FRAME: return OnDrawFrame(param);
        case WINMGR_WIN_DRAW_ICONS: return OnWinDrawIcons(param);
        case WINMGR_WIN_CHECK_ICONS: return OnWinCheckIcons(param);
        case WINMGR_DRAW_ALL_FRAMES: return OnDrawAllFrames(param);
        case WINMGR_IN_WIN_FRAME: return OnInWinFrame(param);
        case WINMGR_OVER_WIN_ICON: return OnOverWinIcon(param);
        // Hands out the address of the manager's own record, not a copy. The next left or right
        // press overwrites what the caller sees through it.
        case WINMGR_GET_POINT_REC: return reinterpret_cast<MRESULT>(&m_priorDown);
        // Keys and focus.
        case WINMGR_GRAB_ESC: return OnGrabEsc(param);
        case WINMGR_SET_KEY_HOOK: return OnSetKeyHook(param);
        case CTL_REQ_DLG_TAB: return OnTabRequest(param);
        case WINMGR_GET_FOCUS_OR_APP: return OnGetFocusOrApp(param);
        case WINMGR_LOCK_FOCUS: m_focusLocked = 1; return 0;
        case WINMGR_UNLOCK_FOCUS: m_focusLocked = 0; return 0;
        case WINMGR_REG_HOT_KEY: return OnRegHotKey(param);
        case WINMGR_UN_REG_HOT_KEYS: return OnUnRegHotKeys(param);
        case WINMGR_DISPATCH_HOT_KEY: return OnDispatchHotKey(param);
        case WINMGR_HOT_KEY_CAPTURE: return OnHotKeyCapture(param);
        case WINMGR_IS_SHIFT: return OnIsShift(param);
        case WINMGR_IS_CONTROL: return OnIsControl(param);
        case WINMGR_IS_ALT: return OnIsAlt(param);
        case WINMGR_IS_KEY:
        case WINMGR_WIN_GETS_KEYSTROKES: return 0;
        case WINMGR_ASK_ESCAPE_KEY_PRESSED:
        case APP_ASK_ESCAPE_KEY_PRESSED: return OnAskEscapeKeyPressed(param);
        // Pop-ups, windows and monitors.
        case WINMGR_POPUP_OPEN: return OnPopupOpen(param);
        case WINMGR_POPUP_CLOSE: return OnPopupClose(param);
        case WINMGR_GET_POPUP: return reinterpret_cast<MRESULT>(GPObj(GP_OPEN_COMBO));
        case WINMGR_MAKE_POPUP: return OnMakePopup(param);
        case WINMGR_MAKE_OBJ_POPUP: return OnMakeObjPopup(param);
        case WINMGR_GET_TOP_WIN: return OnGetTopWin(param);
        case WINMGR_FIND_A_DOC_WINDOW: return OnFindADocWindow(param);
        case WINMGR_SCREEN_CAPTURE: return OnScreenCapture(param);
        case TAG_GET_VALUE: return OnTagGetValue(param);
        case WINMGR_USE_PROMPT_TEXT: return OnUsePromptText(param);
        case WINMGR_WIN_Y_OFFSET: return OnWinYOffset(param);
        default: return 0;
        }
    } catch (...) {
        return 0;
    }
}

// Takes one packet through a fixed series of stages: swallowing, leaving, the window's frame,
// button state, choice of target, hover, rollover, tooltip, frame icons, and at last the control.
// A stage that uses up the packet returns 0 and the later ones never see it. Work is done on the
// copy in m_lastPkt, which the timer and icon handlers read afterwards.
MRESULT CWinMgr::OnMouseEvent(void* param)
{
    auto* pkt = static_cast<MOUSEPKT*>(param);
    if (!pkt)
        return 0;
    // Everything is swallowed until a left or right release, a move or a leave arrives. That
    // packet is swallowed too, but it clears the flag, so the one after it gets through. A press,
    // drag or wheel packet leaves the flag set. Tested before m_mouseDisabled, so the flag can
    // clear even while the mouse is disabled.
    if (m_ignoreClick) {
        uint32_t k = pkt->event;
        if (k == MOUSE_LEFT_UP || k == MOUSE_RIGHT_UP || k == MOUSE_MOVE || k == MOUSE_LEAVE)
            m_ignoreClick = 0;
        return 0;
    }
    if (m_mouseDisabled)
        return 0;
    // Keeps a reference to the manager until return, because the handlers called below can run
    // arbitrary control code.
    Ref<IMObject> hold = Ref<IMObject>::Retain(this);
    if (pkt->event == MOUSE_LEAVE) {
        // The slot is emptied before the packet goes out, so an event raised from inside the
        // handler finds no hovered control and sends no second leave.
        if (IMObject* hover = std::exchange(m_hover, nullptr)) {
            MOUSEPKT leave = *pkt;
            leave.target = hover;
            hover->Msg(CTL_MOUSE_EVENT, &leave);
        }
        Msg(WINMGR_POPUP_CLOSE, nullptr);
        return 0;
    }
    // While an alert is shown, a right press goes to this service instead of a control. It returns
    // before m_lastPkt is written, so the press leaves no trace in the mouse state.
    if (GPObj(GP_ALERT_SHOWN) && pkt->event == MOUSE_RIGHT_DOWN) {
        GPSend(GP_OPTIONAL_41, MOUSE_ALERT_SERVICE_KEY);
        return 0;
    }
    m_lastPkt = *pkt;
    // A provisional value: the window's own coordinates stand in until the window has been checked
    // and the conversion below replaces them.
    m_lastPkt.screenX = pkt->x;
    m_lastPkt.screenY = pkt->y;
    IMObject* window = pkt->window;
    if (!window || !window->Msg(CTL_WINDOW, nullptr))
        return 0;
    POINT screen { m_lastPkt.x, m_lastPkt.y };
    // The conversion works in place on a separate point, so x and y stay relative to the window.
    // With the window's device at (100, 50), a packet at (10, 20) gets the screen point (110, 70).
    MSGS_WinMgrCtlPt toScreen { window, &screen };
    OnGetScreenPt(&toScreen);
    m_lastPkt.screenX = screen.x;
    m_lastPkt.screenY = screen.y;
    // The window gets the first look at the packet for its frame and ends the event with a nonzero
    // answer. This is skipped during a capture, so a drag that crosses a frame still reaches the
    // capturing control.
    if (!m_noFrameHit && !m_grab) {
        MSGS_WinFrameMouse frame { &m_lastPkt, FRAMEGROWINSET };
        if (window->Msg(WIN_FRAME_MOUSE, &frame))
            return 0;
    }
    switch (m_lastPkt.event) {
    case MOUSE_LEFT_DOWN:
        // Recorded before activation, so WINMGR_GET_POINT_REC has this press even when activating
        // the window uses it up.
        m_priorDown = m_lastPkt;
        // A nonzero answer means the click was spent on activation. The last-click window and the
        // button state then stay as they were.
        if (Msg(WINMGR_WIN_ACTIVATE, window))
            return 0;
        m_lastClickWin = window;
        m_buttonDown = 1;
        break;
    case MOUSE_RIGHT_DOWN:
        m_priorDown = m_lastPkt;
        // The key target may claim a right press before any control is looked up. Claiming it
        // leaves the last-click window and button state unchanged.
        if (GPObj(GP_KEY_TARGET) && GPSend(GP_KEY_TARGET, APP_FRAME_RIGHT_DOWN, &m_lastPkt))
            return 0;
        m_lastClickWin = window;
        m_buttonDown = 1;
        break;
    case MOUSE_MIDDLE_DOWN:
        m_lastClickWin = window;
        m_buttonDown = 1;
        break;
    case MOUSE_LEFT_UP:
    case MOUSE_RIGHT_UP:
    case MOUSE_MIDDLE_UP:
        m_buttonDown = 0;
        break;
    // Leaves before a target is chosen, so DeliverWheel still finds the m_mouseTarget of the
    // previous packet.
    case MOUSE_WHEEL:
        DeliverWheel();
        return 0;
    default:
        break;
    }
    m_mouseTarget = m_grab;
    if (m_grab) {
        IMObject* grabWin = MouseWindowOf(m_grab);
        // The packet is relative to the window under the pointer, but the capturing control
        // expects its own window's coordinates, so the point goes through the screen. With the two
        // windows at (100, 50) and (300, 50), the point (250, 10) becomes (350, 60) and then (50,
        // 10).
        if (grabWin && grabWin != window) {
            POINT p { m_lastPkt.x, m_lastPkt.y };
            MSGS_WinMgrCtlPt out { window, &p };
            OnGetScreenPt(&out);
            MSGS_WinMgrCtlPt in { grabWin, &p };
            OnGetCtrlPt(&in);
            m_lastPkt.x = p.x;
            m_lastPkt.y = p.y;
            m_lastPkt.window = grabWin;
        }
    } else {
        IMObject* found = ControlAt(window, m_lastPkt.x, m_lastPkt.y);
        // A point over bare window background belongs to no control. It goes to the key target, or
        // to the application object when there is no key target.
        m_mouseTarget = found && found != window ? found : (GPObj(GP_KEY_TARGET) ? GPObj(GP_KEY_TARGET) : GPObj(GP_APP));
    }
    IMObject* target = m_mouseTarget;
    // Ends the event only for a move onto a new control. A press there goes on to the control in
    // the same pass, after the old one has been told to leave.
    if (ChangeHover(target, m_lastPkt))
        return 0;
    if (!target)
        return 0;
    Rollover(target);
    if (IMObject* tip = GPObj(GP_TOOLTIP_SHOWN)) {
        tip->Msg(CTL_END_TOOLTIP, nullptr);
        // The tooltip has just been told to end, so a packet aimed at it goes no further.
        if (tip == target)
            return 0;
    }
    // The target can live in another window than the one the packet named, as with the key target.
    // Deliver and the icon check use the window set here.
    if (IMObject* targetWin = MouseWindowOf(target))
        m_lastPkt.window = targetWin;
    // The frame icons come last before delivery, and a hit keeps the packet from the target.
    if (Msg(WINMGR_WIN_CHECK_ICONS, nullptr))
        return 0;
    Deliver(target);
    return 0;
}

void CWinMgr::DeliverWheel()
{
    // Wheel packets go where the mouse went last and change no hover or rollover state. A
    // control that does not scroll answers 0 and the packet goes on to its parent (not to the
    // window), so the wheel over a text's scroll bar still scrolls the text.
    for (IMObject* c = m_mouseTarget; c;) {
        // The control is asked for its parent after it has handled the packet, so it must outlive
        // its own handler.
        Ref<IMObject> hold = Ref<IMObject>::Retain(c);
        m_lastPkt.target = c;
        if (c->Msg(CTL_MOUSE_EVENT, &m_lastPkt) || !c->Msg(CTL_IS_CONTROL, nullptr))
            return;
        c = reinterpret_cast<IMObject*>(c->Msg(DBOBJECT_PARENT, nullptr));
        if (c == m_lastPkt.window)
            return;
    }
}

// Records the new hovered control and tells the old one that the pointer left. Answers true when
// the packet must go no further.
bool CWinMgr::ChangeHover(IMObject* target, const MOUSEPKT& pkt)
{
    IMObject* old = m_hover;
    // Stored before the leave packet is sent, so an event raised by the old control's handler
    // already compares against the new one.
    m_hover = target;
    // No leave is sent when nothing was hovered, when the control is unchanged, or when the
    // pointer has run onto the shown tooltip.
    if (!old || old == target || target == GPObj(GP_TOOLTIP_SHOWN))
        return false;
    MOUSEPKT leave = pkt;
    leave.event = MOUSE_LEAVE;
    leave.target = old;
    old->Msg(CTL_MOUSE_EVENT, &leave);
    // The first move into a control only tells the old one that the pointer left.
    return IsMove(pkt.event);
}

// Starts a delayed raise of the window under the pointer when the session allows it, then records
// the packet's window as the current one. OnRollover does the raising when the timer fires.
void CWinMgr::Rollover(IMObject* target)
{
    const SESSIONDATA* s = MouseSession();
    IMObject* top = reinterpret_cast<IMObject*>(Msg(WINMGR_GET_TOP_WIN, nullptr));
    IMObject* targetWin = MouseWindowOf(target);
    // Needs no capture, m_cycle at 0 and a target window that is not already on top. Beyond that,
    // the session must allow rollover at all times or, while a button is held, through
    // rolloverDrag.
    if (s && !m_grab && m_cycle == 0 && targetWin && top != targetWin
        && (s->rolloverAlways || (m_buttonDown && s->rolloverDrag))) {
        // OnSetCurWin does nothing when the requested window is already in this slot. Putting the
        // top window there first guarantees a difference, so the delay timer can start.
        pgp[GP_CUR_WINDOW] = top;
        MSGS_WinMgrCurWin cur { targetWin };
        Msg(WINMGR_SET_CUR_WIN, &cur);
    }
    // Set after the request, because OnRollover compares m_curWin with this slot to see whether
    // the pointer is still over the same window.
    pgp[GP_CUR_WINDOW] = m_lastPkt.window;
}

void CWinMgr::Deliver(IMObject* target)
{
    const SESSIONDATA* s = MouseSession();
    // Each delivered packet starts the hover timer, unless the session sets the tooltip delay to
    // 0. Without session data the timer starts as well.
    if (!s || s->ttShowMs)
        GPSend(GP_TIME_MGR, TIMEMGR_START_TIMER, MsgParam(WINMGR_TIMER_HOVER));
    m_lastPkt.target = target;
    // Worked out before the handler runs, because an event nested in the handler would overwrite
    // m_lastPkt. For the key target the point is kept unconverted.
    POINT screen { m_lastPkt.x, m_lastPkt.y };
    if (target != GPObj(GP_KEY_TARGET)) {
        MSGS_WinMgrCtlPt out { m_lastPkt.window, &screen };
        OnGetScreenPt(&out);
    }
    // The target sees the previous point while it handles the packet.
    target->Msg(CTL_MOUSE_EVENT, &m_lastPkt);
    m_priorPt = screen;
}

// Runs when the hover timer fires and asks for a tooltip at the last packet's position. The timer
// is stopped first, so one rest of the pointer asks once.
MRESULT CWinMgr::OnTimeout(void*)
{
    GPSend(GP_TIME_MGR, TIMEMGR_STOP_TIMER, MsgParam(WINMGR_TIMER_HOVER));
    const SESSIONDATA* s = MouseSession();
    IMObject* target = m_lastPkt.target;
    if ((s && !s->ttShowMs) || !m_hoverTips || !target)
        return 1;
    MSGS_CtlTooltip tip { target, m_lastPkt.x, m_lastPkt.y };
    // OnWinCheckIcons makes the manager itself the target when the pointer is over a frame icon.
    // The manager then answers directly, without being looked up in the control list.
    if (target == this) {
        OnTooltip(&tip);
        return 1;
    }
    // Only a control that still exists is asked.
    IMObject* list = GPObj(GP_LIST_CONTROLS);
    auto* end = list ? reinterpret_cast<IMObject*>(list->Msg(DBOBJECT_GET_SL, nullptr)) : nullptr;
    for (auto* c = list ? reinterpret_cast<IMObject*>(list->Msg(DBOBJECT_NEXT, nullptr)) : nullptr; c && c != end;
         c = reinterpret_cast<IMObject*>(c->Msg(DBOBJECT_NEXT, nullptr))) {
        // Compares addresses only. The remembered target isn't touched until it turns up in the
        // list, since it may have gone away after the packet.
        if (c == target) {
            target->Msg(CTL_TOOLTIP, &tip);
            // Leaves the list at once, because the tooltip handler may change it and the walk
            // could not go on from here.
            break;
        }
    }
    return 1;
}

// Notes the window under the pointer and, if it is not the current one, makes it the candidate
// that OnRollover may raise after the delay. Answers 1 when the candidate changed, even if no
// timer was started.
MRESULT CWinMgr::OnSetCurWin(void* param)
{
    auto* rec = static_cast<MSGS_WinMgrCurWin*>(param);
    if (!rec)
        return 0;
    // Updated even when the function then returns early, so OnRollover reads the latest window and
    // not the one that started the timer.
    m_winUnderPointer = rec->window;
    if (GPObj(GP_CUR_WINDOW) == rec->window)
        return 0;
    m_curWin = rec->window;
    const SESSIONDATA* s = MouseSession();
    // A delay of 0 or a null window starts no timer, so nothing is raised later.
    if (s && s->rolloverDelay && rec->window) {
        MSGS_TimeMgrAddTimer add { this, WINMGR_ROLLOVER, s->rolloverDelay, WINMGR_TIMER_ROLLOVER };
        GPSend(GP_TIME_MGR, TIMEMGR_ADD_TIMER, &add);
    }
    return 1;
}

MRESULT CWinMgr::OnRollover(void*)
{
    GPSend(GP_TIME_MGR, TIMEMGR_STOP_TIMER, MsgParam(WINMGR_TIMER_ROLLOVER));
    // If the pointer has moved to another window during the delay, GP_CUR_WINDOW no longer matches
    // the candidate and nothing is raised.
    if (m_curWin && m_curWin == GPObj(GP_CUR_WINDOW)) {
        pgp[GP_ROLLOVER_CTL] = m_winUnderPointer;
        if (m_winUnderPointer) {
            // 13 is the one code OnAdjustWinZ acts on; with another it would return 0 and leave
            // the window where it is.
            MSGS_WinMgrWinZ z { m_winUnderPointer, 13 };
            OnAdjustWinZ(&z);
        }
    }
    return 0;
}

MRESULT CWinMgr::OnAdjustWinZ(void* param)
{
    auto* rec = static_cast<MSGS_WinMgrWinZ*>(param);
    if (!rec || rec->code != 13 || !rec->window)
        return 0;
    rec->window->Msg(WIN_MOVE_BEHIND, nullptr);
    return 1;
}

// Three values are kept apart: m_cursor is the id last asked for, m_savedCursor the one before it,
// and m_platformCursor the id last chosen for the platform after 31 is replaced by the arrow.
MRESULT CWinMgr::OnSetCursor(void* param)
{
    uint32_t id = static_cast<uint32_t>(ParamValue(param));
    m_savedCursor = m_cursor;
    m_cursor = id;
    if (id == 31)
        id = WINMGR_CURSOR_ARROW;
    // The platform is called only on a real change. Asking for 31 while the arrow shows updates
    // m_cursor but stops here.
    if (id == m_platformCursor)
        return 0;
    m_platformCursor = id;
    using platform::Cursor;
    Cursor shape = Cursor::Arrow;
    switch (id) {
    case 1: case 4: shape = Cursor::SizeNS; break;
    case 2: case 8: shape = Cursor::SizeWE; break;
    // Each of these ids is the sum of one up-down id and one left-right id: 1+2, 4+2, 1+8 and 4+8.
    // They share the all-directions shape.
    case 3: case 6: case 9: case 12: shape = Cursor::SizeAll; break;
    case WINMGR_CURSOR_WAIT: shape = Cursor::Wait; break;
    case WINMGR_CURSOR_HAND: shape = Cursor::Hand; break;
    case WINMGR_CURSOR_NOT_ALLOWED: shape = Cursor::NotAllowed; break;
    case WINMGR_CURSOR_IBEAM: shape = Cursor::IBeam; break;
    case WINMGR_CURSOR_CLOSED_HAND: shape = Cursor::ClosedHand; break;
    default: break;
    }
    if (platform::WindowBackend* b = platform::Windows())
        b->SetCursor(shape);
    return 0;
}

MRESULT CWinMgr::OnSetWait(void* param)
{
    if (param) {
        // Only entering the wait keeps the cursor to come back to; a second request while
        // waiting must not make the watch the cursor to return to.
        if (!m_waitCursor) {
            const uint32_t before = m_cursor;
            OnSetCursor(MsgParam(WINMGR_CURSOR_WAIT));
            m_savedCursor = before;
        }
        m_waitCursor = 1;
        return 0;
    }
    // Ending a wait that never began must not bring back an old cursor.
    if (!m_waitCursor)
        return 0;
    m_waitCursor = 0;
    const uint32_t back = m_savedCursor;
    OnSetCursor(MsgParam(back));
    return 0;
}

// Moves the point, in place, from window to screen coordinates by adding the origin held in the
// window's device. The control may be the window itself or something inside it. Without a window
// or device the point stays as it was, and the answer is 0 either way.
MRESULT CWinMgr::OnGetScreenPt(void* param)
{
    auto* rec = static_cast<MSGS_WinMgrCtlPt*>(param);
    if (!rec || !rec->pt)
        return 0;
    IMObject* win = rec->control && rec->control->Msg(OBJ_TYPE_CODE, nullptr) == WINDOW_TYPE_CODE ? rec->control : MouseWindowOf(rec->control);
    if (const DEVICE* d = DeviceOf(win)) {
        rec->pt->x += d->screenX;
        rec->pt->y += d->screenY;
    }
    return 0;
}

// The exact inverse of OnGetScreenPt, so a point sent through both for the same window comes back
// unchanged.
MRESULT CWinMgr::OnGetCtrlPt(void* param)
{
    auto* rec = static_cast<MSGS_WinMgrCtlPt*>(param);
    if (!rec || !rec->pt)
        return 0;
    IMObject* win = rec->control && rec->control->Msg(OBJ_TYPE_CODE, nullptr) == WINDOW_TYPE_CODE ? rec->control : MouseWindowOf(rec->control);
    if (const DEVICE* d = DeviceOf(win)) {
        rec->pt->x -= d->screenX;
        rec->pt->y -= d->screenY;
    }
    return 0;
}

MRESULT CWinMgr::OnGetMousePriorPt(void* param)
{
    auto* rec = static_cast<MSGS_WinMgrCtlPt*>(param);
    if (!rec || !rec->pt)
        return 0;
    *rec->pt = m_priorPt;
    // A null control asks for the stored point as it is; otherwise the point is made relative to
    // that control's window.
    if (rec->control)
        OnGetCtrlPt(rec);
    return 0;
}

// Builds a packet of the requested kind at the last delivered position and hands it straight to
// the control. Capture, hover and m_lastPkt play no part and stay unchanged.
MRESULT CWinMgr::OnSendPriorMouse(void* param)
{
    auto* rec = static_cast<MSGS_WinMgrPriorMouse*>(param);
    if (!rec || !rec->control)
        return 0;
    POINT p = m_priorPt;
    MSGS_WinMgrCtlPt in { rec->control, &p };
    OnGetCtrlPt(&in);
    MOUSEPKT pkt {};
    pkt.event = rec->kind;
    pkt.x = p.x;
    pkt.y = p.y;
    pkt.target = rec->control;
    pkt.window = MouseWindowOf(rec->control);
    pkt.screenX = m_priorPt.x;
    pkt.screenY = m_priorPt.y;
    rec->control->Msg(CTL_MOUSE_EVENT, &pkt);
    return 0;
}

MRESULT CWinMgr::OnDrawFrame(void* param)
{
    auto* rec = static_cast<const MSGS_WinMgrDrawFrame*>(param);
    if (!rec || !rec->rect || !rec->draw)
        return 0;
    const RECT& r = *rec->rect;
    // These window types get a single outline, whether or not they have a custom frame.
    if (rec->type == WINTYPE_FLOATING || rec->type == WINTYPE_HELP || rec->type == WINTYPE_HELP2) {
        Outline(rec->draw, r, 0xFF000000);
        return 0;
    }
    if ((rec->type != WINTYPE_MAIN && rec->type != WINTYPE_DIALOG) || !rec->custom)
        return 0;
    uint32_t colour = rec->color;
    // A window tied to a document ignores the caller's colour and takes one of two values,
    // depending on whether its document is the current one.
    if (rec->docContext)
        colour = rec->docContext == GPObj(GP_CUR_DOC) ? 123 : 122;
    Outline(rec->draw, r, 0xFF000000);
    // The rings nest one pixel apart. A frame of (0, 0, 100, 50) gets a second ring at (1, 1, 99,
    // 49) and a third at (2, 2, 98, 48).
    Outline(rec->draw, { r.left + 1, r.top + 1, r.right - 1, r.bottom - 1 }, colour);
    Outline(rec->draw, { r.left + 2, r.top + 2, r.right - 2, r.bottom - 2 }, colour);
    if (rec->type == WINTYPE_MAIN) {
        MSGS_WinMgrDrawIcons icons { rec->window, rec->draw, rec->rect, colour, rec->maximized };
        OnWinDrawIcons(&icons);
    }
    return 0;
}

MRESULT CWinMgr::OnWinDrawIcons(void* param)
{
    auto* rec = static_cast<const MSGS_WinMgrDrawIcons*>(param);
    if (!rec || !rec->rect || !rec->draw)
        return 0;
    const SESSIONDATA* s = MouseSession();
    const bool mainMenu = !s || s->mainMenu;
    const RECT& r = *rec->rect;
    int32_t shift = rec->window ? int32_t(rec->window->Msg(WIN_GET_SIZE_PARAM1, nullptr)) : 0;
    // Left edge of the rightmost icon; the others follow at steps of 20 to the left. With a right
    // edge of 800 and no shift, they start at 777, 757 and 737.
    int32_t x = r.right - 23 - shift;
    const int32_t y = r.top + (mainMenu ? 8 : 7);
    RECT strip { r.right - 69 - shift, r.top + 3, r.right - 3 - shift, r.top + 26 };
    MSGS_UICtlRect bar { rec->window, &strip };
    if (!mainMenu)
        GPSend(GP_UISTYLE_MGR, UI_MINI_WIN_ICON_BAR_START, &bar);
    // Listed from right to left, in the order OnWinCheckIcons acts on: close, maximize, minimize.
    // The middle image depends on whether the window is maximized.
    const uint32_t images[] = { 2, rec->maximized ? 40u : 39u, 33 };
    for (int i = 0; i < 3; ++i) {
        const int32_t ix = x - 20 * i;
        // In a narrow window, icons that would start at or beyond the left edge are left out. The
        // rightmost one, for closing, is the last to go.
        if (ix <= r.left)
            break;
        MSGS_DrawCopy copy { reinterpret_cast<IMObject*>(GPSend(GP_RSC_MGR, RSCMGR_RSC_OBJ, MsgParam(images[i]))), ix, y };
        SendMsg(rec->draw, DRAW_COPY, &copy);
    }
    if (!mainMenu)
        GPSend(GP_UISTYLE_MGR, UI_MINI_WIN_ICON_BAR_END, &bar);
    return 0;
}

// Answers 0 away from the icons, else 1 to 3 counted from the right.
MRESULT CWinMgr::OnOverWinIcon(void* param)
{
    auto* rec = static_cast<const MSGS_WinMgrRectPt*>(param);
    if (!rec || !rec->rect)
        return 0;
    const SESSIONDATA* s = MouseSession();
    const RECT& r = *rec->rect;
    const RECT strip = !s || s->mainMenu ? RECT { r.right - 68, r.top + 5, r.right - 4, r.top + 26 }
                                         : RECT { r.right - 69, r.top + 3, r.right - 3, r.top + 26 };
    if (rec->x < strip.left || rec->x > strip.right || rec->y < strip.top || rec->y > strip.bottom)
        return 0;
    // The strip is a few pixels wider than its three icons: its left edge counts as the third.
    const int32_t icon = (strip.right - 2 - rec->x) / 20 + 1;
    return icon > 3 ? 3 : icon;
}

MRESULT CWinMgr::OnInWinFrame(void* param)
{
    auto* rec = static_cast<const MSGS_WinMgrRectPt*>(param);
    if (!rec || !rec->rect)
        return 0;
    m_frameIcon = uint32_t(OnOverWinIcon(param));
    if (m_frameIcon)
        return 0;
    const RECT& r = *rec->rect;
    // Strictly inside the inset is content. With a left edge of 100, x from 100 to 107 is frame
    // and 108 is not.
    if (rec->x > r.left + FRAMEGROWINSET && rec->x < r.right - FRAMEGROWINSET && rec->y > r.top + FRAMEGROWINSET
        && rec->y < r.bottom - FRAMEGROWINSET)
        return 0;
    // Over the frame there is no control to explain, so a pending hover tooltip is cancelled.
    GPSend(GP_TIME_MGR, TIMEMGR_STOP_TIMER, MsgParam(WINMGR_TIMER_HOVER));
    return 1;
}

MRESULT CWinMgr::OnWinCheckIcons(void*)
{
    IMObject* window = m_lastPkt.window;
    if (!window || !window->Msg(WIN_GET_FLAG2, nullptr))
        return 0;
    auto* rect = reinterpret_cast<const RECT*>(window->Msg(CTL_GET_RECT, nullptr));
    MSGS_WinMgrRectPt at { rect, m_lastPkt.x, m_lastPkt.y };
    const MRESULT icon = OnOverWinIcon(&at);
    if (!icon)
        return 0;
    // Stored from 0 here, while OnOverWinIcon counts from 1. The click below and OnTooltip rely on
    // 0 being close and 2 minimize.
    m_frameIcon = uint32_t(icon - 1);
    m_lastPkt.target = this;
    OnSetCursor(MsgParam(WINMGR_CURSOR_ARROW));
    // Only a left press acts. Other packets over an icon set the arrow cursor and are used up as
    // well, because the answer is 1 either way.
    if (m_lastPkt.event == MOUSE_LEFT_DOWN) {
        // Closing may drop the last other reference to the window while its own message is still
        // running.
        Ref<IMObject> hold = Ref<IMObject>::Retain(window);
        if (m_frameIcon == 0)
            window->Msg(WIN_CLOSE, nullptr);
        else if (m_frameIcon == 1)
            window->Msg(WIN_MAXIMIZE, MsgParam(window->Msg(WIN_IS_MAXIMIZED, nullptr) ? 0 : 1));
        else
            window->Msg(WIN_MINIMIZE, nullptr);
    }
    return 1;
}

MRESULT CWinMgr::OnTooltip(void* param)
{
    auto* rec = static_cast<const MSGS_CtlTooltip*>(param);
    IMObject* owner = GPObj(GP_ROLLOVER_CTL);
    if (!rec || !owner)
        return 1;
    // The middle icon has two texts, picked by the state of the window in GP_ROLLOVER_CTL: 485
    // when it is maximized and 461 when it is not.
    uint32_t id = m_frameIcon == 0 ? 460 : m_frameIcon == 2 ? 462 : owner->Msg(WIN_IS_MAXIMIZED, nullptr) ? 485 : 461;
    // The tooltip control joins with the controls; until then the text is only looked up.
    GPSend(GP_RSC_MGR, RSCMGR_RSC_ADR, MsgParam(id));
    return 1;
}

MRESULT CWinMgr::OnDrawAllFrames(void*)
{
    MSGS_DbSendMsg send { WIN_UPDATE, nullptr };
    GPSend(GP_LIST_CONTROLS, DBOBJECT_SEND_ALL, &send);
    return 0;
}
