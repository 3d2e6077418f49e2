// CMLText's painting and mouse: the rows from the top line down with their unselected and
// selected runs, the caret column, the scroll bar and a sunken frame; a click places the caret,
// a drag selects from the anchor, a double click selects everything; the wheel scrolls.

#include "fwkw/ctl/CMLText.h"

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkw/ctl/CtlPaint.h"
#include "fwkw/sdk/IDraw.h"
#include "fwkw/sdk/IWinMgr.h"

#include <algorithm>

namespace {

constexpr uint32_t ML_COLOR_SEL_FILL = 116;
constexpr uint32_t ML_COLOR_SEL_TEXT = 117;
constexpr uint32_t ML_COLOR_CARET = 51;
constexpr int32_t BEYOND_ANY_CHARACTER = 0xffffff;
// Lines scrolled by one notch of the wheel.
constexpr int32_t WHEEL_LINES = 3;

} // namespace

int32_t CMLText::MeasureRow(IMObject* draw, int32_t r)
{
    // The caller may have shortened the text since the rows were made: stay inside it.
    const int32_t count = Count();
    const int32_t start = std::clamp(m_rowStart[static_cast<size_t>(r)], 0, count);
    const int32_t n = std::clamp(m_rowLength[static_cast<size_t>(r)], 0, count - start);
    m_pos.assign(static_cast<size_t>(n) + 1, m_textArea.left);
    MSGS_DrawTxTable table { Text() + start, static_cast<uint32_t>(n), m_textArea.left,
        m_pos.data() };
    draw->Msg(DRAW_GET_TX_TABLE, &table);
    return n;
}

MRESULT CMLText::OnDraw(void*)
{
    IMObject* draw = PaintContext();
    if (!draw)
        return 0;
    {
        CtlPaint::ImageLock lock(draw);
        m_caretX = m_caretY = -1;
        m_totalLines = static_cast<int32_t>(m_text->Msg(STR_LINE_COUNT, nullptr));
        CtlPaint::Fill(draw, m_bkColor, m_rect);
        CtlPaint::UsePromptText(draw);
        m_lineHeight = static_cast<int32_t>(draw->Msg(DRAW_TEXT_HEIGHT, nullptr)) + 4;
        m_textArea
            = { m_client.left + 4, m_client.top, m_client.right - 4, m_client.top + m_lineHeight };
        ParseLines();

        const wchar_t* text = Text();
        const int32_t count = Count();
        const int32_t selStart = std::clamp(m_selStart, 0, count),
                      selEnd = std::clamp(m_selEnd, selStart, count);
        for (int32_t i = 0; i < m_visibleRows; ++i) {
            const int32_t top = m_client.top + i * m_lineHeight, bottom = top + m_lineHeight;
            if (top > m_layout.bottom)
                break;
            m_textArea.bottom = bottom;
            const int32_t s = m_rowStart[static_cast<size_t>(i)];
            const int32_t n = MeasureRow(draw, i), e = s + n;
            if (selStart >= s && selStart <= e) {
                m_caretX = m_pos[static_cast<size_t>(selStart - s)] - 1;
                m_caretY = bottom;
            }
            // Before, selected and after runs as offsets into the row.
            int32_t selFrom = n, selTo = n;
            if (s < selEnd && selStart <= e) {
                selFrom = std::max(selStart - s, 0);
                selTo = std::min(selEnd - s, n);
            }
            if (n == 0)
                continue;
            draw->Msg(CLIP_PUSH, nullptr);
            RECT clip = m_layout;
            draw->Msg(CLIP_RECT, &clip);
            auto run = [&](int32_t from, int32_t to, uint32_t colour) {
                if (to <= from)
                    return;
                std::wstring part(text + s + from, text + s + to);
                CtlPaint::Text(
                    draw, colour, m_pos[static_cast<size_t>(from)], bottom - 2, part.c_str());
            };
            run(0, selFrom, m_textColor);
            run(selTo, n, m_textColor);
            if (selTo > selFrom) {
                CtlPaint::Fill(draw, ML_COLOR_SEL_FILL,
                    { m_pos[static_cast<size_t>(selFrom)], top, m_pos[static_cast<size_t>(selTo)],
                        bottom + 1 });
                run(selFrom, selTo, ML_COLOR_SEL_TEXT);
            }
            draw->Msg(CLIP_POP, nullptr);
        }
        if (m_focus && selStart == selEnd && m_caretY != -1)
            CtlPaint::Fill(draw, ML_COLOR_CARET, { m_caretX, m_caretY - 16, m_caretX, m_caretY });
        SendMsg(m_scroll, CTL_DRAW);
        PaintFrame(draw);
    }
    // The window shows its image only once nothing holds it locked.
    Msg(CTL_REFRESH, nullptr);
    return 0;
}

