// The font of the second font system: messages, style, positions, selection, colours, and the
// face's metrics and names.

#include "fwkw/font/CFont2.h"

#include "fwkc/sdk/IStr.h"
#include "fwkc/sdk/GeomTypes.h"  // POINT

#include <cmath>
#include <cwchar>
#include <new>
#include <string>

// Handles the font's messages and keeps the state that layout and drawing read: style, bounds,
// text position, selection, colours and justification. Positions are held in 26.6 fixed point, and
// a new place sets pen, line start and origin together, because layout and drawing begin again
// from the origin. The pen is kept a descent above the line's top, so the style, which fetches the
// descent, has to be set before the bounds.
CFont2* MakeFont2(IFontFace* face)
{
    auto* font = new (std::nothrow) CFont2(face);
    if (font && !font->Ready()) {
        font->Release();
        return nullptr;
    }
    return font;
}

CFont2::CFont2(IFontFace* face)
    : m_face(face)
    , m_recs(MakeArray(sizeof(CHARREC), 256, 4))
    , m_index(MakeArray(sizeof(uint32_t), 256, 4))
    , m_spans(MakeArray(sizeof(LINESPAN), 256, 4))
{
    // Layout copies the template into each character record, so the face id set here goes into the
    // font's glyph lookups.
    m_template.faceId = static_cast<uint16_t>(SendMsg(face, FFACE_GET_ID));
    // Running the handler on the members' defaults gives the line advance, template and descent
    // usable values before any message arrives.
    MSGS_FontStyle style { m_size, m_gap, m_angle, m_styleWord };
    OnSetStyle(&style);
}

CFont2::~CFont2() = default;

MRESULT CFont2::Msg(unsigned int msg, void* param)
{
    switch (msg) {
    case FONT_SET_STYLE:
        return OnSetStyle(param);
    case FONT_SET_BOUNDS:
        return OnSetBounds(param);
    case FONT_GET_TEXT_POS:
        return OnGetTextPos(param);
    case FONT_SET_TEXT_POS:
        return OnSetTextPos(param);
    case FONT_SET_APPEND:
        return OnSetAppend(param);
    case FONT_SET_SELECTION:
        return OnSetSelection(param);
    case FONT_SET_COLORS:
        return OnSetColors(param);
    case FONT_SET_JUSTIFY:
        return OnSetJustify(param);
    case FONT_SET_PDIRECTION:
        return OnSetPDirection(param);
    case FONT_DRAW_PTEXT:
        return OnDrawPText(param);
    case FONT_HEIGHT_PTEXT:
        return OnHeightPText(param);
    case FTFONT_GET_FACE_NAME:  // lay out
        return OnLayout(param);
    case FTFONT_SET_TEXT_STYLE:  // draw the line spans
        return OnDrawSpans(param);
    case FTFONT_SET_TEXT_POS:  // height of the line spans
        return OnSpansHeight(param);
    case FTFONT_GET_TEXT_POS:  // build the text index
        return OnBuildIndex(param);
    case FTFONT_GET_METRIC1:  // face metrics
        return OnFaceMetrics(param);
    case FTFONT_GET_METRIC2:  // face names
        return OnFaceNames(param);
    case FTFONT_LIMITED_SPAN_WIDTH:  // size of line text
        return OnLineSize(param);
    case FTFONT_DRAW_SPAN:  // draw one line of text
        return OnDrawLineText(param);
    default:
        return IFont2::Msg(msg, param);
    }
}

void CFont2::SetLineAdvance(int32_t pixels)
{
    // The angle is in tenths of a degree. Each part is cut to whole pixels before scaling to 26.6:
    // 20 pixels at angle 450 give 14.14 both ways, so 14 * 64 = 896 for x and y.
    double x = m_angle / 10.0 * 3.141592654 / 180.0;
    m_lineAdv = { static_cast<int32_t>(std::sin(x) * pixels) * 64,
        static_cast<int32_t>(std::cos(x) * pixels) * 64 };
}

int32_t CFont2::TakeDescent()
{
    MSGS_FFaceMetrics metrics { m_size, nullptr };
    m_descent = static_cast<int32_t>(SendMsg(m_face, FFACE_METRICS, &metrics));
    return m_descent;
}

