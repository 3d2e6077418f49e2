/*
 * Paints check boxes, radio buttons and push buttons as a sequence of messages to the style
 * manager. UI_SETUP_STYLE comes first in both functions, because it names the control and the
 * style for the calls after it, which do not carry them.
 */
#include "fwkw/ctl/StyledButtonPaint.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IRscMgr.h"
#include "fwkw/sdk/IDraw.h"
#include "fwkw/sdk/IUIStyleMgr.h"

namespace StyledButtonPaint {

void Indicator(IMObject* control, IMObject* draw, const RECT& r, uint32_t rsc, uint8_t state, const wchar_t* caption)
{
    // The state is or-ed into the resource number: state 1 of the check box, 1502, asks for 1503.
    auto* image = reinterpret_cast<IMObject*>(GPSend(GP_RSC_MGR, RSCMGR_RSC_OBJ, MsgParam(state | rsc)));
    MSGS_UISetup setup { control, UIS_LABEL };
    GPSend(GP_UISTYLE_MGR, UI_SETUP_STYLE, &setup);
    // Fill, outline and trim take the background state; only the image and the caption follow
    // state.
    GPSend(GP_UISTYLE_MGR, UI_FILL, MsgParam(CTRL_BACKGROUND));
    RECT save = r;
    SendMsg(draw, DRAW_SAVE_RECT, &save);
    MSGS_UIIcon icon { state, image, 4 };
    GPSend(GP_UISTYLE_MGR, UI_ICON, &icon);
    MSGS_UIText text { state, caption, 4 };
    GPSend(GP_UISTYLE_MGR, UI_TEXT, &text);
    GPSend(GP_UISTYLE_MGR, UI_OUTLINE, MsgParam(CTRL_BACKGROUND));
    GPSend(GP_UISTYLE_MGR, UI_TRIM, MsgParam(CTRL_BACKGROUND));
}

void Push(IMObject* control, uint32_t state, const wchar_t* caption)
{
    MSGS_UISetup setup { control, UIS_PUSH_BUTTON };
    GPSend(GP_UISTYLE_MGR, UI_SETUP_STYLE, &setup);
    GPSend(GP_UISTYLE_MGR, UI_FILL, MsgParam(state));
    MSGS_UIText text { state, caption, 1 };
    GPSend(GP_UISTYLE_MGR, UI_TEXT, &text);
    GPSend(GP_UISTYLE_MGR, UI_OUTLINE, MsgParam(state));
    GPSend(GP_UISTYLE_MGR, UI_TRIM, MsgParam(state));
}

} // namespace StyledButtonPaint
