// The font of the second font system: drawing the line spans with selection and caret.

#include "fwkw/font/CFont2.h"

#include "fwkw/sdk/IDraw.h"

// Draws the spans of the last layout into the target which that layout stored, so a layout has to
// come first. OnDrawSpans walks the spans from the origin; DrawSpan paints backgrounds, glyphs and
// caret marks record by record in display order and moves the pen to the next line. Glyph
// information is only looked up in the cache, where layout put it. Pen positions are 26.6 and are
// shifted down to pixels for drawing.
void CFont2::Line(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    MSGS_DrawLine line { x0, y0, x1, y1 };
    SendMsg(m_target, DRAW_D_LINE_P, &line);
}

void CFont2::FillRect(const RECT& r, uint32_t color)
{
    // The colour stays set on the target afterwards; OnDrawSpans puts the earlier one back at its
    // end.
    SendMsg(m_target, DRAW_F_COLOR, MsgParam(color));
    SendMsg(m_target, DRAW_F_RECT_P, const_cast<RECT*>(&r));
}

MRESULT CFont2::OnDrawPText(void* param)
{
    auto* rec = static_cast<const MSGS_FontText*>(param);
    if (!rec)
        return 0;
    MSGS_FontLayout layout { rec->target, rec->text, 1 };
    // Layout answers 0 for null or empty text, and then nothing is drawn, not even a caret.
    if (OnLayout(&layout))
        OnDrawSpans(nullptr);
    return 0;
}

MRESULT CFont2::OnDrawSpans(void*)
{
    // This is the plain pointer given to the last layout, so the target must still exist when its
    // spans are drawn.
    if (!m_target)
        return 0;
    // The target's colours are given back as they were.
    MRESULT lineColor = m_target->Msg(DRAW_GET_L_COLOR, nullptr);
    MRESULT fillColor = m_target->Msg(DRAW_GET_F_COLOR, nullptr);
    MRESULT textColor = m_target->Msg(DRAW_GET_T_COLOR, nullptr);
    m_pen = m_lineStart = m_origin;
    m_lastFlags = 0;
    for (uint32_t s = 0; s < SpanCount(); ++s) {
        LINESPAN span = SpanAt(s);
        // An unwrapped paragraph whose characters were all removed as explicit codes leaves an
        // empty span, which still takes up a line.
        if (span.count == 0) {
            m_lineStart = { m_lineStart.x + m_lineAdv.x, m_lineStart.y + m_lineAdv.y };
            m_pen = m_lineStart;
            continue;
        }
        DrawSpan(span);
    }
    int32_t count = static_cast<int32_t>(RecCount());
    // DrawCaretAt marks nothing behind a newline. For "ab" and a newline, three records with the
    // caret at 3, this end caret shows the position instead.
    if (m_caretShown && m_selStart == m_selEnd && m_selStart >= count
        && (m_lastFlags & (CHR_FLAG_WHITE | CHR_FLAG_PARA)))
        DrawEndCaret();
    m_target->Msg(DRAW_L_COLOR, MsgParam(static_cast<uintptr_t>(lineColor)));
    m_target->Msg(DRAW_F_COLOR, MsgParam(static_cast<uintptr_t>(fillColor)));
    m_target->Msg(DRAW_T_COLOR, MsgParam(static_cast<uintptr_t>(textColor)));
    return 0;
}

