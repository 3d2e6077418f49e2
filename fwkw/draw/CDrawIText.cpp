// CDrawI: text. The context selects a font by face name and pixel height from the integer font
// manager and hands every text request to it; the font draws its glyphs back into the context
// (DRAW_D_ALPHA_GLYPH) in the text colour.

#include "fwkw/draw/CDrawI.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/text/WideText.h"
#include "fwkw/sdk/IIntFontMgr.h"
#include "fwkw/sdk/ISessionMgr.h"

#include <cwchar>

namespace {

// Placement of a justified string by its code: the factors of its width and height that move
// the pen, each a placement part plus a margin of 0.2 of the text size.
struct Justify {
    double h, v;
};
constexpr Justify kJustify[21] = {
    { 0, 0 }, { -0.5, 0 }, { -1, 0 }, { 0, 0.5 }, { -0.5, 0.5 }, { -1, 0.5 }, { 0, 1 },
    { -0.5, 1 }, { -1, 1 }, { 0.2, 0.5 }, { -1.2, 0.5 }, { 0.2, 0.2 }, { 0, 0.2 }, { -0.5, 0.2 },
    { -1, 0.2 }, { -1.2, 0.2 }, { 0.2, 0.8 }, { 0, 0.8 }, { -0.5, 0.8 }, { -1, 0.8 },
    { -1.2, 0.8 } };

} // namespace

MRESULT CDrawI::OnFont(void* param)
{
    auto* rec = static_cast<const MSGS_DrawFont*>(param);
    if (!rec)
        return 0;
    // The font's height is the part above the gap; the rest separates lines.
    auto height = static_cast<int32_t>(0.8 * rec->height);
    MSGS_FtTextStyle style { height, rec->height - height, rec->angle,
        rec->style1 * 2 + rec->style0 };
    const wchar_t* name = rec->face;
    if (!name)
        name = reinterpret_cast<const wchar_t*>(GPSend(GP_SESSION_MGR, SESSION_GET_DFLT_FONT_NAME));
    // Names compare with the letters a to z folded, as the manager finds faces.
    if (WideText::Compare(name ? name : L"", m_faceName) != 0) {
        if (m_font)
            m_font->Release();
        m_font = reinterpret_cast<IMObject*>(
            GPSend(GP_INT_FONT_MGR, INTFONT_MAKE_FONT, const_cast<wchar_t*>(name)));
        // Only a font that was made names the current face: a failed request is tried again,
        // and a name too long for the buffer is never taken as the current one.
        size_t n = name ? std::wcslen(name) : 0;
        if (m_font && n < sizeof m_faceName / sizeof m_faceName[0])
            std::wmemcpy(m_faceName, name ? name : L"", n + 1);
        else
            m_faceName[0] = 0;
    }
    if (m_font)
        m_font->Msg(FTFONT_SET_TEXT_STYLE, &style);
    return 0;
}

MRESULT CDrawI::OnText(void* param)
{
    auto* rec = static_cast<const MSGS_DrawText*>(param);
    if (!rec || !rec->text || !m_font)
        return 0;
    MSGS_FtPoint at { rec->x, rec->y };
    m_font->Msg(FTFONT_SET_TEXT_POS, &at);
    MSGS_FtDrawText draw { this, rec->text };
    m_font->Msg(FTFONT_DRAW_TEXT, &draw);
    return 0;
}

MRESULT CDrawI::OnTextSize(void* param)
{
    auto* rec = static_cast<const MSGS_DrawTextSize*>(param);
    if (!rec || !m_font)
        return 0;
    MSGS_FtTextSize size { rec->text, rec->size };
    return m_font->Msg(FTFONT_TEXT_SIZE, &size) ? 1 : 0;
}

MRESULT CDrawI::OnTextHeight()
{
    if (!m_font)
        return 16;
    return m_font->Msg(FTFONT_GET_METRIC1, nullptr) + m_font->Msg(FTFONT_GET_METRIC2, nullptr);
}

MRESULT CDrawI::OnGetTxTable(void* param)
{
    auto* rec = static_cast<const MSGS_DrawTxTable*>(param);
    if (!rec || !m_font)
        return 0;
    MSGS_FtTxTable table { rec->text, rec->count, rec->x, rec->table };
    return m_font->Msg(FTFONT_GET_TX_TABLE, &table);
}

MRESULT CDrawI::OnJustifiedText(void* param)
{
    auto* rec = static_cast<const MSGS_DrawJustifiedText*>(param);
    if (!rec || !rec->text || !m_font || rec->justification > 20)
        return 0;
    int32_t size[2] = {};
    MSGS_DrawTextSize measure { rec->text, size };
    OnTextSize(&measure);
    const Justify& j = kJustify[rec->justification];
    MSGS_FtPoint at { static_cast<int32_t>(rec->x + size[0] * j.h),
        static_cast<int32_t>(rec->y + size[1] * j.v) };
    m_font->Msg(FTFONT_SET_TEXT_POS, &at);
    MSGS_FtDrawText draw { this, rec->text };
    m_font->Msg(FTFONT_DRAW_TEXT, &draw);
    return 0;
}

MRESULT CDrawI::OnWrapText(void* param)
{
    auto* rec = static_cast<const MSGS_DrawWrapText*>(param);
    if (!rec || !m_font)
        return 0;
    MSGS_FtBoxText box { this, rec->box, rec->text };
    m_font->Msg(FTFONT_DRAW_BOX_TEXT, &box);
    return 0;
}

MRESULT CDrawI::OnWrapSize(void* param)
{
    auto* rec = static_cast<const MSGS_DrawWrapSize*>(param);
    if (!rec || !m_font)
        return 0;
    MSGS_FtSizeBoxText size { this, rec->width, rec->text };
    return m_font->Msg(FTFONT_SIZE_BOX_TEXT, &size);
}
