#pragma once
// The tables of the AES cipher, computed (not stored) from the field GF(2^8) with the
// polynomial 0x11B. They are built once per process on first use; the first use may come from
// any thread, and every later reader sees them complete.

#include <cstdint>

struct AesTables {
    uint8_t gf2_8_inv[256]; // multiplicative inverse, 0 for 0
    uint8_t byte_sub[256]; // the S-box
    uint8_t inv_byte_sub[256]; // the inverse S-box
    uint32_t Rcon[60]; // round constants: 0, 1, 2, 4, ... (byte 0 of a word)
    // T[0..3] the round tables, T[4..7] the last round (S in byte 0..3); I likewise for the
    // inverse cipher. Bytes of a word from its lowest: T0 = {2S, S, S, 3S}, and so on.
    uint32_t T[8][256];
    uint32_t I[8][256];
};

const AesTables& AesTab();

// Product in GF(2^8) with the polynomial 0x11B.
uint8_t GfMul(uint8_t a, uint8_t b);
