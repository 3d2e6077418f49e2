/*
 * Checks pack::Validate and pack::Walker on packs held in memory, first sound ones, then cut,
 * damaged and random ones. Packs come from the pack writer or, where it would refuse a name, are
 * laid out byte by byte. Each is copied into a block of its exact size before it is read. The
 * walker is run just on blocks that are known or found to be valid, and it starts past the four
 * magic bytes, whereas reported offsets count from the start of the block.
 */
#include "fwkc/data/PackReader.h"
#include "tools/packwriter/PackWriter.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <string>

using pack::Fault;

namespace {

// The bytes in a heap block of exactly their size, so that a read past the end is caught by
// the address sanitizer.
class ExactBlock {
public:
    // An empty string still gets one byte of storage, but size() stays 0, so the check is told of
    // no readable byte.
    explicit ExactBlock(const std::string& bytes)
        : m_size(bytes.size())
        , m_bytes(new unsigned char[bytes.size() ? bytes.size() : 1])
    {
        std::memcpy(m_bytes.get(), bytes.data(), bytes.size());
    }
    const unsigned char* data() const { return m_bytes.get(); }
    size_t size() const { return m_size; }

private:
    size_t m_size;
    std::unique_ptr<unsigned char[]> m_bytes;
};

// The block lives just for this call; the fault comes back by value and its place as an offset, so
// neither refers to freed bytes.
Fault Check(const std::string& bytes, size_t* at = nullptr)
{
    ExactBlock block(bytes);
    return pack::Validate(block.data(), block.size(), at);
}

// Shifts give the low byte first whatever the host's byte order: 40 becomes 28 00 00 00 in hex.
// The string must already hold four bytes from that offset, as nothing is appended.
void PutU32(std::string& s, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        s[at + i] = static_cast<char>(v >> (8 * i));
}

// "pack", {"a.txt": "hi"} at 4 (entry length 40, header 36), {"dir/b.bin": "0123456789"} at 44
// (length 52, header 40), end word at 96; 100 bytes.
std::string GoodPack()
{
    packw::Item a;
    a.name = "a.txt";
    a.data = "hi";
    packw::Item b;
    b.name = "dir/b.bin";
    b.data = "0123456789";
    return packw::BuildPack({ a, b });
}

// An entry laid out by hand, for names the writer refuses.
std::string HandEntry(const std::string& name, const std::string& data)
{
    // The name and its ending zero are rounded up to a multiple of 4: 779 characters take 780
    // bytes, giving a header of 808.
    size_t header = 28 + ((name.size() + 1 + 3) & ~size_t(3));
    // Adding 4 before rounding down leaves one to four zero bytes after the data, even when the
    // data already ends on a multiple of 4.
    size_t length = (header + data.size() + 4) & ~size_t(3);
    std::string e(length, '\0');
    PutU32(e, 0, static_cast<uint32_t>(length));
    PutU32(e, 4, static_cast<uint32_t>(data.size()));
    PutU32(e, 8, static_cast<uint32_t>(data.size()));
    e[20] = static_cast<char>(header & 0xff);
    e[21] = static_cast<char>(header >> 8);
    e.replace(28, name.size(), name);
    e.replace(header, data.size(), data);
    return e;
}

struct Corruption {
    const char* what;
    size_t offset;
    uint32_t word; // written little-endian at offset
    int bytes; // 4: the word; 1: its low byte only
    Fault expected;
    size_t at; // the offset the fault is reported at: the start of the entry that holds it
};

} // namespace

TEST(PackReader, AcceptsWellFormedPacksAndWalksTheirEntries)
{
    // The smallest valid pack is the magic followed directly by the end word, with no entries.
    EXPECT_EQ(Check(std::string("pack\xff\xff\xff\xff", 8)), Fault::None);
    std::string bytes = GoodPack();
    ASSERT_EQ(bytes.size(), 100u);
    EXPECT_EQ(Check(bytes), Fault::None);

    ExactBlock block(bytes);
    pack::Walker walk(block.data() + 4, block.size() - 4);
    pack::Entry e;
    ASSERT_TRUE(walk.Next(e));
    EXPECT_STREQ(e.name, "a.txt");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(e.data), e.storedSize), "hi");
    ASSERT_TRUE(walk.Next(e));
    EXPECT_STREQ(e.name, "dir/b.bin");
    EXPECT_EQ(e.entryLength, 52u);
    EXPECT_FALSE(walk.Next(e));
    // Next also returns false on a fault, so this tells a proper end from a broken entry.
    EXPECT_EQ(walk.Failed(), Fault::None);
    EXPECT_FALSE(walk.Next(e)); // stays at the end
}

