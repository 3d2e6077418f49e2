/*
 * Measures text and draws it glyph by glyph into a target. A style must be accepted first: it
 * fixes the height, the rotation matrix and the line feed that the other handlers use. Before
 * measuring or drawing, the handlers here call Ready, which sets the shared face back to this
 * font's height. DrawChar then takes a turned and moved copy of the glyph, advances the pen and
 * sends the rendered bitmap. The pen is 26.6 and glyph advances are 16.16, hence the shifts by 10
 * between them and by 6 to whole pixels.
 */
#include "fwkw/font/CFTFont.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkw/font/CFTFace.h"
#include "fwkw/font/GlyphCoverage.h"
#include "fwkw/font/GlyphTarget.h"
#include "fwkw/sdk/IIntFontMgr.h"

#include <algorithm>
#include <cmath>

CFTFont::CFTFont(IMObject* face, unsigned int fontType, FT_Library library)
    : CDbObject(GPObj(GP_LIST_INT_FONTS), 0), m_fontType(fontType),
      m_face(dynamic_cast<CFTFace*>(face)), m_library(library),
      m_faceListed(GPObj(GP_LIST_INT_FACES) != nullptr)
{
    if (face && !m_face)
        face->Release();  // not a face of this system: the font stays without one
}

CFTFont::~CFTFont()
{
    // Once the faces list is gone (the end of the program), its faces went with it.
    if (m_face && (!m_faceListed || GPObj(GP_LIST_INT_FACES)))
        m_face->Release();
}

CFTFont* MakeFTFont(IMObject* face, unsigned int fontType, FT_Library library)
{
    return new CFTFont(face, fontType, library);
}

MRESULT CFTFont::Msg(unsigned int msg, void* param)
{
    switch (msg) {
    case OBJ_TYPE_CODE: return FONT_TYPE_BASE + m_fontType;
    case FTFONT_GET_FACE_NAME: return m_face ? reinterpret_cast<MRESULT>(m_face->Name()) : 0;
    case FTFONT_SET_TEXT_STYLE: return OnSetTextStyle(param);
    case FTFONT_SET_TEXT_POS: return OnSetTextPos(param);
    case FTFONT_GET_TEXT_POS: return OnGetTextPos(param);
    // Height and gap are answered as last set, even when the style was refused.
    case FTFONT_GET_METRIC1: return m_height;
    case FTFONT_GET_METRIC2: return m_gap;
    case FTFONT_TEXT_SIZE: return OnTextSize(param);
    case FTFONT_DRAW_TEXT: return OnDrawText(param);
    case FTFONT_GET_TX_TABLE: return OnGetTxTable(param);
    case FTFONT_GET_TXC_INFO: return OnGetTxcInfo(param);
    case FTFONT_DRAW_BOX_TEXT: return OnDrawBoxText(param);
    case FTFONT_SIZE_BOX_TEXT: return OnSizeBoxText(param);
    case FTFONT_SET_TARGET: return OnSetTarget(param);
    case FTFONT_GET_PEN_X: return OnGetPenX(param);
    case FTFONT_SET_TARGET_POS: return OnSetTargetPos(param);
    case FTFONT_SPAN_WIDTH: return OnSpanWidth(param);
    case FTFONT_LIMITED_SPAN_WIDTH: return OnLimitedSpanWidth(param);
    case FTFONT_DRAW_SPAN: return OnDrawSpan(param);
    default: return CDbObject::Msg(msg, param);
    }
}

