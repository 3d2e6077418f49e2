// The cipher proper: parameters, key expansion and the block loops, one instance of each loop
// per block size so that the column indices and row shifts are constants the compiler unrolls.

#include "services/CryptSvc/AES.h"

#include "services/CryptSvc/AESTables.h"
#include "services/CryptSvc/AesNi.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string.h> // explicit_bzero

namespace {

uint32_t Load(const unsigned char* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void Store(unsigned char* p, uint32_t v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
    p[2] = static_cast<unsigned char>(v >> 16);
    p[3] = static_cast<unsigned char>(v >> 24);
}

std::atomic<bool> hardwareAllowed { true };

// Rounds for block size (row) and key size (column), 128, 192, 256 bits.
constexpr uint32_t kRounds[3][3] = { { 10, 12, 14 }, { 12, 12, 14 }, { 14, 14, 14 } };

int SizeIndex(int bits)
{
    return bits == 128 ? 0 : bits == 192 ? 1 : bits == 256 ? 2 : -1;
}

// Row shifts of rows 1 to 3: 1, 2, 3 for 4- and 6-word blocks; 1, 3, 4 for 8-word blocks.
template <int NB> struct Shifts {
    static constexpr int s1 = 1;
    static constexpr int s2 = NB == 8 ? 3 : 2;
    static constexpr int s3 = NB == 8 ? 4 : 3;
};

uint32_t B0(uint32_t w)
{
    return w & 0xff;
}
uint32_t B1(uint32_t w)
{
    return (w >> 8) & 0xff;
}
uint32_t B2(uint32_t w)
{
    return (w >> 16) & 0xff;
}
uint32_t B3(uint32_t w)
{
    return w >> 24;
}

// Forward (the tables T, columns shifted left) or inverse (the tables I, shifted right) rounds.
template <int NB, bool INVERSE>
void Cipher(const uint32_t* rk, uint32_t nr, const unsigned char* in, unsigned char* out)
{
    const AesTables& tab = AesTab();
    const uint32_t(*T)[256] = INVERSE ? tab.I : tab.T;
    using S = Shifts<NB>;
    constexpr int k1 = INVERSE ? NB - S::s1 : S::s1;
    constexpr int k2 = INVERSE ? NB - S::s2 : S::s2;
    constexpr int k3 = INVERSE ? NB - S::s3 : S::s3;
    uint32_t s[NB], u[NB];
    for (int c = 0; c < NB; ++c)
        s[c] = Load(in + 4 * c) ^ rk[c];
    rk += NB;
    for (uint32_t r = 1; r < nr; ++r, rk += NB) {
        for (int c = 0; c < NB; ++c) {
            u[c] = T[0][B0(s[c])] ^ T[1][B1(s[(c + k1) % NB])] ^ T[2][B2(s[(c + k2) % NB])]
                ^ T[3][B3(s[(c + k3) % NB])] ^ rk[c];
        }
        std::memcpy(s, u, sizeof s);
    }
    for (int c = 0; c < NB; ++c) {
        u[c] = T[4][B0(s[c])] ^ T[5][B1(s[(c + k1) % NB])] ^ T[6][B2(s[(c + k2) % NB])]
            ^ T[7][B3(s[(c + k3) % NB])] ^ rk[c];
        Store(out + 4 * c, u[c]);
    }
}

// The 128-bit block, which the service uses for everything: the state in four named words, the
// form compilers keep in registers.
template <>
void Cipher<4, false>(const uint32_t* rk, uint32_t nr, const unsigned char* in, unsigned char* out)
{
    const AesTables& tab = AesTab();
    const uint32_t *T0 = tab.T[0], *T1 = tab.T[1], *T2 = tab.T[2], *T3 = tab.T[3];
    uint32_t s0 = Load(in) ^ rk[0], s1 = Load(in + 4) ^ rk[1];
    uint32_t s2 = Load(in + 8) ^ rk[2], s3 = Load(in + 12) ^ rk[3];
    for (uint32_t r = 1; r < nr; ++r) {
        rk += 4;
        uint32_t t0 = T0[B0(s0)] ^ T1[B1(s1)] ^ T2[B2(s2)] ^ T3[B3(s3)] ^ rk[0];
        uint32_t t1 = T0[B0(s1)] ^ T1[B1(s2)] ^ T2[B2(s3)] ^ T3[B3(s0)] ^ rk[1];
        uint32_t t2 = T0[B0(s2)] ^ T1[B1(s3)] ^ T2[B2(s0)] ^ T3[B3(s1)] ^ rk[2];
        uint32_t t3 = T0[B0(s3)] ^ T1[B1(s0)] ^ T2[B2(s1)] ^ T3[B3(s2)] ^ rk[3];
        s0 = t0;
        s1 = t1;
        s2 = t2;
        s3 = t3;
    }
    rk += 4;
    const uint32_t *T4 = tab.T[4], *T5 = tab.T[5], *T6 = tab.T[6], *T7 = tab.T[7];
    Store(out, T4[B0(s0)] ^ T5[B1(s1)] ^ T6[B2(s2)] ^ T7[B3(s3)] ^ rk[0]);
    Store(out + 4, T4[B0(s1)] ^ T5[B1(s2)] ^ T6[B2(s3)] ^ T7[B3(s0)] ^ rk[1]);
    Store(out + 8, T4[B0(s2)] ^ T5[B1(s3)] ^ T6[B2(s0)] ^ T7[B3(s1)] ^ rk[2]);
    Store(out + 12, T4[B0(s3)] ^ T5[B1(s0)] ^ T6[B2(s1)] ^ T7[B3(s2)] ^ rk[3]);
}

template <bool INVERSE>
void RunBlock(
    uint32_t nb, const uint32_t* rk, uint32_t nr, const unsigned char* in, unsigned char* out)
{
    switch (nb) {
    case 4:
        Cipher<4, INVERSE>(rk, nr, in, out);
        break;
    case 6:
        Cipher<6, INVERSE>(rk, nr, in, out);
        break;
    case 8:
        Cipher<8, INVERSE>(rk, nr, in, out);
        break;
    default:
        break; // no parameters: nothing is enciphered
    }
}

uint32_t SubWord(const AesTables& t, uint32_t w)
{
    return uint32_t(t.byte_sub[B0(w)]) | uint32_t(t.byte_sub[B1(w)]) << 8
        | uint32_t(t.byte_sub[B2(w)]) << 16 | uint32_t(t.byte_sub[B3(w)]) << 24;
}

// InvMixColumns of one column: the inverse round tables undo the S-box they contain.
uint32_t InvMixColumn(const AesTables& t, uint32_t w)
{
    return t.I[0][t.byte_sub[B0(w)]] ^ t.I[1][t.byte_sub[B1(w)]] ^ t.I[2][t.byte_sub[B2(w)]]
        ^ t.I[3][t.byte_sub[B3(w)]];
}

} // namespace

AES::AES()
{
    AesTab();
}

AES::~AES()
{
    Clear();
}

void AES::SetHardwareAllowed(bool allowed)
{
    hardwareAllowed = allowed;
}

bool AES::HardwareAvailable()
{
    return aesni::Available();
}

void AES::Clear()
{
    // A plain fill of memory about to die may be dropped by the compiler; this one may not.
    explicit_bzero(W, sizeof W);
    Nb = Nk = Nr = 0;
    m_hardware = false;
}

void AES::SetParameters(int keyBits, int blockBits)
{
    Nb = Nk = Nr = 0;
    int k = SizeIndex(keyBits), b = SizeIndex(blockBits);
    if (k < 0 || b < 0)
        return;
    Nk = static_cast<uint32_t>(keyBits / 32);
    Nb = static_cast<uint32_t>(blockBits / 32);
    Nr = kRounds[b][k];
}

void AES::ExpandKey(const unsigned char* key)
{
    explicit_bzero(W, sizeof W);
    if (Nk == 0 || !key) {
        // Without parameters there is no schedule, and the block loops do nothing.
        Nb = Nk = Nr = 0;
        return;
    }
    const AesTables& t = AesTab();
    for (uint32_t i = 0; i < Nk; ++i)
        W[i] = Load(key + 4 * i);
    for (uint32_t i = Nk; i < (Nr + 1) * Nb; ++i) {
        uint32_t temp = W[i - 1];
        if (i % Nk == 0)
            temp = SubWord(t, temp >> 8 | temp << 24) ^ t.Rcon[i / Nk];
        else if (Nk > 6 && i % Nk == 4)
            temp = SubWord(t, temp);
        W[i] = W[i - Nk] ^ temp;
    }
}

void AES::ChoosePath()
{
    // The instructions read the round keys as bytes in the cipher's order, which is how the
    // little-endian words of W lie in memory.
    m_hardware = Nb == 4 && hardwareAllowed && aesni::Available();
}

void AES::StartEncryption(const unsigned char* key)
{
    ExpandKey(key);
    ChoosePath();
}

void AES::StartDecryption(const unsigned char* key)
{
    ExpandKey(key);
    ChoosePath();
    if (Nk == 0)
        return;
    const AesTables& t = AesTab();
    for (uint32_t i = Nb; i < Nb * Nr; ++i)
        W[i] = InvMixColumn(t, W[i]);
    // Decryption reads the schedule from its start: round key r trades places with Nr - r.
    for (uint32_t r = 0; r < Nr / 2; ++r)
        std::swap_ranges(W + r * Nb, W + (r + 1) * Nb, W + (Nr - r) * Nb);
}

void AES::EncryptBlock(const unsigned char* in, unsigned char* out) const
{
    if (m_hardware)
        aesni::EncryptEcb(W, Nr, in, out, 1);
    else
        RunBlock<false>(Nb, W, Nr, in, out);
}

void AES::DecryptBlock(const unsigned char* in, unsigned char* out) const
{
    if (m_hardware)
        aesni::DecryptEcb(W, Nr, in, out, 1);
    else
        RunBlock<true>(Nb, W, Nr, in, out);
}

void AES::Encrypt(
    const unsigned char* in, unsigned char* out, unsigned int nBlocks, BlockMode mode) const
{
    const size_t bytes = 4 * Nb;
    if (bytes == 0)
        return;
    if (mode == CBC) {
        unsigned char chain[32] = {};
        EncryptCbc(in, out, nBlocks, chain);
    } else if (mode == ECB && m_hardware) {
        aesni::EncryptEcb(W, Nr, in, out, nBlocks);
    } else if (mode == ECB) {
        for (unsigned int n = 0; n < nBlocks; ++n, in += bytes, out += bytes)
            EncryptBlock(in, out);
    }
}

void AES::Decrypt(
    const unsigned char* in, unsigned char* out, unsigned int nBlocks, BlockMode mode) const
{
    const size_t bytes = 4 * Nb;
    if (bytes == 0)
        return;
    if (mode == CBC) {
        unsigned char chain[32] = {};
        DecryptCbc(in, out, nBlocks, chain);
    } else if (mode == ECB && m_hardware) {
        aesni::DecryptEcb(W, Nr, in, out, nBlocks);
    } else if (mode == ECB) {
        for (unsigned int n = 0; n < nBlocks; ++n, in += bytes, out += bytes)
            DecryptBlock(in, out);
    }
}

void AES::EncryptCbc(
    const unsigned char* in, unsigned char* out, size_t nBlocks, unsigned char* chain) const
{
    const size_t bytes = 4 * Nb;
    if (bytes == 0)
        return;
    if (m_hardware) {
        aesni::EncryptCbc(W, Nr, in, out, nBlocks, chain);
        return;
    }
    for (size_t n = 0; n < nBlocks; ++n, in += bytes, out += bytes) {
        for (size_t i = 0; i < bytes; ++i)
            chain[i] ^= in[i];
        RunBlock<false>(Nb, W, Nr, chain, out);
        std::memcpy(chain, out, bytes);
    }
}

void AES::DecryptCbc(
    const unsigned char* in, unsigned char* out, size_t nBlocks, unsigned char* chain) const
{
    const size_t bytes = 4 * Nb;
    if (bytes == 0)
        return;
    if (m_hardware) {
        aesni::DecryptCbc(W, Nr, in, out, nBlocks, chain);
        return;
    }
    unsigned char cipher[32];
    for (size_t n = 0; n < nBlocks; ++n, in += bytes, out += bytes) {
        // The ciphertext block is kept before the output may overwrite it.
        std::memcpy(cipher, in, bytes);
        RunBlock<true>(Nb, W, Nr, cipher, out);
        for (size_t i = 0; i < bytes; ++i)
            out[i] ^= chain[i];
        std::memcpy(chain, cipher, bytes);
    }
}
