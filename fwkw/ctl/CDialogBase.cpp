#include "fwkw/ctl/CDialogBase.h"

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IMsgQueue.h"
#include "fwkw/ctl/CButtonBase.h"
#include "fwkw/sdk/IDividerBar.h"
#include "fwkw/sdk/IWindow.h"
#include "fwkw/sdk/IWinMgr.h"
#include "platform/Window.h"

#include <cwchar>
#include <string>
#include <utility>
#include <vector>

CDialogBase::CDialogBase(IMObject* owner, unsigned int id, const wchar_t* title)
    : CControl(nullptr, id)
{
    m_loc.type = LOC_ALL;
    OnSetOwner(owner);
    GPSend(GP_WINMGR, WINMGR_POPUP_CLOSE);
    m_title = MakeStr();
    m_apndTitle = MakeStr();
    if (m_title && title) {
        // A title longer than a header line's is cut as the header's is.
        std::wstring cut(title, std::wcslen(title) > DLG_TITLE_CHARS ? DLG_TITLE_CHARS : std::wcslen(title));
        m_title->Msg(STR_SET_TEXT_W, const_cast<wchar_t*>(cut.c_str()));
    }
    m_bkColor = 61;
}

CDialogBase::~CDialogBase()
{
    ReleaseOwner();
    if (m_title)
        m_title->Release();
    if (m_apndTitle)
        m_apndTitle->Release();
}

void CDialogBase::Attach(IMObject* window)
{
    m_dlgWindow = window;
    if (window)
        window->Msg(DBOBJECT_APPEND, static_cast<IMObject*>(this));
}

POINT CDialogBase::Position(const POINT* at, const POINT* fallback)
{
    if (at)
        return *at;
    auto* pkt = reinterpret_cast<const MOUSEPKT*>(GPSend(GP_WINMGR, WINMGR_GET_MOUSE_PKT));
    POINT p { pkt ? pkt->screenX : 0, pkt ? pkt->screenY : 0 };
    if (fallback && p.x == 0 && p.y == 0)
        return *fallback;
    return { p.x - 10, p.y - 10 };
}

void CDialogBase::FullTitle(wchar_t* out) const
{
    out[0] = 0;
    size_t n = 0;
    for (IStr* part : { m_title, m_apndTitle }) {
        auto* text = part ? reinterpret_cast<const wchar_t*>(part->Msg(STR_GET_TEXT_W, nullptr)) : nullptr;
        for (; text && *text && n < DLG_FULL_TITLE_CHARS; ++text)
            out[n++] = *text;
    }
    out[n] = 0;
}

MRESULT CDialogBase::Msg(unsigned int msg, void* param)
{
    if ((msg & 0xff00) == 0x0100)
        return CDbObject::Msg(msg, param);
    switch (msg) {
    case OBJ_TYPE_CODE: return CTLTYPE_DIALOG;
    case WINMGR_WIN_CLOSING: return OnWinClosing();
    case CTL_RESIZE: return OnDialogResize(param);
    case CTL_MOUSE_EVENT: return OnMouse(param);
    case CTL_DRAW: return OnDialogDraw();
    case CTL_REFRESH:
        if (Drawable())
            SendMsg(m_dlgWindow, WIN_UPDATE);
        return 0;
    case CTL_WINDOW: return reinterpret_cast<MRESULT>(m_dlgWindow);
    case CTL_REFRAME_PARENT: return OnReframe();
    case CTL_SET_NOTIFY: return OnSetOwner(param);
    case CTL_REQ_DLG_END: {
        // Posted, so that the dialog ends after the event that asked for it.
        MSGS_MsgQueuePost post { this, DLG_END, 0, nullptr };
        GPSend(GP_MAIN_QUEUE, MSGQUEUE_POST, &post);
        return 0;
    }
    case CTL_REQ_DLG_TAB: return OnTab(param);
    case CTL_4127:
        SendOwner(CTL_4127, nullptr);
        return 0;
    case CTL_DIVIDER_CHG: return OnDividerChange(param);
    case DLG_INIT: return OnInit();
    case CTL_KEY: return OnDialogKey(param);
    case DLG_END: return OnEnd(param);
    case DLG_GET_POSN: return OnGetPosn(param);
    case DLG_SET_TITLE: return OnSetTitle(param, false);
    case DLG_APND_TITLE: return OnSetTitle(param, true);
    case DLG_REDRAW: return OnRedraw();
    default:
        if (MsgInterface(msg) == 0x41)
            return CControl::Msg(msg, param);
        // The controls' notifications, and every other id, are the owner's.
        SendOwner(msg, param);
        return 0;
    }
}

