// CEditCtl's drop-down button: an icon control made as the field's child at its right edge. Its
// clicks come to the field, which takes the focus, so that typing goes on in the field after a
// click on the button, and passes them on to its own target.

#include "fwkw/ctl/CEditCtl.h"

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkw/sdk/IButtonCtl.h"
#include "fwkw/sdk/IImageCtl.h"
#include "fwkw/sdk/IUIStyleMgr.h"
#include "fwkw/sdk/IWinMgr.h"

namespace {

constexpr uint32_t DROP_BUTTON_WIDTH = 20;
constexpr uintptr_t STYLE_ICON_DOWN_ARROW = 0;

} // namespace

MRESULT CEditCtl::OnAddDropButton(void* param)
{
    if (m_dropButton)
        return 0;
    CTRLLOC strip { LOC_RIGHT, 0, 0, 0, 0, DROP_BUTTON_WIDTH };
    auto* button = reinterpret_cast<IMObject*>(MakeIconCtl(
        AsControl(), static_cast<unsigned int>(ParamValue(param)), &strip, nullptr, false));
    if (!button)
        return 0;
    // The chain of the field's children owns the button; the field only points at it.
    m_dropButton = button;
    button->Msg(CTL_SET_NOTIFY, this);
    button->Msg(CTL_SET_STYLED_LOC, nullptr);
    // The button keeps a copy of the style's arrow.
    button->Msg(BTN_SET_IMAGE,
        reinterpret_cast<void*>(
            GPSend(GP_UISTYLE_MGR, UI_GET_ICON, MsgParam(STYLE_ICON_DOWN_ARROW))));
    // A field already on the screen places the button now rather than at the window's next
    // layout, so that it shows at once.
    if (m_laidOut)
        Msg(CTL_RELAYOUT, nullptr);
    Repaint();
    return 0;
}

MRESULT CEditCtl::OnDropButtonSelect(void* param)
{
    auto* pkt = static_cast<const MSGS_BtnNotify*>(param);
    if (!pkt)
        return 0;
    // The target may release the field while it is told.
    Ref<IMObject> hold = Ref<IMObject>::Retain(this);
    // The focus comes first: taking it raises the field's window, which would cover a pop-up
    // that the target opens for the click (a combo box's list).
    GPSend(GP_WINMGR, WINMGR_SET_FOCUS, this);
    if (m_notify) {
        MSGS_BtnNotify copy = *pkt;
        m_notify->Msg(BTN_SELECT_CHANGE, &copy);
    }
    return 0;
}
