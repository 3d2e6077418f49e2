// The encryption service over a real system object: padding, round trips, the caller's array
// left alone, refusals, files compared with the openssl command, keys and the generator.

#include "fwkc/object/Ref.h"
#include "tests/support/NeedProgram.h"
#include "fwkc/sdk/IArray.h"
#include "fwkc/sdk/ICryptSvc.h"
#include "services/CryptSvc/AES.h"
#include "services/CryptSvc/CCryptSvc.h"
#include "services/CryptSvc/CryptRandom.h"
#include "tests/fwkc/system/CSystemMacFixture.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

// A null array becomes the text "<null>", so a refused operation shows up as a failed comparison
// instead of a crash. Copying by pointer and count keeps embedded zero bytes.
std::string ArrayBytes(IArray* a)
{
    if (!a)
        return "<null>";
    auto* p = reinterpret_cast<const char*>(a->Msg(ARY_DATA_PTR, nullptr));
    return std::string(p, p + a->Msg(ARY_COUNT, nullptr));
}

IArray* ArrayOf(const std::string& bytes)
{
    return MakeArrayCopy(reinterpret_cast<const unsigned char*>(bytes.data()),
        static_cast<unsigned int>(bytes.size()));
}

std::string KeyBytes()
{
    std::string key;
    for (int i = 0; i < 32; ++i)
        key += static_cast<char>(0xA0 + i);
    return key;
}

std::string HexOf(const std::string& bytes)
{
    std::string s;
    char b[3];
    // Bytes are taken as unsigned char: 0xA0 prints as "a0", while a signed char would widen to a
    // negative int and print "ffffffa0", cut to "ff" by the three-byte buffer.
    for (unsigned char c : bytes) {
        std::snprintf(b, sizeof b, "%02x", c);
        s += b;
    }
    return s;
}

class CryptSvcTest : public SystemTest {
protected:
    void SetUp() override
    {
        SystemTest::SetUp();
        svc = InitCryptSvc();
        ASSERT_EQ(GPObj(GP_CRYPT_SVC), svc);
        key.reset(ArrayOf(KeyBytes()));
    }
    void TearDown() override
    {
        // Dropped by hand because the fixture's members outlive TearDown: left to the destructor,
        // the array would be released after the system had been taken down.
        key.reset();
        // The service hangs in the "XP Plug-Ins" list, which releases it at shutdown.
        SystemTest::TearDown();
    }

    // Passing no k uses the fixture's key. The message answers with an array pointer as an
    // integer, zero when refused, so the result can be tested as a bool.
    Ref<IArray> Encrypt(IArray* data, IArray* k = nullptr)
    {
        MSGS_CryptData rec { k ? k : key.get(), data };
        return Ref<IArray>(reinterpret_cast<IArray*>(svc->Msg(CRYPTSVC_AES_ENCRYPT, &rec)));
    }
    Ref<IArray> Decrypt(IArray* data, IArray* k = nullptr)
    {
        MSGS_CryptData rec { k ? k : key.get(), data };
        return Ref<IArray>(reinterpret_cast<IArray*>(svc->Msg(CRYPTSVC_AES_DECRYPT, &rec)));
    }

    IMObject* svc = nullptr;
    Ref<IArray> key;
};

} // namespace

