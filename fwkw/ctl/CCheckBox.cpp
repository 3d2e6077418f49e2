/*
 * Implements a check box whose whole area acts as the switch. Both factories end in the same
 * construction path: one takes ready arguments, the other parses them from a description line
 * first. Msg routes mouse, draw and state-variable messages to this class and leaves the rest to
 * CButtonBase. The state flips on the press; the release only reports it again and may end the
 * dialog.
 */
#include "fwkw/ctl/CCheckBox.h"

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkw/ctl/CtlPaint.h"
#include "fwkw/ctl/StyledButtonPaint.h"
#include "fwkw/sdk/IWinMgr.h"

IControl* MakeCheckBox(IControl* parent, unsigned int id, CTRLLOC* loc, bool endDlg, bool isDefault, const wchar_t* text)
{
    auto* box = new CCheckBox(parent, id, loc);
    box->Msg(CTL_SET_END_DLG, MsgParam(endDlg));
    box->Msg(CTL_SET_DEFAULT, MsgParam(isDefault));
    box->Msg(BTN_SET_TEXT, const_cast<wchar_t*>(text));
    return box->AsControl();
}

IControl* MakeCheckBox(wchar_t** cursor, IControl** parent)
{
    CButtonBase::Line line;
    if (!line.Read(cursor, parent, false))
        return nullptr;
    // The parent comes from the parsed line, not from the argument, so the box goes under whatever
    // parent Read settled on.
    return MakeCheckBox(line.parent, static_cast<unsigned int>(line.id), &line.loc, line.endDlg, line.isDefault, line.caption);
}

CCheckBox::CCheckBox(IMObject* parent, unsigned int id, const CTRLLOC* loc)
    : CButtonBase(parent, id, loc)
{
    Msg(CTL_SET_KIND, MsgParam(8));
}

MRESULT CCheckBox::Msg(unsigned int msg, void* param)
{
    switch (msg) {
    case CTL_MOUSE_EVENT: return OnMouseEvent(param);
    case CTL_DRAW: return OnDraw(param);
    case BTN_SET_STATE_VAR: return OnSetStateVar(param);
    case BTN_SET_KEY_CLICK: m_default = true; return 0;
    default: return CButtonBase::Msg(msg, param);
    }
}

MRESULT CCheckBox::OnMouseEvent(void* param)
{
    auto* pkt = static_cast<MOUSEPKT*>(param);
    GPSend(GP_WINMGR, WINMGR_SET_CURSOR, MsgParam(WINMGR_CURSOR_ARROW));
    if (!pkt)
        return 0;
    // SendSelect and EndDialog call out to code that may release the box; this reference keeps the
    // members valid until the handler returns.
    Ref<IMObject> hold = Ref<IMObject>::Retain(this);
    if (pkt->event == MOUSE_LEFT_DOWN) {
        // Relies on m_state being 0 or 1: 1 - 0 gives 1 and 1 - 1 gives 0. The caller's variable
        // is written before SendSelect, so a handler that reads it sees the new state.
        m_state = 1 - m_state;
        if (m_stateVar)
            *m_stateVar = m_state;
        Capture(true);
        SendSelect(m_state);
    } else if (pkt->event == MOUSE_LEFT_UP) {
        // Read before the calls below, so the decision to end the dialog does not depend on what
        // the notified code does to the box.
        const bool endDlg = m_endDlg;
        Capture(false);
        if (m_stateVar)
            *m_stateVar = m_state;
        Repaint();
        SendSelect(m_state);
        if (endDlg)
            EndDialog();
    }
    return 0;
}

MRESULT CCheckBox::OnDraw(void*)
{
    IMObject* draw = PaintContext();
    if (!draw)
        return 0;
    CtlPaint::ImageLock lock(draw);
    StyledButtonPaint::Indicator(this, draw, m_rect, StyledButtonPaint::RSC_CHECK, m_state, m_caption);
    PaintFocus(draw, 0);
    return 0;
}
