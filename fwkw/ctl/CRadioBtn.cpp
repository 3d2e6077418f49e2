/*
 * Creates radio buttons, from arguments or from a parsed line, and handles their mouse input and
 * painting. Press and release both store the button's value in the group's shared variable; the
 * release then has the parent repaint the group. Each paint compares the variable with the
 * button's own value again, so a button loses its mark without being told that another was chosen.
 */
#include "fwkw/ctl/CRadioBtn.h"

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkw/ctl/CtlPaint.h"
#include "fwkw/ctl/StyledButtonPaint.h"
#include "fwkw/sdk/IWinMgr.h"

IControl* MakeRadioButton(IControl* parent, unsigned int id, CTRLLOC* loc, int value, bool endDlg, bool isDefault)
{
    auto* button = new CRadioBtn(parent, id, loc, value);
    button->Msg(CTL_SET_END_DLG, MsgParam(endDlg));
    button->Msg(CTL_SET_DEFAULT, MsgParam(isDefault));
    button->Msg(BTN_SET_TEXT, const_cast<wchar_t*>(L""));
    return button->AsControl();
}

IControl* MakeRadioButton(wchar_t** cursor, IControl** parent)
{
    CButtonBase::Line line;
    if (!line.Read(cursor, parent, true))
        return nullptr;
    IControl* button = MakeRadioButton(line.parent, static_cast<unsigned int>(line.id), &line.loc, line.value,
        line.endDlg, line.isDefault);
    // Replaces the empty text that the maker above has set.
    button->Msg(BTN_SET_TEXT, line.caption);
    return button;
}

CRadioBtn::CRadioBtn(IMObject* parent, unsigned int id, const CTRLLOC* loc, int value)
    : CButtonBase(parent, id, loc)
    , m_radioValue(value)
{
    Msg(CTL_SET_KIND, MsgParam(8));
}

MRESULT CRadioBtn::Msg(unsigned int msg, void* param)
{
    switch (msg) {
    case CTL_MOUSE_EVENT: return OnMouseEvent(param);
    case CTL_DRAW: return OnDraw(param);
    case BTN_SET_STATE_VAR: return OnSetStateVar(param);
    case BTN_SET_KEY_CLICK: m_default = true; return 0;
    case BTN_SET_RADIO_VALUE: m_radioValue = static_cast<int>(ParamValue(param)); return 0;
    default: return CButtonBase::Msg(msg, param);
    }
}

MRESULT CRadioBtn::OnMouseEvent(void* param)
{
    auto* pkt = static_cast<MOUSEPKT*>(param);
    GPSend(GP_WINMGR, WINMGR_SET_CURSOR, MsgParam(WINMGR_CURSOR_ARROW));
    if (!pkt)
        return 0;
    // The parent and the select target are told below and may release the button in answer.
    Ref<IMObject> hold = Ref<IMObject>::Retain(this);
    if (pkt->event == MOUSE_LEFT_DOWN) {
        m_state = 1;
        if (m_stateVar)
            *m_stateVar = m_radioValue;
        Capture(true);
        SendSelect(1);
    } else if (pkt->event == MOUSE_LEFT_UP) {
        // Read before anyone is told, so that nothing they do in answer changes whether the dialog
        // ends.
        const bool endDlg = m_endDlg;
        // Ends the pressed look only; with a state variable, SyncState sets 1 again at the next
        // paint.
        m_state = 0;
        if (m_stateVar)
            *m_stateVar = m_radioValue;
        Capture(false);
        // The parent repaints the whole group.
        SendMsg(m_parent, CTL_CHANGED, MsgParam(1));
        SendSelect(0);
        if (endDlg)
            EndDialog();
    }
    return 0;
}

void CRadioBtn::SyncState()
{
    // Without a state variable the button shows the state the mouse handling left.
    if (m_stateVar)
        m_state = *m_stateVar == m_radioValue;
}

MRESULT CRadioBtn::OnDraw(void*)
{
    SyncState();
    IMObject* draw = PaintContext();
    if (!draw)
        return 0;
    CtlPaint::ImageLock lock(draw);
    StyledButtonPaint::Indicator(this, draw, m_rect, StyledButtonPaint::RSC_RADIO, m_state, m_caption);
    PaintFocus(draw, 0);
    return 0;
}
