#include "fwkw/ctl/StyledButtonPaint.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IRscMgr.h"
#include "fwkw/ctl/CtlPaint.h"
#include "fwkw/sdk/IDraw.h"
#include "fwkw/sdk/IUIStyleMgr.h"

namespace StyledButtonPaint {

void Indicator(IMObject* control, IMObject* draw, const RECT& r, uint32_t background, uint32_t rsc,
    uint8_t state, const wchar_t* caption)
{
    auto* image = reinterpret_cast<IMObject*>(GPSend(GP_RSC_MGR, RSCMGR_RSC_OBJ, MsgParam(state | rsc)));
    if (!CtlPaint::Style()) {
        CtlPaint::Fill(draw, CtlPaint::Background(background), r);
        const int32_t top = r.top + (r.bottom - r.top - 16) / 2;
        if (image) {
            MSGS_DrawCopy copy { image, r.left + 2, top };
            SendMsg(draw, DRAW_COPY, &copy);
        }
        CtlPaint::TextIn(draw, 0xFF000000, r, 24, caption);
        return;
    }
    MSGS_UISetupStyle setup { control, UIS_GROUP_LABEL };
    GPSend(GP_UISTYLE_MGR, UI_SETUP_STYLE, &setup);
    GPSend(GP_UISTYLE_MGR, UI_FILL, MsgParam(UIS_STATE_BACKGROUND));
    RECT save = r;
    SendMsg(draw, DRAW_SAVE_RECT, &save);
    MSGS_UIIcon icon { state, image, 4 };
    GPSend(GP_UISTYLE_MGR, UI_ICON, &icon);
    MSGS_UIText text { state, caption, 4 };
    GPSend(GP_UISTYLE_MGR, UI_TEXT, &text);
    GPSend(GP_UISTYLE_MGR, UI_OUTLINE, MsgParam(UIS_STATE_BACKGROUND));
    GPSend(GP_UISTYLE_MGR, UI_TRIM, MsgParam(UIS_STATE_BACKGROUND));
}

void Push(IMObject* control, IMObject* draw, const RECT& r, uint32_t state, const wchar_t* caption)
{
    if (!CtlPaint::Style()) {
        static constexpr uint32_t FACE[3] = { 0xFFDCDCDC, 0xFFE8F0FF, 0xFFB8B8B8 };
        CtlPaint::Fill(draw, FACE[state > 2 ? 0 : state], r);
        CtlPaint::Outline(draw, 0xFF707070, r);
        CtlPaint::TextIn(draw, 0xFF000000, r, -1, caption);
        return;
    }
    MSGS_UISetupStyle setup { control, UIS_GROUP_PUSHBUTTON };
    GPSend(GP_UISTYLE_MGR, UI_SETUP_STYLE, &setup);
    GPSend(GP_UISTYLE_MGR, UI_FILL, MsgParam(state));
    MSGS_UIText text { state, caption, 1 };
    GPSend(GP_UISTYLE_MGR, UI_TEXT, &text);
    GPSend(GP_UISTYLE_MGR, UI_OUTLINE, MsgParam(state));
    GPSend(GP_UISTYLE_MGR, UI_TRIM, MsgParam(state));
}

} // namespace StyledButtonPaint
