// The SSE2 row kernels, the baseline of every x86-64 processor. Four pixels per register; the
// bytes are widened to 16-bit lanes, blended as x * a + p * (255 - a) + 128 (at most 65153, so
// no lane overflows), and divided by 255 as the high half of the product with 257, which is
// the kernel's (t + (t >> 8)) >> 8 on t + 128 exactly. A run's last 1 to 3 pixels go through
// a small buffer so that no load or store passes the run's end.

#include "fwkw/draw/SpanKernels.h"

#include <cstring>
#include <emmintrin.h>

namespace {

constexpr size_t kStringStoreWords = 512;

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

// The alpha byte as the rule sets it, on a blend whose alpha came out as "over". The rule is a
// template argument, so each loop carries only its own masks.
template <AlphaRule R>
inline __m128i ApplyRule(__m128i blend, __m128i d, __m128i s)
{
    const __m128i alpha = _mm_set1_epi32(int(0xFF000000u));
    if constexpr (R == AlphaRule::Over)
        return blend;
    else if constexpr (R == AlphaRule::Opaque)
        return _mm_or_si128(blend, alpha);
    else if constexpr (R == AlphaRule::Source)
        return _mm_or_si128(_mm_andnot_si128(alpha, blend), _mm_and_si128(s, alpha));
    else
        return _mm_or_si128(_mm_andnot_si128(alpha, blend), _mm_and_si128(d, alpha));
}

// Calls body.template operator()<R> for the rule given at run time.
template <class Body>
inline void WithRule(AlphaRule rule, Body&& body)
{
    switch (rule) {
    case AlphaRule::Opaque: body.template operator()<AlphaRule::Opaque>(); break;
    case AlphaRule::Over: body.template operator()<AlphaRule::Over>(); break;
    case AlphaRule::Source: body.template operator()<AlphaRule::Source>(); break;
    case AlphaRule::Keep: body.template operator()<AlphaRule::Keep>(); break;
    }
}

void FillSse2(uint32_t* dst, size_t n, uint32_t value)
{
    // Long runs go to the processor's string store, which writes whole cache lines at a time
    // (twice the rate of 16-byte stores on the processors that lack AVX2); its start-up costs
    // more than a short run takes.
    if (n >= kStringStoreWords) {
        asm volatile("rep stosl" : "+D"(dst), "+c"(n) : "a"(value) : "memory");
        return;
    }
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

// One colour: x * a + 128 is the same in every lane, so each lane takes one product.
template <AlphaRule R>
void BlendColorRule(uint32_t* dst, size_t n, uint32_t color)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i s = _mm_set1_epi32(int(color));
    const uint32_t a = color >> 24;
    const __m128i x16 = _mm_unpacklo_epi8(_mm_set1_epi32(int(color | 0xFF000000u)), zero);
    const __m128i xa = _mm_add_epi16(_mm_mullo_epi16(x16, _mm_set1_epi16(short(a))), _mm_set1_epi16(128));
    const __m128i inv = _mm_set1_epi16(short(255 - a));
    const __m128i div = _mm_set1_epi16(257);
    auto quad = [&](__m128i d) {
        __m128i lo = _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), inv), xa), div);
        __m128i hi = _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), inv), xa), div);
        return ApplyRule<R>(_mm_packus_epi16(lo, hi), d, s);
    };
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        __m128i d0 = LoadQuad(dst + i), d1 = LoadQuad(dst + i + 4);
        StoreQuad(dst + i, quad(d0));
        StoreQuad(dst + i + 4, quad(d1));
    }
    for (; i + 4 <= n; i += 4)
        StoreQuad(dst + i, quad(LoadQuad(dst + i)));
    if (i < n) {
        uint32_t buf[4] {};
        std::memcpy(buf, dst + i, (n - i) * 4);
        StoreQuad(buf, quad(LoadQuad(buf)));
        std::memcpy(dst + i, buf, (n - i) * 4);
    }
}

void BlendColorSse2(uint32_t* dst, size_t n, uint32_t color, AlphaRule rule)
{
    WithRule(rule, [&]<AlphaRule R>() { BlendColorRule<R>(dst, n, color); });
}

// Four source pixels into four pixels, each by its own alpha. An opaque source comes out of the
// blend as itself under every rule but Keep, which would keep the pixel's alpha: there it is
// stored whole.
template <AlphaRule R>
inline __m128i BlendSourceQuad(__m128i d, __m128i s)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaLane = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const __m128i ff = _mm_set1_epi16(255);
    const __m128i round = _mm_set1_epi16(128);
    const __m128i div = _mm_set1_epi16(257);
    auto half = [&](__m128i s16, __m128i d16) {
        __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
        __m128i x = _mm_or_si128(s16, alphaLane);
        __m128i t = _mm_add_epi16(_mm_mullo_epi16(x, a), _mm_mullo_epi16(d16, _mm_xor_si128(a, ff)));
        return _mm_mulhi_epu16(_mm_add_epi16(t, round), div);
    };
    __m128i blend = _mm_packus_epi16(half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero)),
                                     half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero)));
    __m128i out = ApplyRule<R>(blend, d, s);
    if constexpr (R == AlphaRule::Keep) {
        const __m128i alphaByte = _mm_set1_epi32(int(0xFF000000u));
        __m128i opaque = _mm_cmpeq_epi32(_mm_and_si128(s, alphaByte), alphaByte);
        out = _mm_or_si128(_mm_and_si128(opaque, s), _mm_andnot_si128(opaque, out));
    }
    return out;
}

template <AlphaRule R>
void BlendPixelsRule(uint32_t* dst, const uint32_t* src, size_t n)
{
    const __m128i alphaByte = _mm_set1_epi32(int(0xFF000000u));
    size_t i = 0;
    // Eight pixels a turn, the two quads' blends independent of each other; eight opaque
    // sources are a plain copy.
    for (; i + 8 <= n; i += 8) {
        __m128i s0 = LoadQuad(src + i), s1 = LoadQuad(src + i + 4);
        __m128i alphas = _mm_and_si128(_mm_and_si128(s0, s1), alphaByte);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alphas, alphaByte)) == 0xFFFF) {
            StoreQuad(dst + i, s0);
            StoreQuad(dst + i + 4, s1);
            continue;
        }
        __m128i d0 = LoadQuad(dst + i), d1 = LoadQuad(dst + i + 4);
        StoreQuad(dst + i, BlendSourceQuad<R>(d0, s0));
        StoreQuad(dst + i + 4, BlendSourceQuad<R>(d1, s1));
    }
    for (; i + 4 <= n; i += 4) {
        __m128i s = LoadQuad(src + i);
        // Four opaque sources are a plain copy.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, alphaByte), alphaByte)) == 0xFFFF) {
            StoreQuad(dst + i, s);
            continue;
        }
        StoreQuad(dst + i, BlendSourceQuad<R>(LoadQuad(dst + i), s));
    }
    if (i < n) {
        uint32_t d[4] {}, s[4] {};
        std::memcpy(d, dst + i, (n - i) * 4);
        std::memcpy(s, src + i, (n - i) * 4);
        StoreQuad(d, BlendSourceQuad<R>(LoadQuad(d), LoadQuad(s)));
        std::memcpy(dst + i, d, (n - i) * 4);
    }
}

void BlendPixelsSse2(uint32_t* dst, const uint32_t* src, size_t n, AlphaRule rule)
{
    WithRule(rule, [&]<AlphaRule R>() { BlendPixelsRule<R>(dst, src, n); });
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
