// CRTEdit's painting and mouse: the rows in view from the top line down, each drawn by the font
// with its selection and caret while the font records the box of every character; a press
// places the caret, a drag or release selects from the anchor, a double click selects all and
// the wheel scrolls.

#include "fwkw/ctl/CRTEdit.h"

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IArray.h"
#include "fwkw/ctl/CtlPaint.h"
#include "fwkw/sdk/IDraw.h"
#include "fwkw/sdk/IIntFontMgr.h"
#include "fwkw/sdk/IScrollBar.h"
#include "fwkw/sdk/IWinMgr.h"

#include <algorithm>

MRESULT CRTEdit::OnDraw(void*)
{
    IMObject* draw = PaintContext();
    if (!draw || !Layout())
        return 0;
    {
        CtlPaint::ImageLock lock(draw);
        PaintOpen(draw);
        CtlPaint::Fill(draw, m_bkColor, m_rect);
        draw->Msg(DRAW_T_COLOR, MsgParam(m_textColor));
        m_boxes->Msg(ARY_EMPTY, nullptr);
        ClampSelection();
        m_topLine = std::clamp(m_topLine, 0, std::max(m_rowCount - 1, 0));

        const int32_t left = m_layout.left + Gutter() + m_margin;
        int32_t y = m_layout.top + 4 + m_margin;
        m_topIndex = m_rows.RowStart(m_topLine);
        m_paintedRows = 0;
        for (int32_t row = m_topLine; row < m_rowCount && y <= m_layout.bottom - m_lineHeight; ++row) {
            const int32_t start = m_rows.RowStart(row), end = m_rows.RowEnd(row);
            // The row as one run, then the selection's places beside it (a run may move text).
            const wchar_t* chars = Chars(start, end);
            MSGS_FtPoint pen { left, y };
            MSGS_FtDrawSpan span { draw, chars, static_cast<uint32_t>(end - start), &pen,
                Address(m_selStart), Address(m_selEnd), m_boxes };
            m_font->Msg(FTFONT_DRAW_SPAN, &span);
            PaintRow(draw, row, y);
            y += RowStep();
            ++m_paintedRows;
        }
        PaintClose(draw);
    }
    Msg(CTL_REFRESH, nullptr);
    return 0;
}

void CRTEdit::PaintClose(IMObject* draw)
{
    if (m_rowCount * m_lineHeight > (m_rect.bottom - m_rect.top) - m_lineHeight) {
        double range = m_rowCount;
        SendMsg(m_scroll, SB_SET_RANGE, &range);
        SendMsg(m_scroll, CTL_DRAW);
    }
    draw->Msg(DRAW_L_COLOR, MsgParam(m_color0));
    for (int32_t inset = 0; inset < 3; ++inset) {
        RECT r { m_rect.left + inset, m_rect.top + inset, m_rect.right - inset, m_rect.bottom - inset };
        draw->Msg(DRAW_D_RECT_P, &r);
    }
}

MRESULT CRTEdit::OnMouse(void* param)
{
    auto* pkt = static_cast<MOUSEPKT*>(param);
    GPSend(GP_WINMGR, WINMGR_SET_CURSOR, MsgParam(WINMGR_CURSOR_ARROW));
    if (!pkt || !m_text)
        return 0;
    Ref<IMObject> hold = Ref<IMObject>::Retain(this);
    switch (pkt->event) {
    case MOUSE_LEFT_DOWN:
        GPSend(GP_WINMGR, WINMGR_SET_CURSOR, MsgParam(WINMGR_CURSOR_IBEAM));
        GPSend(GP_WINMGR, WINMGR_SET_FOCUS, this);
        SetAll(IndexAtPoint(pkt->x, pkt->y));
        m_vertMove = m_prevShift = m_shift = false;
        Refresh();
        break;
    case MOUSE_LEFT_UP:
    case MOUSE_LEFT_DRAG: {
        GPSend(GP_WINMGR, WINMGR_SET_CURSOR, MsgParam(WINMGR_CURSOR_IBEAM));
        const int32_t i = IndexAtPoint(pkt->x, pkt->y);
        m_selStart = std::min(i, m_anchor);
        m_selEnd = std::max(i, m_anchor);
        Refresh();
        break;
    }
    case MOUSE_WHEEL: {
        Layout();
        int32_t top = m_topLine;
        if (pkt->wheel < 1) {
            if (top + WheelRows() < m_rowCount)
                top += WheelRows();
        } else {
            top = std::max(0, top - WheelRows());
        }
        Msg(MLTEXT_SCROLL_TO_TOP_LINE, MsgParam(top));
        break;
    }
    case MOUSE_LEFT_DOUBLE:
        m_selStart = m_anchor = 0;
        m_selEnd = m_length;
        Msg(CTL_CHANGED, MsgParam(1));
        break;
    default:
        break;
    }
    return 0;
}
