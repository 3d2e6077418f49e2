/*
 * Paints the rows in the style manager's combo list colour and passes a closing window's message
 * to the notify target instead of the tree list.
 */
#include "fwkw/ctl/CComboList.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkw/sdk/IUIStyleMgr.h"

CComboList::CComboList(IMObject* parent, unsigned int id, const CTRLLOC* loc)
    : CTreeList2(parent, id, loc)
{
}

MRESULT CComboList::Msg(unsigned int msg, void* param)
{
    if (msg == WINMGR_WIN_CLOSING)
        return SendMsg(m_notify, WINMGR_WIN_CLOSING, param);
    return CTreeList2::Msg(msg, param);
}

MRESULT CComboList::OnDraw()
{
    // Fetched before the base draws, since RowTextColour only returns the stored value.
    MSGS_UIColor ask { UIS_CBLIST_WINDOW, CTRL_NORMAL, 0 };
    m_windowText = static_cast<uint32_t>(GPSend(GP_UISTYLE_MGR, UI_COLOR, &ask));
    return CTreeList2::OnDraw();
}

uint32_t CComboList::RowTextColour(uint32_t state) const
{
    return state == CTRL_NORMAL ? m_windowText : 0;
}
