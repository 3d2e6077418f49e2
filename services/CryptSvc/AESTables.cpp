/*
 * Computes the AES lookup tables from field arithmetic. The first AesTab call runs Build, whose
 * steps depend on their order: inverses give the S-box, the S-box gives its inverse, and both feed
 * the round tables. GfMul supplies the field products, and every caller shares one constant
 * object.
 */
#include "services/CryptSvc/AESTables.h"

namespace {

uint32_t Word(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3)
{
    return uint32_t(b0) | uint32_t(b1) << 8 | uint32_t(b2) << 16 | uint32_t(b3) << 24;
}

uint8_t RotL8(uint8_t b, int n)
{
    return static_cast<uint8_t>(b << n | b >> (8 - n));
}

void Build(AesTables& t)
{
    // Inverses through the powers of 3, which run through every non-zero element: with
    // a = 3^k, the inverse is 3^(255 - k). 255 products instead of trying every candidate.
    uint8_t power[255];
    uint8_t exponent[256] = {};
    power[0] = 1;
    for (int k = 1; k < 255; ++k)
        power[k] = GfMul(power[k - 1], 3);
    for (int k = 0; k < 255; ++k)
        exponent[power[k]] = static_cast<uint8_t>(k);
    t.gf2_8_inv[0] = 0;
    // For a = 1 the exponent is 0, and index 255 would lie past the end of power; the modulo wraps
    // it to power[0] = 1.
    for (int a = 1; a < 256; ++a)
        t.gf2_8_inv[a] = power[(255 - exponent[a]) % 255];
    for (int x = 0; x < 256; ++x) {
        uint8_t b = t.gf2_8_inv[x];
        t.byte_sub[x] = static_cast<uint8_t>(
            b ^ RotL8(b, 1) ^ RotL8(b, 2) ^ RotL8(b, 3) ^ RotL8(b, 4) ^ 0x63);
    }
    for (int x = 0; x < 256; ++x)
        t.inv_byte_sub[t.byte_sub[x]] = static_cast<uint8_t>(x);

    t.Rcon[0] = 0;
    uint8_t r = 1;
    // Doubling happens in the field, so entry 8 is 0x80 and entry 9 is 0x1b.
    for (int i = 1; i < 59; ++i) {
        t.Rcon[i] = r;
        r = GfMul(r, 2);
    }
    t.Rcon[59] = 0;

    for (int x = 0; x < 256; ++x) {
        uint8_t s = t.byte_sub[x];
        uint8_t s2 = GfMul(s, 2), s3 = GfMul(s, 3);
        // For x = 0, s is 0x63, so T[0][0] is 0xa56363c6; T[1] to T[3] hold that word rotated left
        // by 8, 16 and 24 bits.
        t.T[0][x] = Word(s2, s, s, s3);
        t.T[1][x] = Word(s3, s2, s, s);
        t.T[2][x] = Word(s, s3, s2, s);
        t.T[3][x] = Word(s, s, s3, s2);
        uint8_t si = t.inv_byte_sub[x];
        uint8_t e = GfMul(si, 0x0e), n = GfMul(si, 0x09), d = GfMul(si, 0x0d), b = GfMul(si, 0x0b);
        t.I[0][x] = Word(e, n, d, b);
        t.I[1][x] = Word(b, e, n, d);
        t.I[2][x] = Word(d, b, e, n);
        t.I[3][x] = Word(n, d, b, e);
        for (int k = 0; k < 4; ++k) {
            t.T[4 + k][x] = uint32_t(s) << (8 * k);
            t.I[4 + k][x] = uint32_t(si) << (8 * k);
        }
    }
}

} // namespace

uint8_t GfMul(uint8_t a, uint8_t b)
{
    uint8_t product = 0;
    while (b) {
        if (b & 1)
            product ^= a;
        // Doubles a: the cast drops a carry out of bit 7 and 0x1b replaces it, so 0x80 becomes
        // 0x1b.
        a = static_cast<uint8_t>(a << 1 ^ (a & 0x80 ? 0x1b : 0));
        b >>= 1;
    }
    return product;
}

const AesTables& AesTab()
{
    // A function-local static is initialised exactly once, even when two threads construct
    // their first cipher at the same moment.
    static const AesTables tables = [] {
        AesTables t {};
        Build(t);
        return t;
    }();
    return tables;
}
