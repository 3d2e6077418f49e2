/*
 * Groups children without handling keys, and leaves both the frame and the painting of the
 * children to the style manager. Layout, hit testing and showing come from CControl, which Msg
 * reaches for the control ids not answered here.
 */
#include "fwkw/ctl/CContainerEx.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkw/ctl/CtlLineReader.h"
#include "fwkw/sdk/IDialog.h"
#include "fwkw/ctl/CtlPaint.h"
#include "fwkw/sdk/IUIStyleMgr.h"

IControl* MakeContainerEx(IControl* parent, unsigned int id, CTRLLOC* loc)
{
    return (new CContainerEx(parent, id, loc))->AsControl();
}

IControl* MakeContainerEx(wchar_t** cursor, IControl** parent)
{
    return MakeFromIdLoc(cursor, parent, MakeContainerEx);
}

CContainerEx::CContainerEx(IMObject* parent, unsigned int id, const CTRLLOC* loc)
    : CControl(parent, id, loc)
{
    m_bkColor = 49;
}

MRESULT CContainerEx::Msg(unsigned int msg, void* param)
{
    // Ids 0x0100 to 0x01FF are tree operations and skip the filter below, which would answer them
    // with 0.
    if ((msg & 0xff00) == 0x0100)
        return CDbObject::Msg(msg, param);
    switch (msg) {
    case OBJ_TYPE_CODE: return CTLTYPE_CONTAINER;
    case CTL_DRAW: return OnDraw(param);
    case CTL_KEY: return 0;
    case DLG_END: return CControl::Msg(msg, param);
    default: return MsgInterface(msg) == 0x41 ? CControl::Msg(msg, param) : 0;
    }
}

MRESULT CContainerEx::OnDraw(void*)
{
    IMObject* draw = PaintContext();
    if (!draw)
        return 0;
    CtlPaint::ImageLock lock(draw);
    const RECT r = m_rect;
    MSGS_UIWin win { Window(), &r, UIS_MENU_BAR };  // group 0
    GPSend(GP_UISTYLE_MGR, UI_WIN_START, &win);
    // The children must be drawn between UI_WIN_START and UI_WIN_END, which share the same record.
    MSGS_UICtlRect children { this, &r };
    GPSend(GP_UISTYLE_MGR, UI_DRAW_CHILDREN, &children);
    GPSend(GP_UISTYLE_MGR, UI_WIN_END, &win);
    return 0;
}