MRESULT CFTFont::OnSetTextStyle(void* param)
{
    auto* rec = static_cast<const MSGS_FtTextStyle*>(param);
    if (!rec)
        return 0;
    m_height = rec->height;
    m_gap = rec->gap;
    m_angle = rec->angle;
    m_styleWord = rec->style;
    // Cleared before the checks, so a refused style leaves the font unusable instead of running on
    // the previous one. The tab unit depends on the style and becomes unknown again.
    m_styleValid = false;
    m_tabUnit = 0;
    // Sizes past FreeType's own limit are refused, which also keeps line arithmetic in range.
    constexpr int32_t kMaxPixels = 0xFFFF;
    if (m_height < 2 || m_height > kMaxPixels || m_gap < -kMaxPixels || m_gap > kMaxPixels
        || !m_face)
        return 0;
    // A face of fixed sizes (a bitmap font) has no size but its own: the style is not usable.
    if (!m_face->Msg(FFACE_CHG_TEXT_HEIGHT, MsgParam(static_cast<uint32_t>(m_height))))
        return 0;
    m_faceHeight = m_height;
    FT_Face face = m_face->Face();
    // The descender is 26.6 and normally negative, below the baseline. The shift rounds down
    // before the sign turns, so -200 becomes -4 and the descent 4 pixels.
    m_descent = face->size ? -static_cast<int32_t>(face->size->metrics.descender >> 6) : 0;
    if (m_angle != m_matrixAngle) {
        // The angle is in tenths of a degree, counterclockwise as y points up: 900 gives a cosine
        // of 0 and a sine of 65536, which is 1.0 in 16.16. The matrix starts as identity with
        // m_matrixAngle 0, so unturned text skips this.
        double x = m_angle / 10.0 * 3.141592654 / 180.0;
        auto c = static_cast<FT_Fixed>(std::cos(x) * 65536.0);
        auto s = static_cast<FT_Fixed>(std::sin(x) * 65536.0);
        m_matrix = FT_Matrix { c, -s, s, c };
        m_matrixAngle = m_angle;
    }
    // The line feed points down, then turns with the text. With height 20 and gap 4 it is (0,
    // -1536), a line advance of (0, 24) pixels; at angle 900 it becomes (1536, 0) and the lines
    // step 24 pixels to the right. The y sign flips because the line advance is in screen
    // direction.
    m_lineFeed = FT_Vector { 0, -static_cast<FT_Pos>(m_height + m_gap) * 64 };
    FT_Vector_Transform(&m_lineFeed, &m_matrix);
    m_lineAdvance = FT_Vector { m_lineFeed.x >> 6, (-m_lineFeed.y) >> 6 };
    m_styleValid = true;
    return 1;
}

bool CFTFont::Ready()
{
    if (!Usable())
        return false;
    // Fonts of different heights share a face: the face follows the font that uses it now.
    return m_face->Msg(FFACE_CHG_TEXT_HEIGHT, MsgParam(static_cast<uint32_t>(m_faceHeight))) != 0;
}

void CFTFont::SetPen(int32_t x, int32_t y)
{
    // The given y is the screen row of the baseline. With height 20 and y 30 the pen is at -10
    // pixels; a glyph reaching 12 above it has its top at 2, and DrawChar sends it to row 20 - 2 =
    // 18, which is 30 - 12.
    m_pen = FT_Vector { static_cast<FT_Pos>(x) * 64, static_cast<FT_Pos>(m_height - y) * 64 };
    m_lineStart = m_pen;
}

MRESULT CFTFont::OnSetTextPos(void* param)
{
    if (auto* pos = static_cast<const MSGS_FtPoint*>(param))
        SetPen(pos->x, pos->y);
    return 0;
}

MRESULT CFTFont::OnGetTextPos(void* param)
{
    // The y reported is the pen's own upward coordinate, not the screen y given to SetPen: at
    // height 20, setting 5 reads back as 15. Fractions are rounded down.
    if (auto* pos = static_cast<MSGS_FtPoint*>(param)) {
        pos->x = static_cast<int32_t>(m_pen.x >> 6);
        pos->y = static_cast<int32_t>(m_pen.y >> 6);
    }
    return 0;
}

bool CFTFont::Rotated() const
{
    return m_matrix.xx != 0x10000 || m_matrix.xy || m_matrix.yx || m_matrix.yy != 0x10000;
}

void CFTFont::SendBitmap(FT_BitmapGlyph bitmap, int32_t x, int32_t y)
{
    if (!m_target)
        return;
    GlyphCoverage coverage(m_library, bitmap->bitmap);
    if (coverage.Ok())
        SendGlyph(m_target, x, y, coverage.Rows(), coverage.Width(), coverage.Pitch(), coverage.Bits());
}

FT_Glyph CFTFont::PlacedGlyph(uint32_t ch, const FT_Vector& delta)
{
    auto glyph = reinterpret_cast<FT_Glyph>(m_face->Msg(FFACE_GET_GLYPH_COPY, MsgParam(ch)));
    if (!glyph)
        return nullptr;
    if (glyph->format == FT_GLYPH_FORMAT_BITMAP) {
        // A bitmap (from a bitmap face or an embedded strike) cannot be turned; it is moved
        // to the whole pixel under the pen as an outline would be.
        auto* bitmap = reinterpret_cast<FT_BitmapGlyph>(glyph);
        // This changes only the caller's copy, so the cached bitmap keeps its own position. The
        // advance is left unturned too.
        bitmap->left += static_cast<FT_Int>(delta.x >> 6);
        bitmap->top += static_cast<FT_Int>(delta.y >> 6);
        return glyph;
    }
    FT_Vector d = delta;
    // With a matrix FreeType turns the advance along with the outline, so the pen can follow the
    // slanted baseline; without one the glyph is only moved.
    FT_Glyph_Transform(glyph, Rotated() ? &m_matrix : nullptr, &d);
    return glyph;
}

