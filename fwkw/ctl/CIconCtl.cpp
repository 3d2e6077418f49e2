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
    if (name && *name)
        icon->AdoptImage(MakeImage(name));
    return icon->AsControl();
}

IControl* MakeIconCtl(wchar_t** cursor, IControl** parent)
{
    CtlLineReader line(cursor, parent);
    int32_t id = 0;
    CTRLLOC loc {};
    wchar_t name[FWK_MAX_PATH] = {};
    line.IdLoc(id, loc);
    line.QText(name, FWK_MAX_PATH);
    line.Flags();
    if (!line.Commit())
        return nullptr;
    return MakeIconCtl(line.Parent(), static_cast<unsigned int>(id), &loc, name, line.Flag(L"SWITCH"));
}

CIconCtl::CIconCtl(IMObject* parent, unsigned int id, const CTRLLOC* loc, bool isSwitch)
    : CControl(parent, id)
    , m_switch(isSwitch)
{
    if (loc)
        m_loc = *loc;
    Msg(CTL_SET_KIND, MsgParam(ICON_CTL_KIND));
}

MRESULT CIconCtl::Msg(unsigned int msg, void* param)
{
    if ((msg & 0xff00) == 0x0100)
        return CDbObject::Msg(msg, param);
    switch (msg) {
    case OBJ_TYPE_CODE: return CTLTYPE_ICON;
    case BTN_SET_IMAGE: return OnSetImage(param);
    case CTL_DRAW: return OnDraw(param);
    case CTL_MOUSE_EVENT: return OnMouseEvent(param);
    case BTN_SET_STATE: return OnSetState(param);
    default: return CControl::Msg(msg, param);
    }
}

MRESULT CIconCtl::OnSetImage(void* param)
{
    // A copy, so the caller may release or change its image at once.
    auto* image = static_cast<IImage*>(param);
    m_image.reset(image ? MakeImage(image) : nullptr);
    Repaint();
    return 0;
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
    if (auto* info = m_image ? reinterpret_cast<const IMGINFO*>(m_image->Msg(IMG_GET_INFO, nullptr)) : nullptr) {
        // Centred; C++ division truncates toward zero, as the placement of odd sizes expects.
        const RECT& r = m_rect;
        const int32_t w = int32_t(info->width), h = int32_t(info->height);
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
        SendSelect(1);
        break;
    case MOUSE_MOVE:
        if (m_state != HOVER)
            SetState(HOVER);
        break;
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
    case MOUSE_MOVE:
        if (m_state != HOVER)
            SetState(HOVER);
        break;
    case MOUSE_LEAVE: SetState(NORMAL); break;
    default: break;
    }
}

void CIconCtl::SetState(uint32_t state)
{
    m_state = state;
    Repaint();
}

void CIconCtl::SendSelect(uint8_t value)
{
    if (!m_notify)
        return;
    MSGS_BtnNotify packet { m_id, AsControl(), value };
    m_notify->Msg(BTN_SELECT_CHANGE, &packet);
}