void CMLText::PaintFrame(IMObject* draw)
{
    // The caret alone may lie off the visible rows (and a read-only text needs none): the focus
    // shows as a ring on the frame, where it hides no text.
    if (m_focus)
        CtlPaint::FocusRing(draw, { m_rect.left, m_rect.top, m_rect.right - 1, m_rect.bottom - 1 });
    else
        CtlPaint::Frame(draw, 5, m_rect);
}

MRESULT CMLText::OnReframe(void* param)
{
    if (IMObject* draw = PaintContext()) {
        CtlPaint::ImageLock lock(draw);
        PaintFrame(draw);
    }
    return CControl::Msg(CTL_REFRAME_PARENT, param);
}

MRESULT CMLText::OnMouseEvent(void* param)
{
    auto* pkt = static_cast<MOUSEPKT*>(param);
    // The wheel scrolls also while read-only; taking it (1) keeps it from the parent.
    if (pkt && pkt->event == MOUSE_WHEEL) {
        Ref<IMObject> hold = Ref<IMObject>::Retain(this);
        ScrollBy(-pkt->wheel * WHEEL_LINES / 120);
        return 1;
    }
    if (m_readOnly && !IsEdit())
        return 0;
    if (pkt && !m_readOnly && pkt->event != MOUSE_LEAVE && m_lineHeight > 0 && m_visibleRows > 0) {
        Ref<IMObject> hold = Ref<IMObject>::Retain(this);
        int32_t row = std::max(0, (pkt->y - m_client.top) / m_lineHeight);
        int32_t x = pkt->x;
        if (row >= m_visibleRows) {
            x = BEYOND_ANY_CHARACTER;
            row = m_visibleRows - 1;
        }
        IMObject* draw = Draw();
        int32_t n = draw ? MeasureRow(draw, row) : 0;
        int32_t c = n;
        for (int32_t i = 0; i < n; ++i) {
            if (m_pos[i] + ((m_pos[i + 1] + 1 - m_pos[i]) >> 1) >= x) {
                c = i;
                break;
            }
        }
        const int32_t p = m_rowStart[static_cast<size_t>(row)] + c;
        switch (pkt->event) {
        case MOUSE_LEFT_DOUBLE:
            m_selEnd = Count();
            m_selStart = m_anchor = 0;
            Repaint();
            break;
        case MOUSE_LEFT_DOWN:
            GPSend(GP_WINMGR, WINMGR_SET_FOCUS, this);
            if (IsEdit())
                m_focus = true;
            SetAll(p);
            Msg(CTL_DRAW, nullptr);
            break;
        case MOUSE_LEFT_DRAG:
            if (p < m_anchor && p != m_selStart) {
                m_selStart = p;
                m_selEnd = m_anchor;
                Msg(CTL_DRAW, nullptr);
            } else if (p > m_anchor && p != m_selEnd) {
                m_selStart = m_anchor;
                m_selEnd = p;
                Msg(CTL_DRAW, nullptr);
            }
            break;
        default:
            break;
        }
    }
    GPSend(GP_WINMGR, WINMGR_SET_CURSOR, MsgParam(WINMGR_CURSOR_ARROW));
    return 0;
}
