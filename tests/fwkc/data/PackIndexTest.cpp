// A pack file's entries read through a small window refuse exactly what the check of a block in
// memory refuses, with the same fault and offset, and a walk over a block whose index is
// published gives the same entries as a walk over its bytes.

#include "fwkc/data/PackIndex.h"
#include "tools/packwriter/PackWriter.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// The bytes as an open file of their own.
class MemFile {
public:
    explicit MemFile(const std::string& bytes)
        : fd(memfd_create("pack", MFD_CLOEXEC))
    {
        EXPECT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    ~MemFile() { close(fd); }
    int fd;
};

// Items around the reader's 80 KiB window: small ones, one far larger, one stored as a stream.
std::string WindowPack()
{
    std::vector<packw::Item> items;
    for (int i = 0; i < 40; ++i) {
        packw::Item item;
        item.name = "item" + std::to_string(i) + ".txt";
        item.data
            = std::string(static_cast<size_t>(i) * 977 % 5000, static_cast<char>('a' + i % 26));
        item.command = i % 2 ? 'F' : 0;
        items.push_back(item);
    }
    packw::Item large;
    large.name = "large.bin";
    large.data = std::string(200000, 'L');
    items.insert(items.begin() + 20, large);
    packw::Item stream = large;
    stream.name = "stream.bin";
    stream.checked = true;
    items.push_back(stream);
    return packw::BuildPack(items);
}

} // namespace

TEST(PackIndex, RefusesWhatTheBlockCheckRefusesAndWalksTheSameEntries)
{
    const std::string good = WindowPack();
    std::mt19937 rng(99);
    int accepted = 0;
    for (int round = 0; round < 400; ++round) {
        std::string bytes = good;
        if (round > 0) {
            for (int i = 0, n = 1 + static_cast<int>(rng() % 3); i < n; ++i) {
                // Mostly in the headers, where the faults are.
                size_t at = rng() % 2 ? rng() % 600 : rng() % bytes.size();
                bytes[at] = static_cast<char>(rng());
            }
            if (rng() % 5 == 0)
                bytes.resize(rng() % bytes.size());
        }
        SCOPED_TRACE(round);
        size_t blockAt = 0, fileAt = 0;
        auto* block = reinterpret_cast<const unsigned char*>(bytes.data());
        pack::Fault expected = pack::Validate(block, bytes.size(), &blockAt);
        MemFile file(bytes);
        auto index = std::make_shared<pack::Index>();
        ASSERT_EQ(index->Read(file.fd, bytes.size(), &fileAt), expected);
        if (expected != pack::Fault::None) {
            EXPECT_EQ(fileAt, blockAt);
            continue;
        }
        ++accepted;
        // The same entries, from the bytes and from the index.
        std::vector<pack::Entry> fromBytes;
        pack::Walker memory(block + 4, bytes.size() - 4);
        for (pack::Entry e; memory.Next(e);)
            fromBytes.push_back(e);
        index->SetBlock(block);
        pack::PublishIndex(index);
        pack::Walker indexed(block + 4, bytes.size() - 4);
        size_t n = 0;
        for (pack::Entry e; indexed.Next(e); ++n) {
            ASSERT_LT(n, fromBytes.size());
            const pack::Entry& m = fromBytes[n];
            EXPECT_NE(e.name, m.name) << "the name comes from the index";
            EXPECT_STREQ(e.name, m.name);
            EXPECT_EQ(e.start, m.start);
            EXPECT_EQ(e.data, m.data);
            EXPECT_EQ(e.entryLength, m.entryLength);
            EXPECT_EQ(e.storedSize, m.storedSize);
            EXPECT_EQ(e.unpackedSize, m.unpackedSize);
            EXPECT_EQ(e.fileTime, m.fileTime);
            EXPECT_EQ(e.command, m.command);
            EXPECT_EQ(e.option, m.option);
            EXPECT_EQ(e.lead[0], m.lead[0]);
            EXPECT_EQ(e.lead[1], m.lead[1]);
        }
        EXPECT_EQ(n, fromBytes.size());
        // A walk from an entry inside the block begins there.
        if (fromBytes.size() > 3) {
            pack::Walker from(
                fromBytes[3].start, static_cast<size_t>(block + bytes.size() - fromBytes[3].start));
            pack::Entry e;
            ASSERT_TRUE(from.Next(e));
            EXPECT_EQ(e.start, fromBytes[3].start);
            EXPECT_NE(e.name, fromBytes[3].name);
        }
        pack::WithdrawIndex(block);
    }
    EXPECT_GT(accepted, 1);
}
