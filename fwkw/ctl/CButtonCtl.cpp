/*
 * Builds first-generation buttons and turns mouse and key events into state changes, notifications
 * and the end of the dialog. A left press arms the button, and only a release that finds it armed
 * completes the click: it updates the state, writes the bound variable, notifies the target and
 * then ends the dialog if asked. Keys take a shorter path through ClickFromKey, which neither arms
 * the button nor grabs the mouse. Because a target may release the button while it is being
 * notified, the event handlers hold a reference and copy m_endDlg beforehand.
 */
#include "fwkw/ctl/CButtonCtl.h"

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkw/ctl/CtlLineReader.h"
#include "fwkw/sdk/IDialog.h"
#include "fwkw/sdk/IWinMgr.h"
#include "platform/Window.h"

#include <cwchar>

IControl* MakeButtonCtl(IControl* parent, unsigned int id, CTRLLOC* loc, BUTTONTYPE type, int value,
    const wchar_t* text, const wchar_t* downText, bool endDlg, bool isDefault)
{
    auto* button = new CButtonCtl(parent, id, loc, type, value);
    button->Msg(CTL_SET_END_DLG, MsgParam(endDlg));
    button->Msg(CTL_SET_DEFAULT, MsgParam(isDefault));
    // The casts only satisfy Msg's void pointer: CopyCaption reads the texts and copies them, so
    // the caller's buffers are free again after the return.
    button->Msg(BTN_SET_TEXT, const_cast<wchar_t*>(text));
    button->Msg(BTN_SET_DOWN_TEXT, const_cast<wchar_t*>(downText));
    return button->AsControl();
}

IControl* MakeButtonCtl(wchar_t** cursor, IControl** parent)
{
    // The number that Keyword stores is cast to BUTTONTYPE unchanged, so the names must stay in
    // the order of that enum. The literal's own terminator supplies the extra 0 that ends the
    // list.
    static const wchar_t TYPES[] = L"BTN3D\0SWITCH\0TRAY\0CHECKBOX\0RADIOBTN\0NOFRAME\0FLAT\0";
    CtlLineReader line(cursor, parent);
    int32_t id = 0, value = 0;
    CTRLLOC loc {};
    uint32_t type = 0;
    wchar_t text[BTN_CAPTION_CHARS] = {}, downText[BTN_CAPTION_CHARS] = {};
    line.Int(id);
    line.Loc(loc);
    line.Keyword(TYPES, type);
    // Only a radio line carries a value, so the type has to be known before the next field is
    // read; for the other kinds the value stays 0.
    if (type == RADIOBTN)
        line.Int(value);
    line.QText(text, BTN_CAPTION_CHARS);
    line.QText(downText, BTN_CAPTION_CHARS);
    line.Flags();
    // No button is created until the whole line has scanned, so a failure leaves nothing to undo.
    if (!line.Commit())
        return nullptr;
    bool endDlg = line.Flag(L"ENDDLG"), isDefault = line.Flag(L"DEFAULT");
    return MakeButtonCtl(line.Parent(), static_cast<unsigned int>(id), &loc, static_cast<BUTTONTYPE>(type), value,
        text, downText, endDlg, isDefault);
}

// m_takesFocus is worked out from the parameter, not from m_type: m_type is declared later in the
// class and is not yet initialised at that point.
CButtonCtl::CButtonCtl(IMObject* parent, unsigned int id, const CTRLLOC* loc, BUTTONTYPE type, int value)
    : CButtonBase(parent, id, loc)
    , m_radioValue(value)
    , m_takesFocus(type != SWITCH && type != TRAY && type != NOFRAME)
    , m_type(type)
{
}