void CFont2::DrawSpan(const LINESPAN& span)
{
    int32_t penY = m_pen.y >> 6;
    // Lines below the bounds are not drawn, and the pen stays.
    if (penY > int64_t(m_bounds.bottom) + 1 - m_gap)
        return;
    RECT line { m_bounds.left, penY + m_descent - 1, m_bounds.right,
        penY + m_descent - 1 + (m_lineAdv.y >> 6) };
    if (m_colors.lineBack)
        FillRect(line, m_colors.lineBack);
    int32_t offset = JustifyOffset(span);
    m_lineJustify = span.justify;
    m_lineStart = m_pen;
    for (uint32_t i = 0; i < span.count; ++i) {
        // A copy of the record: drawing adds rasters to the cache, never records, but the
        // information pointer is read again after each addition.
        const CHARREC rec = Recs()[Entries()[span.first + i]];
        const GLYPHINFO* info = InfoOf(rec);
        if (!info || (rec.flags & CHR_FLAG_FORMAT))
            continue;
        int32_t x = (m_pen.x >> 6) + offset;
        int32_t y = m_pen.y >> 6;
        // Fractions add up in the pen, so rounding errors do not: advances of 10.5 pixels put the
        // edges at 0, 10, 21 and 31. Each right edge is the next character's left, which leaves no
        // gaps in a selection.
        m_pen.x += info->advX;
        m_pen.y -= info->advY;
        int32_t right = (m_pen.x >> 6) + offset;
        auto logical = static_cast<int32_t>(rec.logical);
        // The end is exclusive and the test uses logical numbers, so in text of mixed direction
        // one selection may show as several separate pieces.
        bool selected = logical >= m_selStart && logical < m_selEnd;
        if (selected)
            FillRect({ x, line.top, right, line.bottom }, m_colors.selBack);
        m_target->Msg(DRAW_T_COLOR, MsgParam(selected ? m_colors.selText : m_colors.text));
        // Blanks and separators need no raster, yet they still get their selection background and
        // caret mark.
        if (!(rec.flags & (CHR_FLAG_WHITE | CHR_FLAG_PARA))) {
            auto* raster = reinterpret_cast<GLYPHRASTER*>(
                SendMsg(m_face, FFACE_GET_GLYPH_RASTER, const_cast<GLYPHINFO*>(info)));
            if (raster) {
                MSGS_FFaceDrawChr draw { m_target, raster, x, y };
                SendMsg(m_face, FFACE_DRAW_CHR, &draw);
                SendMsg(m_face, FFACE_RELEASE_GLYPH_RASTER, raster);
            }
        }
        m_lastFlags = rec.flags;
        if (m_caretShown)
            DrawCaretAt(rec, x, right, y);
    }
    m_lineStart = { m_lineStart.x + m_lineAdv.x, m_lineStart.y + m_lineAdv.y };
    m_pen = m_lineStart;
}

void CFont2::DrawCaretAt(const CHARREC& rec, int32_t left, int32_t right, int32_t y)
{
    if (m_selStart != m_selEnd)
        return;
    auto logical = static_cast<int32_t>(rec.logical);
    // Even levels run left to right. The character at the caret is marked on its leading edge and
    // the one before it on its trailing edge, with ticks pointing into each. Where the direction
    // changes, the two brackets stand apart and show both places.
    bool even = (rec.level & 1) == 0;
    if (logical == m_selStart)
        DrawBracket(even ? left : right, y, even);
    else if (logical == m_selStart - 1 && rec.spec.chr != L'\n')
        DrawBracket(even ? right : left, y, !even);
}

void CFont2::DrawBracket(int32_t edge, int32_t y, bool opensRight)
{
    SendMsg(m_target, DRAW_L_COLOR, MsgParam(m_colors.caret));
    int32_t top = y + m_descent - 1;
    int32_t bottom = y + m_descent + m_size - 1;
    int32_t tick = opensRight ? m_caretTick : -m_caretTick;
    Line(edge, top, edge, bottom);
    Line(edge, top, edge + tick, top);
    Line(edge, bottom, edge + tick, bottom);
}

void CFont2::DrawEndCaret()
{
    // At the start of the last line drawn: a stem with two strokes out from its foot.
    int32_t x = (m_pen.x - m_lineAdv.x) >> 6;
    // DrawSpan left the pen one line further on, so an advance is taken back: 120 - 24 = 96, and
    // at size 20 the stem runs from 98 to 118.
    int32_t y = (m_pen.y - m_lineAdv.y) >> 6;
    int32_t top = y + m_caretOffset;
    int32_t foot = y + m_size + m_caretOffset;
    SendMsg(m_target, DRAW_L_COLOR, MsgParam(m_colors.caret));
    Line(x, top, x, foot);
    Line(x - 3, foot - 3, x, foot);
    Line(x + 3, foot - 3, x, foot);
}

MRESULT CFont2::OnDrawLineText(void* param)
{
    auto* rec = static_cast<const MSGS_FontText*>(param);
    if (!rec)
        return 0;
    // The line is drawn a descent smaller; the size and advance are given back afterwards, so
    // the next paragraph request lays out at the size that was set.
    Vec lineAdv = m_lineAdv;
    uint16_t templateSize = m_template.size;
    int32_t descent = TakeDescent();
    // At size 20, gap 0 and descent 4, both advance and glyph size become 16. The template must
    // change before Layout copies it into records, and the advance must hold until drawing is
    // done.
    SetLineAdvance(m_size + m_gap - descent);
    m_template.size = static_cast<uint16_t>(m_size - descent);
    m_target = rec->target;
    if (Layout(rec->text, UINT32_MAX, false))
        OnDrawSpans(nullptr);
    m_lineAdv = lineAdv;
    m_template.size = templateSize;
    return 0;
}
