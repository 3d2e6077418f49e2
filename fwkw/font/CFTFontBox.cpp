// CFTFont: text word-wrapped into a box, drawn or only measured.

#include "fwkc/sdk/IServices.h"
#include "fwkw/font/CFTFont.h"
#include "fwkw/font/LineBreak.h"
#include "fwkw/sdk/IIntFontMgr.h"

#include <algorithm>
#include <cstdint>

const wchar_t* CFTFont::BoxText(const MSGS_FtBoxText& rec)
{
    const RECT& box = *rec.box;
    const int32_t pitch = m_height + m_gap;
    const int32_t width = box.right - box.left;
    const int32_t lastBaseline = box.bottom - 1;
    int32_t baseline = box.top + m_height;
    bool anyLine = false;
    int32_t lineBaseline = 0;  // of the last line laid out
    // Room for every line: from the box top to the last baseline and the gap below it, which
    // holds the descenders, and the gap again as a margin.
    auto record = [&](int32_t last) { m_boxTextHeight = last - box.top + 2 * m_gap + 1; };
    m_boxTextHeight = 0;

    const wchar_t* p = rec.text;
    while (true) {
        const wchar_t* end = p;
        while (*end && *end != L'\n' && *end != L'\r')
            ++end;
        if (end == p && !*end) {
            if (anyLine)
                record(lineBaseline);
            return nullptr;
        }
        if (end == p) {
            if (baseline > lastBaseline) {
                record(baseline);
                return p;
            }
            anyLine = true;
            lineBaseline = baseline;
            baseline += pitch;
        }
        while (p < end) {
            auto n = static_cast<uint32_t>(std::min<ptrdiff_t>(end - p, kLineBreakPiece));
            FT_Pos pen = 0;  // 26.6, along the line
            LineBreak line = BreakLine(p, n, width, [this, p, &pen](uint32_t j) {
                bool found = false;
                pen += TurnedAdvance(static_cast<uint32_t>(p[j]), &found).x >> 10;
                return static_cast<int32_t>(pen >> 6);
            });
            if (!m_measureOnly) {
                SetPen(box.left, baseline);
                DrawLine(p, line.length);
            }
            p += line.length + line.skip;
            anyLine = true;
            lineBaseline = baseline;
            if (baseline > lastBaseline) {
                record(baseline + pitch);
                if (p < end)
                    return p;
                return *end ? end + (end[0] == L'\r' && end[1] == L'\n' ? 2 : 1) : nullptr;
            }
            baseline += pitch;
            if (baseline > box.bottom) {
                record(baseline);
                return nullptr;
            }
        }
        if (!*end) {
            record(lineBaseline);
            return nullptr;
        }
        p = end + (end[0] == L'\r' && end[1] == L'\n' ? 2 : 1);
    }
}

MRESULT CFTFont::OnDrawBoxText(void* param)
{
    auto* rec = static_cast<const MSGS_FtBoxText*>(param);
    if (!rec || !rec->box || !rec->text)
        return 0;
    m_target = rec->target;
    if (!Ready())
        return 0;
    return reinterpret_cast<MRESULT>(BoxText(*rec));
}

MRESULT CFTFont::OnSizeBoxText(void* param)
{
    auto* rec = static_cast<const MSGS_FtSizeBoxText*>(param);
    if (!rec || !rec->text || !Ready())
        return 0;
    // A box as tall as any text: a long agreement is measured to its end, not cut at 32767.
    RECT box { 0, 0, rec->width - 1, INT32_MAX / 2 };
    MSGS_FtBoxText measure { rec->target, &box, rec->text };
    m_measureOnly = true;
    BoxText(measure);
    m_measureOnly = false;
    return m_boxTextHeight;
}
