// CFTFont: one line of an editor or a grid cell, drawn with its selection, caret and the box of
// every character.

#include "fwkc/sdk/IArray.h"
#include "fwkw/font/CFTFace.h"
#include "fwkw/font/CFTFont.h"
#include "fwkw/sdk/IDraw.h"
#include "fwkw/sdk/IIntFontMgr.h"

namespace {

constexpr uint32_t kSelectionColor = 0xFFFFD9BB;
constexpr uint32_t kCaretColor = 0xFF0000FF;

void AppendCell(IArray* cells, const RECT& cell)
{
    if (!cells)
        return;
    MSGS_AryAppend one { &cell, 1 };
    cells->Msg(ARY_APPEND, &one);
}

} // namespace

void CFTFont::DrawCaret(int32_t x, int32_t y)
{
    SendMsg(m_target, DRAW_L_COLOR, MsgParam(kCaretColor));
    MSGS_DrawLine line { x, y, x + static_cast<int32_t>(m_lineAdvance.x),
        y + static_cast<int32_t>(m_lineAdvance.y) };
    SendMsg(m_target, DRAW_D_LINE_P, &line);
}

int32_t CFTFont::TabStop(int32_t x0, int32_t left, int32_t advance)
{
    if (!m_tabUnit)
        m_tabUnit = advance;
    // A tab without a width of its own steps by the width of a space instead; a face with
    // neither leaves the tab at its own advance rather than dividing by zero.
    if (!m_tabUnit)
        m_tabUnit = Advance(L' ') >> 16;
    const int32_t step = 4 * m_tabUnit;
    if (step <= 0)
        return left + advance;
    return x0 + step * ((left - x0 + advance + step - 2) / step);
}

MRESULT CFTFont::OnDrawSpan(void* param)
{
    auto* rec = static_cast<MSGS_FtDrawSpan*>(param);
    if (!rec || !rec->position || !rec->text)
        return 0;
    m_target = rec->target;
    if (!Ready())
        return 0;
    const int32_t x0 = rec->position->x;
    int32_t y = rec->position->y;
    m_pen = FT_Vector { static_cast<FT_Pos>(x0) * 64, static_cast<FT_Pos>(m_descent - y) * 64 };
    auto lineColor = static_cast<uint32_t>(SendMsg(m_target, DRAW_GET_L_COLOR));
    auto fillColor = static_cast<uint32_t>(SendMsg(m_target, DRAW_GET_F_COLOR));
    auto textColor = static_cast<uint32_t>(SendMsg(m_target, DRAW_GET_T_COLOR));
    int32_t cellX = x0;
    // Room for a cell per character and the caret's at once, instead of the array growing
    // by its step again and again on a long line.
    if (rec->cells && rec->count) {
        MSGS_AryAppend room { nullptr, rec->count + 1 };
        rec->cells->Msg(ARY_APPEND, &room);
    }

    for (uint32_t i = 0; i < rec->count; ++i) {
        const wchar_t* at = rec->text + i;
        const auto ch = static_cast<uint32_t>(*at);
        // The cell needs only the advance; the glyph is placed and rendered only where the
        // target shows it.
        bool found = false;
        FT_Vector advance = TurnedAdvance(ch, &found);
        if (!found)
            continue;
        int32_t a = static_cast<int32_t>(advance.x >> 16);
        if (ch == FONT_CHAR_NO_WIDTH) {
            a = 0;
            advance = FT_Vector {};
        }
        RECT cell { cellX, y, cellX + a - 1, y + m_height - 1 };
        if (ch == L'\t') {
            int32_t stop = TabStop(x0, cell.left, a);
            cell.right = stop;
            a = stop - cell.left;
            advance = FT_Vector { static_cast<FT_Pos>(a) << 16, 0 };
        } else if (ch == L'\n') {
            cell.right += 10000;  // the line break's box reaches past the end of the line
        }
        AppendCell(rec->cells, cell);

        FT_Glyph glyph = nullptr;
        if (!SendMsg(m_target, DRAW_CHK_OUTSIDE, &cell) && (glyph = PlacedGlyph(ch, m_pen))
            && !FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1)) {
            if (rec->selStart <= at && at < rec->selEnd) {
                SendMsg(m_target, DRAW_F_COLOR, MsgParam(kSelectionColor));
                SendMsg(m_target, DRAW_F_RECT_P, &cell);
                SendMsg(m_target, DRAW_F_COLOR, MsgParam(fillColor));
            }
            if (ch != L'\n' && ch != L'\r' && ch != L'\t' && ch != FONT_CHAR_NO_WIDTH) {
                auto* bitmap = reinterpret_cast<FT_BitmapGlyph>(glyph);
                SendBitmap(bitmap, bitmap->left, m_height - bitmap->top);
            }
            if (ch && rec->selStart == at && rec->selEnd == at)
                DrawCaret(static_cast<int32_t>(m_pen.x >> 6), y);
        }
        m_pen.x += advance.x >> 10;
        m_pen.y += advance.y >> 10;
        cellX += a;
        if (glyph)
            FT_Done_Glyph(glyph);
    }

    const wchar_t* end = rec->text + rec->count;
    if (rec->selStart == end && rec->selEnd == end && *end == 0) {
        int32_t caretX = cellX;
        if (rec->count && end[-1] == L'\n') {
            caretX = x0;
            y += m_height;
        }
        DrawCaret(caretX, y);
        AppendCell(rec->cells,
            RECT { caretX, y, caretX + static_cast<int32_t>(m_lineAdvance.x),
                y + static_cast<int32_t>(m_lineAdvance.y) });
    }

    rec->position->x = static_cast<int32_t>(m_pen.x >> 6);
    rec->position->y = m_descent - static_cast<int32_t>(m_pen.y >> 6);
    SendMsg(m_target, DRAW_L_COLOR, MsgParam(lineColor));
    SendMsg(m_target, DRAW_F_COLOR, MsgParam(fillColor));
    SendMsg(m_target, DRAW_T_COLOR, MsgParam(textColor));
    return 0;
}