MRESULT CFont2::OnSetStyle(void* param)
{
    auto* style = static_cast<const MSGS_FontStyle*>(param);
    // A null style changes nothing and only reads back the descent.
    if (!style)
        return m_descent;
    m_size = style->size;
    m_gap = style->gap;
    m_angle = style->angle;
    m_styleWord = style->style;
    SetLineAdvance(m_size + m_gap);
    // Records take angle and size from the template when they are built, so text already laid out
    // keeps its old glyphs until the next layout, while the line advance changes at once.
    m_template.angle = static_cast<uint16_t>(m_angle);
    m_template.size = static_cast<uint16_t>(m_size);
    return TakeDescent();
}

MRESULT CFont2::OnSetBounds(void* param)
{
    auto* bounds = static_cast<const RECT*>(param);
    if (!bounds)
        return 0;
    m_bounds = *bounds;
    // With top 100 and descent 4 the pen starts at 96; DrawSpan adds the descent again to find the
    // line's rectangle.
    m_pen = { m_bounds.left * 64, (m_bounds.top - m_descent) * 64 };
    m_lineStart = m_origin = m_pen;
    return 0;
}

MRESULT CFont2::OnGetTextPos(void* param)
{
    // Mirrors OnSetTextPos: at size 20 a y of 50 is stored as 30 * 64 and read back as 30 + 20 =
    // 50.
    if (auto* pos = static_cast<POINT*>(param))
        *pos = { m_pen.x >> 6, (m_pen.y >> 6) + m_size };
    return 0;
}

MRESULT CFont2::OnSetTextPos(void* param)
{
    auto* pos = static_cast<const POINT*>(param);
    if (!pos)
        return 0;
    TakeDescent();
    m_pen = { pos->x * 64, (pos->y - m_size) * 64 };
    m_lineStart = m_origin = m_pen;
    // Text placed at a point runs on without a vertical limit.
    m_bounds.top = INT32_MIN;
    // Left and right stay as they were, so wrapping and justification still use the width of the
    // last bounds.
    m_bounds.bottom = 0x7FFFFFF0;
    return 0;
}

MRESULT CFont2::OnSetAppend(void*)
{
    // Must come after drawing and before the next layout, which puts the pen back to the origin.
    // Drawing leaves the pen at the start of the following line, so the new text begins there.
    m_origin = m_lineStart = m_pen;
    return 0;
}

MRESULT CFont2::OnSetSelection(void* param)
{
    auto* sel = static_cast<const MSGS_FontSelection*>(param);
    if (!sel)
        return 0;
    // The limit comes from the current layout, so the selection is set after it: with 5 records, 9
    // becomes 6 and -1 becomes 0.
    auto limit = static_cast<int32_t>(RecCount() + 1);
    auto clamp = [limit](int32_t v) { return v < 0 ? 0 : v > limit ? limit : v; };
    m_caretShown = sel->caretShown;
    m_selStart = clamp(sel->start);
    m_selEnd = clamp(sel->end);
    return 0;
}

MRESULT CFont2::OnSetColors(void* param)
{
    if (auto* colors = static_cast<const MSGS_FontColors*>(param))
        m_colors = *colors;
    return 0;
}

MRESULT CFont2::OnSetJustify(void* param)
{
    // Spans get their justification when they are made, so this shows from the next layout on. A
    // value of 0 lets each paragraph's direction choose the side.
    m_justify = static_cast<uint32_t>(ParamValue(param));
    return 0;
}

MRESULT CFont2::OnSetPDirection(void* param)
{
    m_pdir = static_cast<uint32_t>(ParamValue(param));
    return 0;
}

MRESULT CFont2::OnFaceMetrics(void* param)
{
    return SendMsg(m_face, FFACE_METRICS, param);
}

MRESULT CFont2::OnFaceNames(void*)
{
    // One buffer for every font, as callers expect; the answer is cut to fit it.
    static wchar_t szTemp[kNameChars];
    auto* name = reinterpret_cast<const wchar_t*>(SendMsg(m_face, FFACE_GET_NAME));
    auto* spec = reinterpret_cast<const wchar_t*>(SendMsg(m_face, FFACE_GET_SPEC_NAME));
    // Without a substituted name the face's own pointer is returned as it came, null included.
    if (!spec)
        return reinterpret_cast<MRESULT>(name);
    std::wstring text = std::wstring(name ? name : L"") + L" - substituted for " + spec;
    // One place is kept for the terminator, so at most 519 characters are copied. The next call
    // from any font overwrites them.
    size_t n = std::min(text.size(), kNameChars - 1);
    std::wmemcpy(szTemp, text.data(), n);
    szTemp[n] = 0;
    return reinterpret_cast<MRESULT>(szTemp);
}
