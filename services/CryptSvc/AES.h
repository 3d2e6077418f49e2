#pragma once
// AES: the Rijndael block cipher with 128-, 192- and 256-bit keys and blocks (FIPS-197 for the
// 128-bit block), in the 32-bit table form, with ECB and CBC over whole blocks. Blocks and keys
// are read as little-endian words: word c holds bytes 4c to 4c + 3, byte 4c in its low 8 bits,
// which is the cipher's column order. The tables are shared by all instances and built once,
// by whichever thread constructs the first instance; an instance holds one key schedule and is
// used by one thread at a time.
//
// With the 128-bit block (every key size) the instance runs the processor's AES instructions
// when it has them (checked at run time), else the tables; 192- and 256-bit blocks always use
// the tables. Both paths read the same key schedule and give the same bytes.

#include <cstddef>
#include <cstdint>

class AES {
public:
    enum BlockMode { ECB = 0, CBC = 1 };

    AES();
    // The key schedule is wiped: it is as secret as the key.
    ~AES();
    AES(const AES&) = delete;
    AES& operator=(const AES&) = delete;

    // Whether instances may use the AES instructions (default yes), for the whole process: lets
    // tests and benchmarks run the table code on a processor that has them. Read by
    // StartEncryption and StartDecryption.
    static void SetHardwareAllowed(bool allowed);
    // Whether the processor has the AES instructions.
    static bool HardwareAvailable();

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
    // CBC from the chaining block chain (4 * Nb bytes), which ends as the last ciphertext block:
    // a message enciphered piece by piece gives the bytes it gives in one call. in and out may
    // be the same buffer.
    void EncryptCbc(const unsigned char* in, unsigned char* out, size_t nBlocks,
        unsigned char* chain) const;
    void DecryptCbc(const unsigned char* in, unsigned char* out, size_t nBlocks,
        unsigned char* chain) const;

    // Wipes the key schedule and the parameters; the instance enciphers nothing until the next
    // SetParameters and Start call.
    void Clear();

    uint32_t BlockWords() const { return Nb; }
    uint32_t KeyWords() const { return Nk; }
    uint32_t Rounds() const { return Nr; }
    // The expanded schedule (after StartEncryption: FIPS-197's w[i]).
    const uint32_t* Schedule() const { return W; }
    // Whether the schedule of the last Start call runs on the AES instructions.
    bool UsesHardware() const { return m_hardware; }

    static constexpr int kMaxScheduleWords = 120; // 15 round keys of 8 words

private:
    void ExpandKey(const unsigned char* key);
    // Picks the path for the new schedule.
    void ChoosePath();

    uint32_t Nb = 0;
    uint32_t Nk = 0;
    uint32_t Nr = 0;
    uint32_t W[kMaxScheduleWords] = {};
    bool m_hardware = false;
};
