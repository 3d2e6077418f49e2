// A window's layout and drawing: sizes read back from the platform, the resize pass over the
// children, painting into the image with the image locked, the frame, and presenting.

#include "fwkw/win/CWindowMac.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IImage.h"
#include "fwkw/sdk/IControl.h"
#include "fwkw/sdk/IDraw.h"
#include "fwkw/sdk/IUIStyleMgr.h"
#include "fwkw/win/PlatformHandle.h"

void CWindowMac::UpdateWindowSizes()
{
    if (!Backend())
        return;
    platform::Rect b = Backend()->Bounds(m_platform);
    // The platform draws its frame outside the content it gives us: the window's structure is
    // its content.
    m_device.screenX = b.x;
    m_device.screenY = b.y;
    m_device.outer[0] = static_cast<int16_t>(b.y);
    m_device.outer[1] = static_cast<int16_t>(b.x);
    m_device.outer[2] = static_cast<int16_t>(b.y + b.h);
    m_device.outer[3] = static_cast<int16_t>(b.x + b.w);
    m_device.rect = { 0, 0, b.w - 1, b.h - 1 };
    m_rect = m_device.rect;
}

void CWindowMac::SendToChildren(unsigned int msg, void* param)
{
    if (CDbObject::Msg(DBOBJECT_HAS_SL, nullptr)) {
        MSGS_DbSendMsg send { msg, param };
        CDbObject::Msg(DBOBJECT_SEND_IMMEDIATE, &send);
    } else {
        GPSend(GP_APP, msg, param);
    }
}

MRESULT CWindowMac::OnWinResize(void*)
{
    int32_t inset = 0;
    if (m_type == WINTYPE_FLOATING || m_type == WINTYPE_HELP || m_type == WINTYPE_HELP2)
        inset = 1;
    else if (m_type != WINTYPE_POPUP && m_type != WINTYPE_TOOL && m_custom)
        inset = 3;
    m_rect = m_device.rect;
    int32_t w = m_rect.right + 1, h = m_rect.bottom + 1;
    m_client = { inset, inset, w - inset - 1, h - inset - 1 };
    RECT imageRect = m_device.rect;
    SendMsg(m_image, IMG_RESIZE, &imageRect);
    RECT area = m_client;
    // Only the direct children take the client area: each control lays out its own children in
    // its own rectangle, so a control docked inside another must not be placed against the window.
    SendToChildren(CTL_RESIZE, &area);
    m_sized = true;
    return 0;
}

MRESULT CWindowMac::OnWinRedraw(void*)
{
    if (!PaintsNow())
        return 0;
    SendMsg(m_image, IMG_LOCK);
    SendToChildren(CTL_DRAW, nullptr);
    SendMsg(m_image, IMG_UNLOCK);
    return 0;
}

MRESULT CWindowMac::OnDraw(void*)
{
    if (!PaintsNow())
        return 0;
    SendMsg(m_image, IMG_LOCK);
    // Each control paints its own children: a control inside another painted again from here
    // would be painted twice.
    SendToChildren(CTL_DRAW, nullptr);
    SendMsg(m_image, IMG_UNLOCK);
    Msg(WIN_DRAW_FRAME, nullptr);
    SendMsg(m_image, IMG_REFRESH);
    return 0;
}

MRESULT CWindowMac::OnWinUpdate(void*)
{
    Msg(WIN_DRAW_FRAME, nullptr);
    // With a rectangle the image does not ask for the frame a second time.
    RECT all = m_device.rect;
    SendMsg(m_image, IMG_REFRESH, &all);
    return 0;
}

MRESULT CWindowMac::OnWinCtrlsChanged(void*)
{
    Msg(WIN_RESIZE, nullptr);
    Msg(WIN_REDRAW, nullptr);
    if (m_animKind == 1)
        DropAnimation();
    if (m_cbData && CanAnimate()) {
        // Before the first draw the animation waits for it (OnPlatformDraw).
        m_animKind = 1;
        if (m_drawnOnce)
            StartAnimation(true);
        return 0;
    }
    Msg(WIN_UPDATE, nullptr);
    return 0;
}

MRESULT CWindowMac::OnDrawFrame(void*)
{
    if (m_type == WINTYPE_MAIN) {
        // Under the platform's frame its title bar has the buttons: icons painted into the
        // content would cover it and answer no click.
        if (!m_frameIcons)
            return 0;
        MSGS_WinMgrDrawIcons icons { this, m_draw, &m_rect, 0xFF000000, uint8_t(m_maximized) };
        GPSend(GP_WINMGR, WINMGR_WIN_DRAW_ICONS, &icons);
        MSGS_UIWin end { this, &m_rect, UIS_DOC_WINDOW };
        GPSend(GP_UISTYLE_MGR, UI_WIN_END, &end);
        return 0;
    }
    if (!m_sized || m_destroyed)
        return 0;
    MSGS_WinMgrDrawFrame frame { this, m_draw, m_docContext, &m_rect, m_frameParam, m_type, m_color,
        uint8_t(m_custom), uint8_t(m_maximized) };
    GPSend(GP_WINMGR, WINMGR_DRAW_FRAME, &frame);
    return 0;
}

MRESULT CWindowMac::OnMaximize(void* param)
{
    platform::WindowBackend* b = Backend();
    if (!b)
        return 0;
    if (param) {
        std::vector<platform::Monitor> monitors = b->Monitors();
        if (monitors.empty())
            return 0;
        if (!m_maximized)
            m_restore = b->Bounds(m_platform);
        b->SetBounds(m_platform, monitors.front().usable);
        m_maximized = true;
    } else if (m_maximized) {
        b->SetBounds(m_platform, m_restore);
        m_maximized = false;
    }
    UpdateWindowSizes();
    Msg(WIN_CTRLS_CHANGED, nullptr);
    b->Invalidate(m_platform);
    return 0;
}

MRESULT CWindowMac::OnTranslucent(void* param)
{
    // Windows are shown opaque: the platform layer has no per-pixel translucency. The flag is
    // kept for the frame painting, which may differ.
    if (!m_custom)
        return 0;
    m_translucent = param != nullptr;
    return Msg(WIN_UPDATE, nullptr);
}

MRESULT CWindowMac::OnMove(void* param)
{
    auto* p = static_cast<const MSGS_WinPoint*>(param);
    if (!p || !Backend())
        return 0;
    platform::Rect b = Backend()->Bounds(m_platform);
    Backend()->SetBounds(m_platform, { p->x, p->y, b.w, b.h });
    UpdateWindowSizes();
    return 0;
}
