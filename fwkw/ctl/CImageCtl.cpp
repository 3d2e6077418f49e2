/*
 * Makes picture controls and paints them. One factory reads a description line and passes what it
 * found to the other, which creates the control and hands it the image loaded from the named file.
 * Painting works from the back forwards, image, frame, then corner trim, each drawn over the one
 * before. The frame and trim follow the image's size, not the control's.
 */
#include "fwkw/ctl/CImageCtl.h"

#include "fwkw/ctl/CtlLineReader.h"
#include "fwkw/ctl/CtlPaint.h"
#include "fwkw/sdk/IDraw.h"
#include "fwkw/sdk/IImageCtl.h"

namespace {

constexpr uint32_t IMAGE_CTL_KIND = 24;
// The rounded frame's colour and the corner masks of rounded frames and trims.
constexpr uint32_t ROUND_FRAME_COLOUR = 0xFFE0E0E0;
constexpr int32_t ROUND_KIND = 6;

} // namespace

IControl* MakeImageCtl(IControl* parent, unsigned int id, CTRLLOC* loc, const wchar_t* name, bool frame, bool rounded)
{
    auto* control = new CImageCtl(parent, id, loc, frame, rounded);
    control->AdoptImageFile(name);
    return control->AsControl();
}

IControl* MakeImageCtl(wchar_t** cursor, IControl** parent)
{
    // The lambda captures nothing, as LineMaker is a plain function pointer; the parent therefore
    // comes from the line.
    return CImageOwnerCtl::MakeFromLine(cursor, parent,
        [](CtlLineReader& line, unsigned int id, CTRLLOC* loc, const wchar_t* name) {
            return MakeImageCtl(
                line.Parent(), id, loc, name, line.Flag(L"FRAME"), line.Flag(L"ROUNDED"));
        });
}

CImageCtl::CImageCtl(IMObject* parent, unsigned int id, const CTRLLOC* loc, bool frame, bool rounded)
    : CImageOwnerCtl(parent, id, loc)
    , m_frame(frame)
    , m_rounded(rounded)
{
    Msg(CTL_SET_KIND, MsgParam(IMAGE_CTL_KIND));
}

MRESULT CImageCtl::Msg(unsigned int msg, void* param)
{
    // Messages 0x0100 to 0x01FF go straight to CDbObject, past CImageOwnerCtl and CControl.
    if ((msg & 0xff00) == 0x0100)
        return CDbObject::Msg(msg, param);
    switch (msg) {
    case OBJ_TYPE_CODE: return CTLTYPE_LABEL;
    case CTL_DRAW: return OnDraw(param);
    default: return CImageOwnerCtl::Msg(msg, param);
    }
}

MRESULT CImageCtl::OnDraw(void*)
{
    IMObject* draw = PaintContext();
    if (!draw)
        return 0;
    CtlPaint::ImageLock lock(draw);
    // The background saved under the control comes back first, so a smaller or removed image
    // leaves nothing of the previous one behind.
    RECT r = m_rect;
    SendMsg(draw, DRAW_RESTORE_RECT_EX, &r);
    const IMGINFO* info = ImageInfo();
    if (!info)
        return 0;
    // The edges are inclusive: an image 32 wide at left 10 ends at 41.
    const RECT p { r.left, r.top, r.left + int32_t(info->width) - 1, r.top + int32_t(info->height) - 1 };
    MSGS_DrawCopy copy { m_image.get(), r.left, r.top };
    SendMsg(draw, DRAW_COPY, &copy);
    if (m_frame && m_rounded) {
        MSGS_DrawRndFrame frame { &p, ROUND_FRAME_COLOUR, 0, ROUND_KIND, 0 };
        SendMsg(draw, DRAW_F_RND_FRAME, &frame);
    } else if (m_frame) {
        MSGS_DrawFrame frame { 5, &p };
        SendMsg(draw, DRAW_FRAME_P, &frame);
    }
    // Rounding without a frame still trims the corners, so this test stands apart from the frame
    // choice.
    if (m_rounded) {
        MSGS_DrawTrim trim { &p, ROUND_KIND, 1 };
        SendMsg(draw, DRAW_R_RECT_TRIM, &trim);
    }
    return 0;
}