TEST_F(CryptSvcTest, PaddingLengthsRoundTripsAndTheCallersArrayStaysAsItWas)
{
    EXPECT_EQ(svc->Msg(OBJ_TYPE_CODE, nullptr), CRYPTSVC_TYPE_CODE);
    // The lengths sit on both sides of a block edge. Padding adds 1 to 16 bytes, never none: 15
    // gives 16, 16 gives 32, 17 gives 32, and 1000 gives 62 + 1 blocks, 1008 bytes.
    for (size_t n : { 0, 1, 15, 16, 17, 1000 }) {
        SCOPED_TRACE(n);
        std::string plain;
        for (size_t i = 0; i < n; ++i)
            plain += static_cast<char>(i * 7);
        Ref<IArray> data(ArrayOf(plain));
        // Capacity is read before encrypting, because padding written into the array and then cut
        // off again would restore length and bytes but could leave a grown capacity behind.
        uint32_t capacity = static_cast<uint32_t>(data->Msg(ARY_CAPACITY, nullptr));
        Ref<IArray> enc = Encrypt(data.get());
        ASSERT_TRUE(enc);
        EXPECT_EQ(ArrayBytes(enc.get()).size(), (n / 16 + 1) * 16);
        EXPECT_EQ(ArrayBytes(data.get()), plain) << "the data keeps its bytes and length";
        EXPECT_EQ(static_cast<uint32_t>(data->Msg(ARY_CAPACITY, nullptr)), capacity)
            << "no padding was appended to the caller's array";
        Ref<IArray> dec = Decrypt(enc.get());
        ASSERT_TRUE(dec);
        EXPECT_EQ(ArrayBytes(dec.get()), plain);
    }
}

TEST_F(CryptSvcTest, DecryptionRefusesWrongLengthsKeysAndDamagedData)
{
    // Twenty-eight bytes of text take four padding bytes, so the encrypted form is two blocks, 32
    // bytes. The cases below depend on that layout.
    Ref<IArray> data(ArrayOf("attack at dawn, bring snacks"));
    Ref<IArray> enc = Encrypt(data.get());
    ASSERT_TRUE(enc);
    const std::string good = ArrayBytes(enc.get());

    // One byte past two whole blocks, 33 in all. The empty input after it is refused too, since
    // even empty text encrypts to one block.
    Ref<IArray> seventeen(ArrayOf(good + "x"));
    EXPECT_FALSE(Decrypt(seventeen.get()));
    Ref<IArray> empty(ArrayOf(""));
    EXPECT_FALSE(Decrypt(empty.get()));

    Ref<IArray> shortKey(ArrayOf(KeyBytes().substr(0, 16)));
    EXPECT_FALSE(Decrypt(enc.get(), shortKey.get()));
    EXPECT_FALSE(Encrypt(data.get(), shortKey.get())) << "keys are 32 bytes";

    // One key bit is flipped. The encrypted form has no room for a check value, so the refusal
    // rests on the padding coming out wrong. Fixed key and text make that the same on each run;
    // random ones would give valid padding about once in 256.
    std::string otherKey = KeyBytes();
    otherKey[5] ^= 1;
    Ref<IArray> wrongKey(ArrayOf(otherKey));
    EXPECT_FALSE(Decrypt(enc.get(), wrongKey.get()));

    std::string damaged = good;
    // This is byte 32 - 20 = 12 of the first block. CBC XORs it into byte 12 of the second, the
    // first of four padding bytes, turning 04 04 04 04 into 44 04 04 04. The last byte still says
    // 4, so the refusal needs each padding byte to be checked.
    damaged[damaged.size() - 20] ^= 0x40; // the last block decrypts to other padding
    Ref<IArray> bad(ArrayOf(damaged));
    EXPECT_FALSE(Decrypt(bad.get()));
}