void CFTFont::DrawChar(uint32_t ch)
{
    // The glyph is placed on the whole pixel under the pen; the fraction carries on in the pen.
    FT_Glyph glyph = PlacedGlyph(ch, FT_Vector { m_pen.x & ~63, m_pen.y & ~63 });
    if (!glyph)
        return;
    // Ten bits are dropped to go from 16.16 to 26.6: an advance of 10.5 pixels is 688128 and adds
    // 672. The pen moves even when only measuring or when rendering fails.
    m_pen.x += glyph->advance.x >> 10;
    m_pen.y += glyph->advance.y >> 10;
    // The last argument lets FreeType free the outline once it has made the bitmap, and glyph then
    // points to the bitmap. On failure glyph is still the outline, so the single FT_Done_Glyph
    // below fits both cases.
    if (!m_measureOnly && !FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1)) {
        auto* bitmap = reinterpret_cast<FT_BitmapGlyph>(glyph);
        SendBitmap(bitmap, bitmap->left, m_height - bitmap->top);
    }
    FT_Done_Glyph(glyph);
}

void CFTFont::DrawLine(const wchar_t* text, size_t count)
{
    for (size_t i = 0; i < count && text[i]; ++i) {
        if (text[i] == L'\r')
            continue;
        if (text[i] == L'\n') {
            // The new line is counted from the start of the last one, not from the pen, so it
            // returns to the same column and works for turned text.
            m_lineStart.x += m_lineFeed.x;
            m_lineStart.y += m_lineFeed.y;
            m_pen = m_lineStart;
            continue;
        }
        DrawChar(static_cast<uint32_t>(text[i]));
    }
}

MRESULT CFTFont::OnDrawText(void* param)
{
    auto* rec = static_cast<const MSGS_FtDrawText*>(param);
    if (!rec)
        return 0;
    // The target is kept after the call and replaces the earlier one even when the font is not
    // ready.
    m_target = rec->target;
    if (rec->text && Ready())
        DrawLine(rec->text, SIZE_MAX);
    return 0;
}

int32_t CFTFont::Advance(uint32_t ch)
{
    FT_Vector advance;
    // The result can be ignored because the face sets a zero advance when it has no glyph. m_face
    // must not be null here; callers check Ready first.
    m_face->Advance(ch, &advance);
    return static_cast<int32_t>(advance.x);
}

MRESULT CFTFont::OnTextSize(void* param)
{
    auto* rec = static_cast<const MSGS_FtTextSize*>(param);
    if (!rec || !rec->size || !Ready())
        return 0;
    // x is a 26.6 position, not a line width, and is cut to pixels only at the end so that
    // fractions add up: three advances of 10.5 pixels give 2016, or 31 pixels, not 30.
    int64_t widest = 0;
    int64_t x = 0;
    int32_t lines = 1;
    for (const wchar_t* p = rec->text; p && *p; ++p) {
        if (*p == L'\r')
            continue;
        if (*p == L'\n') {
            widest = std::max(widest, x);
            // The next line starts where the line feed takes the pen (along x when turned).
            x = static_cast<int64_t>(lines) * m_lineFeed.x;
            ++lines;
            continue;
        }
        x += Advance(static_cast<uint32_t>(*p)) >> 10;
    }
    rec->size[0] = static_cast<int32_t>(std::max(widest, x) >> 6);
    // The gap counts only between lines: three lines of 20 with gap 4 make 68. Null or empty text
    // still counts as one line of width 0.
    rec->size[1] = lines * m_height + (lines - 1) * m_gap;
    return 1;
}

MRESULT CFTFont::OnSetTarget(void* param)
{
    auto* rec = static_cast<const MSGS_FtSetTarget*>(param);
    if (!rec)
        return 0;
    m_target = rec->target;
    // The character is drawn where the pen stands and moves it on, so repeated messages continue a
    // line.
    if (Ready())
        DrawChar(rec->ch);
    return 0;
}

MRESULT CFTFont::OnGetPenX(void* param)
{
    if (!Ready())
        return 0;
    // The parameter is a character, and its unturned advance replaces the pen position, with y at
    // 0. m_lineStart is not touched, so a later line feed still counts from the old line start.
    m_pen = FT_Vector { Advance(static_cast<uint32_t>(ParamValue(param))) >> 10, 0 };
    return static_cast<MRESULT>(m_pen.x >> 6);
}

MRESULT CFTFont::OnSetTargetPos(void* param)
{
    auto* rec = static_cast<const MSGS_FtSetTargetPos*>(param);
    if (!rec)
        return 0;
    m_target = rec->target;
    // The pen is set before the readiness check, so the position holds even if nothing is drawn.
    SetPen(rec->x, rec->y);
    if (Ready())
        DrawChar(rec->ch);
    return 0;
}
