/*
 * Creates the dialog's window and supplies the title-bar layout, mouse handling and painting that
 * CDialogBase leaves to its subclasses. LayoutTitleBar works out the title bar and close box; the
 * mouse and paint methods then use the same two rectangles, so layout has to come before both.
 * m_customFrame picks the branch in all three methods and must not differ between them, or clicks
 * and picture would no longer match.
 */
#include "fwkw/ctl/CDialog.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IRscMgr.h"
#include "fwkw/ctl/CtlPaint.h"
#include "fwkw/sdk/IDraw.h"
#include "fwkw/sdk/IWindow.h"

namespace {

constexpr uint32_t WINDOW_COLOUR = 62;
constexpr uint32_t TITLE_BAR_COLOUR = 49;
constexpr uint32_t CLOSE_BOX_IMAGE = 2;

bool Inside(const RECT& r, int32_t x, int32_t y)
{
    MSGS_SvcInsideRect in { x, y, &r };
    return GPSend(GP_SERVICES, SVC_INSIDE_RECT, &in) != 0;
}

} // namespace

CDialog::CDialog(IMObject* owner, unsigned int id, int w, int h, const wchar_t* title, bool modal, const POINT* at)
    : CDialogBase(owner, id, title)
{
    m_modeFlag = modal;
    POINT p = Position(at, nullptr);
    auto* ownerWindow = reinterpret_cast<IControl*>(GPObj(GP_MENUBAR_WINDOW));
    Attach(reinterpret_cast<IMObject*>(MakeWindow(WINTYPE_DIALOG, ownerWindow, p.x, p.y, w, h, true, false)));
    // Without a window the constructor stops here, and the object exists with m_dlgWindow null.
    if (!m_dlgWindow)
        return;
    // The mode flag fills the lowest bit of the colour value: 62 for a modeless dialog, 63 for a
    // modal one.
    m_dlgWindow->Msg(WIN_SET_COLOR, MsgParam(uint32_t(m_modeFlag) | WINDOW_COLOUR));
    GPSend(GP_KEY_TARGET, CTL_END_TOOLTIP);
}

// With a custom frame and a text height of 16, the bar is 24 high and the content starts at 25,
// one below it. Otherwise the client area is extended 24 upwards.
void CDialog::LayoutTitleBar()
{
    m_titleBar = m_client;
    if (!m_customFrame) {
        m_client.top -= 24;
    } else {
        int32_t h = CtlPaint::PROMPT_TEXT_HEIGHT;
        if (IMObject* draw = Draw()) {
            // The font has to be selected before its height is measured; with no drawing context
            // the constant above stands in.
            CtlPaint::UsePromptText(this);
            h = static_cast<int32_t>(draw->Msg(DRAW_TEXT_HEIGHT, nullptr));
        }
        m_titleBar.bottom = m_titleBar.top + h + 8;
        m_layout.top = m_titleBar.top + h + 9;
    }
    m_closeBox = { m_titleBar.right - 20, m_titleBar.top + 4, m_titleBar.right - 4, m_titleBar.top + 20 };
}

MRESULT CDialog::OnDialogMouse(MOUSEPKT* pkt)
{
    // The close box and the title bar are the dialog's own only when it paints them: under the
    // platform's frame that corner is the content's.
    if (pkt->event == MOUSE_LEFT_DOWN && m_customFrame) {
        // The close box lies within the title bar, so it is tested first; the other way round, a
        // click on it would start a drag.
        if (Inside(m_closeBox, pkt->x, pkt->y)) {
            Msg(DLG_END, nullptr);
            return 0;
        }
        if (Inside(m_titleBar, pkt->x, pkt->y))
            return DoWinDrag(pkt);
    }
    GPSend(GP_WINMGR, WINMGR_SET_CURSOR, MsgParam(WINMGR_CURSOR_ARROW));
    return 0;
}

MRESULT CDialog::OnDialogDraw()
{
    IMObject* draw = PaintContext();
    if (!draw)
        return 0;
    wchar_t title[DLG_FULL_TITLE_CHARS + 1];
    FullTitle(title);
    {
        // The lock lasts to the end of this block, so it is released before WIN_UPDATE is sent to
        // the window.
        CtlPaint::ImageLock lock(draw);
        CtlPaint::Fill(draw, m_bkColor, m_rect);
        if (m_customFrame) {
            CtlPaint::Fill(draw, TITLE_BAR_COLOUR, m_titleBar);
            CtlPaint::Frame(draw, 8, m_titleBar);
            CtlPaint::UsePromptText(this);
            CtlPaint::Text(draw, 0xFF000000, m_titleBar.left + 6, m_titleBar.top + 16, title);
            if (auto* box = reinterpret_cast<IMObject*>(GPSend(GP_RSC_MGR, RSCMGR_RSC_OBJ, MsgParam(CLOSE_BOX_IMAGE)))) {
                MSGS_DrawCopy copy { box, m_closeBox.left, m_closeBox.top };
                draw->Msg(DRAW_COPY, &copy);
            }
        } else {
            SendMsg(m_dlgWindow, WIN_SET_TITLE, title);
        }
        // Styled controls restore the saved background before they paint: it is the dialog's.
        draw->Msg(DRAW_SAVE, nullptr);
        DrawChildren();
    }
    SendMsg(m_dlgWindow, WIN_UPDATE);
    return 0;
}
