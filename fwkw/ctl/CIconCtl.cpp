/*
 * Implements a clickable image in two forms, chosen at creation: a push icon that reports a click
 * on release, and a switch that changes on each press. Mouse events go through OnMouseEvent to
 * PushMouse or SwitchMouse, which update the state, repaint through SetState and then tell the
 * target through SendSelect. m_state is only the look handed to the style manager; m_armed and
 * m_down decide what a press or release means.
 */
#include "fwkw/ctl/CIconCtl.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkw/ctl/CtlLineReader.h"
#include "fwkw/ctl/CtlPaint.h"
#include "fwkw/sdk/IDraw.h"
#include "fwkw/sdk/IImageCtl.h"
#include "fwkw/sdk/IUIStyleMgr.h"
#include "fwkw/sdk/IWinMgr.h"

namespace {

constexpr uint32_t ICON_CTL_KIND = 43;

} // namespace

IControl* MakeIconCtl(IControl* parent, unsigned int id, CTRLLOC* loc, const wchar_t* name, bool isSwitch)
{
    auto* icon = new CIconCtl(parent, id, loc, isSwitch);
    icon->AdoptImageFile(name);
    return icon->AsControl();
}

IControl* MakeIconCtl(wchar_t** cursor, IControl** parent)
{
    return CImageOwnerCtl::MakeFromLine(cursor, parent,
        [](CtlLineReader& line, unsigned int id, CTRLLOC* loc, const wchar_t* name) {
            return MakeIconCtl(line.Parent(), id, loc, name, line.Flag(L"SWITCH"));
        });
}

CIconCtl::CIconCtl(IMObject* parent, unsigned int id, const CTRLLOC* loc, bool isSwitch)
    : CImageOwnerCtl(parent, id, loc)
    , m_switch(isSwitch)
{
    Msg(CTL_SET_KIND, MsgParam(ICON_CTL_KIND));
}

MRESULT CIconCtl::Msg(unsigned int msg, void* param)
{
    // Numbers 0x0100 to 0x01ff go straight to CDbObject, past CImageOwnerCtl. The test comes
    // first, so a case below with such a number would never be reached.
    if ((msg & 0xff00) == 0x0100)
        return CDbObject::Msg(msg, param);
    switch (msg) {
    case OBJ_TYPE_CODE: return CTLTYPE_ICON;
    case CTL_DRAW: return OnDraw(param);
    case CTL_MOUSE_EVENT: return OnMouseEvent(param);
    case BTN_SET_STATE: return OnSetState(param);
    default: return CImageOwnerCtl::Msg(msg, param);
    }
}

MRESULT CIconCtl::OnDraw(void*)
{
    IMObject* draw = PaintContext();
    if (!draw)
        return 0;
    CtlPaint::ImageLock lock(draw);
    MSGS_UISetup setup { this, UIS_ICON };
    GPSend(GP_UISTYLE_MGR, UI_SETUP_STYLE, &setup);
    GPSend(GP_UISTYLE_MGR, UI_FILL, MsgParam(m_state));
    if (const IMGINFO* info = ImageInfo()) {
        // Centred; C++ division truncates toward zero, as the placement of odd sizes expects.
        const RECT& r = m_rect;
        const int32_t w = int32_t(info->width), h = int32_t(info->height);
        // With left 10 and right 29, an image 16 wide starts at 10 + 4 / 2 = 12. One 23 wide gives
        // -3 / 2 = -1 and starts at 9, which is why the sizes are made signed.
        MSGS_DrawCopy copy { m_image.get(), r.left + (r.right - w + 1 - r.left) / 2,
            r.top + (r.bottom + 1 - h - r.top) / 2 };
        SendMsg(draw, DRAW_COPY, &copy);
    }
    GPSend(GP_UISTYLE_MGR, UI_OUTLINE, MsgParam(m_state));
    GPSend(GP_UISTYLE_MGR, UI_TRIM, MsgParam(m_state));
    return 0;
}

MRESULT CIconCtl::OnMouseEvent(void* param)
{
    GPSend(GP_WINMGR, WINMGR_SET_CURSOR, MsgParam(WINMGR_CURSOR_ARROW));
    auto* pkt = static_cast<MOUSEPKT*>(param);
    if (!pkt)
        return 0;
    // The target may release the icon while it handles the notification.
    Ref<IMObject> hold = Ref<IMObject>::Retain(this);
    if (m_switch)
        SwitchMouse(pkt->event);
    else
        PushMouse(pkt->event);
    return 0;
}

// Tells the target nothing, so a target can set the state from its own handler without being
// called again.
MRESULT CIconCtl::OnSetState(void* param)
{
    const bool on = param != nullptr;
    // A press begun before is no click any more.
    m_armed = false;
    if (m_switch)
        m_down = on;
    SetState(on ? PRESSED : NORMAL);
    return 0;
}

void CIconCtl::PushMouse(uint32_t event)
{
    switch (event) {
    case MOUSE_LEFT_DOWN:
        m_armed = true;
        SetState(PRESSED);
        break;
    case MOUSE_LEFT_UP:
        // A release that follows no press here (a drag begun elsewhere, or a press that left
        // the icon) is no click.
        if (!m_armed)
            break;
        m_armed = false;
        SetState(NORMAL);
        // Sent after the state is settled, so a BTN_SET_STATE from the target's handler has the
        // last word.
        SendSelect(1);
        break;
    // Moving with the button held changes the look to HOVER but leaves m_armed set, so the release
    // still counts as a click.
    case MOUSE_MOVE: Hover(); break;
    case MOUSE_LEAVE:
        m_armed = false;
        SetState(NORMAL);
        break;
    default: break;
    }
}

void CIconCtl::SwitchMouse(uint32_t event)
{
    if (m_down) {
        // While on, only a press counts; the pressed look stays while the pointer moves or
        // leaves.
        if (event == MOUSE_LEFT_DOWN) {
            m_down = false;
            SetState(HOVER);
            SendSelect(0);
        }
        return;
    }
    switch (event) {
    case MOUSE_LEFT_DOWN:
        m_down = true;
        SetState(PRESSED);
        SendSelect(1);
        break;
    case MOUSE_MOVE: Hover(); break;
    case MOUSE_LEAVE: SetState(NORMAL); break;
    default: break;
    }
}

void CIconCtl::SetState(uint32_t state)
{
    m_state = state;
    Repaint();
}

void CIconCtl::Hover()
{
    // Moves arrive in a stream; only the first one repaints.
    if (m_state != HOVER)
        SetState(HOVER);
}

void CIconCtl::SendSelect(uint8_t value)
{
    if (!m_notify)
        return;
    MSGS_BtnNotify packet { m_id, AsControl(), value };
    m_notify->Msg(BTN_SELECT_CHANGE, &packet);
}
