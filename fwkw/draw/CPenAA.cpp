#include "fwkw/draw/CPenAA.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Pens of the common half-widths 1 to 11 are made once and shared; slot r - 1 holds the pen of
// half-width r. The cache keeps its creation reference until the program ends.
static CPenAA* hPenCache[11] = {};

// Wider pens are made at this half-width: a 511-pixel line is wider than any caller draws, and
// each stamp's cost grows with the pen's area.
static constexpr uint32_t kMaxHalfWidth = 255;

IMObject* MakePenAA(unsigned int halfWidth)
{
    if (halfWidth >= 1 && halfWidth <= 11) {
        CPenAA*& slot = hPenCache[halfWidth - 1];
        if (!slot)
            slot = new CPenAA(halfWidth);
        slot->AddRef();
        return slot;
    }
    return new CPenAA(halfWidth);
}

CPenAA::CPenAA(uint32_t halfWidth)
    : m_size(int32_t(2 * std::min(halfWidth, kMaxHalfWidth) + 1)),
      m_halfWidth(std::min(halfWidth, kMaxHalfWidth))
{
    m_mask.resize(size_t(m_size) * size_t(m_size));
    double r = m_halfWidth;
    double r1 = r + 1.0;
    double r0 = (r - 0.5) / 0.70710678;
    for (int32_t i = 0; i < m_size; ++i) {
        for (int32_t j = 0; j < m_size; ++j) {
            double dx = j - r, dy = i - r;
            double d2 = dx * dx + dy * dy;
            uint8_t v = 255;
            if (d2 >= r1 * r1) {
                v = 0;
            } else if (d2 > r0 * r0) {
                double c = (r1 - std::sqrt(d2)) * 255.0;
                v = c >= 255.0 ? 255 : uint8_t(c);
            }
            m_mask[size_t(m_size) * size_t(i) + size_t(j)] = v;
        }
    }
}

MRESULT CPenAA::Msg(unsigned int msg, void* param)
{
    (void)param;
    switch (msg) {
    case PENAA_GET_SIZE:
        return m_size;
    case PENAA_GET_H_WIDTH:
        return m_halfWidth;
    case PENAA_GET_MASK:
        return reinterpret_cast<MRESULT>(Mask());
    default:
        return 0;
    }
}
