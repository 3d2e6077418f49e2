/*
 * Answers the messages common to all controls through one switch that reads or sets a field or
 * calls a handler. Handlers that must respect derived behaviour go back through the virtual Msg,
 * while plain tree operations call CDbObject::Msg directly. The window and drawing context are
 * cached from the parent chain, and CTL_PARENT_CHANGED drops both when a control moves. A change
 * reaches the screen as CTL_CHANGED, which draws the control and can then ask the window to
 * update.
 */
#include "fwkw/ctl/CControl.h"

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IImage.h"
#include "fwkc/sdk/IMsgQueue.h"
#include "fwkc/sdk/ISystem.h"
#include "fwkw/sdk/IDialog.h"
#include "fwkw/sdk/IDraw.h"
#include "fwkw/sdk/IWinMgr.h"
#include "fwkw/sdk/IWindow.h"
#include "platform/Window.h"

CControl::CControl(IMObject* parent, unsigned int id, const CTRLLOC* loc)
    : CDbObject(parent, id)
{
    if (loc)
        m_loc = *loc;
    // The tooltip handlers and the destructor allow for a null string here.
    m_tooltip = MakeStr();
    // CDbObject made the control the parent's last child; the window is cached at once.
    if (parent)
        m_window = reinterpret_cast<IMObject*>(parent->Msg(CTL_WINDOW, nullptr));
}

CControl::~CControl()
{
    if (m_tooltip)
        m_tooltip->Release();
    m_visible = false;
    // Derived destructors have already run, so a message sent back to this pointer would reach
    // only CControl::Msg. The receiver has to drop the pointer.
    SendMsg(m_delNotify, CTL_DELETED, this);
    // A drag may have given this control the mouse grab, which must not outlive it.
    GPSend(GP_WINMGR, WINMGR_CLEAR_GRAB_IF, this);
    // A control that goes away must not stay the key or hover target of the window manager:
    // the next key or packet would reach freed memory.
    if (GPObj(GP_FOCUS_CTL) == this)
        pgp[GP_FOCUS_CTL] = nullptr;
    if (GPObj(GP_ROLLOVER_CTL) == this)
        pgp[GP_ROLLOVER_CTL] = nullptr;
}

