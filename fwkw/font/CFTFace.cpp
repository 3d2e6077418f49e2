/*
 * Loads glyphs from one FreeType face at the current pixel height and keeps them until that height
 * changes. Copies and advances are both served through CachedGlyph, which looks in a direct table
 * for codes below 256, then in a vector sorted by code, and only then asks FreeType. A successful
 * height change empties both stores, so a cached glyph matches m_height.
 */
#include "fwkw/font/CFTFace.h"

#include "fwkc/object/SysMem.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IStr.h"
#include "fwkw/font/CFTFontMgr.h"
#include "fwkw/sdk/IIntFontMgr.h"

#include <algorithm>

CFTFace::CFTFace(CFTFontMgr* owner, IStr* name, FT_Face face, void* dataToFree)
    : CDbObject(GPObj(GP_LIST_INT_FACES), 0), m_owner(Ref<CFTFontMgr>::Retain(owner)),
      m_name(name), m_face(face), m_dataToFree(dataToFree)
{
}

CFTFace::~CFTFace()
{
    // The order matters: the glyphs go first, then the face, then the bytes the face was reading
    // from. m_owner is released only after this body, so the manager is still held during these
    // calls.
    OnFlushCache();
    FT_Done_Face(m_face);
    if (m_dataToFree)
        SysMemFree(m_dataToFree);
}

CFTFace* MakeFTFace(CFTFontMgr* owner, IStr* name, FT_Face face, void* dataToFree)
{
    return new CFTFace(owner, name, face, dataToFree);
}

MRESULT CFTFace::Msg(unsigned int msg, void* param)
{
    switch (msg) {
    case OBJ_TYPE_CODE: return FONT_TYPE_BASE;
    // The name and the FreeType face are lent without a new reference; the destructor still ends
    // the face.
    case FTFONT_GET_FACE_NAME: return reinterpret_cast<MRESULT>(m_name.get());
    case FFACE_GET_FT_FACE: return reinterpret_cast<MRESULT>(m_face);
    case FFACE_FLUSH_CACHE: return OnFlushCache();
    case FFACE_CHG_TEXT_HEIGHT: return OnChgTextHeight(param);
    case FFACE_GET_GLYPH_COPY: return OnGetGlyphCopy(param);
    case FFACE_GLYPH_ADVANCE: return OnGlyphAdvance(param);
    default: return CDbObject::Msg(msg, param);
    }
}

MRESULT CFTFace::OnFlushCache()
{
    // m_low points at the same glyphs as m_cache, so it is only nulled, never freed. m_lowAdvance
    // may keep old values because it is read only where m_low is set.
    for (Entry& e : m_cache)
        FT_Done_Glyph(e.glyph);
    m_cache.clear();
    std::fill(std::begin(m_low), std::end(m_low), nullptr);
    return 0;
}

MRESULT CFTFace::OnChgTextHeight(void* param)
{
    auto height = static_cast<int32_t>(ParamValue(param));
    // Fonts send this before they measure or draw, so an unchanged height must return early or the
    // cache would be emptied each time.
    if (height == m_height)
        return 1;
    // A face of fixed sizes refuses any other: it keeps its size and its glyphs.
    if (height < 1 || FT_Set_Pixel_Sizes(m_face, 0, static_cast<FT_UInt>(height)))
        return 0;
    m_height = height;
    OnFlushCache();
    return 1;
}

FT_Glyph CFTFace::CachedGlyph(uint32_t ch)
{
    if (ch < 256 && m_low[ch])
        return m_low[ch];
    auto code = static_cast<int32_t>(ch);
    // The search also yields the insertion point that keeps the vector sorted. It stays valid
    // below because nothing changes m_cache before the insert.
    auto at = std::lower_bound(m_cache.begin(), m_cache.end(), code,
        [](const Entry& e, int32_t c) { return e.code < c; });
    if (at != m_cache.end() && at->code == code)
        return at->glyph;
    // A character the face does not map gives index 0, so the face's missing-glyph shape is loaded
    // and cached under that code.
    FT_UInt index = FT_Get_Char_Index(m_face, ch);
    FT_Glyph glyph = nullptr;
    // A failure is not cached; the next request for the character tries FreeType again.
    if (FT_Load_Glyph(m_face, index, FT_LOAD_DEFAULT) || FT_Get_Glyph(m_face->glyph, &glyph))
        return nullptr;
    m_cache.insert(at, Entry { glyph, code });
    if (ch < 256) {
        m_low[ch] = glyph;
        m_lowAdvance[ch] = glyph->advance;
    }
    return glyph;
}

bool CFTFace::Advance(uint32_t ch, FT_Vector* advance)
{
    // Measuring reads the advance kept beside the glyph, not the glyph itself.
    if (ch < 256 && m_low[ch]) {
        *advance = m_lowAdvance[ch];
        return true;
    }
    FT_Glyph glyph = CachedGlyph(ch);
    *advance = glyph ? glyph->advance : FT_Vector {};
    return glyph != nullptr;
}

MRESULT CFTFace::OnGetGlyphCopy(void* param)
{
    FT_Glyph cached = CachedGlyph(static_cast<uint32_t>(ParamValue(param)));
    FT_Glyph copy = nullptr;
    if (!cached || FT_Glyph_Copy(cached, &copy))
        return 0;
    return reinterpret_cast<MRESULT>(copy);
}

MRESULT CFTFace::OnGlyphAdvance(void* param)
{
    auto* rec = static_cast<MSGS_FfaceGlyphAdvance*>(param);
    if (!rec || !rec->advance)
        return 0;
    FT_Vector advance;
    bool found = Advance(rec->ch, &advance);
    rec->advance[0] = static_cast<int32_t>(advance.x);
    rec->advance[1] = static_cast<int32_t>(advance.y);
    return found ? 1 : 0;
}
