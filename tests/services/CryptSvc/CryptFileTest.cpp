// The piece-by-piece file operations with buffers of a few blocks, so that every way a file's
// end can fall against a chunk's end is met: the bytes equal the one-call form, and refused
// inputs leave the target as it was.

#include "services/CryptSvc/AES.h"
#include "services/CryptSvc/CryptFile.h"
#include "tests/support/TestFiles.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

const unsigned char kKey[32] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18,
    19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32 };

// The encrypted form in one call: the message, its padding, CBC from zeros.
std::string Reference(std::string plain)
{
    plain.append(16 - plain.size() % 16, static_cast<char>(16 - plain.size() % 16));
    AES aes;
    aes.SetParameters(256, 128);
    aes.StartEncryption(kKey);
    std::string out(plain.size(), '\0');
    aes.Encrypt(reinterpret_cast<const unsigned char*>(plain.data()),
        reinterpret_cast<unsigned char*>(out.data()), static_cast<unsigned>(plain.size() / 16),
        AES::CBC);
    return out;
}

bool Crypt(bool encrypt, const std::string& from, const std::string& to, size_t chunk)
{
    AES aes;
    aes.SetParameters(256, 128);
    encrypt ? aes.StartEncryption(kKey) : aes.StartDecryption(kKey);
    return encrypt ? cryptfile::Encrypt(aes, from, to, chunk)
                   : cryptfile::Decrypt(aes, from, to, chunk);
}

} // namespace

TEST(CryptFile, EveryEndAgainstEveryChunkEdgeGivesTheOneCallBytesAndDecryptsBack)
{
    TempDir tmp;
    for (size_t chunk : { 16u, 48u }) {
        for (size_t n : { 0u, 1u, 15u, 16u, 17u, 31u, 32u, 47u, 48u, 49u, 95u, 96u, 97u, 200u }) {
            SCOPED_TRACE(testing::Message() << "chunk " << chunk << ", " << n << " bytes");
            std::string plain;
            for (size_t i = 0; i < n; ++i)
                plain += static_cast<char>(i * 13 + 5);
            ASSERT_TRUE(WriteFileBytes(tmp.file("plain"), plain));
            ASSERT_TRUE(Crypt(true, tmp.file("plain"), tmp.file("enc"), chunk));
            EXPECT_TRUE(ReadFileBytes(tmp.file("enc")) == Reference(plain));
            ASSERT_TRUE(Crypt(false, tmp.file("enc"), tmp.file("back"), chunk));
            EXPECT_TRUE(ReadFileBytes(tmp.file("back")) == plain);
        }
    }
    // In place: the target replaces the source only once it is whole.
    ASSERT_TRUE(WriteFileBytes(tmp.file("same"), "one file, both ends"));
    ASSERT_TRUE(Crypt(true, tmp.file("same"), tmp.file("same"), 16));
    EXPECT_TRUE(ReadFileBytes(tmp.file("same")) == Reference("one file, both ends"));
}

TEST(CryptFile, RefusedInputsLeaveTheTargetAsItWasAndNoTemporaryFile)
{
    TempDir tmp;
    const std::string good = Reference("thirty-three bytes of plain text!");
    std::string damaged = good;
    damaged[damaged.size() - 20] ^= 0x40; // the last block deciphers to other padding
    struct Case {
        const char* what;
        std::string bytes;
    };
    for (const Case& c : { Case { "empty", "" }, Case { "not whole blocks", good + "x" },
             Case { "damaged padding", damaged } }) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(WriteFileBytes(tmp.file("in"), c.bytes));
        ASSERT_TRUE(WriteFileBytes(tmp.file("target"), "old"));
        EXPECT_FALSE(Crypt(false, tmp.file("in"), tmp.file("target"), 32));
        EXPECT_EQ(ReadFileBytes(tmp.file("target")), "old");
    }
    EXPECT_FALSE(Crypt(true, tmp.file("missing"), tmp.file("target"), 32));
    EXPECT_FALSE(Crypt(true, tmp.file("in"), tmp.file("no/folder/target"), 32));
    EXPECT_FALSE(Crypt(true, tmp.file("in"), tmp.file("target"), 20)) << "chunks are whole blocks";
    EXPECT_EQ(ReadFileBytes(tmp.file("target")), "old");
    namespace fs = std::filesystem;
    EXPECT_EQ(std::distance(fs::directory_iterator(tmp.path()), fs::directory_iterator()), 2);
}
