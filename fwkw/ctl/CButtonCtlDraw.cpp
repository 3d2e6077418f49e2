// CButtonCtl painting: background, indicator of check boxes and radio buttons, image, caption
// clipped to the button, the owner's chance to draw over it, frame, default ring and focus ring.

#include "fwkw/ctl/CButtonCtl.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IRscMgr.h"
#include "fwkw/ctl/CtlPaint.h"
#include "fwkw/sdk/IDraw.h"

#include <algorithm>

namespace {

// Built-in images of the indicators: (state | 8) for check boxes, (state | 10) for radio
// buttons.
constexpr uint32_t RSC_CHECK = 8;
constexpr uint32_t RSC_RADIO = 10;
constexpr uint32_t DEFAULT_RING_COLOUR = 67;

} // namespace

// Kinds other than radio buttons do not re-read their variable here; they take its value when it
// is bound. An unbound radio button keeps its stored state.
void CButtonCtl::SyncState()
{
    if (m_type == RADIOBTN && m_stateVar)
        m_state = *m_stateVar == m_radioValue;
}

MRESULT CButtonCtl::OnDraw(void*)
{
    // Comes before the context is asked for, so the state is current even when nothing can be
    // painted. The caption, indicator and frame below all depend on it.
    SyncState();
    IMObject* draw = PaintContext();
    if (!draw)
        return 0;
    CtlPaint::ImageLock lock(draw);
    const RECT b = m_rect;
    RECT r = b;
    // These kinds have no face of their own and take the parent's background colour to blend in
    // with it.
    const bool onParent = m_type == CHECKBOX || m_type == RADIOBTN || m_type == NOFRAME;
    uint32_t bk = onParent ? static_cast<uint32_t>(SendMsg(m_parent, CTL_GET_BKCOLOR)) : m_bkColor;
    CtlPaint::Fill(draw, CtlPaint::Background(bk), b);
    CtlPaint::UsePromptText(this);
    const wchar_t* text = m_state && m_downCaption[0] ? m_downCaption : m_caption;
    int32_t w = 0, h = 0;
    CtlPaint::TextSize(draw, text, w, h);
    // Centres a box 16 high: with top 10 and bottom 40 it runs from 17 to 33. OnLeftDown tests
    // presses against m_box, so the box and the image drawn at the same place must move together.
    const int32_t boxTop = b.top + (b.bottom - b.top - 16) / 2;
    m_box = { b.left + 2, boxTop, b.left + 18, boxTop + 16 };
    int32_t x;
    if (m_type == CHECKBOX || m_type == RADIOBTN) {
        // The base numbers are even, which leaves the lowest bit for the state: 8 or 9 for a check
        // box, 10 or 11 for a radio button. A state of 2 would turn a check box into a radio
        // image.
        uint32_t rsc = m_state | (m_type == CHECKBOX ? RSC_CHECK : RSC_RADIO);
        auto* indicator = reinterpret_cast<IMObject*>(GPSend(GP_RSC_MGR, RSCMGR_RSC_OBJ, MsgParam(rsc)));
        if (indicator) {
            MSGS_DrawCopy copy { indicator, b.left + 2, boxTop };
            draw->Msg(DRAW_COPY, &copy);
        }
        r.left = b.left + 18;
        x = b.left + 20;
    } else {
        // A caption wider than the button gets a start left of it: width 50 and text 70 give left
        // - 10, and the clip trims both ends.
        x = b.left + (b.right - b.left - w) / 2;
    }
    // This is the lower edge of the centred caption: top 10, bottom 40 and height 12 give 31.
    const int32_t y = b.bottom - (b.bottom - b.top - h) / 2;
    if (m_image) {
        // The smaller rectangle places the image and also becomes the caption's clip.
        r = { r.left + 2, r.top + 2, r.right - 2, r.bottom - 2 };
        if (m_type == BTN3D) {
            MSGS_DrawCopy copy { m_image, r.left, r.top };
            draw->Msg(DRAW_COPY, &copy);
        } else {
            MSGS_DrawStretch stretch { m_image, &r, nullptr };
            draw->Msg(DRAW_STRETCH, &stretch);
        }
    }
    draw->Msg(CLIP_PUSH, nullptr);
    draw->Msg(CLIP_RECT, &r);
    CtlPaint::Text(draw, m_textColor, x, y - 2, text);
    // Popped before the notification, so the caption's clip does not limit what the owner draws.
    draw->Msg(CLIP_POP, nullptr);
    if (m_notify) {
        MSGS_BtnDrawNotify notice { m_id, draw, &m_rect };
        m_notify->Msg(BTN_DRAW_NOTIFY, &notice);
    }
    // Frame and rings come after the owner's drawing and so stay visible on top of it.
    switch (m_type) {
    case BTN3D:
    case SWITCH: CtlPaint::Frame(draw, m_state ? 5 : 4, b); break;
    case TRAY: CtlPaint::Frame(draw, 5, b); break;
    case FLAT: CtlPaint::Frame(draw, 1, b); break;
    default: break;
    }
    // Two outlines, one inside the other, make a ring two pixels thick.
    if (m_keyClick) {
        CtlPaint::Outline(draw, DEFAULT_RING_COLOUR, { b.left + 2, b.top + 2, b.right - 2, b.bottom - 2 });
        CtlPaint::Outline(draw, DEFAULT_RING_COLOUR, { b.left + 3, b.top + 3, b.right - 3, b.bottom - 3 });
    }
    if (m_focus && m_takesFocus) {
        // Around the caption beside an indicator; inside the default ring on a button face.
        if (m_type == CHECKBOX || m_type == RADIOBTN)
            CtlPaint::FocusRing(draw, { b.left + 18, b.top + 1, std::min(b.right - 1, x + w + 2), b.bottom - 2 });
        else
            CtlPaint::FocusRing(draw, { b.left + 5, b.top + 5, b.right - 5, b.bottom - 5 });
    }
    Msg(CTL_REFRESH, nullptr);
    return 0;
}