MRESULT CDialogBase::SendOwner(unsigned int msg, void* param)
{
    IMObject* owner = Owner();
    if (!owner)
        return 0;
    // The owner may end the dialog, and so release it, while it handles the message.
    Ref<IMObject> hold = Ref<IMObject>::Retain(this);
    return owner->Msg(msg, param);
}

MRESULT CDialogBase::OnDividerChange(void* param)
{
    // A divider's usual home is a dialog: the dialog's owner hears every step and may answer
    // for it; an owner that answers 0 does not handle dividers (0 is every object's answer to
    // an id it does not know), so the dialog takes the step as a window without a target does.
    const MRESULT answer = SendOwner(CTL_DIVIDER_CHG, param);
    return answer ? answer : 1;
}

MRESULT CDialogBase::OnSetOwner(void* param)
{
    IMObject* previous = m_notify;
    auto* owner = static_cast<IMObject*>(param);
    // The owner is held until DLG_END has reached it, so that a dialog never calls an owner that
    // has gone; it is no longer taken once the dialog has ended.
    if (owner == previous || (owner && m_ended))
        return reinterpret_cast<MRESULT>(previous);
    ReleaseOwner();
    m_notify = owner;
    if (owner) {
        owner->AddRef();
        m_ownerHeld = true;
    }
    return reinterpret_cast<MRESULT>(previous);
}

void CDialogBase::ReleaseOwner()
{
    IMObject* owner = std::exchange(m_notify, nullptr);
    if (owner && std::exchange(m_ownerHeld, false))
        owner->Release();
}

MRESULT CDialogBase::OnInit()
{
    Ref<IMObject> hold = Ref<IMObject>::Retain(this);
    SendMsg(m_dlgWindow, WIN_CTRLS_CHANGED);
    MSGS_DbSendMsg notify { CTL_SET_NOTIFY, static_cast<IMObject*>(this) };
    CDbObject::Msg(DBOBJECT_SEND_IMMEDIATE, &notify);
    // Keys come to the dialog that opens, so that Return reaches its default button; the owner
    // may give the focus to one of its controls when it hears DLG_INIT.
    if (!Holds(GPObj(GP_FOCUS_CTL)))
        GPSend(GP_WINMGR, WINMGR_SET_FOCUS, static_cast<IMObject*>(this));
    if (IMObject* owner = Owner()) {
        Ref<IMObject> holdOwner = Ref<IMObject>::Retain(owner);
        if (m_modeFlag)
            owner->Msg(DLG_MODAL, nullptr);
        owner->Msg(DLG_INIT, this);
    }
    if (!m_ended)
        OnInitShown();
    return 0;
}

bool CDialogBase::Holds(IMObject* control)
{
    // The walk ends at a window: above it is the object database, not controls.
    for (IMObject* c = control; c && c->Msg(OBJ_TYPE_CODE, nullptr) != CTLTYPE_WINDOW;
         c = reinterpret_cast<IMObject*>(c->Msg(DBOBJECT_PARENT, nullptr))) {
        if (c == this)
            return true;
    }
    return false;
}

MRESULT CDialogBase::OnDialogKey(void* param)
{
    // Return presses the first shown button flagged as the default, as a click on it would.
    if (ParamValue(param) != platform::KEY_RETURN || m_ended)
        return 0;
    auto* end = reinterpret_cast<IMObject*>(CDbObject::Msg(DBOBJECT_GET_SL, nullptr));
    for (auto* c = reinterpret_cast<IMObject*>(CDbObject::Msg(DBOBJECT_FIRST_SL, nullptr)); c && c != end;
         c = reinterpret_cast<IMObject*>(c->Msg(DBOBJECT_NEXT, nullptr))) {
        auto* button = dynamic_cast<CButtonBase*>(c);
        if (button && button->IsDefault() && button->IsShown()) {
            button->Click();
            return 1;
        }
    }
    return 0;
}

MRESULT CDialogBase::OnEnd(void* param)
{
    // The flag is set first: the children told below send DLG_END back up to the dialog.
    if (m_ended)
        return 0;
    m_ended = true;
    Ref<IMObject> hold = Ref<IMObject>::Retain(this);
    OnEndStarts();
    MSGS_DbSendMsg end { DLG_END, param };
    CDbObject::Msg(DBOBJECT_SEND_ALL, &end);
    if (IMObject* owner = Owner()) {
        owner->Msg(DLG_END, param);
        ReleaseOwner();
    }
    if (!m_closing)
        CloseWindowLater();
    return 0;
}

