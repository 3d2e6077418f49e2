// The reference set of row kernels: plain integer code, one pixel at a time, written as the
// pixel kernel blends. The vector sets are tested against it.

#include "fwkw/draw/DrawMath.h"
#include "fwkw/draw/SpanKernels.h"

namespace {

// Colour bytes towards s by a / 255; the alpha byte by the rule ("over" is the blend of 255
// towards the pixel's alpha).
uint32_t BlendOne(uint32_t d, uint32_t s, uint32_t a, AlphaRule rule)
{
    uint32_t c = BlendWord(d, s | 0xFF000000u, a);
    switch (rule) {
    case AlphaRule::Opaque: return (c & 0x00FFFFFFu) | 0xFF000000u;
    case AlphaRule::Over: return c;
    case AlphaRule::Source: return (c & 0x00FFFFFFu) | a << 24;
    case AlphaRule::Keep: break;
    }
    return (c & 0x00FFFFFFu) | (d & 0xFF000000u);
}

void FillScalar(uint32_t* dst, size_t n, uint32_t value)
{
    for (size_t i = 0; i < n; ++i)
        dst[i] = value;
}

void BlendColorScalar(uint32_t* dst, size_t n, uint32_t color, AlphaRule rule)
{
    for (size_t i = 0; i < n; ++i)
        dst[i] = BlendOne(dst[i], color, color >> 24, rule);
}

void BlendPixelsScalar(uint32_t* dst, const uint32_t* src, size_t n, AlphaRule rule)
{
    for (size_t i = 0; i < n; ++i) {
        uint32_t a = src[i] >> 24;
        dst[i] = a == 255 ? src[i] : BlendOne(dst[i], src[i], a, rule);
    }
}

void BlendCoverageScalar(uint32_t* dst, const uint8_t* cov, size_t n, uint32_t color)
{
    for (size_t i = 0; i < n; ++i)
        dst[i] = BlendOne(dst[i], color, cov[i], AlphaRule::Over);
}

const SpanKernels kScalar { "scalar", FillScalar, BlendColorScalar, BlendPixelsScalar, BlendCoverageScalar };

} // namespace

const SpanKernels& ScalarSpanKernels()
{
    return kScalar;
}
