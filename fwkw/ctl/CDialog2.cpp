/*
 * Runs a dialog whose frame, title bar and hit testing come from the style manager, while
 * CDialogBase keeps the common state. The constructor creates the window with drawing off, and
 * OnInitShown turns it on; OnDialogDraw paints nothing before that. Each paint is a bracket of
 * UI_WIN_START and UI_WIN_END, with the title, the saved background and the child controls in
 * between.
 */
#include "fwkw/ctl/CDialog2.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkw/ctl/CtlPaint.h"
#include "fwkw/sdk/IDraw.h"
#include "fwkw/sdk/IUIStyleMgr.h"
#include "fwkw/sdk/IWindow.h"

namespace {

constexpr uint32_t DIALOG_WINDOW_COLOUR = 62;
constexpr uint32_t WINDOW_KIND = 41;
constexpr POINT NO_MOUSE_YET { 50, 50 };
// Hit codes of the style manager's title-bar test.
constexpr MRESULT HIT_TITLE = 2;
constexpr MRESULT HIT_CLOSE = 3;

} // namespace

// An embedded dialog gets a dialog window and its own style group, others a tool window. If no
// window is made, the setup messages are skipped.
CDialog2::CDialog2(IMObject* owner, unsigned int id, int w, int h, const wchar_t* title, bool nonmodal,
    const POINT* at, bool embed)
    : CDialogBase(owner, id, title)
    , m_embed(embed)
    , m_group(embed ? UIS_DLG_WINDOW_NF : UIS_DLG_WINDOW)
{
    m_modeFlag = nonmodal;
    POINT p = Position(at, &NO_MOUSE_YET);
    const WINTYPE type = embed ? WINTYPE_DIALOG : WINTYPE_TOOL;
    Attach(reinterpret_cast<IMObject*>(MakeWindow(type, nullptr, p.x, p.y, w, h, true, false)));
    if (!m_dlgWindow)
        return;
    m_dlgWindow->Msg(CTL_SET_KIND, MsgParam(WINDOW_KIND));
    m_dlgWindow->Msg(WIN_SET_CUSTOM_FLAGS, nullptr);
    m_dlgWindow->Msg(WIN_SET_COLOR, MsgParam(uint32_t(m_modeFlag) | DIALOG_WINDOW_COLOUR));
    m_dlgWindow->Msg(CTL_CAN_DRAW, nullptr);
}

// The height comes from the style manager. At 24, a custom frame moves the content down by 25, and
// a platform frame extends the client area up by 24.
void CDialog2::LayoutTitleBar()
{
    const auto t = static_cast<int32_t>(GPSend(GP_UISTYLE_MGR, UI_TITLE_BAR_HEIGHT));
    if (m_customFrame)
        m_layout.top += t + 1;
    else
        m_client.top -= t;
}

MRESULT CDialog2::OnDialogMouse(MOUSEPKT* pkt)
{
    const RECT frame = m_rect;
    MSGS_UIWinHitTest test { m_dlgWindow, nullptr, &frame, pkt, 1 };
    // The test runs for every mouse event, but its result is acted on only for a left press.
    const MRESULT hit = GPSend(GP_UISTYLE_MGR, UI_WIN_HIT_TEST, &test);
    if (pkt->event == MOUSE_LEFT_DOWN) {
        if (hit == HIT_CLOSE) {
            Msg(DLG_END, nullptr);
            return 0;
        }
        // Dragging is limited to the custom frame, while a close hit above ends the dialog under
        // either frame.
        if (hit == HIT_TITLE && m_customFrame)
            return DoWinDrag(pkt);
    }
    GPSend(GP_WINMGR, WINMGR_SET_CURSOR, MsgParam(WINMGR_CURSOR_ARROW));
    return 0;
}

MRESULT CDialog2::OnDialogDraw()
{
    // Until DLG_INIT has laid the dialog out and switched drawing on, the window's own redraws
    // paint nothing.
    IMObject* draw = PaintContext();
    if (!draw || !SendMsg(m_dlgWindow, CTL_IS_DRAW_ENABLED))
        return 0;
    wchar_t title[DLG_FULL_TITLE_CHARS + 1];
    FullTitle(title);
    const RECT r = m_rect;
    CtlPaint::ImageLock lock(draw);
    if (!m_embed)
        draw->Msg(DRAW_ALPHA_CLEAR, nullptr);
    MSGS_UIWin win { m_dlgWindow, &r, m_group };
    GPSend(GP_UISTYLE_MGR, UI_WIN_START, &win);
    if (m_customFrame) {
        MSGS_UIWinTitle bar { m_dlgWindow, title, 1 };
        GPSend(GP_UISTYLE_MGR, UI_WIN_TITLE, &bar);
    } else {
        SendMsg(m_dlgWindow, WIN_SET_TITLE, title);
    }
    // Saved after the frame and before the children, so that the saved picture holds the
    // background without any control on it.
    draw->Msg(DRAW_SAVE, nullptr);
    MSGS_UICtlRect children { this, &r };
    GPSend(GP_UISTYLE_MGR, UI_DRAW_CHILDREN, &children);
    GPSend(GP_UISTYLE_MGR, UI_WIN_END, &win);
    return 0;
}

MRESULT CDialog2::OnSetTitle(void* param, bool appended)
{
    CDialogBase::OnSetTitle(param, appended);
    // A custom frame's title is painted, and even the platform's title is sent from OnDialogDraw,
    // so a new title shows only after a repaint.
    Repaint();
    return 0;
}

MRESULT CDialog2::OnReframe()
{
    const RECT r = m_rect;
    MSGS_UIWin end { m_dlgWindow, &r, UIS_DLG_WINDOW };
    GPSend(GP_UISTYLE_MGR, UI_WIN_END, &end);
    return CDialogBase::OnReframe();
}

MRESULT CDialog2::OnRedraw()
{
    SendMsg(m_dlgWindow, WIN_REDRAW);
    SendMsg(m_dlgWindow, WIN_UPDATE);
    return 0;
}

// The order matters: drawing is enabled first, or the repaint would return early, and the window
// is shown last, after the repaint has been asked for.
void CDialog2::OnInitShown()
{
    SendMsg(m_dlgWindow, CTL_CAN_DRAW, MsgParam(1));
    Repaint();
    SendMsg(m_dlgWindow, WIN_SHOW);
}

void CDialog2::OnEndStarts()
{
    GPSend(GP_WINMGR, WINMGR_SET_FOCUS, nullptr);
}
