// The cipher against FIPS-197's known answers and key-schedule words, and every block and key
// size against a plain byte-by-byte Rijndael written here from the definition.

#include "services/CryptSvc/AES.h"
#include "services/CryptSvc/AESTables.h"

#include "tests/support/HexBytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The high four bits come first, so the byte 0x3a gives "3a".
std::string ToHex(const unsigned char* p, size_t n)
{
    static const char* digits = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        s += digits[p[i] >> 4];
        s += digits[p[i] & 15];
    }
    return s;
}

// A schedule word as FIPS-197 prints it: its bytes from the lowest address.
std::string WordHex(uint32_t w)
{
    // Shifts rather than a memory copy, so the result does not depend on the host's byte order:
    // 0xfd74aad6 gives "d6aa74fd".
    unsigned char b[4] = { static_cast<unsigned char>(w), static_cast<unsigned char>(w >> 8),
        static_cast<unsigned char>(w >> 16), static_cast<unsigned char>(w >> 24) };
    return ToHex(b, 4);
}

// One row per key size. firstIndex equals the key's length in words (4, 6 or 8), the first word
// that is computed and not copied. lastIndex is four words times the rounds: 10 rounds give 40, 12
// give 48, 14 give 56.
struct Known {
    int keyBits;
    const char* key;
    const char* cipher;
    // Two words of the expanded key: the first after the key itself, and the first of the last
    // round key.
    size_t firstIndex;
    const char* firstWord;
    size_t lastIndex;
    const char* lastWord;
};

// FIPS-197 appendix C (same plaintext) and appendix A (schedule words of its example keys).
const Known kKnown[] = {
    { 128, "000102030405060708090a0b0c0d0e0f", "69c4e0d86a7b0430d8cdb78070b4c55a", 4, "d6aa74fd",
        40, "13111d7f" },
    { 192, "000102030405060708090a0b0c0d0e0f1011121314151617", "dda97ca4864cdfe06eaf70a0ec0d7191",
        6, "5846f2f9", 48, "a4970a33" },
    { 256, "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
        "8ea2b7ca516745bfeafc49904b496089", 8, "a573c29f", 56, "24fc79cc" },
};

} // namespace

TEST(AESTest, Fips197KnownAnswersAndScheduleWords)
{
    const auto plain = Hex("00112233445566778899aabbccddeeff");
    for (const Known& k : kKnown) {
        SCOPED_TRACE(k.keyBits);
        AES aes;
        aes.SetParameters(k.keyBits, 128);
        const auto key = Hex(k.key);
        aes.StartEncryption(key.data());
        EXPECT_EQ(WordHex(aes.Schedule()[k.firstIndex]), k.firstWord);
        EXPECT_EQ(WordHex(aes.Schedule()[k.lastIndex]), k.lastWord);
        unsigned char out[16];
        aes.EncryptBlock(plain.data(), out);
        EXPECT_EQ(ToHex(out, 16), k.cipher);

        // The same object is keyed again for the other direction, then has to turn the cipher text
        // just checked back into the plaintext.
        aes.StartDecryption(key.data());
        unsigned char back[16];
        aes.DecryptBlock(out, back);
        EXPECT_EQ(ToHex(back, 16), ToHex(plain.data(), 16));
    }
}

TEST(AESTest, AppendixAKeyExpansionWords)
{
    // FIPS-197 A.1: the 128-bit example key; w[4] and the last word, w[43].
    AES aes;
    aes.SetParameters(128, 128);
    const auto key = Hex("2b7e151628aed2a6abf7158809cf4f3c");
    aes.StartEncryption(key.data());
    // The first four words are the key itself, so this checks the byte order before any derived
    // word is looked at.
    EXPECT_EQ(WordHex(aes.Schedule()[0]), "2b7e1516");
    EXPECT_EQ(WordHex(aes.Schedule()[4]), "a0fafe17");
    EXPECT_EQ(WordHex(aes.Schedule()[10]), "5935807a");
    // Ten rounds need eleven round keys of four words, so the last index is 4 * 11 - 1 = 43.
    EXPECT_EQ(WordHex(aes.Schedule()[43]), "b6630ca6");
    // A.3: the 256-bit example key.
    aes.SetParameters(256, 128);
    const auto key256 = Hex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
    aes.StartEncryption(key256.data());
    EXPECT_EQ(WordHex(aes.Schedule()[8]), "9ba35411");
    // With an eight-word key, word 12 is the first with i % 8 == 4, the extra S-box step that
    // shorter keys do not have.
    EXPECT_EQ(WordHex(aes.Schedule()[12]), "a8b09c1a");
    EXPECT_EQ(WordHex(aes.Schedule()[59]), "706c631e");
}