TEST_F(CryptSvcTest, FilesEqualOpensslEncAndItsOutputDecryptsBack)
{
    FWK_NEED_PROGRAM("openssl");
    std::string plain = "Files hold the encrypted form exactly, without a header.\n";
    for (int i = 0; i < 300; ++i)
        plain += static_cast<char>(i);
    WriteFileBytes(tmp.file("plain"), plain);
    Ref<IArray> data(ArrayOf(plain));
    // The message records hold bare c_str() pointers, so each path is kept in a named string that
    // lives past the call.
    std::wstring ours = tmp.wfile("ours.bin");
    MSGS_CryptSave save { key.get(), data.get(), ours.c_str() };
    ASSERT_EQ(svc->Msg(CRYPTSVC_AES_ENCRYPT_SAVE, &save), 1);

    // Key and starting vector are passed in hex, the vector being 16 zero bytes, so openssl
    // derives nothing from a password and the two files can be compared byte for byte.
    std::string cmd = "openssl enc -aes-256-cbc -nosalt -K " + HexOf(KeyBytes()) + " -iv "
        + std::string(32, '0') + " -in " + tmp.file("plain") + " -out " + tmp.file("theirs.bin");
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    EXPECT_EQ(
        HexOf(ReadFileBytes(tmp.file("ours.bin"))), HexOf(ReadFileBytes(tmp.file("theirs.bin"))));

    std::wstring theirs = tmp.wfile("theirs.bin");
    MSGS_CryptLoad load { key.get(), theirs.c_str() };
    Ref<IArray> back(reinterpret_cast<IArray*>(svc->Msg(CRYPTSVC_AES_LOAD_DECRYPT, &load)));
    EXPECT_EQ(ArrayBytes(back.get()), plain);

    std::wstring missing = tmp.wfile("missing.bin");
    MSGS_CryptLoad none { key.get(), missing.c_str() };
    EXPECT_EQ(svc->Msg(CRYPTSVC_AES_LOAD_DECRYPT, &none), 0);
    std::wstring noFolder = tmp.wfile("no/such/folder/x.bin");
    MSGS_CryptSave fails { key.get(), data.get(), noFolder.c_str() };
    EXPECT_EQ(svc->Msg(CRYPTSVC_AES_ENCRYPT_SAVE, &fails), 0);
}

TEST_F(CryptSvcTest, FilesAroundTheChunkEdgeEqualTheArrayFormOnBothPathsAndLoadBack)
{
    const uint32_t chunk = CCryptSvc::kFileChunkBytes;
    std::mt19937 rng(25);
    std::string noise(chunk + 64, '\0');
    for (char& c : noise)
        c = static_cast<char>(rng());
    // The saves get a folder of their own, so that the entry count at the end sees just data.bin
    // and whatever a save might have left.
    mkdir(tmp.file("out").c_str(), 0700);
    std::wstring name = tmp.wfile("out/data.bin");
    // With a chunk of whole blocks, chunk - 17 is padded to one block short of the edge, chunk -
    // 16 and chunk - 1 to exactly the chunk, and chunk itself puts its 16 padding bytes into a
    // second one.
    for (uint32_t n : { 0u, 1u, 15u, 16u, 17u, 64u, chunk - 17, chunk - 16, chunk - 1, chunk,
             chunk + 1, chunk + 15, chunk + 16, chunk + 17, chunk + 48, chunk + 63, chunk + 64 }) {
        SCOPED_TRACE(n);
        const std::string plain = noise.substr(0, n);
        Ref<IArray> data(ArrayOf(plain));
        std::string files[2];
        for (bool hardware : { false, true }) {
            if (hardware && !AES::HardwareAvailable())
                continue;
            AES::SetHardwareAllowed(hardware);
            MSGS_CryptSave save { key.get(), data.get(), name.c_str() };
            ASSERT_EQ(svc->Msg(CRYPTSVC_AES_ENCRYPT_SAVE, &save), 1);
            files[hardware] = ReadFileBytes(tmp.file("out/data.bin"));
            EXPECT_EQ(files[hardware], ArrayBytes(Encrypt(data.get()).get()));
            MSGS_CryptLoad load { key.get(), name.c_str() };
            Ref<IArray> back(reinterpret_cast<IArray*>(svc->Msg(CRYPTSVC_AES_LOAD_DECRYPT, &load)));
            EXPECT_TRUE(ArrayBytes(back.get()) == plain);
        }
        // Where the instructions are missing, the loop leaves the switch at false, so it is turned
        // on again here.
        AES::SetHardwareAllowed(true);
        if (AES::HardwareAvailable()) {
            EXPECT_TRUE(files[0] == files[1]) << "the instructions and the tables agree";
        }
    }
    // Every save replaced the one file; no temporary file is left beside it.
    namespace fs = std::filesystem;
    EXPECT_EQ(std::distance(fs::directory_iterator(tmp.file("out")), fs::directory_iterator()), 1);
}

