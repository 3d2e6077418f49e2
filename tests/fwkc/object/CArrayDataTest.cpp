// The array's packed form and whole-file load and save.

#include "fwkc/object/SysMem.h"
#include "tests/fwkc/object/CArrayFixture.h"
#include "tests/support/ServicesDouble.h"
#include "tests/support/TestFiles.h"

#include <cstring>
#include <sys/stat.h>
#include <gtest/gtest.h>
#include <vector>

namespace {

using CArrayDataTest = ArrayTest;

// Two 3-byte records in an array of stride 4.
Ref<IArray> TwoRecords()
{
    // Record size 3 aligned to 4 gives stride 4, so each record has one spare byte in storage. The
    // source must be laid out at that same stride, hence the 0 after each three bytes.
    Ref<IArray> a(MakeArray(3, 16, 4));
    const unsigned char records[] = { 1, 2, 3, 0, 4, 5, 6, 0 };
    MSGS_AryAppend add { records, 2 };
    Send(a.get(), ARY_APPEND, &add);
    return a;
}

// Two zero bytes, then count 2, record size 3, grow step 16 and alignment 4, each as four
// little-endian bytes, then the records without their spare bytes: 2 + 16 + 6 = 24. The length is
// given because the zeros would otherwise end the string at once.
const std::string kTwoRecordsPacked("\0\0"
                                    "\x02\0\0\0"
                                    "\x03\0\0\0"
                                    "\x10\0\0\0"
                                    "\x04\0\0\0"
                                    "\x01\x02\x03\x04\x05\x06",
    24);

// Builds the 18 bytes that precede the records. Shifting out the low byte first makes the result
// the same whatever the byte order of the host.
std::string PackedHeader(uint32_t count, uint32_t recsize, uint32_t grow, uint32_t align)
{
    std::string out(2, '\0');
    for (uint32_t v : { count, recsize, grow, align })
        for (int i = 0; i < 4; ++i)
            out += static_cast<char>(v >> (8 * i));
    return out;
}

// Loads a packed form held in a block of exactly its size; returns the result and how far
// the position moved.
MRESULT Load(IArray* a, const std::string& form, ptrdiff_t* moved)
{
    // With no slack behind the form, a read beyond its end leaves the vector's contents instead of
    // quietly finding more bytes.
    std::vector<unsigned char> block(form.begin(), form.end());
    // The pair is the current position and the end of the block; the array advances the first and
    // must stay below the second.
    MSGS_AryDataPos pos { block.data(), block.data() + block.size() };
    MRESULT r = Send(a, ARY_LOAD_DATA, &pos);
    *moved = pos.pos - block.data();
    return r;
}

TEST_F(CArrayDataTest, PackedFormHasExactBytes)
{
    Ref<IArray> a(TwoRecords());
    // The size asked for here covers header and packed records, 24 bytes, while the byte size
    // below counts the records alone, 2 * 3 = 6.
    EXPECT_EQ(Send(a.get(), ARY_SIZE_DATA), 24);
    EXPECT_EQ(Send(a.get(), ARY_BYTE_SIZE), 6);
    std::vector<unsigned char> block(24);
    MSGS_AryDataPos pos { block.data(), block.data() + block.size() };
    EXPECT_EQ(Send(a.get(), ARY_SAVE_DATA, &pos), 1);
    EXPECT_EQ(pos.pos, block.data() + 24);
    EXPECT_EQ(std::string(block.begin(), block.end()), kTwoRecordsPacked);
}

TEST_F(CArrayDataTest, SaveRefusesABlockTooSmall)
{
    Ref<IArray> a(TwoRecords());
    // One byte short of the 24 needed. The 0xEE filling shows that a refused save has not even
    // written the header, which would have fitted.
    std::vector<unsigned char> block(23, 0xEE);
    MSGS_AryDataPos pos { block.data(), block.data() + block.size() };
    EXPECT_EQ(Send(a.get(), ARY_SAVE_DATA, &pos), 0);
    EXPECT_EQ(pos.pos, block.data());
    EXPECT_EQ(block, std::vector<unsigned char>(23, 0xEE));
}

TEST_F(CArrayDataTest, PackedFormLoadsBack)
{
    Ref<IArray> a(MakeArray(0u));
    ptrdiff_t moved = 0;
    // The header tells how many bytes belong to the form, so the loader stops after 24 and leaves
    // the trailing text for whoever reads next.
    EXPECT_EQ(Load(a.get(), kTwoRecordsPacked + "trailing", &moved), 1);
    EXPECT_EQ(moved, 24);
    EXPECT_EQ(CountOf(a.get()), 2u);
    EXPECT_EQ(Send(a.get(), ARY_GET_REC_LEN), 3);
    EXPECT_EQ(StrideOf(a.get()), 4u);
    EXPECT_EQ(CapacityOf(a.get()), 16u);
    // The spare byte of each record is not in the packed form, so loading has to put the 0 back
    // when it spreads the records to stride 4.
    EXPECT_EQ(BytesOf(a.get()), std::string("\1\2\3\0\4\5\6\0", 8));

    std::vector<unsigned char> again(24);
    MSGS_AryDataPos pos { again.data(), again.data() + again.size() };
    Send(a.get(), ARY_SAVE_DATA, &pos);
    EXPECT_EQ(std::string(again.begin(), again.end()), kTwoRecordsPacked);
}

TEST_F(CArrayDataTest, BadPackedFormsFailCleanly)
{
    // Every proper prefix of a good form, from 0 to 23 bytes, comes first: the header may be cut
    // in any field, or the records may fall short of the count.
    std::vector<std::string> bad;
    for (size_t n = 0; n < kTwoRecordsPacked.size(); ++n)
        bad.push_back(kTwoRecordsPacked.substr(0, n));
    bad.push_back(PackedHeader(0, 0, 0, 0)); // record size 0
    bad.push_back(PackedHeader(0xffffffff, 1, 0, 1) + "abcdef"); // count far beyond
    // 0x80000000 * 2 is exactly 2^32, which is 0 in 32 bits. A size check done in that width would
    // find the two bytes at hand more than enough.
    bad.push_back(PackedHeader(0x80000000, 2, 0, 1) + "ab"); // count * size wraps
    bad.push_back(PackedHeader(2, 0x80000000, 0, 1) + "ab"); // count * size wraps
    // Rounding 0xffffffff up to a multiple of 4 gives 2^32, so the stride itself would wrap to 0.
    bad.push_back(PackedHeader(1, 0xffffffff, 0, 4) + "ab"); // stride overflows
    bad.push_back(PackedHeader(1, 1, 0, 0x80000000) + "a"); // absurd alignment
    for (const std::string& form : bad) {
        // The array starts with two records, so a count of 0 afterwards shows that a failed load
        // drops the old contents rather than keeping them.
        Ref<IArray> a(TwoRecords());
        ptrdiff_t moved = -1;
        EXPECT_EQ(Load(a.get(), form, &moved), 0) << "form of " << form.size() << " bytes";
        EXPECT_EQ(moved, 0);
        EXPECT_EQ(CountOf(a.get()), 0u);
    }
}

TEST_F(CArrayDataTest, RecordsLoadedIntoAnOwningArrayAreNotReleased)
{
    // Pointer-sized records from bytes are no references: releasing them at the end would
    // call through whatever the input held.
    const std::string garbage(sizeof(void*), '\x41');
    // The array is made as an owning one, yet loading raw bytes into it has to end that ownership;
    // the test passes only if its destruction at the end of the scope makes no call through the
    // filling.
    Ref<IArray> packed(MakeObjArray(0, true));
    ptrdiff_t moved = 0;
    EXPECT_EQ(Load(packed.get(), PackedHeader(1, sizeof(void*), 0, sizeof(void*)) + garbage, &moved),
        1);
    EXPECT_EQ(CountOf(packed.get()), 1u);

    Ref<IArray> stream(MakeArray(0u));
    // The serial header has its own order, stride, grow step, alignment, count, unlike the packed
    // one, which begins with two zero bytes and the count.
    for (uint32_t v : { uint32_t(sizeof(void*)), 0u, uint32_t(sizeof(void*)), 1u })
        SendV(stream.get(), ARY_IX_ADD_UINT, v);
    MSGS_AryAppend body { garbage.data(), static_cast<uint32_t>(garbage.size()) };
    Send(stream.get(), ARY_APPEND, &body);
    // Deserialising reads from the cursor, and the puts above left it behind the header.
    SendV(stream.get(), ARY_SET_IX, 0);
    Ref<IArray> serial(MakeObjArray(0, true));
    Send(serial.get(), OBJ_DESERIALIZE, stream.get());
    EXPECT_EQ(CountOf(serial.get()), 1u);
    // Emptying and the last release must now leave the records alone.
    Send(serial.get(), ARY_EMPTY);
}

TEST_F(CArrayDataTest, LoadReservesWholeGrowStepsButNoHostileAmount)
{
    // 3 and 16 records fit one step of 16, and 20 need two, 32. A step of 0xffffffff is not
    // followed at all, so one record gets room for one; step 0 stands for the default of 256.
    struct Case {
        uint32_t count, grow;
        uint32_t capacity;
    } cases[]
        = { { 3, 16, 16 }, { 20, 16, 32 }, { 16, 16, 16 }, { 1, 0xffffffff, 1 }, { 0, 0, 256 } };
    for (const Case& c : cases) {
        Ref<IArray> a(MakeArray(0u));
        ptrdiff_t moved = 0;
        EXPECT_EQ(
            Load(a.get(), PackedHeader(c.count, 1, c.grow, 1) + std::string(c.count, 'z'), &moved),
            1);
        EXPECT_EQ(CountOf(a.get()), c.count);
        EXPECT_EQ(CapacityOf(a.get()), c.capacity) << c.count << " by " << c.grow;
        // Growing later reserves whole steps only while they stay small: a hostile step from
        // the bytes neither asks for gigabytes nor makes the append fail.
        EXPECT_EQ(SendV(a.get(), ARY_ADD_COUNT, c.capacity + 1 - c.count), 1);
        EXPECT_LE(CapacityOf(a.get()), c.capacity + 1 + (16u << 20));
    }
}

// A grow step from the bytes too large for one block must not make a copy of the loaded
// array fail: the copy holds the same records and packs to the same bytes, step included.
TEST_F(CArrayDataTest, CopyOfALoadedArrayKeepsAHugeGrowStep)
{
    // With 0 records the copy has nothing but the step to size itself by; with 2 it has real
    // contents to keep.
    for (uint32_t count : { 0u, 2u }) {
        Ref<IArray> a(MakeArray(0u));
        // 3200171710 records of 8 bytes are about 25.6 billion bytes, more than 32 bits can count.
        const std::string form = PackedHeader(count, 8, 3200171710u, 1) + std::string(count * 8, 'q');
        ptrdiff_t moved = 0;
        ASSERT_EQ(Load(a.get(), form, &moved), 1);
        Ref<IArray> copy(reinterpret_cast<IArray*>(Send(a.get(), ARY_COPY)));
        ASSERT_TRUE(copy) << count << " records";
        EXPECT_EQ(CountOf(copy.get()), count);
        // The copy carries the step as a number but reserves only for its records, or for one when
        // there are none.
        EXPECT_LE(CapacityOf(copy.get()), std::max(count, 1u));
        std::vector<unsigned char> packed(form.size());
        MSGS_AryDataPos pos { packed.data(), packed.data() + packed.size() };
        ASSERT_EQ(Send(copy.get(), ARY_SAVE_DATA, &pos), 1);
        EXPECT_EQ(std::string(packed.begin(), packed.end()), form);
    }
}

// Adds the services double that file messages depend on, and a folder for the files. The base
// set-up runs first, so the system object is in its slot before a test makes an array.
class CArrayFileTest : public ArrayTest {
protected:
    void SetUp() override
    {
        ArrayTest::SetUp();
        SetSlot(GP_SERVICES, &services);
    }
    ServicesDouble services;
    TempDir dir;
};

TEST_F(CArrayFileTest, SaveAndLoadRoundTrip)
{
    Ref<IArray> a(MakeArray(4, 0, 4));
    const uint32_t values[] = { 1, 0x01020304, 0xffffffff };
    MSGS_AryAppend add { values, 3 };
    Send(a.get(), ARY_APPEND, &add);
    std::wstring name = dir.wfile("ints.bin");
    EXPECT_EQ(Send(a.get(), ARY_SAVE_FILE, name.data()), 1);
    // The file holds the bare records with no header, so the reader must already know the record
    // size; that is why the second array is made with the same layout as the first.
    EXPECT_EQ(
        ReadFileBytes(dir.file("ints.bin")), std::string("\1\0\0\0\4\3\2\1\xff\xff\xff\xff", 12));

    Ref<IArray> back(MakeArray(4, 0, 4));
    EXPECT_EQ(Send(back.get(), ARY_LOAD_FILE, name.data()), 1);
    EXPECT_EQ(BytesOf(back.get()), BytesOf(a.get()));
}

TEST_F(CArrayFileTest, LoadCountsWholeRecordsAndKeepsOneSpare)
{
    ASSERT_TRUE(WriteFileBytes(dir.file("ten.bin"), "0123456789"));
    // Ten bytes hold two whole records of 4. With one spare that makes 3, and the grow step of 2
    // rounds it up to a capacity of 4.
    Ref<IArray> a(MakeArray(4, 2, 4));
    std::wstring name = dir.wfile("ten.bin");
    EXPECT_EQ(Send(a.get(), ARY_LOAD_FILE, name.data()), 1);
    EXPECT_EQ(CountOf(a.get()), 2u);
    EXPECT_EQ(CapacityOf(a.get()), 4u);
    // The two bytes left over are in storage too, beyond the count, so the length must be given to
    // see them: the count covers only 8.
    EXPECT_EQ(BytesOf(a.get(), 10), "0123456789");
}

TEST_F(CArrayFileTest, LoadFailureLeavesTheArrayEmpty)
{
    Ref<IArray> a(MakeArrayCopy(reinterpret_cast<const unsigned char*>("xyz"), 3));
    std::wstring missing = dir.wfile("missing.bin");
    EXPECT_EQ(Send(a.get(), ARY_LOAD_FILE, missing.data()), 0);
    EXPECT_EQ(CountOf(a.get()), 0u);
}

TEST_F(CArrayFileTest, LoadReplacesLargerContentsAndRefusesWhatIsNotARegularFile)
{
    Ref<IArray> a(
        MakeArrayCopy(reinterpret_cast<const unsigned char*>("a much longer old text"), 22));
    ASSERT_TRUE(WriteFileBytes(dir.file("short.bin"), "new"));
    std::wstring name = dir.wfile("short.bin");
    EXPECT_EQ(Send(a.get(), ARY_LOAD_FILE, name.data()), 1);
    EXPECT_EQ(CountOf(a.get()), 3u);
    // The length is needed because this array has stride 4: three records would ask for 12 bytes,
    // while the file's bytes lie side by side at the start.
    EXPECT_EQ(BytesOf(a.get(), 3), "new");

    // A named pipe with no writer would block a plain open for good; a folder has no bytes.
    ASSERT_EQ(mkfifo(dir.file("pipe").c_str(), 0600), 0);
    ASSERT_EQ(mkdir(dir.file("folder").c_str(), 0700), 0);
    ASSERT_TRUE(WriteFileBytes(dir.file("empty.bin"), ""));
    for (const char* refused : { "pipe", "folder", "empty.bin" }) {
        SCOPED_TRACE(refused);
        std::wstring path = dir.wfile(refused);
        EXPECT_EQ(Send(a.get(), ARY_LOAD_FILE, path.data()), 0);
        EXPECT_EQ(CountOf(a.get()), 0u);
    }
}

TEST_F(CArrayFileTest, WithoutTheServicesToolboxFilesFail)
{
    // Set-up has filled the slot, so it is emptied here. The file to load does exist, which leaves
    // the missing toolbox as the reason for the failure.
    ClearSlot(GP_SERVICES);
    ASSERT_TRUE(WriteFileBytes(dir.file("there.bin"), "abc"));
    Ref<IArray> a(MakeArrayCopy(reinterpret_cast<const unsigned char*>("xyz"), 3));
    std::wstring name = dir.wfile("there.bin");
    std::wstring other = dir.wfile("other.bin");
    EXPECT_EQ(Send(a.get(), ARY_SAVE_FILE, other.data()), 0);
    EXPECT_EQ(Send(a.get(), ARY_LOAD_FILE, name.data()), 0);
}

TEST_F(CArrayFileTest, MakeArrayFromFileReadsTheWholeFile)
{
    ASSERT_TRUE(WriteFileBytes(dir.file("hello.txt"), "hello"));
    ASSERT_TRUE(WriteFileBytes(dir.file("empty.txt"), ""));
    Ref<IArray> a(MakeArrayFromFile(dir.wfile("hello.txt").c_str()));
    ASSERT_TRUE(a);
    EXPECT_EQ(BytesOf(a.get()), "hello");
    EXPECT_EQ(Send(a.get(), ARY_GET_REC_LEN), 1);
    // An empty file gives no array at all, just like a missing one, so a caller cannot tell the
    // two apart by the result.
    EXPECT_EQ(MakeArrayFromFile(dir.wfile("empty.txt").c_str()), nullptr);
    EXPECT_EQ(MakeArrayFromFile(dir.wfile("missing.txt").c_str()), nullptr);
}

} // namespace