TEST(AESTest, TablesAreTheFieldsInversesAndTheSBox)
{
    const AesTables& t = AesTab();
    EXPECT_EQ(t.byte_sub[0x00], 0x63);
    EXPECT_EQ(t.byte_sub[0x53], 0xed);
    EXPECT_EQ(t.inv_byte_sub[0xed], 0x53);
    // Zero has no inverse in the field; the table holds 0 for it, and the loop below therefore
    // starts at 1.
    EXPECT_EQ(t.gf2_8_inv[0], 0);
    for (int a = 1; a < 256; ++a)
        ASSERT_EQ(GfMul(static_cast<uint8_t>(a), t.gf2_8_inv[a]), 1) << a;
    // Rcon is read from index 1 and doubles in the field at each step. Index 8 would be 0x80;
    // doubling that gives 0x100, which reduced by 0x11b is 0x1b at index 9, and doubling again
    // gives 0x36.
    EXPECT_EQ(t.Rcon[1], 0x01u);
    EXPECT_EQ(t.Rcon[9], 0x1bu);
    EXPECT_EQ(t.Rcon[10], 0x36u);
}

namespace {

// Rijndael from the definition, on a byte state s[r][c] = block[r + 4c].
struct Reference {
    // Block length and key length in 32-bit words, and the number of rounds.
    int nb, nk, nr;
    std::vector<unsigned char> w; // (nr + 1) * nb * 4 bytes

    // Expands the key into w, four bytes per word, with one round key of nb words for each round
    // and one more for the start.
    Reference(int keyBits, int blockBits, const unsigned char* key)
    {
        const AesTables& t = AesTab();
        nb = blockBits / 32;
        nk = keyBits / 32;
        // The longer of block and key sets the rounds: 128/128 gives 4 + 6 = 10, while a 256-bit
        // block gives 14 even with a 128-bit key.
        nr = std::max(nb, nk) + 6;
        w.assign(size_t(4) * nb * (nr + 1), 0);
        std::copy(key, key + 4 * nk, w.begin());
        unsigned char rc = 1;
        for (int i = nk; i < nb * (nr + 1); ++i) {
            unsigned char temp[4];
            std::copy(&w[4 * (i - 1)], &w[4 * (i - 1)] + 4, temp);
            // Once per key length the previous word is rotated by one byte and put through the
            // S-box in the same assignments; r0 keeps the first byte, which is overwritten before
            // its turn comes. The round constant goes into the first byte only.
            if (i % nk == 0) {
                unsigned char r0 = temp[0];
                temp[0] = t.byte_sub[temp[1]] ^ rc;
                temp[1] = t.byte_sub[temp[2]];
                temp[2] = t.byte_sub[temp[3]];
                temp[3] = t.byte_sub[r0];
                rc = GfMul(rc, 2);
            } else if (nk > 6 && i % nk == 4) {
                // Only keys of more than six words take this step: the S-box without rotation or
                // constant, halfway between two of the steps above.
                for (auto& b : temp)
                    b = t.byte_sub[b];
            }
            // Each new word is the one nk places back XORed with temp, so words have to be made in
            // rising order.
            for (int j = 0; j < 4; ++j)
                w[4 * i + j] = w[4 * (i - nk) + j] ^ temp[j];
        }
    }

    // Takes one block of 4 * nb bytes and returns its cipher text; the input is copied, not
    // changed.
    std::vector<unsigned char> Encrypt(const unsigned char* in) const
    {
        const AesTables& t = AesTab();
        std::vector<unsigned char> s(in, in + 4 * nb);
        // How far each row moves left. Blocks of four and six columns use 0, 1, 2, 3; eight
        // columns use 0, 1, 3, 4.
        const int shift[4] = { 0, 1, nb == 8 ? 3 : 2, nb == 8 ? 4 : 3 };
        auto addKey = [&](int round) {
            // State and schedule are both laid out column by column, so they are XORed index by
            // index. With nb = 4, the key of round 10 starts at byte 160.
            for (int i = 0; i < 4 * nb; ++i)
                s[i] ^= w[4 * nb * round + i];
        };
        addKey(0);
        for (int round = 1; round <= nr; ++round) {
            for (auto& b : s)
                b = t.byte_sub[b];
            // A second buffer, because moving in place would overwrite bytes still to be read.
            // With four columns, row 1 of column 3 comes from column (3 + 1) % 4 = 0.
            std::vector<unsigned char> shifted(s.size());
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < nb; ++c)
                    shifted[r + 4 * c] = s[r + 4 * ((c + shift[r]) % nb)];
            s = shifted;
            // The last round leaves out the column mixing, as the cipher's definition requires.
            if (round != nr) {
                for (int c = 0; c < nb; ++c) {
                    unsigned char* a = &s[4 * c];
                    // Each new byte needs all four old ones, so they are saved before a[0] is
                    // written.
                    unsigned char a0 = a[0], a1 = a[1], a2 = a[2], a3 = a[3];
                    a[0] = GfMul(a0, 2) ^ GfMul(a1, 3) ^ a2 ^ a3;
                    a[1] = a0 ^ GfMul(a1, 2) ^ GfMul(a2, 3) ^ a3;
                    a[2] = a0 ^ a1 ^ GfMul(a2, 2) ^ GfMul(a3, 3);
                    a[3] = GfMul(a0, 3) ^ a1 ^ a2 ^ GfMul(a3, 2);
                }
            }
            addKey(round);
        }
        return s;
    }
};

} // namespace

