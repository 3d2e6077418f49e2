// The AVX2 row kernels: the SSE2 set's arithmetic on eight pixels per register. Every function
// here carries the avx2 target, so the rest of the program stays runnable on processors
// without it; the set is handed out only after the processor was asked. Unpacking and packing
// work within each 128-bit half, so the pixels come back in their order. A run's last 1 to 7
// pixels go through a small buffer.

#include "fwkw/draw/SpanKernels.h"

#include <cstring>
#include <immintrin.h>

#define FWK_AVX2 __attribute__((target("avx2")))

namespace {

FWK_AVX2 inline __m256i Load(const uint32_t* p)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

FWK_AVX2 inline void Store(uint32_t* p, __m256i v)
{
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

FWK_AVX2 inline __m256i Blend16(__m256i d, __m256i x, __m256i a)
{
    __m256i inv = _mm256_xor_si256(a, _mm256_set1_epi16(255));
    __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(x, a), _mm256_mullo_epi16(d, inv));
    t = _mm256_add_epi16(t, _mm256_set1_epi16(128));
    return _mm256_mulhi_epu16(t, _mm256_set1_epi16(257));
}

FWK_AVX2 inline __m256i BlendOct(__m256i d, __m256i x, __m256i a)
{
    __m256i zero = _mm256_setzero_si256();
    __m256i lo = Blend16(_mm256_unpacklo_epi8(d, zero), _mm256_unpacklo_epi8(x, zero),
                         _mm256_unpacklo_epi8(a, zero));
    __m256i hi = Blend16(_mm256_unpackhi_epi8(d, zero), _mm256_unpackhi_epi8(x, zero),
                         _mm256_unpackhi_epi8(a, zero));
    return _mm256_packus_epi16(lo, hi);
}

// Every byte of each word takes the word's alpha byte (byte 3), or its byte 0.
FWK_AVX2 inline __m256i SpreadByte(__m256i s, int byte)
{
    const __m256i pick3 = _mm256_setr_epi8(3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15,
                                           3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15);
    const __m256i pick0 = _mm256_setr_epi8(0, 0, 0, 0, 4, 4, 4, 4, 8, 8, 8, 8, 12, 12, 12, 12,
                                           0, 0, 0, 0, 4, 4, 4, 4, 8, 8, 8, 8, 12, 12, 12, 12);
    return _mm256_shuffle_epi8(s, byte == 3 ? pick3 : pick0);
}

struct Rule {
    __m256i keep, fromPixel, fromSource, set;
};

FWK_AVX2 inline Rule MakeRule(AlphaRule rule)
{
    AlphaMasks m = MasksOf(rule);
    return { _mm256_set1_epi32(int(m.keep)), _mm256_set1_epi32(int(m.fromPixel)),
             _mm256_set1_epi32(int(m.fromSource)), _mm256_set1_epi32(int(m.set)) };
}

FWK_AVX2 inline __m256i Apply(const Rule& r, __m256i blend, __m256i d, __m256i s)
{
    __m256i v = _mm256_or_si256(_mm256_and_si256(blend, r.keep), _mm256_and_si256(d, r.fromPixel));
    return _mm256_or_si256(v, _mm256_or_si256(_mm256_and_si256(s, r.fromSource), r.set));
}

FWK_AVX2 void Fill(uint32_t* dst, size_t n, uint32_t value)
{
    __m256i v = _mm256_set1_epi32(int(value));
    size_t i = 0;
    // Long runs store whole 32-byte blocks: one unaligned store first, then aligned ones
    // from the next boundary (pixels are words, so the boundary falls between two of them).
    if (n >= 16 && (reinterpret_cast<uintptr_t>(dst) & 3) == 0) {
        Store(dst, v);
        i = (32 - (reinterpret_cast<uintptr_t>(dst) & 31)) / 4;
        for (; i + 16 <= n; i += 16) {
            _mm256_store_si256(reinterpret_cast<__m256i*>(dst + i), v);
            _mm256_store_si256(reinterpret_cast<__m256i*>(dst + i + 8), v);
        }
    }
    for (; i + 16 <= n; i += 16) {
        Store(dst + i, v);
        Store(dst + i + 8, v);
    }
    if (i + 8 <= n) {
        Store(dst + i, v);
        i += 8;
    }
    if (i + 4 <= n) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm256_castsi256_si128(v));
        i += 4;
    }
    for (; i < n; ++i)
        dst[i] = value;
}