MRESULT CButtonCtl::Msg(unsigned int msg, void* param)
{
    // CTL_KEY and CTL_ACCEPTS_TAB are answered here instead of in the base, because the answer
    // depends on the button's kind and on key click.
    switch (msg) {
    case CTL_MOUSE_EVENT: return OnMouseEvent(param);
    case CTL_KEY: return OnKey(param);
    case CTL_DRAW: return OnDraw(param);
    case CTL_ACCEPTS_TAB: return m_takesFocus;
    case BTN_SET_DOWN_TEXT: return OnSetDownText(param);
    case BTN_SET_STATE_VAR: return OnSetStateVar(param);
    case BTN_SET_KEY_CLICK: m_keyClick = param != nullptr; return 0;
    case BTN_SET_RADIO_VALUE: m_radioValue = static_cast<int>(ParamValue(param)); return 0;
    default: return CButtonBase::Msg(msg, param);
    }
}

MRESULT CButtonCtl::OnSetDownText(void* param)
{
    CopyCaption(m_downCaption, static_cast<const wchar_t*>(param));
    Repaint();
    return 0;
}

MRESULT CButtonCtl::OnMouseEvent(void* param)
{
    auto* pkt = static_cast<MOUSEPKT*>(param);
    // The cursor is set before the null check, so it becomes the arrow even without a packet.
    GPSend(GP_WINMGR, WINMGR_SET_CURSOR, MsgParam(WINMGR_CURSOR_ARROW));
    if (!pkt)
        return 0;
    // The notification target may release the button: it stays alive until the packet is done.
    Ref<IMObject> hold = Ref<IMObject>::Retain(this);
    switch (pkt->event) {
    case MOUSE_LEFT_DOWN: OnLeftDown(*pkt); break;
    case MOUSE_LEFT_UP: OnLeftUp(); break;
    case MOUSE_RIGHT_DOWN: {
        // Copied before the target runs, so nothing its handler does to the flag changes how this
        // click ends. A right press needs no arming and changes no state.
        const bool endDlg = m_endDlg;
        if (m_notify) {
            MSGS_BtnAltClick packet { m_id, AsControl() };
            m_notify->Msg(BTN_ALT_CLICK, &packet);
        }
        if (endDlg)
            EndDialog();
        break;
    }
    case MOUSE_LEFT_DRAG: OnLeftDrag(*pkt); break;
    case MOUSE_LEAVE: m_armed = false; break;
    // A double click arrives after the first click's press and release: it is the same press,
    // and the release that follows it finds the button unarmed. Notifying again would make the
    // installer act twice on one click of Next.
    case MOUSE_LEFT_DOUBLE: break;
    default: break;
    }
    return 0;
}

void CButtonCtl::OnLeftDown(const MOUSEPKT& pkt)
{
    // Every kind is armed, including those with no case below, because OnLeftUp completes nothing
    // without it.
    m_armed = true;
    if (m_takesFocus)
        GPSend(GP_WINMGR, WINMGR_SET_FOCUS, this);
    switch (m_type) {
    case BTN3D:
        m_state = 1;
        Capture(true);
        Repaint();
        SendSelect(1);
        break;
    case SWITCH:
        Capture(true);
        Repaint();
        break;
    case TRAY:
    case NOFRAME: Repaint(); break;
    case CHECKBOX: {
        // Only the grab and the repaint depend on the indicator box, which OnDraw computes. The
        // button is armed already, so a press on the caption also toggles the box on release.
        MSGS_SvcInsideRect inside { pkt.x, pkt.y, &m_box };
        if (GPSend(GP_SERVICES, SVC_INSIDE_RECT, &inside)) {
            Capture(true);
            Repaint();
        }
        break;
    }
    default: break;
    }
}