TEST(PackReader, RefusesEveryTruncation)
{
    std::string bytes = GoodPack();
    for (size_t n = 0; n < bytes.size(); ++n)
        EXPECT_NE(Check(bytes.substr(0, n)), Fault::None) << "truncated to " << n;
}

TEST(PackReader, RefusesCorruptedFieldsWithTheFaultAndItsOffset)
{
    // Offsets follow the layout of GoodPack. The first entry starts at 4, so its stored size is at
    // 8 and its header length at 24. A stored size of 4 is refused because 36 + 4 fills all 40
    // bytes and leaves no room for the closing zero.
    const Corruption cases[] = {
        { "magic", 0, 'P', 1, Fault::Magic, 0 },
        { "entry length 0", 4, 0, 4, Fault::EntryLength, 4 },
        { "entry length below 32", 4, 28, 4, Fault::EntryLength, 4 },
        { "entry length not a multiple of 4", 4, 42, 4, Fault::EntryLength, 4 },
        { "entry length past the block", 4, 0xFFFFFFF0, 4, Fault::EntryLength, 4 },
        { "entry length over the end word", 4, 96, 4, Fault::EntryLength, 4 },
        { "second entry length past the block", 44, 56, 4, Fault::EntryLength, 44 },
        { "header length without a name", 24, 28, 1, Fault::HeaderLength, 4 },
        { "header length past the entry", 24, 44, 1, Fault::HeaderLength, 4 },
        { "name not ended", 32, 0x78787878, 4, Fault::NameEnd, 4 },
        { "stored size past the entry", 8, 0xFFFFFFFF, 4, Fault::DataSize, 4 },
        { "data up to the entry's end", 8, 4, 4, Fault::DataSize, 4 },
        { "no zero byte after the data", 42, 'x', 1, Fault::DataSize, 4 },
        { "end word damaged", 96, 0, 1, Fault::EntryLength, 96 },
    };
    for (const Corruption& c : cases) {
        std::string bytes = GoodPack();
        if (c.bytes == 4)
            PutU32(bytes, c.offset, c.word);
        else
            bytes[c.offset] = static_cast<char>(c.word);
        // Overwriting the first word alone would leave the zero at 37, and the name would still
        // end inside its header.
        if (c.offset == 32) // the name "a.txt" and its zero bytes fill 32..39
            PutU32(bytes, 36, 0x78787878);
        // 999 lies outside the 100-byte pack, so an offset that was never set cannot pass for a
        // reported one.
        size_t at = 999;
        EXPECT_EQ(Check(bytes, &at), c.expected) << c.what;
        EXPECT_EQ(at, c.at) << c.what;
    }
}

TEST(PackReader, NamesLongerThanTheDecodingBufferAreRefused)
{
    const std::string end("\xff\xff\xff\xff", 4);
    EXPECT_EQ(Check("pack" + HandEntry(std::string(779, 'a'), "x") + end), Fault::None);
    EXPECT_EQ(Check("pack" + HandEntry(std::string(780, 'a'), "x") + end), Fault::NameTooLong);
    // Counted in characters, not bytes: 779 two-byte characters fit.
    std::string wide;
    for (int i = 0; i < 779; ++i)
        wide += "\xc3\xa9";
    EXPECT_EQ(Check("pack" + HandEntry(wide, "x") + end), Fault::None);
}

TEST(PackReader, RandomDamageIsRefusedOrWalksInsideTheBlock)
{
    packw::Item big;
    big.name = "big.txt";
    big.data = std::string(3000, 'z');
    big.deflate = true;
    packw::Item small;
    small.name = "s";
    small.data = "abc";
    const std::string good = packw::BuildPack({ big, small, big });
    // The fixed seed repeats the same damage on each run, so a failing round can be reproduced.
    std::mt19937 rng(1234);
    for (int round = 0; round < 3000; ++round) {
        std::string bytes = good;
        int flips = 1 + static_cast<int>(rng() % 4);
        // The new byte may equal the old one, or land where it breaks no rule, so an accepted pack
        // is not a failure here.
        for (int i = 0; i < flips; ++i)
            bytes[rng() % bytes.size()] = static_cast<char>(rng());
        if (rng() % 4 == 0)
            bytes.resize(rng() % bytes.size());
        ExactBlock block(bytes);
        if (pack::Validate(block.data(), block.size()) != Fault::None)
            continue;
        pack::Walker walk(block.data() + 4, block.size() - 4);
        pack::Entry e;
        while (walk.Next(e)) {
            ASSERT_LE(e.data + e.storedSize, block.data() + block.size());
            ASSERT_EQ(e.data[e.storedSize], 0);
        }
    }
}
