// The FreeType face of the second font system: glyph information and coverage rasters through
// the glyph cache, and the drawing of a raster.

#include "fwkw/font/CFTFontFace2.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/ISystem.h"
#include "fwkw/font/CFTFontTypeMgr2.h"
#include "fwkw/font/CGlyphCache.h"
#include "fwkw/font/GlyphCoverage.h"
#include "fwkw/sdk/IDraw.h"


#include <cmath>
#include <cstring>
#include <vector>

// The size is tried first, so a refusal leaves angle and matrix as they were. The matrix is
// rebuilt only when the angle differs from the last one used.
bool CFTFontFace2::Adjust(const GLYPHSPEC& spec)
{
    if (!SetPixelSize(spec.size))
        return false;
    if (spec.angle == m_angle)
        return true;
    m_angle = spec.angle;
    if (m_angle == 0) {
        m_matrix = { 0x10000, 0, 0, 0x10000 };
        return true;
    }
    // Angles are in tenths of a degree and the matrix is in 16.16 fixed point. An angle of 900 is
    // 90 degrees, so c is 0 and s is 65536, a quarter turn counterclockwise with y pointing up.
    double x = m_angle / 10.0 * 3.141592654 / 180.0;
    auto c = static_cast<FT_Fixed>(std::cos(x) * 65536.0);
    auto s = static_cast<FT_Fixed>(std::sin(x) * 65536.0);
    m_matrix = { c, -s, s, c };
    return true;
}

// Relies on Adjust having set the size and matrix beforehand. The glyph returned is a copy apart
// from the face's own slot, and the caller must free it with FT_Done_Glyph.
FT_Glyph CFTFontFace2::LoadRotated(FT_UInt index)
{
    FT_Glyph glyph = nullptr;
    if (FT_Load_Glyph(m_face, index, FT_LOAD_DEFAULT) || FT_Get_Glyph(m_face->glyph, &glyph))
        return nullptr;
    // FT_Glyph_Transform reports an error for a bitmap, so without this exit every bitmap glyph
    // would be lost.
    if (glyph->format == FT_GLYPH_FORMAT_BITMAP)
        return glyph;
    if (FT_Glyph_Transform(glyph, &m_matrix, nullptr)) {
        FT_Done_Glyph(glyph);
        return nullptr;
    }
    return glyph;
}

// A cached record is returned without touching the face; only a miss sets the size and angle and
// loads the glyph.
MRESULT CFTFontFace2::OnGetGlyphInfo(void* param)
{
    auto* given = static_cast<const GLYPHSPEC*>(param);
    if (!given || !hGlyphCache)
        return 0;
    GLYPHSPEC spec = *given;
    spec.faceId = static_cast<uint16_t>(m_id);  // the cache keys glyphs by the face that made them
    GLYPHINFO* cached = nullptr;
    MSGS_GCacheFind find { &spec, &cached, nullptr };
    if (hGlyphCache->Msg(GCACHE_FIND, &find))
        return reinterpret_cast<MRESULT>(cached);

    if (!Adjust(spec))
        return 0;
    // A character the face does not map gives index 0, the missing-glyph shape, so it still gets a
    // record.
    FT_UInt index = FT_Get_Char_Index(m_face, spec.chr);
    FT_Glyph glyph = LoadRotated(index);
    if (!glyph)
        return 0;
    // Glyph advances are 16.16 and the shift by 10 makes them 26.6: 12 pixels go from 786432 to
    // 768. The advance is already turned for an outline. The index is kept so that
    // OnGetGlyphRaster need not look the character up again.
    GLYPHINFO info { sizeof(GLYPHINFO), spec, static_cast<int32_t>(glyph->advance.x >> 10),
        static_cast<int32_t>(glyph->advance.y >> 10), 0, -1, index };
    FT_Done_Glyph(glyph);
    MSGS_GCacheAdd add { &spec, &info, nullptr };
    return hGlyphCache->Msg(GCACHE_ADD, &add);
}

