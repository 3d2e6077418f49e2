#include "fwkw/ctl/CDividerBar.h"

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkw/ctl/CtlLineReader.h"
#include "fwkw/ctl/CtlPaint.h"
#include "fwkw/sdk/IDividerBar.h"
#include "fwkw/sdk/IDraw.h"

#include <algorithm>
#include <cstdint>

IControl* MakeDividerBar(IControl* parent, unsigned int id, CTRLLOC* loc)
{
    return (new CDividerBar(parent, id, loc))->AsControl();
}

IControl* MakeDividerBar(wchar_t** cursor, IControl** parent)
{
    CtlLineReader line(cursor, parent);
    int32_t id = 0, unused1 = 0, unused2 = 0;
    CTRLLOC loc {};
    line.IdLoc(id, loc);
    line.Int(unused1);
    line.Int(unused2);
    if (!line.Commit())
        return nullptr;
    return MakeDividerBar(line.Parent(), static_cast<unsigned int>(id), &loc);
}

CDividerBar::CDividerBar(IMObject* parent, unsigned int id, const CTRLLOC* loc)
    : CControl(parent, id, loc)
{
    m_bkColor = static_cast<uint32_t>(SendMsg(parent, CTL_GET_BKCOLOR));
}

MRESULT CDividerBar::Msg(unsigned int msg, void* param)
{
    if ((msg & 0xff00) == 0x0100)
        return CDbObject::Msg(msg, param);
    switch (msg) {
    case OBJ_TYPE_CODE: return CTLTYPE_DIVIDERBAR;
    case CTL_RESIZE: return OnResize(param);
    case CTL_MOUSE_EVENT: return OnMouseEvent(param);
    case CTL_DRAW: return OnDraw(param);
    default: return MsgInterface(msg) == 0x41 ? CControl::Msg(msg, param) : 0;
    }
}

MRESULT CDividerBar::OnResize(void* param)
{
    CControl::Msg(CTL_RESIZE, param);
    m_vertical = (m_rect.right - m_rect.left) < (m_rect.bottom - m_rect.top);
    return 0;
}

uint32_t CDividerBar::MovedSize(uint32_t size, uint32_t type, int32_t delta)
{
    const bool beyond = type == LOC_RIGHT || type == LOC_BOTTOM;
    int64_t moved = beyond ? int64_t(size) - delta : int64_t(size) + delta;
    return static_cast<uint32_t>(std::clamp<int64_t>(moved, 1, INT32_MAX));
}

CTRLLOC* CDividerBar::AdjustPriorControl()
{
    auto* prior = reinterpret_cast<IMObject*>(CDbObject::Msg(DBOBJECT_PRIOR_MAIN, nullptr));
    auto* loc = reinterpret_cast<CTRLLOC*>(SendMsg(prior, CTL_GET_LOC));
    if (!loc)
        return nullptr;
    loc->type = m_loc.type;
    // A size of 0 is the default size: the movement counts from the strip the control has now.
    uint32_t size = loc->size;
    if (size == 0) {
        if (auto* r = reinterpret_cast<const RECT*>(prior->Msg(CTL_GET_RECT, nullptr)))
            size = static_cast<uint32_t>(std::max<int64_t>(0,
                m_vertical ? int64_t(r->right) - r->left : int64_t(r->bottom) - r->top));
    }
    loc->size = MovedSize(size, loc->type, m_delta);
    return loc;
}

MRESULT CDividerBar::OnMouseEvent(void* param)
{
    auto* pkt = static_cast<MOUSEPKT*>(param);
    GPSend(GP_WINMGR, WINMGR_SET_CURSOR,
        MsgParam(m_vertical ? WINMGR_CURSOR_LEFT_RIGHT : WINMGR_CURSOR_UP_DOWN));
    if (!pkt)
        return 0;
    switch (pkt->event) {
    case MOUSE_LEFT_DOWN:
        GPSend(GP_WINMGR, WINMGR_MOUSE_GRAB, this);
        m_tracking = true;
        m_start = m_rect;
        m_ref = { pkt->x, pkt->y };
        m_screen = { pkt->screenX, pkt->screenY };
        break;
    case MOUSE_LEFT_UP:
        if (m_tracking)
            GPSend(GP_WINMGR, WINMGR_MOUSE_GRAB, nullptr);
        m_tracking = false;
        break;
    case MOUSE_LEFT_DRAG:
        // Only a drag that began on the bar moves it: otherwise the reference point is stale.
        if (m_tracking)
            Step(*pkt);
        break;
    default: break;
    }
    return 0;
}

void CDividerBar::Step(const MOUSEPKT& pkt)
{
    // The target may close the window holding the bar, and the relayout reaches the bar again.
    Ref<IMObject> hold = Ref<IMObject>::Retain(this);
    // Without a control before it the bar has nothing to resize.
    if (!CDbObject::Msg(DBOBJECT_PRIOR_MAIN, nullptr))
        return;
    const int32_t raw = m_vertical ? pkt.x - m_ref.x : pkt.y - m_ref.y;
    m_delta = raw;
    if (m_notify) {
        MSGS_CtlDividerChg change { m_vertical ? raw : 0, m_vertical ? 0 : raw, m_id };
        if (m_notify->Msg(CTL_DIVIDER_CHG, &change)) {
            m_screen = { pkt.screenX, pkt.screenY };
        } else {
            m_delta = 0;
            // Puts the pointer back where the last accepted step left it, where the platform
            // lets a program move the pointer (a stub on this one).
            POINT back = m_screen;
            GPSend(GP_WINMGR, WINMGR_SET_MOUSE_POS, &back);
        }
    }
    if (!AdjustPriorControl())
        return;
    SendMsg(m_parent, CTL_RELAYOUT);
    // The parent repaints what it laid out again (the window itself answers 0 to CTL_CHANGED).
    SendMsg(m_parent, CTL_CHANGED, MsgParam(1));
    m_start = m_rect;
    m_ref = { pkt.x, pkt.y };
}

MRESULT CDividerBar::OnDraw(void*)
{
    IMObject* draw = PaintContext();
    if (!draw)
        return 0;
    CtlPaint::ImageLock lock(draw);
    RECT r = m_rect;
    CtlPaint::Fill(draw, CtlPaint::Background(0), r);
    draw->Msg(DRAW_SAVE_RECT, &r);
    return 0;
}
