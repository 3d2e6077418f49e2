// CWindowMac while another program drags something over it: entering makes the window's
// document the drag document (gp slot 200) and the current one, brings the window to the
// front when the session rolls windows over during drags, and shows the drag highlight, a
// band along the content's edges that says "you may drop here"; leaving hides it. The drag
// document is held only while the drag is over the window: once it left, a revert or switch
// given in another window must act on that window's document, not on the one dragged across.

#include "fwkw/win/CWindowMac.h"

#include "fwkc/image/ImgLayout.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkw/sdk/IControl.h"
#include "fwkw/sdk/IDocMgr.h"
#include "fwkw/sdk/IDraw.h"
#include "fwkw/sdk/ISessionMgr.h"

#include <cstring>

namespace {

// The band is as wide as a custom frame, in the selection fill colour (a palette entry).
constexpr int32_t HILITE_WIDTH = 3;
constexpr uint32_t HILITE_COLOUR = 116;

} // namespace

bool CWindowMac::OnDragEvent(const platform::Event& e)
{
    using K = platform::EventKind;
    if (e.kind == K::DragLeave) {
        GPHold(GP_DRAG_DOC, nullptr);
        ShowDragHilite(false);
        return true;
    }
    if (e.kind != K::DragEnter)
        return true;
    auto* doc = reinterpret_cast<IMObject*>(Msg(CTL_GET_DOC_CONTEXT, nullptr));
    GPHold(GP_DRAG_DOC, doc);
    GPSend(GP_DOC_MGR, DOCMGR_SET_CUR_DOC, doc);
    auto* session = reinterpret_cast<const SESSIONDATA*>(GPSend(GP_SESSION_MGR, SESSION_GET_DATA));
    if (session && (session->rolloverDrag || session->rolloverAlways)) {
        pgp[GP_CUR_WINDOW] = this;
        pgp[GP_ROLLOVER_CTL] = this;
        MSGS_WinMgrWinZ front { this, 13 };
        GPSend(GP_WINMGR, WINMGR_ADJUST_WIN_Z, &front);
    }
    ShowDragHilite(true);
    return true;
}

void CWindowMac::ShowDragHilite(bool show)
{
    if (show == m_dragHilite || m_destroyed)
        return;
    IMGINFO* info = ImgInfoOf(m_image);
    if (!ImgInfoUsable(info))
        return;
    m_dragHilite = show;
    if (show) {
        // What the band covers comes back when it goes.
        m_underHilite.assign(info->pixels, info->pixels + info->size);
        PaintDragHilite();
        SendMsg(m_image, IMG_REFRESH, &m_rect);
        return;
    }
    if (m_underHilite.size() == info->size)
        std::memcpy(info->pixels, m_underHilite.data(), info->size);
    m_underHilite.clear();
    m_underHilite.shrink_to_fit();
    // Controls that painted themselves meanwhile are painted again over what came back.
    Msg(WIN_REDRAW, nullptr);
    Msg(WIN_UPDATE, nullptr);
}

void CWindowMac::PaintDragHilite()
{
    if (!m_draw)
        return;
    SendMsg(m_draw, DRAW_L_COLOR, MsgParam(HILITE_COLOUR));
    for (int32_t i = 0; i < HILITE_WIDTH; ++i) {
        RECT r { m_rect.left + i, m_rect.top + i, m_rect.right - i, m_rect.bottom - i };
        SendMsg(m_draw, DRAW_D_RECT_P, &r);
    }
}
