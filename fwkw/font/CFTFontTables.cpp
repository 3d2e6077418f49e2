// CFTFont: position tables, character advances and span widths.

#include "fwkw/font/CFTFace.h"
#include "fwkw/font/CFTFont.h"
#include "fwkw/sdk/IIntFontMgr.h"

#include <cstring>

FT_Vector CFTFont::TurnedAdvance(uint32_t ch, bool* found)
{
    // The advance a placed copy would have, without making one: FreeType turns an outline's
    // advance by the matrix; a bitmap is not turned (PlacedGlyph), so its advance stays.
    FT_Vector advance;
    *found = m_face->Advance(ch, &advance);
    if (*found && Rotated()) {
        FT_Glyph glyph = m_face->CachedGlyph(ch);
        if (glyph && glyph->format != FT_GLYPH_FORMAT_BITMAP)
            FT_Vector_Transform(&advance, &m_matrix);
    }
    return advance;
}

MRESULT CFTFont::OnGetTxTable(void* param)
{
    auto* rec = static_cast<const MSGS_FtTxTable*>(param);
    if (!rec || !Ready())
        return 0;
    if (!rec->text || !rec->table)
        return m_height;
    // No kerning: the table gives where drawing puts each glyph, so that carets and selections
    // sit on the glyphs, and drawing applies none.
    FT_Vector pen {};
    uint32_t i = 0;
    for (; i < rec->count && rec->text[i]; ++i) {
        rec->table[i] = static_cast<int32_t>(pen.x >> 6) + rec->xOffset;
        bool found = false;
        FT_Vector advance = TurnedAdvance(static_cast<uint32_t>(rec->text[i]), &found);
        pen.x += advance.x >> 10;
        pen.y += advance.y >> 10;
    }
    // A text that ends before count leaves the rest of the table at its end.
    for (; i <= rec->count; ++i)
        rec->table[i] = static_cast<int32_t>(pen.x >> 6) + rec->xOffset;
    return m_height + m_gap;
}

MRESULT CFTFont::OnGetTxcInfo(void* param)
{
    auto* rec = static_cast<const MSGS_FtTxcInfo*>(param);
    if (!rec || !Ready())
        return 0;
    if (!rec->records || rec->stride < 8)
        return m_height + m_gap;
    FT_Vector pen {};
    auto* bytes = static_cast<unsigned char*>(rec->records);
    for (uint32_t i = 0; i < rec->count; ++i, bytes += rec->stride) {
        uint32_t ch = 0;
        std::memcpy(&ch, bytes, 4);
        bool found = false;
        FT_Vector advance = TurnedAdvance(ch, &found);
        if (!found)
            break;
        pen.x += advance.x >> 10;
        pen.y += advance.y >> 10;
        auto ax = static_cast<int16_t>(advance.x >> 16);
        auto ay = static_cast<int16_t>(advance.y >> 16);
        std::memcpy(bytes + 4, &ax, 2);
        std::memcpy(bytes + 6, &ay, 2);
    }
    return m_height + m_gap;
}

MRESULT CFTFont::OnSpanWidth(void* param)
{
    auto* rec = static_cast<const MSGS_FtSpanWidth*>(param);
    if (!rec || !rec->text || !Ready())
        return 0;
    int64_t sum = 0;
    for (uint32_t i = 0; i < rec->count && rec->text[i]; ++i) {
        if (rec->text[i] != FONT_CHAR_NO_WIDTH)
            sum += Advance(static_cast<uint32_t>(rec->text[i]));
    }
    return static_cast<MRESULT>(sum >> 16);
}

MRESULT CFTFont::OnLimitedSpanWidth(void* param)
{
    auto* rec = static_cast<const MSGS_FtLimitedSpan*>(param);
    if (!rec || !rec->text || !Ready())
        return 0;
    const int64_t limit = static_cast<int64_t>(rec->limit) * 65536;
    int64_t sum = 0;
    uint32_t taken = 0;
    for (; taken < rec->count && rec->text[taken]; ++taken) {
        wchar_t ch = rec->text[taken];
        if (ch == L'\n') {
            ++taken;
            break;
        }
        if (ch == FONT_CHAR_NO_WIDTH)
            continue;
        int32_t advance = Advance(static_cast<uint32_t>(ch));
        if (sum + advance > limit)
            break;
        sum += advance;
    }
    if (rec->taken)
        *rec->taken = taken;
    return static_cast<MRESULT>(sum >> 16);
}
