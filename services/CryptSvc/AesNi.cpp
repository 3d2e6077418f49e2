// The AES-NI kernels. The round count is a template argument, so the round keys stay in
// registers and the rounds unroll. Blocks that do not depend on each other (ECB both ways, CBC
// decryption) go through eight at a time, which hides the instructions' latency; CBC encryption
// chains every block on the one before and goes one at a time. Every load of a group comes
// before its first store, so in and out may be the same buffer.

#include "services/CryptSvc/AesNi.h"

#if defined(__x86_64__) || defined(__i386__)

#include <emmintrin.h>
#include <wmmintrin.h>

#define AESNI_TARGET __attribute__((target("aes,sse2")))
#define AESNI_INLINE __attribute__((target("aes,sse2"), always_inline)) inline

namespace {

constexpr size_t kGroup = 8;

template <int NR> struct Keys {
    __m128i k[NR + 1];
};

template <int NR> AESNI_INLINE Keys<NR> LoadKeys(const uint32_t* rk)
{
    Keys<NR> keys;
    for (int r = 0; r <= NR; ++r)
        keys.k[r] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rk + 4 * r));
    return keys;
}

AESNI_INLINE __m128i LoadBlock(const unsigned char* p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

AESNI_INLINE void StoreBlock(unsigned char* p, __m128i v)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

template <int NR> AESNI_INLINE __m128i Encrypt1(const Keys<NR>& keys, __m128i x)
{
    x = _mm_xor_si128(x, keys.k[0]);
    for (int r = 1; r < NR; ++r)
        x = _mm_aesenc_si128(x, keys.k[r]);
    return _mm_aesenclast_si128(x, keys.k[NR]);
}

template <int NR> AESNI_INLINE __m128i Decrypt1(const Keys<NR>& keys, __m128i x)
{
    x = _mm_xor_si128(x, keys.k[0]);
    for (int r = 1; r < NR; ++r)
        x = _mm_aesdec_si128(x, keys.k[r]);
    return _mm_aesdeclast_si128(x, keys.k[NR]);
}

// The same round on a group of blocks, round by round, so the blocks overlap in the pipeline.
template <int NR, bool INVERSE> AESNI_INLINE void CipherGroup(const Keys<NR>& keys, __m128i* x)
{
    for (size_t i = 0; i < kGroup; ++i)
        x[i] = _mm_xor_si128(x[i], keys.k[0]);
    for (int r = 1; r < NR; ++r) {
        for (size_t i = 0; i < kGroup; ++i)
            x[i] = INVERSE ? _mm_aesdec_si128(x[i], keys.k[r]) : _mm_aesenc_si128(x[i], keys.k[r]);
    }
    for (size_t i = 0; i < kGroup; ++i) {
        x[i] = INVERSE ? _mm_aesdeclast_si128(x[i], keys.k[NR])
                       : _mm_aesenclast_si128(x[i], keys.k[NR]);
    }
}

template <int NR, bool INVERSE>
AESNI_TARGET void Ecb(const uint32_t* rk, const unsigned char* in, unsigned char* out, size_t n)
{
    const Keys<NR> keys = LoadKeys<NR>(rk);
    for (; n >= kGroup; n -= kGroup, in += 16 * kGroup, out += 16 * kGroup) {
        __m128i x[kGroup];
        for (size_t i = 0; i < kGroup; ++i)
            x[i] = LoadBlock(in + 16 * i);
        CipherGroup<NR, INVERSE>(keys, x);
        for (size_t i = 0; i < kGroup; ++i)
            StoreBlock(out + 16 * i, x[i]);
    }
    for (; n > 0; --n, in += 16, out += 16)
        StoreBlock(out, INVERSE ? Decrypt1<NR>(keys, LoadBlock(in)) : Encrypt1<NR>(keys, LoadBlock(in)));
}

template <int NR>
AESNI_TARGET void CbcEncrypt(
    const uint32_t* rk, const unsigned char* in, unsigned char* out, size_t n, unsigned char* chain)
{
    const Keys<NR> keys = LoadKeys<NR>(rk);
    __m128i c = LoadBlock(chain);
    for (; n > 0; --n, in += 16, out += 16) {
        c = Encrypt1<NR>(keys, _mm_xor_si128(c, LoadBlock(in)));
        StoreBlock(out, c);
    }
    StoreBlock(chain, c);
}

template <int NR>
AESNI_TARGET void CbcDecrypt(
    const uint32_t* rk, const unsigned char* in, unsigned char* out, size_t n, unsigned char* chain)
{
    const Keys<NR> keys = LoadKeys<NR>(rk);
    __m128i previous = LoadBlock(chain);
    for (; n >= kGroup; n -= kGroup, in += 16 * kGroup, out += 16 * kGroup) {
        __m128i c[kGroup], x[kGroup];
        for (size_t i = 0; i < kGroup; ++i)
            x[i] = c[i] = LoadBlock(in + 16 * i);
        CipherGroup<NR, true>(keys, x);
        StoreBlock(out, _mm_xor_si128(x[0], previous));
        for (size_t i = 1; i < kGroup; ++i)
            StoreBlock(out + 16 * i, _mm_xor_si128(x[i], c[i - 1]));
        previous = c[kGroup - 1];
    }
    for (; n > 0; --n, in += 16, out += 16) {
        __m128i c = LoadBlock(in);
        StoreBlock(out, _mm_xor_si128(Decrypt1<NR>(keys, c), previous));
        previous = c;
    }
    StoreBlock(chain, previous);
}

// Calls the instance of a kernel for the round count (10, 12 or 14; anything else does nothing).
template <typename F10, typename F12, typename F14>
void ByRounds(uint32_t nr, F10 f10, F12 f12, F14 f14)
{
    if (nr == 10)
        f10();
    else if (nr == 12)
        f12();
    else if (nr == 14)
        f14();
}

} // namespace