MRESULT CControl::Msg(unsigned int msg, void* param)
{
    switch (msg) {
    case CTL_RELAYOUT: return OnRelayout(param);
    case CTL_RESIZE: return OnResize(param);
    case CTL_LOCATE: return OnLocate(param);
    case CTL_FIND_XY: return OnFindXY(param);
    case CTL_MOUSE_EVENT: return OnMouseEvent(param);
    case CTL_KEY: return OnKey(param);
    case CTL_DRAW: return OnDraw(param);
    case CTL_SHOW: return OnShow(param);
    case CTL_SET_LOC: return OnSetLoc(param);
    // The rectangles and the location rule are handed out as addresses of the members: callers see
    // later layout changes and must not keep the pointer longer than the control lives.
    case CTL_GET_RECT: return reinterpret_cast<MRESULT>(&m_rect);
    case CTL_SRECT: return OnSRect(param);
    case CTL_REFRESH: return OnRefresh(param);
    case CTL_GAIN_FOCUS: return OnFocus(true);
    case CTL_LOSE_FOCUS: return OnFocus(false);
    case CTL_SET_NOTIFY: return OnSetNotify(param);
    case CTL_GET_NOTIFY: return reinterpret_cast<MRESULT>(m_notify);
    case CTL_SET_POPUP_DATA: m_popupValue = ParamValue(param); return 0;
    case CTL_CLIP_PUSH: return OnClipPush(param);
    case CTL_CLIP_POP: return OnClipPop(param);
    case CTL_TOOLTIP: return OnTooltip(param);
    case CTL_GET_LOC: return reinterpret_cast<MRESULT>(&m_loc);
    case CTL_ASK_CLOSING: return OnAskClosing(param);
    case CTL_DETACH: return OnDetach(param);
    case CTL_ATTACH: return OnAttach(param);
    case CTL_SET_END_DLG: m_endDlg = param != nullptr; return 0;
    case CTL_SET_DEFAULT: m_default = param != nullptr; return 0;
    case CTL_SET_DEL_NOTIFY: m_delNotify = static_cast<IMObject*>(param); return 0;
    case CTL_WINDOW: return OnWindow(param);
    case CTL_GET_DRAW: return OnGetDraw(param);
    case CTL_SET_DRAW: m_draw = static_cast<IMObject*>(param); return 0;
    case CTL_GET_412B: return m_frameStyle;
    case CTL_SET_412C: m_frameStyle = static_cast<uint32_t>(ParamValue(param)); return 0;
    case CTL_UPDATE: return OnUpdate(param);
    case CTL_SET_TOOLTIP: return OnSetTooltip(param);
    case CTL_SET_KIND: return 0;
    case CTL_GET_4131: return m_intProp;
    // Once set, the base answer to CTL_ASK_CLOSING is 1 without asking the window.
    case CTL_ALLOW_CLOSE: m_allowClose = true; return 1;
    case CTL_HAS_FOCUS: return m_focus;
    case CTL_PARENT_CHANGED: return OnParentChanged(param);
    case CTL_SET_COLOR: return OnSetColor(param);
    case CTL_GET_BKCOLOR: return m_bkColor;
    case CTL_SET_BKCOLOR: m_bkColor = static_cast<uint32_t>(ParamValue(param)); return 0;
    case CTL_SET_TEXTCOLOR: m_textColor = static_cast<uint32_t>(ParamValue(param)); return 0;
    case CTL_GET_4141: return static_cast<MRESULT>(m_ptrProp);
    case CTL_SET_4142: m_ptrProp = ParamValue(param); return 0;
    case CTL_IS_CONTROL: return 1;
    // Only the flag changes. The old rectangles stay readable, but the control does not paint
    // until a resize lays it out again.
    case CTL_INVALIDATE_LOC: m_laidOut = false; return 0;
    case CTL_CHANGED: return OnChanged(param);
    case CTL_CAN_DRAW: return OnCanDraw(param);
    case CTL_IS_DRAW_ENABLED: return OnIsDrawEnabled(param);
    case CTL_GET_LAYOUT_RECT: return reinterpret_cast<MRESULT>(&m_layout);
    case CTL_GET_CLIENT_RECT: return reinterpret_cast<MRESULT>(&m_client);
    case CTL_REFRAME_PARENT: return OnReframeParent(param);
    case CTL_SET_STYLED_LOC: m_styledLoc = true; return 0;
    case CTL_REQ_DLG_END: return OnReqDlgEnd(param);
    case CTL_REQ_DLG_TAB: return OnReqDlgTab(param);
    case CTL_IS_VISIBLE: return m_visible;
    case DLG_REDRAW: return OnDlgRedraw(param);
    case DLG_END: return OnDlgEnd(param);
    case WIN_CLOSE: return OnWinClose(param);
    case IMG_DEBUG_DISPLAY: return OnDebugDisplay(param);
    default: return CDbObject::Msg(msg, param);
    }
}

IMObject* CControl::Draw()
{
    return reinterpret_cast<IMObject*>(Msg(CTL_GET_DRAW, nullptr));
}

IMObject* CControl::Window()
{
    return reinterpret_cast<IMObject*>(Msg(CTL_WINDOW, nullptr));
}

// If the target drops the last other reference, the control is destroyed when hold goes out of
// scope, so a caller must not touch members afterwards unless it holds a reference of its own.
void CControl::Notify(unsigned int msg, uint32_t value)
{
    if (!m_notify)
        return;
    // The target may release this control while it handles the notification.
    Ref<IMObject> hold = Ref<IMObject>::Retain(this);
    // The packet lives on the stack, so its address is good only until the target returns.
    MSGS_CtlNotify packet { m_id, AsControl(), value };
    m_notify->Msg(msg, &packet);
}