void CButtonCtl::OnLeftUp()
{
    // This precedes the armed test, so a release that completes no click gives up the focus as
    // well.
    if (m_takesFocus)
        GPSend(GP_WINMGR, WINMGR_SET_FOCUS, nullptr);
    if (!m_armed)
        return;
    m_armed = false;
    const bool endDlg = m_endDlg;
    switch (m_type) {
    case BTN3D:
        m_state = 0;
        if (m_stateVar)
            *m_stateVar = 0;
        Capture(false);
        Repaint();
        break;
    case SWITCH:
    case CHECKBOX:
        // Relies on m_state being exactly 0 or 1, as every assignment in this class keeps it: 0
        // becomes 1 and 1 becomes 0.
        m_state = 1 - m_state;
        if (m_stateVar)
            *m_stateVar = m_state;
        Capture(false);
        Repaint();
        break;
    case RADIOBTN:
        // With values 1, 2 and 3 on one variable, choosing the second writes 2. The repaint of the
        // group then makes the others compare 2 with 1 and 3 and show as off.
        m_state = 1;
        if (m_stateVar)
            *m_stateVar = m_radioValue;
        Capture(false);
        RepaintRadioGroup();
        break;
    default: break;
    }
    // The variable is already written here, so a handler that reads it sees the new value, and the
    // target hears of the click before the dialog is told to end.
    SendSelect(m_state);
    if (endDlg)
        EndDialog();
}

void CButtonCtl::OnLeftDrag(const MOUSEPKT& pkt)
{
    // The test uses the whole button, not the indicator box, and m_armed is left alone.
    MSGS_SvcInsideRect inside { pkt.x, pkt.y, &m_rect };
    if (GPSend(GP_SERVICES, SVC_INSIDE_RECT, &inside))
        return;
    // Led away: the look returns to normal; a release back over the button still counts.
    m_state = 0;
    Capture(false);
    Repaint();
}

void CButtonCtl::RepaintRadioGroup()
{
    if (!m_parent)
        return;
    // Walks the parent's children until null or the object the parent gives as the list's end.
    // Children of other classes fail the cast and are skipped. Radio buttons bound to another
    // variable are repainted too, which leaves their state unchanged.
    auto* end = reinterpret_cast<IMObject*>(m_parent->Msg(DBOBJECT_GET_SL, nullptr));
    for (auto* c = reinterpret_cast<IMObject*>(m_parent->Msg(DBOBJECT_FIRST_SL, nullptr)); c && c != end;
         c = reinterpret_cast<IMObject*>(c->Msg(DBOBJECT_NEXT_MAIN, nullptr))) {
        auto* button = dynamic_cast<CButtonCtl*>(c);
        if (button && button->m_type == RADIOBTN)
            button->Repaint();
    }
}

MRESULT CButtonCtl::OnKey(void* param)
{
    const auto key = static_cast<uint32_t>(ParamValue(param));
    // Tab never clicks: it is left to the window manager, which moves the focus on.
    if (key == platform::KEY_TAB)
        return 0;
    Ref<IMObject> hold = Ref<IMObject>::Retain(this);
    // Key click needs a target but not the focus. Without a target it falls through to the Space
    // rule below.
    if (m_keyClick && m_notify) {
        ClickFromKey();
        return 1;
    }
    // Space clicks the focused button, so that a button reached with Tab can be used.
    if (key == ' ' && m_focus && m_takesFocus) {
        const bool endDlg = m_endDlg;
        ClickFromKey();
        if (endDlg)
            EndDialog();
        return 1;
    }
    return 0;
}

void CButtonCtl::ClickFromKey()
{
    // State and variable are updated before the target is told. The kinds under default keep their
    // state and only send the two notifications.
    switch (m_type) {
    case SWITCH:
    case CHECKBOX:
        m_state = 1 - m_state;
        if (m_stateVar)
            *m_stateVar = m_state;
        Repaint();
        SendSelect(m_state);
        break;
    case RADIOBTN:
        m_state = 1;
        if (m_stateVar)
            *m_stateVar = m_radioValue;
        RepaintRadioGroup();
        SendSelect(m_state);
        break;
    default:
        // A press and its release, as the owner of a push button hears a click.
        SendSelect(1);
        SendSelect(0);
        break;
    }
}
