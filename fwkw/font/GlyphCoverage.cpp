/*
 * Gives FreeType bitmaps one 8-bit, top-first form, borrowing the source buffer when its layout
 * already fits, so that the source must outlive the object, and otherwise converting into a buffer
 * that the destructor frees through the same library.
 */
#include "fwkw/font/GlyphCoverage.h"

#include FT_BITMAP_H

#include <algorithm>

GlyphCoverage::GlyphCoverage(FT_Library library, const FT_Bitmap& bitmap)
    : m_library(library)
{
    FT_Bitmap_Init(&m_converted);
    if (!bitmap.buffer || !bitmap.rows || !bitmap.width)
        return;
    m_rows = static_cast<int32_t>(bitmap.rows);
    m_width = static_cast<int32_t>(bitmap.width);
    // A bitmap stored bottom row first has a negative pitch, so it fails the last test and is
    // converted.
    if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY && bitmap.num_grays == 256 && bitmap.pitch >= m_width) {
        m_bits = bitmap.buffer;
        m_pitch = bitmap.pitch;
        return;
    }
    // Set before the conversion, so the destructor also frees what a failed one leaves.
    m_ownsConverted = true;
    if (!library || FT_Bitmap_Convert(library, &bitmap, &m_converted, 1) || !m_converted.buffer
        || m_converted.pitch < m_width || m_converted.num_grays < 2)
        return;
    // The converted levels run from 0 to num_grays - 1 (0 and 1 for a 1-bit strike).
    const unsigned top = m_converted.num_grays - 1u;
    // With 4 levels top is 3, and level 2 becomes 2 * 255 / 3 = 170.
    if (top != 255) {
        for (unsigned row = 0; row < m_converted.rows; ++row) {
            unsigned char* p = m_converted.buffer + static_cast<size_t>(row) * m_converted.pitch;
            for (int32_t x = 0; x < m_width; ++x)
                p[x] = static_cast<unsigned char>(std::min(p[x], static_cast<unsigned char>(top)) * 255u / top);
        }
    }
    m_bits = m_converted.buffer;
    m_pitch = m_converted.pitch;
}

GlyphCoverage::~GlyphCoverage()
{
    if (m_ownsConverted && m_library)
        FT_Bitmap_Done(m_library, &m_converted);
}