void CDialogBase::CloseWindowLater()
{
    if (!m_dlgWindow)
        return;
    m_closing = true;
    // The handler that ended the dialog (a button's, the close box's, a key's) is still running
    // on the dialog's controls: the window, which releases them, closes once it has returned.
    MSGS_MsgQueuePost post { m_dlgWindow, WIN_CLOSE, 0, nullptr };
    if (!GPSend(GP_MAIN_QUEUE, MSGQUEUE_POST, &post))
        m_dlgWindow->Msg(WIN_CLOSE, nullptr);
}

MRESULT CDialogBase::OnWinClosing()
{
    m_closing = true;
    if (!m_ended)
        Msg(DLG_END, nullptr);
    return 0;
}

MRESULT CDialogBase::OnTab(void* param)
{
    auto* rec = static_cast<const MSGS_CtlDlgTab*>(param);
    if (!rec || !rec->control)
        return 0;
    auto* from = reinterpret_cast<IMObject*>(rec->control);
    // The dialog's descendants in creation order; the control that asked must still be one.
    std::vector<IMObject*> all;
    auto* end = reinterpret_cast<IMObject*>(CDbObject::Msg(DBOBJECT_GET_SL, nullptr));
    for (auto* c = reinterpret_cast<IMObject*>(CDbObject::Msg(DBOBJECT_FIRST_SL, nullptr)); c && c != end;
         c = reinterpret_cast<IMObject*>(c->Msg(DBOBJECT_NEXT, nullptr))) {
        if (c->Msg(OBJ_TYPE_CODE, nullptr) >= DBTYPE_ENUMERABLE)
            all.push_back(c);
    }
    size_t at = 0;
    while (at < all.size() && all[at] != from)
        ++at;
    if (at == all.size())
        return 0;
    IMObject* next = nullptr;
    for (size_t i = at + 1; i < all.size() && !next; ++i)
        if (all[i]->Msg(CTL_ACCEPTS_TAB, nullptr))
            next = all[i];
    // Wrapped: from the first child up to and including the control itself.
    for (size_t i = 0; at > 0 && i <= at && !next; ++i)
        if (all[i]->Msg(CTL_ACCEPTS_TAB, nullptr))
            next = all[i];
    if (!next)
        return 0;
    GPSend(GP_WINMGR, WINMGR_SET_FOCUS, next);
    from->Msg(CTL_CHANGED, MsgParam(1));
    if (next != from)
        next->Msg(CTL_CHANGED, MsgParam(1));
    return 0;
}

MRESULT CDialogBase::OnDialogResize(void* param)
{
    auto* area = static_cast<const RECT*>(param);
    if (!area)
        return 0;
    if (m_parent)
        m_draw = reinterpret_cast<IMObject*>(m_parent->Msg(CTL_GET_DRAW, nullptr));
    if (!m_visible)
        return 0;
    m_rect = m_client = m_layout = *area;
    m_customFrame = m_dlgWindow && m_dlgWindow->Msg(WIN_IS_STANDARD, nullptr) == 0;
    LayoutTitleBar();
    ForEachChild([&](IMObject* child) { child->Msg(CTL_RESIZE, &m_layout); });
    m_laidOut = true;
    return 0;
}

MRESULT CDialogBase::OnMouse(void* param)
{
    auto* pkt = static_cast<MOUSEPKT*>(param);
    if (!pkt)
        return 0;
    if (m_dragging)
        return DoWinDrag(pkt);
    if (std::exchange(m_firstMouse, false))
        GPSend(GP_KEY_TARGET, CTL_END_TOOLTIP);
    Ref<IMObject> hold = Ref<IMObject>::Retain(this);
    return OnDialogMouse(pkt);
}

MRESULT CDialogBase::OnGetPosn(void* param)
{
    auto* out = static_cast<POINT*>(param);
    auto* pos = reinterpret_cast<const WINPOS*>(SendMsg(m_dlgWindow, WIN_GET_POS));
    if (out && pos)
        *out = { pos->x, pos->y };
    return 0;
}

MRESULT CDialogBase::OnSetTitle(void* param, bool appended)
{
    IStr* str = appended ? m_apndTitle : m_title;
    if (!str)
        return 0;
    if (param)
        str->Msg(STR_SET_TEXT_W, param);
    else
        str->Msg(STR_EMPTY, nullptr);
    return 0;
}

MRESULT CDialogBase::OnReframe()
{
    SendMsg(m_parent, CTL_REFRAME_PARENT);
    return 0;
}

MRESULT CDialogBase::OnRedraw()
{
    SendMsg(Owner(), DLG_REDRAW);
    return 0;
}
