#pragma once
// AES: the Rijndael block cipher with 128-, 192- and 256-bit keys and blocks (FIPS-197 for the
// 128-bit block), in the 32-bit table form, with ECB and CBC over whole blocks. Blocks and keys
// are read as little-endian words: word c holds bytes 4c to 4c + 3, byte 4c in its low 8 bits,
// which is the cipher's column order. The tables are shared by all instances and built once,
// by whichever thread constructs the first instance; an instance holds one key schedule and is
// used by one thread at a time.

#include <cstdint>

class AES {
public:
    enum BlockMode { ECB = 0, CBC = 1 };

    AES();

    // Nb, Nk and Nr from the sizes in bits (128, 192 or 256 each); any other size leaves all
    // three 0, and the instance then enciphers nothing.
    void SetParameters(int keyBits, int blockBits);
    // Key expansion for the cipher, or for the equivalent inverse cipher. The key holds
    // 4 * Nk bytes. Without valid parameters the schedule stays empty.
    void StartEncryption(const unsigned char* key);
    void StartDecryption(const unsigned char* key);

    // One block of 4 * Nb bytes.
    void EncryptBlock(const unsigned char* in, unsigned char* out) const;
    void DecryptBlock(const unsigned char* in, unsigned char* out) const;
    // nBlocks whole blocks; CBC chains from a zero initialisation vector. in and out may be
    // the same buffer. An unknown mode does nothing.
    void Encrypt(
        const unsigned char* in, unsigned char* out, unsigned int nBlocks, BlockMode mode) const;
    void Decrypt(
        const unsigned char* in, unsigned char* out, unsigned int nBlocks, BlockMode mode) const;

    uint32_t BlockWords() const { return Nb; }
    uint32_t KeyWords() const { return Nk; }
    uint32_t Rounds() const { return Nr; }
    // The expanded schedule (after StartEncryption: FIPS-197's w[i]).
    const uint32_t* Schedule() const { return W; }

    static constexpr int kMaxScheduleWords = 120; // 15 round keys of 8 words

private:
    void ExpandKey(const unsigned char* key);

    uint32_t Nb = 0;
    uint32_t Nk = 0;
    uint32_t Nr = 0;
    uint32_t W[kMaxScheduleWords] = {};
};
