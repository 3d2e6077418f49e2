// The window's opening and closing animations. The window's callback data is the animation's
// kind (IAniMgr.h); the session's CANANIMATE switch turns animations on.

#include "fwkw/win/CWindowMac.h"

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkw/sdk/IAniMgr.h"
#include "fwkw/sdk/IBkImage.h"
#include "fwkw/sdk/ISessionMgr.h"

bool CWindowMac::CanAnimate() const
{
    auto* session = reinterpret_cast<const SESSIONDATA*>(GPSend(GP_SESSION_MGR, SESSION_GET_DATA));
    return session && session->canAnimate;
}

void CWindowMac::DropAnimation()
{
    // The fields are cleared before either Release, so a call that comes back meanwhile finds no
    // animation. With nothing running this frees nothing.
    IMObject* animator = m_animator;
    IImage* image = m_animImage;
    m_animator = nullptr;
    m_animImage = nullptr;
    m_animKind = 0;
    m_animStarted = false;
    if (animator)
        animator->Release();
    if (image)
        image->Release();
}

void CWindowMac::StartAnimation(bool opening)
{
    if (m_animator)
        DropAnimation();
    m_animKind = opening ? 1 : 2;
    m_animImage = reinterpret_cast<IImage*>(Msg(WIN_CONTENT, nullptr));
    m_animator = MakeWinAnimator();
    m_animStarted = true;
    // Holds the window through the call below, since the animation's notices may make others let
    // go of it.
    Ref<IMObject> self = Ref<IMObject>::Retain(this);
    MSGS_AnimateWindow rec { uint32_t(m_cbData), opening ? 1u : 0u, this, m_animImage, nullptr, this };
    m_animator->Msg(ANIMATE_WINDOW, &rec);
}

MRESULT CWindowMac::OnAnimateClose(void* param)
{
    m_notifyOnClose = static_cast<IMObject*>(param);
    // Set before either path, so a WIN_CLOSE that arrives during the animation returns at once.
    m_closing = true;
    if (m_cbData && CanAnimate()) {
        StartAnimation(false);
        return 0;
    }
    // Without an animation the same notice goes out at once, so the waiting object needs only one
    // way to finish.
    SendMsg(m_notifyOnClose, WIN_ANIMATE_COMPLETE, this);
    return 0;
}

MRESULT CWindowMac::OnAnimateComplete(void* param)
{
    // Only the running animator's notice counts; a dropped one is already gone.
    if (!m_animator || param != m_animator)
        return 0;
    // Read first, because DropAnimation sets m_animKind back to 0. After a closing animation the
    // window is not drawn again; only the waiting object is told.
    const bool closing = m_animKind == 2;
    DropAnimation();
    m_contentCaptured = false;
    if (closing) {
        SendMsg(m_notifyOnClose, WIN_ANIMATE_COMPLETE, this);
        return 0;
    }
    Msg(WIN_REDRAW, nullptr);
    Msg(WIN_UPDATE, nullptr);
    MSGS_DbSendMsg done { ANIMATE_COMPLETE, nullptr };
    CDbObject::Msg(DBOBJECT_SEND_IMMEDIATE, &done);
    return 0;
}
