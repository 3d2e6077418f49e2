// CComboCtl's pop-up: the drop button opens the list in a borderless pop-up window below the
// field; choosing, the button, the field's loss of focus, the dialog's end, another pop-up or
// hiding the combo close it. The list's holder moves into the window and back.

#include "fwkw/ctl/CComboCtl.h"

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkw/sdk/IButtonCtl.h"
#include "fwkw/sdk/IWindow.h"

#include <algorithm>

namespace {

constexpr unsigned int COMBO_BUTTON_ID = 2;
constexpr uintptr_t POPUP_CB_DATA = 5;
constexpr uintptr_t POPUP_FRAME_KIND = 2;

} // namespace

int32_t CComboCtl::PopupHeight() const
{
    // At least a pixel, at most the tallest monitor: a height from a description is not trusted.
    RECT* monitors = nullptr;
    const MRESULT count = GPSend(GP_WINMGR, WINMGR_GET_MONITORS, &monitors);
    int32_t tallest = 0;
    for (MRESULT i = 0; monitors && i < count; ++i)
        tallest = std::max(tallest, monitors[i].bottom - monitors[i].top + 1);
    return std::clamp(m_popupHeight, 1, std::max(1, tallest));
}

MRESULT CComboCtl::OnButton(const void* param)
{
    auto* pkt = static_cast<const MSGS_BtnNotify*>(param);
    if (!pkt || pkt->id != COMBO_BUTTON_ID || (pkt->state != 0) == m_open) {
        CloseList();
        return 0;
    }
    Ref<IMObject> hold = Ref<IMObject>::Retain(this);
    SendMsg(m_notify, TREE_460C, m_list);
    if (pkt->state)
        OpenList();
    else
        CloseList();
    return 0;
}

void CComboCtl::OpenList()
{
    if (m_open || !m_list)
        return;
    POINT corner { m_rect.left, m_rect.bottom };
    MSGS_WinMgrCtlPt toScreen { this, &corner };
    GPSend(GP_WINMGR, WINMGR_GET_SCREEN_PT, &toScreen);
    IMObject* current = GPObj(GP_CUR_WINDOW);
    auto* window = reinterpret_cast<IMObject*>(MakeWindow(WINTYPE_POPUP, reinterpret_cast<IControl*>(current),
        corner.x, corner.y, m_rect.right + 1 - m_rect.left, PopupHeight(), false, false));
    if (!window) {
        ReleaseButton();
        return;
    }
    // The pop-up takes no focus: the window the user works in stays the current one.
    MSGS_WinMgrCurWin keep { current };
    GPSend(GP_WINMGR, WINMGR_SET_CUR_WIN, &keep);
    m_popup = window;
    m_open = true;
    window->Msg(WIN_SET_CB_DATA, MsgParam(POPUP_CB_DATA));
    if (!m_holderLinked) {
        m_holder->AddRef(); // for the window's chain of children
        m_holderLinked = true;
    }
    m_holder->Msg(CTL_ATTACH, window);
    m_holder->Msg(CTL_SHOW, MsgParam(1));
    window->Msg(WIN_SET_FRAME_KIND, MsgParam(POPUP_FRAME_KIND));
    GPSend(GP_WINMGR, WINMGR_POPUP_OPEN, this);
    window->Msg(WIN_SHOW, nullptr);
    window->Msg(WIN_CTRLS_CHANGED, nullptr);
}

void CComboCtl::CloseList()
{
    if (!m_open)
        return;
    // Closing the window may release the combo's last holder. The destructor closes the list
    // too: a reference taken there would end the object a second time.
    Ref<IMObject> hold = m_closing ? Ref<IMObject>() : Ref<IMObject>::Retain(this);
    m_open = false;
    m_holder->Msg(CTL_SHOW, MsgParam(0));
    // Back among the combo's children, so that the holder outlives the window. A click on an
    // item closes the window from inside its own event; the window holds itself until the
    // event is over and goes then.
    m_holder->Msg(CTL_ATTACH, this);
    m_holder->Msg(CTL_SHOW, MsgParam(0));
    if (IMObject* window = std::exchange(m_popup, nullptr))
        window->Msg(WIN_CLOSE, nullptr);
    if (GPObj(GP_OPEN_COMBO) == this)
        GPSend(GP_WINMGR, WINMGR_POPUP_CLOSE);
    if (!m_closing)
        ReleaseButton();
}

MRESULT CComboCtl::OnWindowClosing(IMObject* window)
{
    if (window && window == m_popup)
        PopupGone();
    else
        CloseList(); // the combo's own window
    return 0;
}

void CComboCtl::PopupGone()
{
    // The window is being destroyed with the holder in it: it lets go of the holder (the
    // combo's own reference keeps it) and leaves it without a parent.
    m_popup = nullptr;
    m_open = false;
    m_holderLinked = false;
    m_holder->Msg(CTL_SHOW, MsgParam(0));
    if (GPObj(GP_OPEN_COMBO) == this)
        GPSend(GP_WINMGR, WINMGR_POPUP_CLOSE);
    if (!m_closing)
        ReleaseButton();
}

void CComboCtl::ReleaseButton()
{
    m_field->Msg(BTN_SET_STATE, MsgParam(0));
    m_field->Msg(CTL_CHANGED, MsgParam(1));
}
