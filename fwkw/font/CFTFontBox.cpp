// CFTFont: text word-wrapped into a box, drawn or only measured.

#include "fwkc/sdk/IServices.h"
#include "fwkw/font/CFTFont.h"
#include "fwkw/sdk/IIntFontMgr.h"

#include <algorithm>
#include <cstdint>

namespace {

// Characters laid out at once; a longer paragraph is taken in pieces of this many.
constexpr uint32_t kPiece = 1024;

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }
bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

struct LineBreak {
    uint32_t length;  // characters drawn
    uint32_t skip;    // characters consumed after them (the blank of a break)
};

// Where the line that starts a piece of n characters ends. advance gives a character's turned
// advance (16.16); the characters are measured only as far as the line goes, so a long
// paragraph costs its length, not its length for every line.
template <class Advance>
LineBreak BreakLine(const wchar_t* p, uint32_t n, int32_t width, Advance advance)
{
    LineBreak brk { 0, 0 };
    bool haveBreak = false;
    FT_Pos pen = 0;  // 26.6, along the line
    for (uint32_t j = 0; j < n; ++j) {
        wchar_t c = p[j];
        pen += advance(c) >> 10;
        const auto right = static_cast<int32_t>(pen >> 6);  // where the character ends
        if (IsBlank(c)) {
            brk = LineBreak { j, 1 };
            haveBreak = true;
            continue;
        }
        // A character fits when it ends inside the box, so no glyph is drawn past its edge;
        // the first character of a line is always taken, so every line makes progress.
        if (j > 0 && right > width)
            return haveBreak ? brk : LineBreak { j, 0 };
        if (c == L'-' && !IsDigit(p[j + 1])) {
            brk = LineBreak { j + 1, 0 };
            haveBreak = true;
        }
    }
    return LineBreak { n, 0 };
}

} // namespace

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
            auto n = static_cast<uint32_t>(std::min<ptrdiff_t>(end - p, kPiece));
            LineBreak line = BreakLine(p, n, width, [this](wchar_t c) {
                bool found = false;
                return TurnedAdvance(static_cast<uint32_t>(c), &found).x;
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