TEST(AESTest, EveryBlockAndKeySizeMatchesThePlainDefinition)
{
    unsigned char key[32], block[32];
    for (int i = 0; i < 32; ++i) {
        // An odd multiplier gives 32 different bytes, so a byte taken from the wrong place shows
        // up in the result. The cast wraps: i = 7 gives 270, stored as 14.
        key[i] = static_cast<unsigned char>(i * 37 + 11);
        block[i] = static_cast<unsigned char>(i * 91 + 5);
    }
    for (int blockBits : { 128, 192, 256 }) {
        for (int keyBits : { 128, 192, 256 }) {
            SCOPED_TRACE(std::to_string(blockBits) + "/" + std::to_string(keyBits));
            AES aes;
            aes.SetParameters(keyBits, blockBits);
            EXPECT_EQ(aes.Rounds(), static_cast<uint32_t>(std::max(blockBits, keyBits) / 32 + 6));
            aes.StartEncryption(key);
            // The buffers fit the largest block; for smaller ones only the first blockBits / 8
            // bytes are compared.
            unsigned char out[32] = {};
            aes.EncryptBlock(block, out);
            Reference ref(keyBits, blockBits, key);
            auto expected = ref.Encrypt(block);
            EXPECT_EQ(ToHex(out, blockBits / 8), ToHex(expected.data(), expected.size()));
            aes.StartDecryption(key);
            unsigned char back[32] = {};
            aes.DecryptBlock(out, back);
            EXPECT_EQ(ToHex(back, blockBits / 8), ToHex(block, blockBits / 8));
        }
    }
}

TEST(AESTest, CbcChainsAndEcbDoesNot)
{
    unsigned char key[32] = { 1, 2, 3 };
    unsigned char plain[64];
    for (int i = 0; i < 64; ++i)
        plain[i] = static_cast<unsigned char>(i % 16); // four equal blocks
    AES aes;
    aes.SetParameters(256, 128);
    aes.StartEncryption(key);
    unsigned char ecb[64], cbc[64];
    aes.Encrypt(plain, ecb, 4, AES::ECB);
    aes.Encrypt(plain, cbc, 4, AES::CBC);
    // ECB enciphers each block alone, so equal blocks stay equal. CBC first XORs a block with the
    // cipher block before it, so the second differs from the first.
    EXPECT_EQ(ToHex(ecb, 16), ToHex(ecb + 16, 16));
    EXPECT_NE(ToHex(cbc, 16), ToHex(cbc + 16, 16));
    EXPECT_EQ(ToHex(ecb, 16), ToHex(cbc, 16)) << "a zero IV: the first blocks agree";

    aes.StartDecryption(key);
    unsigned char back[64];
    aes.Decrypt(cbc, back, 4, AES::CBC);
    EXPECT_EQ(ToHex(back, 64), ToHex(plain, 64));
    // In place, as the service uses it.
    aes.Decrypt(ecb, ecb, 4, AES::ECB);
    EXPECT_EQ(ToHex(ecb, 64), ToHex(plain, 64));
}

TEST(AESTest, BadSizesLeaveNoScheduleAndEncipherNothing)
{
    AES aes;
    // 100 bits is no key size of the cipher; the three counts have to read 0 rather than keep a
    // rounded-down size.
    aes.SetParameters(100, 128);
    EXPECT_EQ(aes.KeyWords(), 0u);
    EXPECT_EQ(aes.BlockWords(), 0u);
    EXPECT_EQ(aes.Rounds(), 0u);
    // The 9 in out is a marker: if it is still there afterwards, nothing was written.
    unsigned char key[32] = {}, in[16] = { 7 }, out[16] = { 9 };
    aes.StartEncryption(key); // no stop, no schedule
    aes.Encrypt(in, out, 1, AES::CBC);
    EXPECT_EQ(out[0], 9);
    aes.SetParameters(128, 128);
    // Now the sizes and the schedule are good, so the mode alone must stop the call below.
    aes.StartEncryption(key);
    aes.Encrypt(in, out, 1, static_cast<AES::BlockMode>(7));
    EXPECT_EQ(out[0], 9) << "an unknown mode does nothing";
}
