/*
 * Makes labels and paints them straight into the drawing context. The factories store the options
 * by message, and each paint reads them afresh: the background is filled first unless the label is
 * a group, then come the children, then frame lines and text on top of them. Storing an option
 * does not repaint.
 */
#include "fwkw/ctl/CLabelCtl.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkw/ctl/CtlPaint.h"
#include "fwkw/sdk/IDraw.h"
#include "fwkw/sdk/ILabelCtl.h"


IControl* MakeLabelCtl(IControl* parent, unsigned int id, CTRLLOC* loc, const wchar_t* text, bool group,
    bool frame, bool wrap)
{
    auto* label = new CLabelCtl(parent, id, loc, text);
    // A false option must arrive as a null parameter, since the handlers test only for null.
    label->Msg(LABEL_SET_GROUP, MsgParam(group));
    label->Msg(LABEL_SET_FRAME, MsgParam(frame));
    label->Msg(LABEL_SET_WRAP, MsgParam(wrap));
    return label->AsControl();
}

IControl* MakeLabelCtl(wchar_t** cursor, IControl** parent)
{
    CLabelBase::Line line;
    if (!line.Read(cursor, parent, true))
        return nullptr;
    return MakeLabelCtl(line.parent, static_cast<unsigned int>(line.id), &line.loc, line.text.get(), line.Flag(L"GROUP"),
        line.Flag(L"FRAME"), line.Flag(L"WRAP"));
}

CLabelCtl::CLabelCtl(IMObject* parent, unsigned int id, const CTRLLOC* loc, const wchar_t* text)
    : CLabelBase(parent, id, loc, text, true)
{
}

MRESULT CLabelCtl::Msg(unsigned int msg, void* param)
{
    switch (msg) {
    case CTL_DRAW: return OnDraw(param);
    case LABEL_SET_GROUP: m_group = param != nullptr; return 0;
    case LABEL_SET_FRAME: m_frame = param != nullptr; return 0;
    case LABEL_SET_WRAP: m_wrap = param != nullptr; return 0;
    default: return CLabelBase::Msg(msg, param);
    }
}

MRESULT CLabelCtl::OnDraw(void*)
{
    IMObject* draw = PaintContext();
    if (!draw)
        return 0;
    CtlPaint::ImageLock lock(draw);
    const RECT r = m_rect;
    // The font is chosen before TextSize, so the caption box fits the text as drawn.
    CtlPaint::UsePromptText(this);
    const wchar_t* text = Text();
    int32_t w = 0, h = 0;
    CtlPaint::TextSize(draw, text, w, h);
    const bool hasText = text && *text;
    const uint32_t fill = CtlPaint::Background(m_bkColor);
    if (!m_group)
        CtlPaint::Fill(draw, fill, r);
    RECT caption { r.left + 6, r.top + 17 - h, r.left + 6 + w, r.top + 17 };
    DrawChildren();
    if (m_group) {
        RECT frame = r;
        // With a text height of 14 the caption spans 3 to 17 below the top, and the line at 14 / 2
        // + 3 = 10 runs through its middle.
        frame.top += h / 2 + 3;
        CtlPaint::Frame(draw, 3, frame);
        // The cleared strip is 4 wider than the text, which then starts 2 further in, so 2 stay
        // free on each side.
        caption.right += 4;
        // The frame line is cleared behind the caption.
        if (text)
            CtlPaint::Fill(draw, fill, caption);
        caption.left += 2;
    }
    if (m_frame)
        CtlPaint::Frame(draw, 8, r);
    if (hasText) {
        // The wrap record carries no colour, so it is set on the context first.
        draw->Msg(DRAW_T_COLOR, MsgParam(m_textColor));
        if (m_wrap) {
            RECT box { r.left + 2, r.top + 5, r.right - 2, r.bottom - 2 };
            MSGS_DrawWrapText wrap { &box, text };
            draw->Msg(DRAW_WRAP_TEXT, &wrap);
        } else {
            CtlPaint::Text(draw, m_textColor, caption.left, r.top + 17, text);
        }
    }
    Msg(CTL_REFRESH, nullptr);
    return 0;
}
