/*
 * Makes push buttons, from arguments or from a parsed line, and handles their mouse and paint
 * messages. A press sets the armed flag, the pressed state and the mouse capture; the release
 * takes them back before it notifies. Mouse handling changes flags and calls Repaint, and OnDraw
 * picks the look from those flags.
 */
#include "fwkw/ctl/CPushButton.h"

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkw/ctl/CtlPaint.h"
#include "fwkw/ctl/StyledButtonPaint.h"
#include "fwkw/sdk/IWinMgr.h"

IControl* MakePushButton(IControl* parent, unsigned int id, CTRLLOC* loc, const wchar_t* text, bool endDlg, bool isDefault)
{
    auto* button = new CPushButton(parent, id, loc);
    button->Msg(CTL_SET_END_DLG, MsgParam(endDlg));
    button->Msg(CTL_SET_DEFAULT, MsgParam(isDefault));
    button->Msg(BTN_SET_TEXT, const_cast<wchar_t*>(text));
    return button->AsControl();
}

IControl* MakePushButton(wchar_t** cursor, IControl** parent)
{
    // A line that cannot be read yields null and no button. The Line object outlives the call
    // below, so the pointer to its loc stays valid during construction.
    CButtonBase::Line line;
    if (!line.Read(cursor, parent, false))
        return nullptr;
    return MakePushButton(line.parent, static_cast<unsigned int>(line.id), &line.loc, line.caption, line.endDlg, line.isDefault);
}

CPushButton::CPushButton(IMObject* parent, unsigned int id, const CTRLLOC* loc)
    : CButtonBase(parent, id, loc)
{
    Msg(CTL_SET_KIND, MsgParam(8));
}

MRESULT CPushButton::Msg(unsigned int msg, void* param)
{
    switch (msg) {
    case CTL_MOUSE_EVENT: return OnMouseEvent(param);
    case CTL_DRAW: return OnDraw(param);
    case BTN_SET_KEY_CLICK: m_default = true; return 0;
    default: return CButtonBase::Msg(msg, param);
    }
}

MRESULT CPushButton::OnMouseEvent(void* param)
{
    auto* pkt = static_cast<MOUSEPKT*>(param);
    GPSend(GP_WINMGR, WINMGR_SET_CURSOR, MsgParam(WINMGR_CURSOR_ARROW));
    if (!pkt)
        return 0;
    // The notifications below run other code, which may release the button; this reference keeps
    // its members valid until the return.
    Ref<IMObject> hold = Ref<IMObject>::Retain(this);
    switch (pkt->event) {
    case MOUSE_LEFT_DOWN:
        m_armed = true;
        Capture(true);
        m_state = 1;
        Repaint();
        SendSelect(1);
        break;
    case MOUSE_LEFT_UP: {
        // A press that began elsewhere (on another control, or before a dialog opened under the
        // pointer) must not click the button.
        if (!m_armed)
            break;
        m_armed = false;
        // Read before the notification, so a handler that changes m_endDlg does not alter this
        // click.
        const bool endDlg = m_endDlg;
        Capture(false);
        m_state = 0;
        Repaint();
        SendSelect(0);
        if (endDlg)
            EndDialog();
        break;
    }
    case MOUSE_MOVE:
        if (!m_hover) {
            m_hover = true;
            Repaint();
        }
        break;
    case MOUSE_LEAVE:
        if (m_hover) {
            m_hover = false;
            Repaint();
        }
        break;
    default: break;
    }
    return 0;
}

MRESULT CPushButton::OnDraw(void*)
{
    IMObject* draw = PaintContext();
    if (!draw)
        return 0;
    CtlPaint::ImageLock lock(draw);
    // Pressed wins over hover: a nonzero m_state gives 2 whatever m_hover holds, hover alone gives
    // 1, neither gives 0.
    const uint32_t state = m_state ? 2 : m_hover ? 1 : 0;
    StyledButtonPaint::Push(this, state, m_caption);
    PaintFocus(draw, 3);
    return 0;
}