FWK_AVX2 void BlendColor(uint32_t* dst, size_t n, uint32_t color, AlphaRule rule)
{
    const Rule r = MakeRule(rule);
    const __m256i s = _mm256_set1_epi32(int(color));
    const __m256i x = _mm256_set1_epi32(int(color | 0xFF000000u));
    const __m256i a = _mm256_set1_epi8(char(color >> 24));
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i d = Load(dst + i);
        Store(dst + i, Apply(r, BlendOct(d, x, a), d, s));
    }
    if (i < n) {
        uint32_t buf[8] {};
        std::memcpy(buf, dst + i, (n - i) * 4);
        __m256i d = Load(buf);
        Store(buf, Apply(r, BlendOct(d, x, a), d, s));
        std::memcpy(dst + i, buf, (n - i) * 4);
    }
}

FWK_AVX2 inline __m256i BlendSourceOct(__m256i d, __m256i s, const Rule& r)
{
    const __m256i alphaByte = _mm256_set1_epi32(int(0xFF000000u));
    __m256i opaque = _mm256_cmpeq_epi32(_mm256_and_si256(s, alphaByte), alphaByte);
    __m256i blend = Apply(r, BlendOct(d, _mm256_or_si256(s, alphaByte), SpreadByte(s, 3)), d, s);
    return _mm256_blendv_epi8(blend, s, opaque);
}

FWK_AVX2 void BlendPixels(uint32_t* dst, const uint32_t* src, size_t n, AlphaRule rule)
{
    const Rule r = MakeRule(rule);
    const __m256i alphaByte = _mm256_set1_epi32(int(0xFF000000u));
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i s = Load(src + i);
        // Eight opaque sources are a plain copy.
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(s, alphaByte), alphaByte)) == -1) {
            Store(dst + i, s);
            continue;
        }
        Store(dst + i, BlendSourceOct(Load(dst + i), s, r));
    }
    if (i < n) {
        uint32_t d[8] {}, s[8] {};
        std::memcpy(d, dst + i, (n - i) * 4);
        std::memcpy(s, src + i, (n - i) * 4);
        Store(d, BlendSourceOct(Load(d), Load(s), r));
        std::memcpy(dst + i, d, (n - i) * 4);
    }
}

// Eight coverage bytes become eight words, each byte four times.
FWK_AVX2 inline __m256i SpreadCoverage(uint64_t eight)
{
    return SpreadByte(_mm256_cvtepu8_epi32(_mm_cvtsi64_si128(int64_t(eight))), 0);
}

FWK_AVX2 void BlendCoverage(uint32_t* dst, const uint8_t* cov, size_t n, uint32_t color)
{
    const __m256i x = _mm256_set1_epi32(int(color | 0xFF000000u));
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t eight;
        std::memcpy(&eight, cov + i, 8);
        // Glyphs are mostly empty or fully covered: those pixels stay or take the colour.
        if (eight == 0)
            continue;
        if (eight == ~uint64_t(0)) {
            Store(dst + i, x);
            continue;
        }
        Store(dst + i, BlendOct(Load(dst + i), x, SpreadCoverage(eight)));
    }
    if (i < n) {
        uint32_t d[8] {};
        uint64_t eight = 0;
        std::memcpy(d, dst + i, (n - i) * 4);
        std::memcpy(&eight, cov + i, n - i);
        Store(d, BlendOct(Load(d), x, SpreadCoverage(eight)));
        std::memcpy(dst + i, d, (n - i) * 4);
    }
}

const SpanKernels kAvx2 { "avx2", Fill, BlendColor, BlendPixels, BlendCoverage };

} // namespace

const SpanKernels* Avx2SpanKernels()
{
    static const bool present = __builtin_cpu_supports("avx2");
    return present ? &kAvx2 : nullptr;
}
