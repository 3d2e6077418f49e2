// What a window does with the platform's events: draws present the image, mouse events become
// mouse packets for the window manager, keys and typed text become key codes, the close box
// closes the window, and the private wake-up event dispatches the main message queue. The main
// queue is also dispatched after every key, close and mouse button or move event handled here,
// so messages posted from other threads are delivered whenever the user acts.

#include "fwkw/win/CWindowMac.h"

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IImage.h"
#include "fwkc/sdk/IMsgQueue.h"
#include "fwkc/sdk/ISystem.h"
#include "fwkw/sdk/IControl.h"
#include "fwkw/sdk/IDraw.h"
#include "fwkw/win/CWinMgr.h"
#include "fwkw/win/PlatformHandle.h"

namespace {

// Process-wide, as there is one pointer: the packet kind that moves produce (6 without a button,
// else the kind of the button held since its down); the first-draw notices were posted.
uint32_t g_mouseTrack = MOUSE_MOVE;
bool g_firstDrawPosted = false;

void DrainMainQueue()
{
    GPSend(GP_MAIN_QUEUE, MSGQUEUE_DISPATCH);
}

void PostToMainQueue(IMObject* target, uint32_t msg)
{
    MSGS_MsgQueuePost post { target, msg, 0, nullptr };
    GPSend(GP_MAIN_QUEUE, MSGQUEUE_POST, &post);
}

// The framework key code of a key event: Control (the framework's Command) with a letter gives
// the letter's code AND 31 (Command+C 3, +V 22, +X 24); every other key comes as its code.
bool IsInput(platform::EventKind kind)
{
    using K = platform::EventKind;
    return kind == K::Key || kind == K::Text || kind == K::Drop || kind == K::MouseDown || kind == K::MouseUp
        || kind == K::MouseMove || kind == K::Wheel;
}

uint32_t KeyCodeOf(const platform::Event& e)
{
    uint32_t c = e.key;
    bool command = e.modifiers & (platform::MOD_CTRL | platform::MOD_SUPER);
    if (command && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
        return c & 31;
    return c;
}

} // namespace

bool CWindowMac::OnPlatformEvent(const platform::Event& e)
{
    if (m_destroyed)
        return false;
    // A handler may close this window: it stays readable until the handler returns.
    Ref<IMObject> hold = Ref<IMObject>::Retain(this);
    using K = platform::EventKind;
    // Input may come before the platform's first draw: the controls it reaches are laid out and
    // painted first, as the user would see them.
    if (!m_drawnOnce && IsInput(e.kind))
        FirstPaint();
    switch (e.kind) {
    case K::Draw: return OnPlatformDraw();
    case K::BoundsChanged: return OnBoundsChanged(e);
    case K::Key: return OnKeyEvent(e);
    case K::Text: return OnTextEvent(e);
    case K::Drop: return OnDropEvent(e);
    case K::DragEnter:
    case K::DragMove:
    case K::DragLeave: return OnDragEvent(e);
    case K::Close: return OnCloseBox();
    case K::Activate:
        Msg(WIN_USE_MENU, nullptr);
        return false;
    case K::MouseDown: return OnMouseDown(e);
    case K::MouseUp: return OnMouseUp(e);
    case K::MouseMove: return OnMouseTrack(e);
    case K::Wheel: return OnMouseWheel(e);
    case K::Posted:
        if (e.code != CWinMgr::WAKE_EVENT)
            return false;
        DrainMainQueue();
        return true;
    default: return false;
    }
}

bool CWindowMac::OnPlatformDraw()
{
    if (!m_drawnOnce) {
        // The platform is asked for another draw, which presents the image.
        FirstPaint();
        return true;
    }
    UpdateWindowSizes();
    if (m_resized) {
        m_resized = false;
        Msg(WIN_RESIZE, nullptr);
    }
    if (m_needsLayout) {
        Msg(WIN_RESIZE, nullptr);
        Msg(WIN_REDRAW, nullptr);
        m_needsLayout = false;
        Msg(WIN_DRAW_FRAME, nullptr);
    }
    if (m_dragHilite)
        PaintDragHilite(); // over whatever the controls painted meanwhile
    if (!m_contentCaptured && m_image) {
        MSGS_ImgRefresh2 show { WindowHandle(m_platform), m_rect, 1 };
        m_image->Msg(IMG_REFRESH2, &show);
    }
    if (!g_firstDrawPosted) {
        g_firstDrawPosted = true;
        PostToMainQueue(GPObj(GP_SYSTEM), SYSTEM_NOTIFY_ALL);
        PostToMainQueue(GPObj(GP_APP), SYSTEM_NOTIFY);
    }
    if (!m_notifiedOnce) {
        m_notifiedOnce = true;
        PostToMainQueue(GPObj(GP_WINMGR), WINMGR_NOTIFY_ONCE);
    }
    return true;
}

void CWindowMac::FirstPaint()
{
    // Lays the window out and paints its image, once: the layout it makes is the current one,
    // whatever bounds changes came before it.
    UpdateWindowSizes();
    m_drawnOnce = true;
    m_resized = false;
    m_needsLayout = false;
    Msg(WIN_CTRLS_CHANGED, nullptr);
    if (m_animKind == 1 && !m_animStarted)
        StartAnimation(true);
}

bool CWindowMac::OnBoundsChanged(const platform::Event& e)
{
    bool resized = e.bounds.w != m_rect.right + 1 || e.bounds.h != m_rect.bottom + 1;
    UpdateWindowSizes();
    if (resized) {
        m_resized = true;
        m_needsLayout = true;
    }
    if (Backend())
        Backend()->Invalidate(m_platform);
    return true;
}

bool CWindowMac::OnKeyEvent(const platform::Event& e)
{
    if (!e.key)
        return false;
    GPSend(GP_WINMGR, CTL_KEY, MsgParam(KeyCodeOf(e)));
    DrainMainQueue();
    return true;
}

bool CWindowMac::OnTextEvent(const platform::Event& e)
{
    // Typed text arrives as Unicode code points, one key each.
    for (char32_t c : e.text)
        GPSend(GP_WINMGR, CTL_KEY, MsgParam(static_cast<uint32_t>(c)));
    DrainMainQueue();
    return true;
}

bool CWindowMac::OnCloseBox()
{
    GPSend(GP_WINMGR, WINMGR_MOUSE_GRAB, nullptr);
    Msg(WIN_CLOSE, nullptr);
    DrainMainQueue();
    return true;
}

CWindowMac* CWindowMac::WindowForEvent(const platform::Event& e)
{
    CWindowMac* w = FindWindow(e.screenX, e.screenY);
    return w ? w : this;
}

void CWindowMac::SendMousePacket(CWindowMac* w, uint32_t kind, const platform::Event& e, int32_t wheel)
{
    MOUSEPKT pkt {};
    pkt.event = kind;
    pkt.x = e.screenX - w->m_device.screenX;
    pkt.y = e.screenY - w->m_device.screenY;
    pkt.wheel = wheel;
    pkt.window = w;
    pkt.time = static_cast<uint32_t>(e.time);
    pkt.screenX = e.screenX;
    pkt.screenY = e.screenY;
    GPSend(GP_WINMGR, WINMGR_MOUSE_EVENT, &pkt);
}

bool CWindowMac::OnMouseDown(const platform::Event& e)
{
    CWindowMac* w = WindowForEvent(e);
    if (Backend() && !Backend()->AppActive())
        return false; // the platform activates the program first
    MSGS_WinFrameHit hit { 0, e.screenX - w->m_device.screenX, e.screenY - w->m_device.screenY,
        static_cast<uint32_t>(e.button) };
    if (w->Msg(WIN_HIT_TEST, &hit))
        return true; // the frame moved or resized the window
    static constexpr uint32_t DOWN[] = { MOUSE_LEFT_DOWN, MOUSE_RIGHT_DOWN, MOUSE_MIDDLE_DOWN };
    static constexpr uint32_t DOUBLE[] = { MOUSE_LEFT_DOUBLE, MOUSE_RIGHT_DOUBLE, MOUSE_MIDDLE_DOUBLE };
    static constexpr uint32_t DRAG[] = { MOUSE_LEFT_DRAG, MOUSE_RIGHT_DRAG, MOUSE_MIDDLE_DRAG };
    if (e.button < 1 || e.button > 3)
        return false;
    int i = e.button - 1;
    g_mouseTrack = DRAG[i];
    SendMousePacket(w, e.clicks == 2 ? DOUBLE[i] : DOWN[i], e);
    DrainMainQueue();
    return true;
}

bool CWindowMac::OnMouseUp(const platform::Event& e)
{
    g_mouseTrack = MOUSE_MOVE;
    static constexpr uint32_t UP[] = { MOUSE_LEFT_UP, MOUSE_RIGHT_UP, MOUSE_MIDDLE_UP };
    if (e.button < 1 || e.button > 3)
        return false;
    SendMousePacket(WindowForEvent(e), UP[e.button - 1], e);
    DrainMainQueue();
    return true;
}

bool CWindowMac::OnMouseTrack(const platform::Event& e)
{
    // A move with no button held ends a drag whose release never came: the window that took the
    // press closed before it, so the platform had no window left to send the release to.
    if (e.button == 0)
        g_mouseTrack = MOUSE_MOVE;
    CWindowMac* w = WindowForEvent(e);
    // A control that holds the capture gets every move until the release, wherever the pointer
    // is: the frame shows its cursors only when nothing holds it.
    if (!GPSend(GP_WINMGR, WINMGR_GET_GRAB)) {
        MSGS_WinFrameHit hit { 0, e.screenX - w->m_device.screenX, e.screenY - w->m_device.screenY, 0 };
        if (w->Msg(WIN_HIT_TEST, &hit))
            return true;
    }
    SendMousePacket(w, g_mouseTrack, e);
    DrainMainQueue();
    return true;
}

bool CWindowMac::OnMouseWheel(const platform::Event& e)
{
    SendMousePacket(WindowForEvent(e), MOUSE_WHEEL, e, e.wheel * 120);
    return true;
}