void CControl::DrawChildren()
{
    // Calling CDbObject directly keeps a derived Msg from intercepting the broadcast.
    MSGS_DbSendMsg send { CTL_DRAW, nullptr };
    CDbObject::Msg(DBOBJECT_SEND_IMMEDIATE, &send);
}

MRESULT CControl::OnMouseEvent(void*)
{
    GPSend(GP_WINMGR, WINMGR_SET_CURSOR, MsgParam(WINMGR_CURSOR_ARROW));
    return 0;
}

MRESULT CControl::OnKey(void* param)
{
    // Return that the control does not use is its dialog's, which presses its default button.
    // Other keys a control does not use are left to the window manager. Escape in particular
    // does not end the program: a stray Escape on a label or a page must not quit the installer.
    if (ParamValue(param) == platform::KEY_RETURN) {
        IMObject* dialog = FindDialog();
        // When the dialog itself falls back to this handler, the search can find that same dialog;
        // without the second test it would send the key to itself without end.
        if (dialog && dialog != this)
            return dialog->Msg(CTL_KEY, param);
    }
    return 0;
}

MRESULT CControl::OnSetLoc(void* param)
{
    if (auto* loc = static_cast<const CTRLLOC*>(param))
        m_loc = *loc;
    return 0;
}

MRESULT CControl::OnSRect(void* param)
{
    auto* out = static_cast<RECT*>(param);
    if (!out)
        return 0;
    *out = m_rect;
    // The corners are converted in a copy, so m_rect keeps the coordinates that layout and hit
    // testing use.
    POINT corners[2] = { { m_rect.left, m_rect.top }, { m_rect.right, m_rect.bottom } };
    for (POINT& p : corners) {
        MSGS_WinMgrCtlPt rec { this, &p };
        GPSend(GP_WINMGR, WINMGR_GET_SCREEN_PT, &rec);
    }
    *out = { corners[0].x, corners[0].y, corners[1].x, corners[1].y };
    return 0;
}

MRESULT CControl::OnRefresh(void*)
{
    // A control that is hidden or not laid out has painted nothing, so the window is left alone.
    if (Drawable())
        SendMsg(Window(), WIN_UPDATE);
    return 0;
}

MRESULT CControl::OnFocus(bool gain)
{
    m_focus = gain;
    // Only the children repaint: controls that show their focus answer these ids themselves.
    CControl::OnDraw(nullptr);
    return 0;
}

MRESULT CControl::OnSetNotify(void* param)
{
    // The old target is returned so that the sender can put it back later.
    IMObject* previous = m_notify;
    m_notify = static_cast<IMObject*>(param);
    return reinterpret_cast<MRESULT>(previous);
}

MRESULT CControl::OnClipPush(void*)
{
    IMObject* draw = Draw();
    // The push comes first so that CTL_CLIP_POP can undo the client rectangle; each push needs its
    // pop.
    SendMsg(draw, CLIP_PUSH);
    SendMsg(draw, CLIP_RECT, &m_client);
    return 0;
}

MRESULT CControl::OnClipPop(void*)
{
    SendMsg(Draw(), CLIP_POP);
    return 0;
}

MRESULT CControl::OnTooltip(void* param)
{
    auto* rec = static_cast<const MSGS_CtlTooltip*>(param);
    // An empty text means no tooltip, so nothing is created for it.
    if (!rec || !m_tooltip || !m_tooltip->Msg(STR_GET_COUNT, nullptr))
        return 0;
    IMObject* window = Window();
    if (!window)
        return 0;
    auto* text = reinterpret_cast<const wchar_t*>(m_tooltip->Msg(STR_GET_TEXT_W, nullptr));
    // Offset from the given point: 100, 50 places the tooltip at 112, 73.
    MakeTooltip(reinterpret_cast<IControl*>(window), rec->x + 12, rec->y + 23, text);
    return 0;
}