namespace aesni {

bool Available()
{
    // The processor's features are read once; the first call may come before the run-time's
    // own constructors, hence the explicit set-up.
    static const bool available = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("aes") && __builtin_cpu_supports("sse2");
    }();
    return available;
}

void EncryptEcb(
    const uint32_t* rk, uint32_t nr, const unsigned char* in, unsigned char* out, size_t n)
{
    ByRounds(
        nr, [&] { Ecb<10, false>(rk, in, out, n); }, [&] { Ecb<12, false>(rk, in, out, n); },
        [&] { Ecb<14, false>(rk, in, out, n); });
}

void DecryptEcb(
    const uint32_t* rk, uint32_t nr, const unsigned char* in, unsigned char* out, size_t n)
{
    ByRounds(
        nr, [&] { Ecb<10, true>(rk, in, out, n); }, [&] { Ecb<12, true>(rk, in, out, n); },
        [&] { Ecb<14, true>(rk, in, out, n); });
}

void EncryptCbc(const uint32_t* rk, uint32_t nr, const unsigned char* in, unsigned char* out,
    size_t n, unsigned char* chain)
{
    ByRounds(
        nr, [&] { CbcEncrypt<10>(rk, in, out, n, chain); },
        [&] { CbcEncrypt<12>(rk, in, out, n, chain); },
        [&] { CbcEncrypt<14>(rk, in, out, n, chain); });
}

void DecryptCbc(const uint32_t* rk, uint32_t nr, const unsigned char* in, unsigned char* out,
    size_t n, unsigned char* chain)
{
    ByRounds(
        nr, [&] { CbcDecrypt<10>(rk, in, out, n, chain); },
        [&] { CbcDecrypt<12>(rk, in, out, n, chain); },
        [&] { CbcDecrypt<14>(rk, in, out, n, chain); });
}

} // namespace aesni

#else // no AES instructions on this architecture: the table code does everything

namespace aesni {

bool Available()
{
    return false;
}
void EncryptEcb(const uint32_t*, uint32_t, const unsigned char*, unsigned char*, size_t) { }
void DecryptEcb(const uint32_t*, uint32_t, const unsigned char*, unsigned char*, size_t) { }
void EncryptCbc(const uint32_t*, uint32_t, const unsigned char*, unsigned char*, size_t,
    unsigned char*)
{
}
void DecryptCbc(const uint32_t*, uint32_t, const unsigned char*, unsigned char*, size_t,
    unsigned char*)
{
}

} // namespace aesni

#endif
