// The AES instructions and the tables give the same bytes: FIPS-197's and SP 800-38A's known
// answers on each path, then random data of every block count around the eight-block groups
// of the instruction path, whole and piece by piece, in place and not.

#include "services/CryptSvc/AES.h"

#include "tests/support/HexBytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Runs the body once on the tables and once on the instructions (when the processor has them),
// and puts the process-wide switch back.
class AesPathsTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        // The skip returns from SetUp before the switch is touched, and the test body does not
        // run. TearDown still does, which is harmless as it only sets the default again.
        if (GetParam() && !AES::HardwareAvailable())
            GTEST_SKIP() << "this processor has no AES instructions";
        AES::SetHardwareAllowed(GetParam());
    }
    void TearDown() override { AES::SetHardwareAllowed(true); }

    // An instance for a 128-bit block, keyed for one direction, on the path under test.
    void Start(AES& aes, const Bytes& key, bool decrypt)
    {
        aes.SetParameters(static_cast<int>(key.size() * 8), 128);
        if (decrypt)
            aes.StartDecryption(key.data());
        else
            aes.StartEncryption(key.data());
        // Without this check the Instructions run could fall back to the tables and pass without
        // testing anything. An ASSERT in a helper returns from the helper only: the test is marked
        // failed, but its body goes on.
        ASSERT_EQ(aes.UsesHardware(), GetParam());
    }
};

// All fields are hex text. Each row holds one key and the cipher text of the same four plaintext
// blocks in the two modes.
struct Sp80038a {
    const char* key;
    const char* ecb; // F.1.1, F.1.3, F.1.5
    const char* cbc; // F.2.1, F.2.3, F.2.5 (their decryption: F.2.2, F.2.4, F.2.6)
};

const char* kSpPlain = "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
                       "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710";
// Used by the CBC vectors only; ECB has no starting value.
const char* kSpIv = "000102030405060708090a0b0c0d0e0f";

const Sp80038a kSp[] = {
    { "2b7e151628aed2a6abf7158809cf4f3c",
        "3ad77bb40d7a3660a89ecaf32466ef97f5d3d58503b9699de785895a96fdbaaf"
        "43b1cd7f598ece23881b00e3ed0306887b0c785e27e8ad3f8223207104725dd4",
        "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
        "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7" },
    { "8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b",
        "bd334f1d6e45f25ff712a214571fa5cc974104846d0ad3ad7734ecb3ecee4eef"
        "ef7afd2270e2e60adce0ba2face6444e9a4b41ba738d6c72fb16691603c18e0e",
        "4f021db243bc633d7178183a9fa071e8b4d9ada9ad7dedf4e5e738763f69145a"
        "571b242012fb7ae07fa9baac3df102e008b0e27988598881d920a9e64f5615cd" },
    { "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4",
        "f3eed1bdb5d2a03c064b5a7e3db181f8591ccb10d410ed26dc5ba74a31362870"
        "b6ed21b99ca6f4f9f153e7b1beafed1d23304b7a39f9f3ff067d8d8f9e24ecc7",
        "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
        "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b" },
};

} // namespace

TEST_P(AesPathsTest, Fips197AppendixCKnownAnswers)
{
    const Bytes plain = Hex("00112233445566778899aabbccddeeff");
    const struct {
        const char* key;
        const char* cipher;
    } known[] = {
        { "000102030405060708090a0b0c0d0e0f", "69c4e0d86a7b0430d8cdb78070b4c55a" },
        { "000102030405060708090a0b0c0d0e0f1011121314151617",
            "dda97ca4864cdfe06eaf70a0ec0d7191" },
        { "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
            "8ea2b7ca516745bfeafc49904b496089" },
    };
    for (const auto& k : known) {
        SCOPED_TRACE(k.key);
        AES aes;
        Start(aes, Hex(k.key), false);
        Bytes out(16);
        aes.EncryptBlock(plain.data(), out.data());
        EXPECT_EQ(out, Hex(k.cipher));
        // Keys the same object for decryption, then deciphers in place, with out as both input and
        // output.
        Start(aes, Hex(k.key), true);
        aes.DecryptBlock(out.data(), out.data());
        EXPECT_EQ(out, plain);
    }
}

