// The SSE2 row kernels, the baseline of every x86-64 processor. Four pixels per register; the
// bytes are widened to 16-bit lanes, blended as x * a + p * (255 - a) + 128 (at most 65153, so
// no lane overflows), and divided by 255 as the high half of the product with 257, which is
// the kernel's (t + (t >> 8)) >> 8 on t + 128 exactly. A run's last 1 to 3 pixels go through
// a small buffer so that no load or store passes the run's end.

#include "fwkw/draw/SpanKernels.h"

#include <cstring>
#include <emmintrin.h>

namespace {

inline __m128i LoadQuad(const uint32_t* p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

inline void StoreQuad(uint32_t* p, __m128i v)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

// (x * a + d * (255 - a) + 128) / 255 rounded as the kernel, in 16-bit lanes.
inline __m128i Blend16(__m128i d, __m128i x, __m128i a)
{
    __m128i inv = _mm_xor_si128(a, _mm_set1_epi16(255));
    __m128i t = _mm_add_epi16(_mm_mullo_epi16(x, a), _mm_mullo_epi16(d, inv));
    t = _mm_add_epi16(t, _mm_set1_epi16(128));
    return _mm_mulhi_epu16(t, _mm_set1_epi16(257));
}

// Four pixels towards x (alpha byte 255, so that the alpha comes out as "over"), each by
// its own alpha given in every byte of its word.
inline __m128i BlendQuad(__m128i d, __m128i x, __m128i a)
{
    __m128i zero = _mm_setzero_si128();
    __m128i lo = Blend16(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(x, zero), _mm_unpacklo_epi8(a, zero));
    __m128i hi = Blend16(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(x, zero), _mm_unpackhi_epi8(a, zero));
    return _mm_packus_epi16(lo, hi);
}

// Every byte of each word takes the word's alpha byte.
inline __m128i SpreadAlpha(__m128i s)
{
    __m128i a = _mm_srli_epi32(s, 24);
    a = _mm_or_si128(a, _mm_slli_epi32(a, 8));
    return _mm_or_si128(a, _mm_slli_epi32(a, 16));
}

struct Sse2Rule {
    __m128i keep, fromPixel, fromSource, set;
    explicit Sse2Rule(AlphaRule rule)
    {
        AlphaMasks m = MasksOf(rule);
        keep = _mm_set1_epi32(int(m.keep));
        fromPixel = _mm_set1_epi32(int(m.fromPixel));
        fromSource = _mm_set1_epi32(int(m.fromSource));
        set = _mm_set1_epi32(int(m.set));
    }
    __m128i Apply(__m128i blend, __m128i d, __m128i s) const
    {
        __m128i r = _mm_or_si128(_mm_and_si128(blend, keep), _mm_and_si128(d, fromPixel));
        return _mm_or_si128(r, _mm_or_si128(_mm_and_si128(s, fromSource), set));
    }
};

void FillSse2(uint32_t* dst, size_t n, uint32_t value)
{
    __m128i v = _mm_set1_epi32(int(value));
    size_t i = 0;
    // Long runs store whole 16-byte blocks: one unaligned store first, then aligned ones from
    // the next boundary (pixels are words, so the boundary falls between two of them).
    if (n >= 8 && (reinterpret_cast<uintptr_t>(dst) & 3) == 0) {
        StoreQuad(dst, v);
        i = (16 - (reinterpret_cast<uintptr_t>(dst) & 15)) / 4;
        for (; i + 8 <= n; i += 8) {
            _mm_store_si128(reinterpret_cast<__m128i*>(dst + i), v);
            _mm_store_si128(reinterpret_cast<__m128i*>(dst + i + 4), v);
        }
    }
    for (; i + 8 <= n; i += 8) {
        StoreQuad(dst + i, v);
        StoreQuad(dst + i + 4, v);
    }
    if (i + 4 <= n) {
        StoreQuad(dst + i, v);
        i += 4;
    }
    for (; i < n; ++i)
        dst[i] = value;
}

void BlendColorSse2(uint32_t* dst, size_t n, uint32_t color, AlphaRule rule)
{
    const Sse2Rule r(rule);
    const __m128i s = _mm_set1_epi32(int(color));
    const __m128i x = _mm_set1_epi32(int(color | 0xFF000000u));
    const __m128i a = SpreadAlpha(s);
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128i d = LoadQuad(dst + i);
        StoreQuad(dst + i, r.Apply(BlendQuad(d, x, a), d, s));
    }
    if (i < n) {
        uint32_t buf[4] {};
        std::memcpy(buf, dst + i, (n - i) * 4);
        __m128i d = LoadQuad(buf);
        StoreQuad(buf, r.Apply(BlendQuad(d, x, a), d, s));
        std::memcpy(dst + i, buf, (n - i) * 4);
    }
}

inline __m128i BlendSourceQuad(__m128i d, __m128i s, const Sse2Rule& r)
{
    const __m128i alphaByte = _mm_set1_epi32(int(0xFF000000u));
    __m128i opaque = _mm_cmpeq_epi32(_mm_and_si128(s, alphaByte), alphaByte);
    __m128i blend = r.Apply(BlendQuad(d, _mm_or_si128(s, alphaByte), SpreadAlpha(s)), d, s);
    return _mm_or_si128(_mm_and_si128(opaque, s), _mm_andnot_si128(opaque, blend));
}

void BlendPixelsSse2(uint32_t* dst, const uint32_t* src, size_t n, AlphaRule rule)
{
    const Sse2Rule r(rule);
    const __m128i alphaByte = _mm_set1_epi32(int(0xFF000000u));
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128i s = LoadQuad(src + i);
        // Four opaque sources are a plain copy.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, alphaByte), alphaByte)) == 0xFFFF) {
            StoreQuad(dst + i, s);
            continue;
        }
        StoreQuad(dst + i, BlendSourceQuad(LoadQuad(dst + i), s, r));
    }
    if (i < n) {
        uint32_t d[4] {}, s[4] {};
        std::memcpy(d, dst + i, (n - i) * 4);
        std::memcpy(s, src + i, (n - i) * 4);
        StoreQuad(d, BlendSourceQuad(LoadQuad(d), LoadQuad(s), r));
        std::memcpy(dst + i, d, (n - i) * 4);
    }
}

