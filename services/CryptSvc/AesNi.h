#pragma once
// The AES round instructions (AES-NI) for the 128-bit block. Each function takes the schedule an
// AES instance expanded: for encryption FIPS-197's round keys, for decryption the equivalent
// inverse cipher's, already in the order decryption reads them, so both paths share one key
// expansion. Round keys are 4 words each, their bytes in memory in the cipher's byte order.
// Callers check Available() first; the functions are compiled for the instructions whatever the
// build's target, and must not run on a processor without them.

#include <cstddef>
#include <cstdint>

namespace aesni {

// Whether this processor has the AES instructions.
bool Available();

// n blocks of 16 bytes each; in and out may be the same buffer.
void EncryptEcb(const uint32_t* rk, uint32_t nr, const unsigned char* in, unsigned char* out,
    size_t n);
void DecryptEcb(const uint32_t* rk, uint32_t nr, const unsigned char* in, unsigned char* out,
    size_t n);
// CBC from the chaining block chain (16 bytes), which ends as the last ciphertext block, so a
// long message can be enciphered piece by piece.
void EncryptCbc(const uint32_t* rk, uint32_t nr, const unsigned char* in, unsigned char* out,
    size_t n, unsigned char* chain);
void DecryptCbc(const uint32_t* rk, uint32_t nr, const unsigned char* in, unsigned char* out,
    size_t n, unsigned char* chain);

} // namespace aesni