TEST_P(AesPathsTest, Sp80038aEcbAndCbcVectors)
{
    const Bytes plain = Hex(kSpPlain);
    for (const Sp80038a& v : kSp) {
        SCOPED_TRACE(v.key);
        const Bytes key = Hex(v.key);
        AES aes;
        Start(aes, key, false);
        Bytes out(64);
        aes.Encrypt(plain.data(), out.data(), 4, AES::ECB);
        EXPECT_EQ(out, Hex(v.ecb));
        // EncryptCbc reads the IV from chain and writes the next one back there, so each run needs
        // a fresh copy of kSpIv.
        Bytes chain = Hex(kSpIv);
        aes.EncryptCbc(plain.data(), out.data(), 4, chain.data());
        EXPECT_EQ(out, Hex(v.cbc));
        EXPECT_EQ(chain, Bytes(out.end() - 16, out.end())) << "the chain ends as the last block";

        Start(aes, key, true);
        Bytes ecb = Hex(v.ecb);
        aes.Decrypt(ecb.data(), ecb.data(), 4, AES::ECB);
        EXPECT_EQ(ecb, plain);
        chain = Hex(kSpIv);
        // In place, each cipher block is overwritten by its plaintext although the next block is
        // still to be XORed with it. A decryption that did not save it first would go wrong from
        // the second block on.
        aes.DecryptCbc(out.data(), out.data(), 4, chain.data());
        EXPECT_EQ(out, plain);
    }
}

// The parameter is the expected UsesHardware() value; the names make a failure say which path it
// came from.
INSTANTIATE_TEST_SUITE_P(TablesAndInstructions, AesPathsTest, ::testing::Values(false, true),
    [](const auto& info) { return info.param ? "Instructions" : "Tables"; });