// Coverage bytes c0 c1 c2 c3 become the words c0c0c0c0 .. c3c3c3c3.
inline __m128i SpreadCoverage(uint32_t four)
{
    __m128i c = _mm_cvtsi32_si128(int(four));
    c = _mm_unpacklo_epi8(c, c);
    return _mm_unpacklo_epi16(c, c);
}

void BlendCoverageSse2(uint32_t* dst, const uint8_t* cov, size_t n, uint32_t color)
{
    const uint32_t opaque = color | 0xFF000000u;
    const __m128i x = _mm_set1_epi32(int(opaque));
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        uint32_t four;
        std::memcpy(&four, cov + i, 4);
        // Glyphs are mostly empty or fully covered: those pixels stay or take the colour.
        if (four == 0)
            continue;
        if (four == 0xFFFFFFFFu) {
            StoreQuad(dst + i, x);
            continue;
        }
        StoreQuad(dst + i, BlendQuad(LoadQuad(dst + i), x, SpreadCoverage(four)));
    }
    if (i < n) {
        uint32_t d[4] {};
        uint32_t four = 0;
        std::memcpy(d, dst + i, (n - i) * 4);
        std::memcpy(&four, cov + i, n - i);
        StoreQuad(d, BlendQuad(LoadQuad(d), x, SpreadCoverage(four)));
        std::memcpy(dst + i, d, (n - i) * 4);
    }
}

const SpanKernels kSse2 { "sse2", FillSse2, BlendColorSse2, BlendPixelsSse2, BlendCoverageSse2 };

} // namespace

const SpanKernels& Sse2SpanKernels()
{
    return kSse2;
}
