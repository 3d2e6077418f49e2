/*
 * Makes group boxes from arguments or from a line of dialog text and paints them. Only CTL_DRAW is
 * handled here; the caption and the rest of the behaviour come from CLabelBase.
 */
#include "fwkw/ctl/CGroupBox.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkw/ctl/CtlPaint.h"
#include "fwkw/sdk/ILabelCtl.h"
#include "fwkw/sdk/IUIStyleMgr.h"


IControl* MakeGroupBox(IControl* parent, unsigned int id, CTRLLOC* loc, const wchar_t* text)
{
    return (new CGroupBox(parent, id, loc, text))->AsControl();
}

IControl* MakeGroupBox(wchar_t** cursor, IControl** parent)
{
    CLabelBase::Line line;
    if (!line.Read(cursor, parent, false))
        return nullptr;
    return MakeGroupBox(line.parent, static_cast<unsigned int>(line.id), &line.loc, line.text.get());
}

CGroupBox::CGroupBox(IMObject* parent, unsigned int id, const CTRLLOC* loc, const wchar_t* text)
    : CLabelBase(parent, id, loc, text, false)
{
    Msg(CTL_SET_KIND, MsgParam(9));
}

MRESULT CGroupBox::Msg(unsigned int msg, void* param)
{
    // The labels' flags are not a group box's: they fall to the control base.
    return msg == CTL_DRAW ? OnDraw(param) : CLabelBase::Msg(msg, param);
}

MRESULT CGroupBox::OnDraw(void*)
{
    IMObject* draw = PaintContext();
    if (!draw)
        return 0;
    // Held until the method returns, so the frame and the children are painted under one lock. The
    // style manager goes first, since children drawn before it could be painted over.
    CtlPaint::ImageLock lock(draw);
    const wchar_t* text = Text();
    MSGS_UIGroupBox rec { this, text };
    GPSend(GP_UISTYLE_MGR, UI_GROUP_BOX, &rec);
    DrawChildren();
    return 0;
}
