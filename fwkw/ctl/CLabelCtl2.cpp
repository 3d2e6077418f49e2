/*
 * Makes labels painted by the global style manager. Each paint first names the control and its
 * style group, then sends the background, text, outline and trim steps, which do not name the
 * control again and so rely on that setup. The children come last, over the finished face.
 */
#include "fwkw/ctl/CLabelCtl2.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkw/ctl/CtlPaint.h"
#include "fwkw/sdk/IDraw.h"
#include "fwkw/sdk/ILabelCtl.h"
#include "fwkw/sdk/IUIStyleMgr.h"


IControl* MakeLabelCtl2(IControl* parent, unsigned int id, CTRLLOC* loc, const wchar_t* text, bool frame, bool wrap)
{
    auto* label = new CLabelCtl2(parent, id, loc, text);
    label->Msg(LABEL_SET_FRAME, MsgParam(frame));
    label->Msg(LABEL_SET_WRAP, MsgParam(wrap));
    return label->AsControl();
}

IControl* MakeLabelCtl2(wchar_t** cursor, IControl** parent)
{
    CLabelBase::Line line;
    if (!line.Read(cursor, parent, true))
        return nullptr;
    return MakeLabelCtl2(line.parent, static_cast<unsigned int>(line.id), &line.loc, line.text.get(), line.Flag(L"FRAME"),
        line.Flag(L"WRAP"));
}

CLabelCtl2::CLabelCtl2(IMObject* parent, unsigned int id, const CTRLLOC* loc, const wchar_t* text)
    : CLabelBase(parent, id, loc, text, true)
{
    // Zero is also what the paint parameter is reset to after the text, so until a colour is set
    // the text is painted with that parameter in its reset state.
    m_textColor = 0;
    Msg(CTL_SET_KIND, MsgParam(9));
}

MRESULT CLabelCtl2::Msg(unsigned int msg, void* param)
{
    switch (msg) {
    case CTL_DRAW: return OnDraw(param);
    case LABEL_SET_FRAME: m_frame = param != nullptr; return 0;
    case LABEL_SET_WRAP: m_wrap = param != nullptr; return 0;
    default: return CLabelBase::Msg(msg, param);
    }
}

MRESULT CLabelCtl2::OnDraw(void*)
{
    IMObject* draw = PaintContext();
    if (!draw)
        return 0;
    CtlPaint::ImageLock lock(draw);
    const wchar_t* text = Text();
    MSGS_UISetup setup { this, UIS_LABEL };
    GPSend(GP_UISTYLE_MGR, UI_SETUP_STYLE, &setup);
    GPSend(GP_UISTYLE_MGR, UI_FILL, MsgParam(CTRL_BACKGROUND));
    RECT save = m_rect;
    // Saved after the fill and before the text, so the saved area holds the bare background.
    SendMsg(draw, DRAW_SAVE_RECT, &save);
    if (text) {
        GPSend(GP_UISTYLE_MGR, UI_SET_PAINT_PARAM, MsgParam(m_textColor));
        MSGS_UIText rec { m_frame ? 1u : 0u, text, m_wrap ? 3u : 0u };
        GPSend(GP_UISTYLE_MGR, UI_TEXT, &rec);
        // The manager is shared, so the parameter is put back; otherwise this label's colour would
        // stay set for later painting.
        GPSend(GP_UISTYLE_MGR, UI_SET_PAINT_PARAM, nullptr);
    }
    GPSend(GP_UISTYLE_MGR, UI_OUTLINE, MsgParam(CTRL_BACKGROUND));
    GPSend(GP_UISTYLE_MGR, UI_TRIM, MsgParam(CTRL_BACKGROUND));
    DrawChildren();
    return 0;
}
