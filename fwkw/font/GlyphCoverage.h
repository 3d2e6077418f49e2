#pragma once
// The coverage of a rendered glyph as the drawing engine blends it: 8 bits a pixel (0 to 255),
// rows top first, a pitch of at least the width. Both font systems hand their glyphs to the
// drawing through it. A grey bitmap with rows top first is used where it lies; any other bitmap
// (the 1-bit strikes of bitmap faces and of TrueType faces with embedded bitmaps, 2- and 4-bit
// grey, colour, rows bottom first) is converted with FT_Bitmap_Convert into a buffer of its own,
// its levels spread to 0..255.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>

class GlyphCoverage {
public:
    GlyphCoverage(FT_Library library, const FT_Bitmap& bitmap);
    ~GlyphCoverage();
    GlyphCoverage(const GlyphCoverage&) = delete;
    GlyphCoverage& operator=(const GlyphCoverage&) = delete;

    // False for an empty bitmap and for one FreeType could not convert: nothing to draw.
    bool Ok() const { return m_bits != nullptr; }
    int32_t Rows() const { return m_rows; }
    int32_t Width() const { return m_width; }
    int32_t Pitch() const { return m_pitch; }
    const unsigned char* Bits() const { return m_bits; }

private:
    FT_Library m_library;
    FT_Bitmap m_converted;
    bool m_ownsConverted = false;
    const unsigned char* m_bits = nullptr;
    int32_t m_rows = 0, m_width = 0, m_pitch = 0;
};
