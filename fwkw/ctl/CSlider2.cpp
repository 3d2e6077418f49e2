#include "fwkw/ctl/CSlider2.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkw/sdk/IDraw.h"
#include "fwkw/sdk/IUIStyleMgr.h"

namespace {

constexpr uint32_t SLIDER2_KIND = 16;
constexpr uint32_t PLAIN_OUTLINE = 98;  // palette entry, without a style manager

} // namespace

CSlider2::CSlider2(IMObject* parent, unsigned int id, const CTRLLOC* loc)
    : CSlider(parent, id, loc)
{
    Msg(CTL_SET_KIND, MsgParam(SLIDER2_KIND));
}

void CSlider2::PaintBackground(IMObject* draw)
{
    // Exactly the control's rectangle: the grown form would also restore the saved pixels of
    // neighbours that lie closer than two pixels.
    RECT r = m_rect;
    draw->Msg(DRAW_RESTORE_RECT, &r);
}

uint32_t CSlider2::OutlineColour()
{
    MSGS_UIColor ask { UIS_LABEL, CTRL_BACKGROUND, 1 };
    const auto colour = static_cast<uint32_t>(GPSend(GP_UISTYLE_MGR, UI_COLOR, &ask));
    return colour ? colour : PLAIN_OUTLINE;
}
