/*
 * Gives controls shared steps for painting through a drawing context. The helpers that set a
 * colour first leave it set in the context afterwards, so callers should not count on an earlier
 * one. Rectangles are copied where the message takes a writable pointer.
 */
#include "fwkw/ctl/CtlPaint.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IImage.h"
#include "fwkw/sdk/IControl.h"
#include "fwkw/sdk/IDraw.h"
#include "fwkw/sdk/IUIStyleMgr.h"
#include "fwkw/sdk/IWinMgr.h"

namespace CtlPaint {

ImageLock::ImageLock(IMObject* draw)
{
    // The image is remembered so that the destructor unlocks the very one locked here.
    m_image = reinterpret_cast<IMObject*>(SendMsg(draw, DRAW_GET_IMAGE));
    SendMsg(m_image, IMG_LOCK);
}

ImageLock::~ImageLock()
{
    SendMsg(m_image, IMG_UNLOCK);
}

void UsePromptText(IMObject* control)
{
    auto* draw = reinterpret_cast<IMObject*>(SendMsg(control, CTL_GET_DRAW));
    if (!draw)
        return;
    // The window manager goes first; only if the context still has no font is one set here, first
    // without a face name, then with PROMPT_TEXT_FACE.
    GPSend(GP_WINMGR, WINMGR_USE_PROMPT_TEXT, control);
    if (draw->Msg(DRAW_GET_FONT, nullptr))
        return;
    MSGS_DrawFont font { nullptr, PROMPT_TEXT_HEIGHT, 0, 0, 0 };
    draw->Msg(DRAW_FONT, &font);
    // Without a session there is no default face name: the built-in sans face stands in.
    if (!draw->Msg(DRAW_GET_FONT, nullptr)) {
        font.face = PROMPT_TEXT_FACE;
        draw->Msg(DRAW_FONT, &font);
    }
}

IMObject* Style()
{
    return GPObj(GP_UISTYLE_MGR);
}

uint32_t Background(uint32_t colour)
{
    if (colour)
        return colour;
    MSGS_UIColor ask { UIS_LABEL, CTRL_BACKGROUND, 2 };
    MRESULT style = GPSend(GP_UISTYLE_MGR, UI_COLOR, &ask);
    // An answer of 0 counts as no colour and gives PLAIN_BACKGROUND.
    return style ? static_cast<uint32_t>(style) : PLAIN_BACKGROUND;
}

void Fill(IMObject* draw, uint32_t colour, const RECT& r)
{
    if (!draw)
        return;
    draw->Msg(DRAW_F_COLOR, MsgParam(colour));
    RECT copy = r;
    draw->Msg(DRAW_F_RECT_P, &copy);
}

void Frame(IMObject* draw, uint32_t style, const RECT& r)
{
    MSGS_DrawFrame frame { style, &r };
    SendMsg(draw, DRAW_FRAME_P, &frame);
}

void Outline(IMObject* draw, uint32_t colour, const RECT& r)
{
    if (!draw)
        return;
    draw->Msg(DRAW_L_COLOR, MsgParam(colour));
    RECT copy = r;
    draw->Msg(DRAW_D_RECT_P, &copy);
}

void FocusRing(IMObject* draw, const RECT& r)
{
    // Two pixels wide: one pixel beside a dark frame or a caption is too easily missed.
    Outline(draw, FOCUS_RING_COLOUR, r);
    // Inset by one on each side: for 10, 10, 50, 30 this draws 11, 11, 49, 29.
    Outline(draw, FOCUS_RING_COLOUR, { r.left + 1, r.top + 1, r.right - 1, r.bottom - 1 });
}

void TextSize(IMObject* draw, const wchar_t* text, int32_t& w, int32_t& h)
{
    // Starts at zero, so a message that writes nothing yields a size of 0 by 0.
    int32_t size[2] = {};
    MSGS_DrawTextSize rec { text ? text : L"", size };
    SendMsg(draw, DRAW_TEXT_SIZE, &rec);
    w = size[0];
    h = size[1];
}

void Text(IMObject* draw, uint32_t colour, int32_t x, int32_t baseline, const wchar_t* text)
{
    // Empty text returns before the text colour is touched.
    if (!draw || !text || !*text)
        return;
    draw->Msg(DRAW_T_COLOR, MsgParam(colour));
    MSGS_DrawText rec { x, baseline, text };
    draw->Msg(DRAW_TEXT, &rec);
}

} // namespace CtlPaint
