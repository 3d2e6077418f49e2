/*
 * Handles what all buttons have in common and gives derived buttons helpers to notify, grab the
 * mouse and end the dialog. Setters store the value and repaint, while a read of the state first
 * calls SyncState so that a derived class can refresh it. Space on the focused button becomes a
 * made-up mouse press and release sent through the virtual Msg, so the derived class's mouse
 * handling does the actual work.
 */
#include "fwkw/ctl/CButtonBase.h"

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkw/ctl/CtlLineReader.h"
#include "fwkw/ctl/CtlPaint.h"
#include "fwkw/sdk/IDialog.h"
#include "fwkw/sdk/IWinMgr.h"

#include <cwchar>

CButtonBase::CButtonBase(IMObject* parent, unsigned int id, const CTRLLOC* loc)
    : CControl(parent, id, loc)
{
    m_bkColor = 0x30;
    m_endDlg = false;
    m_default = false;
}

MRESULT CButtonBase::Msg(unsigned int msg, void* param)
{
    // Ids whose second byte is 01, such as 0x0105, go straight to CDbObject, past both the switch
    // and CControl.
    if ((msg & 0xff00) == 0x0100)
        return CDbObject::Msg(msg, param);
    switch (msg) {
    case OBJ_TYPE_CODE: return CTLTYPE_BUTTON;
    case CTL_KEY: return OnKey(param);
    case CTL_ACCEPTS_TAB: return 1;
    case CTL_GAIN_FOCUS:
    case CTL_LOSE_FOCUS:
        // The focus ring comes and goes with the focus.
        m_focus = msg == CTL_GAIN_FOCUS;
        Repaint();
        return 0;
    case BTN_SET_TEXT: CopyCaption(m_caption, static_cast<const wchar_t*>(param)); Repaint(); return 0;
    // No reference is taken, so the image must stay alive until another image or null is set.
    case BTN_SET_IMAGE: m_image = static_cast<IMObject*>(param); Repaint(); return 0;
    case BTN_SET_STATE: m_state = param != nullptr; Repaint(); return 0;
    case BTN_GET_STATE: SyncState(); return m_state;
    case CTL_GET_SHOWN_TEXT: return GiveShownText(param, m_caption);
    default: return MsgInterface(msg) == 0x41 || MsgInterface(msg) == 0x43 ? CControl::Msg(msg, param) : 0;
    }
}

bool CButtonBase::Line::Read(wchar_t** cursor, IControl** parentAt, bool radio)
{
    CtlLineReader line(cursor, parentAt);
    line.Int(id);
    line.Loc(loc);
    if (radio)
        line.Int(value);
    line.QText(caption, BTN_CAPTION_CHARS);
    // The second text is read only to move past it; otherwise Flags would meet it in place of the
    // flags word.
    if (radio) {
        wchar_t unused[BTN_CAPTION_CHARS];
        line.QText(unused, BTN_CAPTION_CHARS);
    }
    line.Flags();
    if (!line.Commit())
        return false;
    endDlg = line.Flag(L"ENDDLG");
    isDefault = line.Flag(L"DEFAULT");
    parent = line.Parent();
    return true;
}

void CButtonBase::CopyCaption(wchar_t* caption, const wchar_t* text)
{
    size_t n = text ? std::wcslen(text) : 0;
    // One place is kept for the terminator, so a text of exactly BTN_CAPTION_CHARS characters
    // loses its last one.
    if (n >= BTN_CAPTION_CHARS)
        n = BTN_CAPTION_CHARS - 1;
    if (n)
        std::wmemcpy(caption, text, n);
    caption[n] = 0;
}

MRESULT CButtonBase::OnSetStateVar(void* param)
{
    m_stateVar = static_cast<int*>(param);
    // Unbinding leaves m_state as it was. For a radio button the nonzero test is provisional:
    // SyncState compares with the button's own value before the state is read or painted.
    if (m_stateVar)
        m_state = *m_stateVar != 0;
    return 0;
}

void CButtonBase::SendSelect(uint8_t state)
{
    if (!m_notify)
        return;
    // The hold ends with this function, so a caller that touches members afterwards needs its own.
    Ref<IMObject> hold = Ref<IMObject>::Retain(this);
    MSGS_BtnNotify packet { m_id, AsControl(), state };
    m_notify->Msg(BTN_SELECT_CHANGE, &packet);
}

void CButtonBase::EndDialog()
{
    SendMsg(m_parent, DLG_END, MsgParam(m_id));
}

void CButtonBase::Capture(bool on)
{
    GPSend(GP_WINMGR, WINMGR_MOUSE_GRAB, on ? this : nullptr);
}

void CButtonBase::PaintFocus(IMObject* draw, int32_t inset)
{
    if (m_focus)
        CtlPaint::FocusRing(draw, { m_rect.left + inset, m_rect.top + inset, m_rect.right - 1 - inset, m_rect.bottom - 1 - inset });
}

MRESULT CButtonBase::OnKey(void* param)
{
    if (ParamValue(param) != ' ' || !m_focus)
        return CControl::Msg(CTL_KEY, param);
    Click();
    return 1;
}

void CButtonBase::Click()
{
    // The click goes through the button's own mouse handling, so a key and the mouse notify
    // alike and end the dialog alike.
    Ref<IMObject> hold = Ref<IMObject>::Retain(this);
    MOUSEPKT pkt {};
    pkt.x = (m_rect.left + m_rect.right) / 2;
    pkt.y = (m_rect.top + m_rect.bottom) / 2;
    pkt.target = this;
    pkt.window = Window();
    // The press must come first, since a CButtonCtl ignores a release that finds it unarmed. The
    // hold above spans both, as the target may let go of the button during the press.
    for (uint32_t event : { MOUSE_LEFT_DOWN, MOUSE_LEFT_UP }) {
        pkt.event = event;
        Msg(CTL_MOUSE_EVENT, &pkt);
    }
}