MRESULT CControl::OnAskClosing(void*)
{
    if (m_allowClose)
        return 1;
    IMObject* window = Window();
    if (!window)
        return 0;
    return window->Msg(WIN_IS_DESTROYED, nullptr) ? 1 : 0;
}

MRESULT CControl::OnDetach(void*)
{
    // The cached window and context are left as they are; CTL_ATTACH clears them.
    return CDbObject::Msg(DBOBJECT_UNLINK, nullptr);
}

MRESULT CControl::OnAttach(void* param)
{
    auto* parent = static_cast<IMObject*>(param);
    if (!parent)
        return 0;
    // The control joins the new parent before its caches are cleared, so that the next lookup
    // climbs the new chain.
    parent->Msg(DBOBJECT_APPEND, this);
    m_laidOut = false;
    Msg(CTL_PARENT_CHANGED, nullptr);
    // The direct children lose their layout as well, so neither they nor this control paint before
    // the next CTL_RESIZE.
    MSGS_DbSendMsg send { CTL_INVALIDATE_LOC, nullptr };
    CDbObject::Msg(DBOBJECT_SEND_IMMEDIATE, &send);
    return 0;
}

MRESULT CControl::OnWindow(void*)
{
    // The question climbs from parent to parent until one knows the window, and each control on
    // the way caches the answer. A null result is not remembered, so the next call asks again.
    if (!m_window && m_parent)
        m_window = reinterpret_cast<IMObject*>(m_parent->Msg(CTL_WINDOW, nullptr));
    return reinterpret_cast<MRESULT>(m_window);
}

MRESULT CControl::OnGetDraw(void*)
{
    // Cached like the window, but OnResize also fetches it afresh from the parent.
    if (!m_draw && m_parent)
        m_draw = reinterpret_cast<IMObject*>(m_parent->Msg(CTL_GET_DRAW, nullptr));
    return reinterpret_cast<MRESULT>(m_draw);
}

MRESULT CControl::OnUpdate(void*)
{
    // A window stops here, because the search below is for a window above the sender.
    if (Msg(OBJ_TYPE_CODE, nullptr) == CTLTYPE_WINDOW)
        return 0;
    MSGS_DbFindType find { static_cast<uint32_t>(CTLTYPE_WINDOW), 0xFFFFFFFF };
    auto* window = reinterpret_cast<IMObject*>(CDbObject::Msg(DBOBJECT_FIND_PARENT, &find));
    SendMsg(window, WIN_UPDATE);
    return 0;
}

MRESULT CControl::OnSetTooltip(void* param)
{
    if (!m_tooltip)
        return 0;
    if (param)
        m_tooltip->Msg(STR_SET_TEXT_W, param);
    else
        m_tooltip->Msg(STR_EMPTY, nullptr);
    return 0;
}

MRESULT CControl::OnParentChanged(void*)
{
    // Cleared before the children are told, so a child that asks at once cannot get the old window
    // or context back from here.
    m_window = nullptr;
    m_draw = nullptr;
    MSGS_DbSendMsg send { CTL_PARENT_CHANGED, nullptr };
    CDbObject::Msg(DBOBJECT_SEND_IMMEDIATE, &send);
    return 0;
}

MRESULT CControl::OnSetColor(void* param)
{
    auto* rec = static_cast<const MSGS_CtlSetColor*>(param);
    if (!rec)
        return 0;
    // Only the slot is stored; the sender asks for the repaint.
    switch (rec->slot) {
    case CTL_COLOR_0: m_color0 = rec->colour; break;
    case CTL_COLOR_FILL2: m_fill2Color = rec->colour; break;
    case CTL_COLOR_TEXT: m_textColor = rec->colour; break;
    case CTL_COLOR_BK: m_bkColor = rec->colour; break;
    default: break;  // slot 2 and slots above 4 hold nothing
    }
    return 0;
}