TEST(AesPaths, RandomDataOfEveryLengthAroundTheGroupsGivesTheSameBytesOnBothPaths)
{
    if (!AES::HardwareAvailable())
        GTEST_SKIP() << "this processor has no AES instructions";
    // A fixed seed, so a failure comes back with the same keys and data on the next run.
    std::mt19937 rng(27);
    // Counts 0 to 20 take in no block at all, less than a group, exactly one and two groups, each
    // remainder of 1 to 7 after the first group, and 1 to 4 after the second.
    const size_t maxBlocks = 2 * 8 + 4; // past two whole groups of eight by four blocks
    Bytes plain(16 * maxBlocks);
    for (auto& b : plain)
        b = static_cast<unsigned char>(rng());
    for (size_t keyBytes : { 16, 24, 32 }) {
        Bytes key(keyBytes);
        for (auto& b : key)
            b = static_cast<unsigned char>(rng());
        // Both paths' output for one operation: [0] tables, [1] instructions.
        auto both = [&](bool decrypt, const std::function<void(AES&)>& run) {
            // The tables always come first. The callbacks below rely on this order, since they
            // count path up from 0 to choose their slot.
            for (bool hardware : { false, true }) {
                // Set before the object is keyed, so that the schedule is made under the switch
                // being tested; UsesHardware() confirms it below.
                AES::SetHardwareAllowed(hardware);
                AES aes;
                aes.SetParameters(static_cast<int>(keyBytes * 8), 128);
                if (decrypt)
                    aes.StartDecryption(key.data());
                else
                    aes.StartEncryption(key.data());
                EXPECT_EQ(aes.UsesHardware(), hardware);
                run(aes);
            }
            // This test has no fixture to restore the switch, and later tests in the process would
            // otherwise inherit it.
            AES::SetHardwareAllowed(true);
        };
        // With n = 0 the vectors are empty and their data() may be null, so each call also has to
        // cope with having nothing to do.
        for (size_t n = 0; n <= maxBlocks; ++n) {
            SCOPED_TRACE(std::to_string(keyBytes) + " key bytes, " + std::to_string(n) + " blocks");
            const size_t bytes = 16 * n;
            Bytes ecb[2], cbc[2], pieces[2], back[2];
            int path = 0;
            both(false, [&](AES& aes) {
                ecb[path].assign(bytes, 0);
                aes.Encrypt(plain.data(), ecb[path].data(), static_cast<unsigned>(n), AES::ECB);
                // Enciphers in place, while the ECB call above and the pieces below write to a
                // separate buffer.
                cbc[path].assign(plain.begin(), plain.begin() + bytes);
                aes.Encrypt(cbc[path].data(), cbc[path].data(), static_cast<unsigned>(n), AES::CBC);
                // The same message in two pieces, the chain carried between them.
                pieces[path].assign(bytes, 0);
                unsigned char chain[16] = {};
                // For n = 20 the pieces are 6 and 14 blocks, so the second has its groups at other
                // places than the whole message. For n = 1 or 2 the first piece is empty and must
                // leave the chain as it was.
                aes.EncryptCbc(plain.data(), pieces[path].data(), n / 3, chain);
                aes.EncryptCbc(plain.data() + 16 * (n / 3), pieces[path].data() + 16 * (n / 3),
                    n - n / 3, chain);
                ++path;
            });
            EXPECT_EQ(ecb[0], ecb[1]);
            EXPECT_EQ(cbc[0], cbc[1]);
            // The zero chain above matches the zero IV of Encrypt in CBC mode, so the pieces have
            // to equal the whole.
            EXPECT_EQ(pieces[0], cbc[0]);
            EXPECT_EQ(pieces[1], cbc[1]);
            // The counter stands at 2 after the first pair of runs and has to start over for the
            // decryption pair.
            path = 0;
            both(true, [&](AES& aes) {
                // Both paths decipher what the tables produced, so the instructions are also
                // tested on the other path's output.
                back[path] = cbc[0];
                unsigned char chain[16] = {};
                aes.DecryptCbc(back[path].data(), back[path].data(), n, chain);
                // A copy, because it is deciphered in place and the second path needs ecb[0]
                // unchanged.
                Bytes e = ecb[0];
                aes.Decrypt(e.data(), e.data(), static_cast<unsigned>(n), AES::ECB);
                EXPECT_EQ(e, Bytes(plain.begin(), plain.begin() + bytes));
                ++path;
            });
            EXPECT_EQ(back[0], Bytes(plain.begin(), plain.begin() + bytes));
            EXPECT_EQ(back[1], back[0]);
        }
    }
}

TEST(AesPaths, WideBlocksStayOnTheTablesAndClearWipesTheSchedule)
{
    unsigned char key[32] = { 5 };
    AES aes;
    aes.SetParameters(256, 256);
    aes.StartEncryption(key);
    EXPECT_FALSE(aes.UsesHardware());
    // The same object goes from a 256-bit block to a 128-bit one, so the choice of path must be
    // made anew and not stick.
    aes.SetParameters(256, 128);
    aes.StartEncryption(key);
    // Compared with HardwareAvailable() rather than true, so the test also holds on a processor
    // without the instructions. It counts on the process-wide switch being on.
    EXPECT_EQ(aes.UsesHardware(), AES::HardwareAvailable());

    aes.Clear();
    // The 256-bit block needed 8 * 15 = 120 words and the 128-bit one only 60, so the whole array
    // is checked, not just the part used last.
    for (int i = 0; i < AES::kMaxScheduleWords; ++i)
        ASSERT_EQ(aes.Schedule()[i], 0u) << i;
    unsigned char in[16] = { 1 }, out[16] = { 9 };
    aes.Encrypt(in, out, 1, AES::CBC);
    EXPECT_EQ(out[0], 9) << "a cleared instance enciphers nothing";
}