MRESULT CFTFontFace2::OnGetGlyphRaster(void* param)
{
    auto* given = static_cast<const GLYPHINFO*>(param);
    if (!given || !hGlyphCache)
        return 0;
    // A copy: the record may lie in the cache, which the additions below may move.
    GLYPHINFO info = *given;
    info.size = sizeof info;
    info.spec.faceId = static_cast<uint16_t>(m_id);
    GLYPHINFO* cached = nullptr;
    GLYPHRASTER* raster = nullptr;
    MSGS_GCacheFind find { &info.spec, &cached, &raster };
    // A cached raster ends the request here. A record without a raster goes on to rendering, and a
    // glyph unknown to the cache has its information added first.
    if (hGlyphCache->Msg(GCACHE_FIND, &find)) {
        if (raster)
            return reinterpret_cast<MRESULT>(raster);
    } else {
        MSGS_GCacheAdd add { &info.spec, &info, nullptr };
        hGlyphCache->Msg(GCACHE_ADD, &add);
    }

    if (!Adjust(info.spec))
        return 0;
    FT_Glyph glyph = LoadRotated(info.glyphIndex);
    if (!glyph)
        return 0;
    // On success the outline glyph is destroyed and replaced by the bitmap one. On failure the
    // pointer still holds the original, which has to be freed here.
    if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1)) {
        FT_Done_Glyph(glyph);
        return 0;
    }
    auto* bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(glyph);
    GlyphCoverage coverage(hFTLibrary, bitmapGlyph->bitmap);
    // If the coverage could not be made, rows, pitch and width are all 0 and the record is a bare
    // header.
    const int32_t rows = coverage.Ok() ? coverage.Rows() : 0;
    const int32_t pitch = coverage.Ok() ? coverage.Pitch() : 0;
    size_t bytes = static_cast<size_t>(rows) * static_cast<size_t>(pitch);
    // The record is built whole (header and coverage) before it goes anywhere.
    std::vector<unsigned char> record(sizeof(GLYPHRASTER) + bytes);
    // The top offset counts down from the top of a cell m_size pixels high to the first bitmap
    // row. At size 16, a bitmap reaching 12 above the baseline gets 16 - 12 = 4.
    GLYPHRASTER head { static_cast<uint32_t>(record.size()), 0, bitmapGlyph->left,
        m_size - bitmapGlyph->top, rows, coverage.Ok() ? coverage.Width() : 0, pitch, 0 };
    std::memcpy(record.data(), &head, sizeof head);
    if (bytes)
        std::memcpy(record.data() + sizeof head, coverage.Bits(), bytes);
    FT_Done_Glyph(glyph);

    // Size 79 still goes to the cache, while 80 gets a block of its own. The mark in age is how
    // OnReleaseGlyphRaster recognises such a block.
    if (info.spec.size > kMaxCachedSize) {
        auto* own = reinterpret_cast<GLYPHRASTER*>(
            GPSend(GP_SYSTEM, SYSTEM_MEM_ALLOC, MsgParam(record.size())));
        if (!own)
            return 0;
        std::memcpy(own, record.data(), record.size());
        own->age = GLYPH_RASTER_OWN;
        return reinterpret_cast<MRESULT>(own);
    }
    MSGS_GCacheAddRaster add { &info.spec, record.data() };
    return hGlyphCache->Msg(GCACHE_ADD_RASTER, &add);
}

// Callers can hand back any raster they were given: null and rasters without the own mark are
// ignored, so cached ones stay in place.
MRESULT CFTFontFace2::OnReleaseGlyphRaster(void* param)
{
    auto* raster = static_cast<GLYPHRASTER*>(param);
    if (raster && raster->age == GLYPH_RASTER_OWN)
        GPSend(GP_SYSTEM, SYSTEM_MEM_FREE, raster);
    return 0;
}

// The y given is the top of the cell, not the baseline. With y at 100 and a top offset of 4, the
// first row lands at 104.
MRESULT CFTFontFace2::OnDrawChr(void* param)
{
    auto* rec = static_cast<const MSGS_FFaceDrawChr*>(param);
    if (!rec || !rec->target || !rec->raster)
        return 0;
    const GLYPHRASTER* r = rec->raster;
    MSGS_DrawGlyph glyph { rec->x + r->left, rec->y + r->top, r->rows, r->width, r->pitch,
        r->Bits() };
    rec->target->Msg(DRAW_D_ALPHA_GLYPH, &glyph);
    return 0;
}
