// CEditCtl's painting and mouse: one line of text from 6 pixels inside the left edge, clipped 4
// pixels inside the right edge, with the selection's runs and a caret column; a click places
// the caret, a drag selects from the anchor, a double click selects everything.

#include "fwkw/ctl/CEditCtl.h"

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkw/ctl/CtlPaint.h"
#include "fwkw/sdk/IDraw.h"
#include "fwkw/sdk/IWinMgr.h"

#include <algorithm>
#include <vector>

namespace {

constexpr uint32_t COLOR_EDIT_BK = 114;
constexpr uint32_t COLOR_EDIT_TEXT = 115;
constexpr uint32_t COLOR_SEL_FILL = 116;
constexpr uint32_t COLOR_SEL_TEXT = 117;
constexpr uint32_t COLOR_CARET = 51;
constexpr int32_t ICON_SHIFT = 18;

} // namespace

int32_t CEditCtl::Pos(int32_t i) const
{
    return m_pos[static_cast<size_t>(std::clamp(i, 0, m_length))];
}

int32_t CEditCtl::IndexAt(int32_t x) const
{
    if (m_icon)
        x -= ICON_SHIFT;
    for (int32_t i = 0; i < m_length; ++i) {
        if (m_pos[i] + ((m_pos[i + 1] + 1 - m_pos[i]) >> 1) >= x)
            return i;
    }
    return m_length;
}

MRESULT CEditCtl::OnDraw(void*)
{
    IMObject* draw = PaintContext();
    if (!draw)
        return 0;
    {
        CtlPaint::ImageLock lock(draw);
        const RECT r = m_rect;
        CtlPaint::Fill(draw, COLOR_EDIT_BK, r);
        if (m_dropButton) {
            // The button's face restores the saved background: the empty field, not the text.
            RECT field = r;
            draw->Msg(DRAW_SAVE_RECT, &field);
        }
        CtlPaint::UsePromptText(draw);
        draw->Msg(CLIP_PUSH, nullptr);
        RECT clip { r.left, r.top, r.right - 4, r.bottom };
        draw->Msg(CLIP_RECT, &clip);

        m_length = std::min(Count(), MAX_CHARS);
        const std::wstring shown = Shown(m_length);
        const wchar_t* text = shown.c_str();
        std::fill(m_pos.begin(), m_pos.end(), r.left + 6);
        MSGS_DrawTxTable table { text, static_cast<uint32_t>(m_length), r.left + 6, m_pos.data() };
        draw->Msg(DRAW_GET_TX_TABLE, &table);
        const int32_t base = r.top + 17;
        const int32_t start = std::clamp(m_selStart, 0, m_length),
                      end = std::clamp(m_selEnd, start, m_length);

        // Each run is copied so that it ends where it should; the runs never pass the measured
        // text.
        auto run = [&](int32_t from, int32_t to, uint32_t colour, int32_t shift) {
            if (to <= from)
                return;
            std::vector<wchar_t> part(text + from, text + to);
            part.push_back(0);
            CtlPaint::Text(draw, colour, Pos(from) + shift, base, part.data());
        };
        if (start != end && m_focus) {
            CtlPaint::Fill(draw, COLOR_SEL_FILL, { Pos(start), r.top + 3, Pos(end), r.bottom - 3 });
            run(0, start, COLOR_EDIT_TEXT, 0);
            run(start, end, COLOR_SEL_TEXT, 0);
            run(end, m_length, COLOR_EDIT_TEXT, 0);
        } else {
            int32_t shift = 0;
            if (m_icon) {
                MSGS_DrawCopy copy { m_icon, Pos(0), r.top + 5 };
                draw->Msg(DRAW_COPY, &copy);
                shift = ICON_SHIFT;
            }
            run(0, m_length, COLOR_EDIT_TEXT, shift);
        }
        if (m_focus && start == end && m_editable) {
            int32_t x = Pos(start) - 1;
            CtlPaint::Fill(draw, COLOR_CARET, { x, r.top + 3, x, r.top + 19 });
        }
        draw->Msg(CLIP_POP, nullptr);
        DrawChildren();
        CtlPaint::Frame(draw, m_frameStyle, r);
    }
    // The window shows its image only once nothing holds it locked.
    Msg(CTL_REFRESH, nullptr);
    return 0;
}

MRESULT CEditCtl::OnMouseEvent(void* param)
{
    GPSend(GP_WINMGR, WINMGR_SET_CURSOR, MsgParam(WINMGR_CURSOR_ARROW));
    auto* pkt = static_cast<MOUSEPKT*>(param);
    if (!pkt)
        return 0;
    Ref<IMObject> hold = Ref<IMObject>::Retain(this);
    const int32_t i = IndexAt(pkt->x);
    switch (pkt->event) {
    case MOUSE_LEFT_DOWN:
        s_doubleClick = false;
        GPSend(GP_WINMGR, WINMGR_SET_FOCUS, this);
        SetAll(i);
        break;
    case MOUSE_LEFT_UP:
    case MOUSE_LEFT_DRAG:
        if (s_doubleClick) {
            s_doubleClick = false;
            return 0;
        }
        Sel().DragTo(i);
        break;
    case MOUSE_LEFT_DOUBLE:
        s_doubleClick = true;
        m_anchor = 0;
        m_selStart = 0;
        m_selEnd = m_length;
        break;
    default:
        return 0;
    }
    Repaint();
    GPSend(GP_WINMGR, WINMGR_SET_CURSOR, MsgParam(WINMGR_CURSOR_ARROW));
    return 0;
}
