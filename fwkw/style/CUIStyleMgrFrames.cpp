// Window frames and title bars painted with the window entries of the selected set, the title
// bar's hit test, the mini window's icon bar and the repainting of a container's children over
// the style background.

#include "fwkw/style/CUIStyleMgr.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IDbObject.h"
#include "fwkc/sdk/IImage.h"
#include "fwkc/sdk/IRscMgr.h"
#include "fwkw/sdk/IControl.h"
#include "fwkw/sdk/IDraw.h"
#include "fwkw/sdk/IWinMgr.h"
#include "fwkw/sdk/IWindow.h"

namespace {

// Added to the top edge this gives the last row of the bar, since the rectangles here count both
// edges: rows top to top + 27 are 28 rows.
constexpr int32_t TITLE_BAND = 27;  // the title bar is 28 pixels high

IMObject* FrameRscImage(uint32_t item)
{
    return reinterpret_cast<IMObject*>(GPSend(GP_RSC_MGR, RSCMGR_RSC_OBJ, MsgParam(item)));
}

bool InsideInclusive(const RECT& r, int32_t x, int32_t y)
{
    return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

} // namespace

// Points the context at a control, its draw object and a style group, and puts both text cursors 8
// pixels in. Recording state and deferred elements are not touched.
void CUIStyleMgr::SetContext(IMObject* control, const RECT* rect, uint32_t group)
{
    m_ctx.control = control;
    m_ctx.draw = control ? reinterpret_cast<IMObject*>(control->Msg(CTL_GET_DRAW, nullptr)) : nullptr;
    // A null rectangle keeps the one already in the context.
    if (rect)
        m_ctx.rect = *rect;
    m_ctx.group = group;
    m_ctx.left = 8;
    m_ctx.right = 8;
    GetUISWinData(group);
}

// Leaves the context set when it returns. OnWinTitle depends on that, because it takes both the
// group and the window's rectangle from m_ctx. The returned 8 is the left inset SetContext has
// just stored.
MRESULT CUIStyleMgr::OnWinStart(void* param)
{
    auto* rec = static_cast<const MSGS_UIWin*>(param);
    if (!rec || !rec->control)
        return 0;
    SetContext(rec->control, rec->rect, rec->group);
    OnFill(MsgParam(CTRL_BACKGROUND));
    // Controls restore their area from this copy before they paint.
    Draw(DRAW_SAVE, nullptr);
    return 8;
}

// Sets the context again because whatever was painted since OnWinStart may have changed it.
// Outline and trim come last so that they lie over the window's contents.
MRESULT CUIStyleMgr::OnWinEnd(void* param)
{
    auto* rec = static_cast<const MSGS_UIWin*>(param);
    if (!rec || !rec->control)
        return 0;
    SetContext(rec->control, rec->rect, rec->group);
    OnOutline(MsgParam(CTRL_BACKGROUND));
    OnTrim(MsgParam(CTRL_BACKGROUND));
    return 0;
}

// Narrows m_ctx.rect to the title band, paints, then puts the whole rectangle back; the left and
// right cursors stay where the caption and icons moved them. Icons go from right to left: with all
// three flags and 16 pixel images they start at right - 24, right - 48 and right - 72.
MRESULT CUIStyleMgr::OnWinTitle(void* param)
{
    auto* rec = static_cast<const MSGS_UIWinTitle*>(param);
    if (!rec || !rec->control)
        return 0;
    if (rec->control != m_ctx.control)
        m_ctx.draw = reinterpret_cast<IMObject*>(rec->control->Msg(CTL_GET_DRAW, nullptr));
    m_ctx.control = rec->control;
    const RECT outer = m_ctx.rect;
    m_ctx.rect = { outer.left, outer.top, outer.right, outer.top + TITLE_BAND };
    m_ctx.left = 8;
    m_ctx.right = 8;
    OnFill(MsgParam(CTRL_BACKGROUND));
    if (rec->caption)
        PlaceText(CTRL_BACKGROUND, rec->caption, UI_ALIGN_LEFT, true);
    if (rec->iconFlags & 1)
        PlaceIcon(CTRL_BACKGROUND, FrameRscImage(2), UI_ALIGN_RIGHT, true);  // "close.bmp"
    if (rec->iconFlags & 2) {
        auto* window = reinterpret_cast<IMObject*>(rec->control->Msg(CTL_WINDOW, nullptr));
        bool maximized = window && window->Msg(WIN_IS_MAXIMIZED, nullptr);
        PlaceIcon(CTRL_BACKGROUND, FrameRscImage(maximized ? 40 : 39), UI_ALIGN_RIGHT, true);  // "dounmax.ico", "domax.ico"
    }
    if (rec->iconFlags & 4)
        PlaceIcon(CTRL_BACKGROUND, FrameRscImage(33), UI_ALIGN_RIGHT, true);  // "minimize.bmp"
    m_ctx.rect = outer;
    return 0;
}

// Gives 0 for an incomplete request, 1 for a point outside the title band and 2 for the band
// itself. The point and the frame must be in the same coordinates.
MRESULT CUIStyleMgr::OnWinHitTest(void* param)
{
    auto* rec = static_cast<const MSGS_UIWinHitTest*>(param);
    if (!rec || !rec->frame || !rec->pkt)
        return 0;
    const RECT& f = *rec->frame;
    const int32_t x = rec->pkt->x, y = rec->pkt->y;
    if (!InsideInclusive({ f.left, f.top, f.right, f.top + TITLE_BAND }, x, y))
        return 1;
    // This is where PlaceIcon puts a 16 pixel icon with the right cursor at 8: x is right - 8 -
    // 16, and y is top + (27 - 16 + 2) / 2 = top + 6. A change to either place must be made in
    // both.
    const bool inBox = InsideInclusive({ f.right - 24, f.top + 6, f.right - 8, f.top + 22 }, x, y);
    for (uint32_t bit = 0; bit < 3; ++bit) {
        if (rec->iconFlags & (1u << bit))
            return inBox ? 3 + bit : 2;
    }
    return 2;
}

MRESULT CUIStyleMgr::OnMiniIconBarStart(void* param)
{
    auto* rec = static_cast<const MSGS_UICtlRect*>(param);
    if (!rec || !rec->control || !rec->rect)
        return 0;
    const RECT& r = *rec->rect;
    // The context comes first because Draw sends to m_ctx.draw, which has to be this control's
    // before the area is saved. OnWinStart then sets it again with the taller frame.
    SetContext(rec->control, rec->rect, UIS_MINI_WINDOW);
    RECT saved { r.left - 2, r.top - 2, r.right + 2, r.bottom + 2 };
    Draw(DRAW_SAVE_RECT, &saved);
    RECT frame { r.left, r.top - 2, r.right, r.bottom + 2 };
    MSGS_UIWin start { rec->control, &frame, UIS_MINI_WINDOW };
    return OnWinStart(&start);
}

MRESULT CUIStyleMgr::OnMiniIconBarEnd(void* param)
{
    auto* rec = static_cast<const MSGS_UICtlRect*>(param);
    if (!rec || !rec->control || !rec->rect)
        return 0;
    const RECT& r = *rec->rect;
    RECT frame { r.left, r.top - 7, r.right + 7, r.bottom };
    MSGS_UIWin end { rec->control, &frame, UIS_MINI_WINDOW };
    return OnWinEnd(&end);
}

MRESULT CUIStyleMgr::OnDrawChildren(void* param)
{
    auto* rec = static_cast<const MSGS_UICtlRect*>(param);
    if (!rec || !rec->control || !rec->rect)
        return 0;
    // The children paint through this manager too: the caller's context comes back afterwards.
    Context outer = std::move(m_ctx);
    // A moved-from context has unspecified contents, so a new one is assigned before any child
    // uses it.
    m_ctx = Context {};
    IMObject* draw = reinterpret_cast<IMObject*>(rec->control->Msg(CTL_GET_DRAW, nullptr));
    IMObject* image = draw ? reinterpret_cast<IMObject*>(draw->Msg(DRAW_GET_IMAGE, nullptr)) : nullptr;
    // OnSafeInset works on a copy, so the caller's rectangle keeps its values.
    RECT area = *rec->rect;
    MSGS_UIRect inset { nullptr, &area };
    OnSafeInset(&inset);
    // The saved area must hold the background before the children draw, since OnSetupStyle
    // restores a control's rectangle from it. The image lock spans the whole paint and has to be
    // paired with the unlock below.
    SendMsg(draw, DRAW_SAVE_RECT, &area);
    SendMsg(image, IMG_LOCK);
    MSGS_DbSendMsg paint { CTL_DRAW, nullptr };
    rec->control->Msg(DBOBJECT_SEND_IMMEDIATE, &paint);
    SendMsg(image, IMG_UNLOCK);
    m_ctx = std::move(outer);
    return 0;
}
