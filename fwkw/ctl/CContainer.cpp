/*
 * Fills the area given by the parent, paints one background and then the children on top. Msg
 * sorts the ids first: database ids go straight to CDbObject, a few control ids are answered here,
 * and the remaining control ids fall back to CControl. The setters only store what OnDraw later
 * reads, so a new image shows at the next CTL_DRAW.
 */
#include "fwkw/ctl/CContainer.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkw/ctl/CtlLineReader.h"
#include "fwkw/sdk/IDialog.h"
#include "fwkw/ctl/CtlPaint.h"
#include "fwkw/sdk/IDraw.h"
#include "fwkw/sdk/IUIStyleMgr.h"

IControl* MakeContainer(IControl* parent, unsigned int id)
{
    return (new CContainer(parent, id))->AsControl();
}

IControl* MakeContainer(wchar_t** cursor, IControl** parent)
{
    // Only the id is read; the rest of the line is left alone.
    CtlLineReader line(cursor, parent);
    int32_t id = 0;
    line.Int(id);
    if (!line.Commit())
        return nullptr;
    return MakeContainer(line.Parent(), static_cast<unsigned int>(id));
}

CContainer::CContainer(IMObject* parent, unsigned int id)
    : CControl(parent, id)
{
    m_loc = { LOC_ALL, 0, 0, 0, 0, 0 };
    // Replaces the base default of 0x30, so that OnDraw asks the style manager for the colour.
    m_bkColor = 0;
}

MRESULT CContainer::Msg(unsigned int msg, void* param)
{
    if ((msg & 0xff00) == 0x0100)
        return CDbObject::Msg(msg, param);
    switch (msg) {
    case OBJ_TYPE_CODE: return CTLTYPE_CONTAINER;
    case CTL_RESIZE: return OnResize(param);
    case CTL_KEY: return 0;
    case DLG_END: return CControl::Msg(msg, param);
    case CTL_DRAW: return OnDraw(param);
    case CTL_SET_4145: return OnSetImage(param);
    case CTL_SET_POPUP: return OnSetPopup(param);
    default:
        // Other ids outside the control interface stop here: window closes and redraw requests
        // are not passed up.
        return MsgInterface(msg) == 0x41 ? CControl::Msg(msg, param) : 0;
    }
}

MRESULT CContainer::OnResize(void* param)
{
    auto* area = static_cast<RECT*>(param);
    if (m_parent)
        m_draw = reinterpret_cast<IMObject*>(m_parent->Msg(CTL_GET_DRAW, nullptr));
    // A hidden container keeps its old rectangles, and its children are not laid out either.
    if (!m_visible || !area)
        return 0;
    // The location rule is not read and the parent's area is not shrunk.
    m_rect = *area;
    m_client = m_rect;
    // Docked children cut their strips from m_layout, while m_client stays the full area for
    // children placed by the parent's client rectangle.
    m_layout = m_client;
    ForEachChild([&](IMObject* child) { child->Msg(CTL_RESIZE, &m_layout); });
    m_laidOut = true;
    return 0;
}

MRESULT CContainer::OnDraw(void*)
{
    IMObject* draw = PaintContext();
    if (!draw)
        return 0;
    CtlPaint::ImageLock lock(draw);
    const RECT r = m_rect;
    // The style manager paints the children between its start and end calls, so this branch
    // returns before DrawChildren could paint them twice.
    if (m_dropDownHolder) {
        MSGS_UIWin win { Window(), &r, UIS_CBLIST_WINDOW };
        GPSend(GP_UISTYLE_MGR, UI_WIN_START, &win);
        MSGS_UICtlRect children { this, &r };
        GPSend(GP_UISTYLE_MGR, UI_DRAW_CHILDREN, &children);
        GPSend(GP_UISTYLE_MGR, UI_WIN_END, &win);
        return 0;
    }
    if (m_image) {
        MSGS_DrawImgRect tile { m_image, &r };
        SendMsg(draw, DRAW_IMG_TILE_FILL, &tile);
    } else if (m_bkColor == GRADIENT_BACKGROUND) {
        MSGS_DrawGradient gradient { 0, 0xFF381F1F, 0xFFC08F83, &r };
        SendMsg(draw, DRAW_GRADIENT_RECT, &gradient);
    } else {
        // Zero falls through twice: first to the style's label background, then to
        // PLAIN_BACKGROUND if the style also answers 0.
        uint32_t colour = m_bkColor;
        if (!colour) {
            MSGS_UIColor ask { UIS_LABEL, CTRL_BACKGROUND, 2 };
            colour = static_cast<uint32_t>(GPSend(GP_UISTYLE_MGR, UI_COLOR, &ask));
        }
        CtlPaint::Fill(draw, colour ? colour : CtlPaint::PLAIN_BACKGROUND, r);
    }
    RECT save = r;
    SendMsg(draw, DRAW_SAVE_RECT, &save);
    DrawChildren();
    return 0;
}

MRESULT CContainer::OnSetImage(void* param)
{
    // No reference is taken, so the sender must keep the image alive while the container may still
    // draw it.
    m_image = static_cast<IMObject*>(param);
    return 0;
}

MRESULT CContainer::OnSetPopup(void* param)
{
    m_dropDownHolder = true;
    m_image = static_cast<IMObject*>(param);
    return 0;
}
