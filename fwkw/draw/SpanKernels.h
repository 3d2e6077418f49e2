#pragma once
// Row kernels of the drawing context: fills and blends over runs of pixel words. Each gives,
// pixel by pixel, the same words to the bit as the pixel kernel's blend (CDrawI::BlendPixel)
// in the plain modes 0 to 3 and above 5. Three sets: plain integer code (the reference), SSE2
// (always present on x86-64) and AVX2 (taken only when the processor has it).

#include <cstddef>
#include <cstdint>

// How a blend sets the alpha byte of the pixel: mode 0 makes it opaque, mode 1 takes
// "pixel alpha over source alpha", mode 2 the source alpha, modes 3 and above 5 keep it.
enum class AlphaRule : uint8_t { Opaque, Over, Source, Keep };

AlphaRule AlphaRuleOfMode(uint32_t mode);

// A rule as word masks for the vector sets: the pixel becomes
// (blend & keep) | (old pixel & fromPixel) | (source & fromSource) | set, where the blend
// computes the alpha byte as "over".
struct AlphaMasks {
    uint32_t keep, fromPixel, fromSource, set;
};

inline AlphaMasks MasksOf(AlphaRule rule)
{
    switch (rule) {
    case AlphaRule::Opaque: return { 0x00FFFFFFu, 0, 0, 0xFF000000u };
    case AlphaRule::Over: return { 0xFFFFFFFFu, 0, 0, 0 };
    case AlphaRule::Source: return { 0x00FFFFFFu, 0, 0xFF000000u, 0 };
    case AlphaRule::Keep: break;
    }
    return { 0x00FFFFFFu, 0xFF000000u, 0, 0 };
}

struct SpanKernels {
    const char* name;
    // dst[0 .. n-1] := value.
    void (*fill)(uint32_t* dst, size_t n, uint32_t value);
    // One colour whose alpha is below 255, blended into n pixels.
    void (*blendColor)(uint32_t* dst, size_t n, uint32_t color, AlphaRule rule);
    // n source pixels blended into n pixels; a source pixel of alpha 255 is stored whole.
    void (*blendPixels)(uint32_t* dst, const uint32_t* src, size_t n, AlphaRule rule);
    // The colour's three colour bytes with alpha cov[i] into pixel i, by the "over" rule
    // (mode 1): how glyph coverage is drawn. The colour's own alpha byte is not used.
    void (*blendCoverage)(uint32_t* dst, const uint8_t* cov, size_t n, uint32_t color);
};

const SpanKernels& ScalarSpanKernels();
const SpanKernels& Sse2SpanKernels();
// Null when the processor has no AVX2.
const SpanKernels* Avx2SpanKernels();
// The fastest set that this processor runs and that is allowed.
const SpanKernels& ActiveSpanKernels();
// Whether the drawing context may take the AVX2 set (default yes), for the whole process: lets
// tests and benchmarks run the SSE2 set, which processors without AVX2 take, on one that has it.
void SetAvx2SpanKernelsAllowed(bool allowed);