namespace {

// The peak resident memory since the last reset, in bytes (the kernel keeps it per process).
long PeakBytes(bool reset)
{
    // Writing 5 to clear_refs makes Linux restart the peak at the current resident size. Failing
    // to open it gives -1, and a status without a VmHWM line gives -1 * 1024, so the caller tests
    // for a negative value.
    if (reset) {
        std::FILE* f = std::fopen("/proc/self/clear_refs", "w");
        if (!f)
            return -1;
        std::fputs("5", f);
        std::fclose(f);
    }
    std::FILE* f = std::fopen("/proc/self/status", "r");
    long kib = -1;
    char line[128];
    while (f && std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "VmHWM: %ld", &kib) == 1)
            break;
    if (f)
        std::fclose(f);
    return kib * 1024;
}

} // namespace

TEST_F(CryptSvcTest, FileToFileHoldsOneBufferWhateverTheSizeAndGivesTheArrayBytes)
{
    // Larger than the 16 MiB the operations may take beyond the process's own memory.
    const size_t size = (24u << 20) + 5;
    {
        std::FILE* f = std::fopen(tmp.file("plain").c_str(), "wb");
        ASSERT_TRUE(f);
        std::mt19937 rng(44);
        std::vector<uint32_t> piece(1u << 16);
        for (size_t done = 0; done < size; done += piece.size() * 4) {
            for (auto& w : piece)
                w = rng();
            std::fwrite(piece.data(), 1, std::min(size - done, piece.size() * 4), f);
        }
        std::fclose(f);
    }
    std::wstring plain = tmp.wfile("plain"), enc = tmp.wfile("enc"), back = tmp.wfile("back");
    const long before = PeakBytes(true);
    if (before < 0)
        GTEST_SKIP() << "the peak memory cannot be reset here";
    MSGS_CryptFiles encrypt { key.get(), plain.c_str(), enc.c_str() };
    ASSERT_EQ(svc->Msg(CRYPTSVC_AES_ENCRYPT_FILE, &encrypt), 1);
    MSGS_CryptFiles decrypt { key.get(), enc.c_str(), back.c_str() };
    ASSERT_EQ(svc->Msg(CRYPTSVC_AES_DECRYPT_FILE, &decrypt), 1);
    // The whole files are read only after this line; done earlier, their 24 MiB would count in the
    // peak. An operation holding the entire file would exceed the limit in the same way.
    EXPECT_LT(PeakBytes(false) - before, 16l << 20);

    const std::string bytes = ReadFileBytes(tmp.file("plain"));
    Ref<IArray> data(ArrayOf(bytes));
    EXPECT_TRUE(ReadFileBytes(tmp.file("enc")) == ArrayBytes(Encrypt(data.get()).get()));
    EXPECT_TRUE(ReadFileBytes(tmp.file("back")) == bytes);

    Ref<IArray> shortKey(ArrayOf(KeyBytes().substr(0, 16)));
    MSGS_CryptFiles refused { shortKey.get(), plain.c_str(), enc.c_str() };
    EXPECT_EQ(svc->Msg(CRYPTSVC_AES_ENCRYPT_FILE, &refused), 0);
    EXPECT_EQ(svc->Msg(CRYPTSVC_AES_DECRYPT_FILE, nullptr), 0);
}

TEST_F(CryptSvcTest, KeysAreThirtyTwoBytesFromTheSystemAndDiffer)
{
    Ref<IArray> a(reinterpret_cast<IArray*>(svc->Msg(CRYPTSVC_AES_GEN_KEY, nullptr)));
    Ref<IArray> b(reinterpret_cast<IArray*>(svc->Msg(CRYPTSVC_AES_GEN_KEY, nullptr)));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(ArrayBytes(a.get()).size(), 32u);
    EXPECT_NE(ArrayBytes(a.get()), ArrayBytes(b.get()));
    // The two keys would differ even if just their first 16 bytes were random, so the second half
    // is looked at by itself.
    EXPECT_NE(ArrayBytes(a.get()).substr(16), std::string(16, '\0')) << "all 32 bytes are drawn";
}

