// What the window manager does with the mouse packets and keys that windows hand it: a packet
// goes to the control that grabbed the mouse, else to the innermost control under the pointer;
// a key goes to the key hook, else to the control with the focus.

#include "fwkw/win/CWinMgr.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkw/sdk/IControl.h"

namespace {

bool RectHolds(IMObject* control, int32_t x, int32_t y)
{
    auto* r = reinterpret_cast<const RECT*>(control->Msg(CTL_GET_RECT, nullptr));
    // Right and bottom edges lie outside, as in every control's hit test.
    return r && x >= r->left && x < r->right && y >= r->top && y < r->bottom;
}

} // namespace

IMObject* CWinMgr::ControlAt(IMObject* parent, int32_t x, int32_t y)
{
    if (!parent)
        return nullptr;
    IMObject* found = nullptr;
    auto* end = reinterpret_cast<IMObject*>(parent->Msg(DBOBJECT_GET_SL, nullptr));
    for (auto* c = reinterpret_cast<IMObject*>(parent->Msg(DBOBJECT_FIRST_SL, nullptr)); c && c != end;
         c = reinterpret_cast<IMObject*>(c->Msg(DBOBJECT_NEXT_MAIN, nullptr))) {
        // Later children lie above earlier ones.
        if (c->Msg(OBJ_TYPE_CODE, nullptr) >= DBTYPE_ENUMERABLE && RectHolds(c, x, y))
            found = c;
    }
    if (!found)
        return nullptr;
    IMObject* inner = ControlAt(found, x, y);
    return inner ? inner : found;
}

MRESULT CWinMgr::OnMouseEvent(void* param)
{
    auto* pkt = static_cast<MOUSEPKT*>(param);
    if (!pkt)
        return 0;
    if (pkt->event == MOUSE_LEFT_DOWN || pkt->event == MOUSE_RIGHT_DOWN || pkt->event == MOUSE_LEFT_DOUBLE) {
        m_lastClickWin = pkt->window;
        m_buttonDown = 1;
    } else if (pkt->event == MOUSE_LEFT_UP || pkt->event == MOUSE_RIGHT_UP) {
        m_buttonDown = 0;
    }
    IMObject* target = m_grab ? m_grab : ControlAt(pkt->window, pkt->x, pkt->y);
    pkt->target = target;
    m_lastPkt = *pkt;
    m_hover = target;
    SendMsg(target, CTL_MOUSE_EVENT, pkt);
    return 0;
}

MRESULT CWinMgr::OnCtlKey(void* param)
{
    if (m_keyHook && m_keyHook->Msg(CTL_KEY, param))
        return 1;
    return GPSend(GP_FOCUS_CTL, CTL_KEY, param);
}

MRESULT CWinMgr::OnSetFocus(void* param)
{
    IMObject* old = GPObj(GP_FOCUS_CTL);
    if (old == param)
        return 0;
    pgp[GP_FOCUS_CTL] = param;
    SendMsg(old, CTL_LOSE_FOCUS);
    SendMsg(static_cast<IMObject*>(param), CTL_GAIN_FOCUS);
    return 0;
}