MRESULT CControl::OnChanged(void* param)
{
    // While the window has drawing disabled the change is not painted here, not even later, so
    // whoever enables drawing again must repaint.
    IMObject* window = Window();
    if (!window || !window->Msg(CTL_IS_DRAW_ENABLED, nullptr))
        return 0;
    // The control draws first and the window updates last, so the update shows the new content.
    // With a null param only the drawing is done.
    Msg(CTL_DRAW, nullptr);
    if (param) {
        Msg(CTL_REFRAME_PARENT, nullptr);
        Msg(CTL_REFRESH, nullptr);
    }
    return 0;
}

MRESULT CControl::OnCanDraw(void* param)
{
    // The flag is reduced to 0 or 1 before it goes to the window.
    return SendMsg(Window(), CTL_CAN_DRAW, MsgParam(param != nullptr));
}

MRESULT CControl::OnIsDrawEnabled(void*)
{
    // Reads the cache and does not climb, so a control without a cached window counts as enabled.
    if (!m_window)
        return 1;
    return m_window->Msg(CTL_IS_DRAW_ENABLED, nullptr) != 0;
}

MRESULT CControl::OnReframeParent(void*)
{
    SendMsg(m_parent, CTL_REFRAME_PARENT);
    return 0;
}

MRESULT CControl::OnDlgRedraw(void*)
{
    SendMsg(m_parent, DLG_REDRAW);
    return 0;
}

MRESULT CControl::OnDlgEnd(void* param)
{
    // A button that ends its dialog tells its parent; groups and containers between the button
    // and the dialog pass the request on.
    return SendMsg(m_parent, DLG_END, param);
}

MRESULT CControl::OnWinClose(void*)
{
    IMObject* window = Window();
    if (!window)
        return 0;
    window->Msg(WIN_CLOSE, nullptr);
    return 0;
}

MRESULT CControl::OnDebugDisplay(void*)
{
    SendMsg(Draw(), DRAW_DEBUG_DISPLAY);
    return 0;
}

// Goes up to the window and then down to a dialog in it, so the dialog need not be an ancestor of
// the control. Null when either search fails.
IMObject* CControl::FindDialog()
{
    MSGS_DbFindType window { static_cast<uint32_t>(CTLTYPE_WINDOW), 0xFFFFFFFF };
    auto* win = reinterpret_cast<IMObject*>(CDbObject::Msg(DBOBJECT_FIND_PARENT, &window));
    if (!win)
        return nullptr;
    MSGS_DbFindType dialog { static_cast<uint32_t>(CTLTYPE_DIALOG), 0xFFFFFFFF };
    return reinterpret_cast<IMObject*>(win->Msg(DBOBJECT_FIND_CHILD, &dialog));
}

MRESULT CControl::OnReqDlgEnd(void*)
{
    IMObject* dialog = FindDialog();
    if (!dialog)
        return 0;
    // Posted, so that the dialog ends after the event that asked for it has been handled.
    MSGS_MsgQueuePost post { dialog, DLG_END, 0, nullptr };
    GPSend(GP_MAIN_QUEUE, MSGQUEUE_POST, &post);
    return 0;
}

MRESULT CControl::OnReqDlgTab(void*)
{
    // A window without a dialog has its focus moved by the window manager instead, so that Tab
    // in an edit reaches the next control there too.
    IMObject* dialog = FindDialog();
    IMObject* target = dialog ? dialog : GPObj(GP_WINMGR);
    if (!target)
        return 0;
    // The packet tells the target which control the Tab came from, and the same id is posted to a
    // dialog and to the window manager.
    MSGS_CtlDlgTab payload { m_id, AsControl() };
    MSGS_MsgQueuePost post { target, CTL_REQ_DLG_TAB, sizeof payload, &payload };
    GPSend(GP_MAIN_QUEUE, MSGQUEUE_POST, &post);
    return 0;
}