TEST_F(CryptSvcTest, ReseedsRepeatIgnoreHighNibblesAndNeverStickAtZero)
{
    auto draw = [&](const char* seed, uint32_t n) {
        MSGS_CryptSeed rec { seed, n };
        svc->Msg(CRYPTSVC_RANDOM_SEED, &rec);
        std::vector<uint32_t> v;
        for (int i = 0; i < 8; ++i)
            v.push_back(static_cast<uint32_t>(svc->Msg(CRYPTSVC_RANDOM, nullptr)));
        return v;
    };
    EXPECT_EQ(draw("\x05\x13\x27", 3), draw("\x05\x13\x27", 3));
    // Going from 13 to F3 and from 27 to 57 changes the upper four bits alone; the lower ones stay
    // 3 and 7. The next check turns that 7 into 6 and must get another sequence.
    EXPECT_EQ(draw("\x05\x13\x27", 3), draw("\x05\xF3\x57", 3))
        << "bits 4 to 7 after the first byte";
    EXPECT_NE(draw("\x05\x13\x27", 3), draw("\x05\x13\x26", 3));

    // A seed without a usable bit, and no seed bytes at all.
    for (auto seq : { draw("\x00\xF0", 2), draw("", 0) }) {
        size_t nonZero = 0;
        for (uint32_t x : seq)
            nonZero += x != 0;
        EXPECT_GT(nonZero, 4u);
    }
    // The built seed (address, network address, time) works too.
    svc->Msg(CRYPTSVC_RANDOM_SEED, nullptr);
    // Either draw may be zero by chance, so the two are ORed and only a pair of zeros fails.
    EXPECT_NE(svc->Msg(CRYPTSVC_RANDOM, nullptr) | svc->Msg(CRYPTSVC_RANDOM, nullptr), 0);
}

TEST_F(CryptSvcTest, TwoThreadsEncryptAndDrawAtOnce)
{
    // Both threads use the same service and key, each with its own data. A bad round ends the
    // thread with the wrong bytes, or "<null>", left in *result, and the main thread compares
    // after the joins.
    auto work = [&](char fill, std::string* result) {
        Ref<IArray> data(ArrayOf(std::string(4000, fill)));
        for (int i = 0; i < 50; ++i) {
            Ref<IArray> enc = Encrypt(data.get());
            Ref<IArray> dec = enc ? Decrypt(enc.get()) : Ref<IArray>();
            *result = ArrayBytes(dec.get());
            if (*result != std::string(4000, fill))
                return;
            RandomUInt();
        }
    };
    std::string r1, r2;
    std::thread t1(work, 'a', &r1);
    std::thread t2(work, 'b', &r2);
    t1.join();
    t2.join();
    EXPECT_EQ(r1, std::string(4000, 'a'));
    EXPECT_EQ(r2, std::string(4000, 'b'));
}

TEST(CryptSvcTables, TwoThreadsConstructingTheFirstCiphersShareOneSetOfTables)
{
    // Each test runs in a process of its own, so the tables are built here, by both threads at
    // once; the thread sanitizer run checks that the set-up is not a race.
    std::string out[2];
    auto work = [&](int k) {
        AES aes;
        aes.SetParameters(256, 128);
        unsigned char key[32] = { 9 }, block[16] = { 1, 2, 3 }, enc[16];
        aes.StartEncryption(key);
        aes.EncryptBlock(block, enc);
        // Each thread fills its own slot from local buffers, so what the two share is the state
        // AES itself keeps.
        out[k].assign(reinterpret_cast<char*>(enc), 16);
    };
    std::thread a(work, 0), b(work, 1);
    a.join();
    b.join();
    EXPECT_EQ(out[0], out[1]);
}
