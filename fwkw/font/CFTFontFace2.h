#pragma once
// CFTFontFace2: one TrueType face of the second font system, opened from memory with FreeType.
// It answers glyph information and coverage rasters for a GLYPHSPEC (character, pixel size,
// angle), kept in the glyph cache under its face id, and makes the fonts that lay text out.
// Every request first sets the face's FreeType size and rotation to the one it is asked for;
// a face of fixed sizes (a bitmap font) answers 0 for glyphs and metrics of any other size.
//
// Files: CFTFontFace2.cpp (making, names, metrics, fonts), CFTFontFace2Glyphs.cpp (glyph
// information, rasters and their drawing).

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/IStr.h"
#include "fwkw/sdk/IFontMgr2.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H

class CFTFontFace2 : public IFontFace {
public:
    // Rasters of pixel sizes above this are not cached: the caller gives them back.
    static constexpr int kMaxCachedSize = 79;

    CFTFontFace2(const FONTBFR2& bytes, IStr* name, FT_Face face);
    ~CFTFontFace2() override;
    MRESULT Msg(unsigned int msg, void* param) override;

    void SetId(uint32_t id) { m_id = id; }

private:
    MRESULT OnGetName(void* param);
    MRESULT OnGetId(void* param);
    MRESULT OnMakeFont(void* param);
    MRESULT OnMetrics(void* param);
    MRESULT OnGetSpecName(void* param);
    MRESULT OnSetSpecName(void* param);
    // CFTFontFace2Glyphs.cpp
    MRESULT OnGetGlyphInfo(void* param);
    MRESULT OnGetGlyphRaster(void* param);
    MRESULT OnReleaseGlyphRaster(void* param);
    MRESULT OnDrawChr(void* param);

    // False, with the size unchanged, when the face cannot take that size (a bitmap face).
    bool SetPixelSize(int size);
    // Sets the face's pixel size and rotation to those the glyph record asks for; false when
    // the size cannot be set.
    bool Adjust(const GLYPHSPEC& spec);
    // The glyph of index, rotated by the current matrix; null on any FreeType error. A bitmap
    // glyph (bitmap faces, embedded strikes) cannot be turned and comes unrotated.
    FT_Glyph LoadRotated(FT_UInt index);

    FONTBFR2 m_bytes;
    Ref<IStr> m_name;
    Ref<IStr> m_specName;
    FT_Face m_face;
    FT_Matrix m_matrix { 0x10000, 0, 0, 0x10000 };
    int m_angle = 0;
    int m_size = 0;
    uint32_t m_id = 0;
    int m_descent = 0;
};

// Loads the file through the font manager and opens the face; registers it with the manager,
// which then holds it. Returns the face, or null.
CFTFontFace2* MakeFTFontFace2(IStr* name, IStr* fontsFolder);
