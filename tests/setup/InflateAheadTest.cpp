// The run inflates the next items on a pool of threads while it writes them out in script
// order: a package of many items installs whole and in order; a damaged item ends the run with
// nothing after it written, even though later items were inflated ahead; a stop during the run
// leaves only whole files and no temporary one. And the pool alone hands every item over whole
// and in order, whichever thread inflated it.

#include "fwkc/system/MappedFile.h"
#include "setup/engine/InflateAhead.h"
#include "tests/setup/InstallFixture.h"
#include "tests/setup/PackItem.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <filesystem>
#include <unistd.h>
#include <zlib.h>

namespace fs = std::filesystem;

namespace {

// Content of item i: text that deflates, different for every item.
std::string ItemContent(int i, size_t size)
{
    std::string s;
    for (int line = 0; s.size() < size; ++line)
        s += "item " + std::to_string(i) + " line " + std::to_string(line) + "\n";
    s.resize(size);
    return s;
}

std::string ItemName(int i)
{
    return "f" + std::to_string(1000 + i) + ".txt";
}

// Deflated items lying one after the other in one block, in order, as in a pack, and the
// pool's feed of them in that order.
struct PackedItems {
    std::vector<std::string> plain;
    std::vector<unsigned char> block;
    std::vector<std::pair<size_t, size_t>> at; // offset and stored size of each item
    size_t next = 0;

    bool Add(std::string bytes, int level)
    {
        uLongf n = compressBound(bytes.size());
        size_t offset = block.size();
        block.resize(offset + n);
        if (compress2(block.data() + offset, &n, reinterpret_cast<const Bytef*>(bytes.data()),
                bytes.size(), level)
            != Z_OK)
            return false;
        block.resize(offset + n);
        at.emplace_back(offset, n);
        plain.push_back(std::move(bytes));
        return true;
    }
    const unsigned char* Data(size_t i) const { return block.data() + at[i].first; }
    // The run's take of item i: its bytes appended to got.
    InflateAhead::Result Take(InflateAhead& pool, size_t i, std::string& got) const
    {
        return pool.Take(Data(i), [&got](const unsigned char* p, size_t n) {
            got.append(reinterpret_cast<const char*>(p), n);
            return true;
        });
    }
    InflateAhead::Next Feed()
    {
        return [this](InflateAhead::Item& item) {
            if (next == at.size())
                return false;
            item = { Data(next), static_cast<uint32_t>(at[next].second),
                static_cast<uint32_t>(plain[next].size()) };
            ++next;
            return true;
        };
    }
};

} // namespace

class InflateAheadTest : public InstallTest {
protected:
    // M, then count F items of size bytes each, deflated, then E; *at[i] the offset of item i.
    std::string Package(int count, size_t size, std::vector<size_t>* at = nullptr)
    {
        std::string pack = "pack";
        std::string error;
        pack += packw::EncodeEntry(Cmd('M', "%InstallTo/Demo"), error);
        for (int i = 0; i < count; ++i) {
            if (at)
                at->push_back(pack.size());
            pack += packw::EncodeEntry(Cmd('F', ItemName(i), ItemContent(i, size), true), error);
        }
        pack += packw::EncodeEntry(Cmd('E', ""), error);
        return pack + "\xff\xff\xff\xff";
    }
};

TEST_F(InflateAheadTest, ManyItemsInstallWholeAndADamagedOneStopsTheRunBeforeTheNext)
{
    const int count = 120;
    std::vector<size_t> at;
    std::string pack = Package(count, 40000, &at);
    ASSERT_TRUE(Prescan(pack));
    RunOnWorker();
    ASSERT_FALSE(engine->Aborted()) << NarrowName(engine->FailureMessage().c_str());
    Tree tree = ReadTree(InstallDir());
    ASSERT_EQ(tree.size(), static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(tree[ItemName(i)].bytes, ItemContent(i, 40000)) << ItemName(i);

    // One byte of item 30's stream changed: items 31 on are inflated ahead, never written.
    fs::remove_all(InstallDir());
    recorder.done = 0;
    size_t data = at[30] + static_cast<unsigned char>(pack[at[30] + 20]);
    pack[data + 100] ^= 0x20;
    ASSERT_TRUE(Prescan(pack));
    RunOnWorker();
    EXPECT_TRUE(engine->Aborted());
    EXPECT_EQ(NarrowName(engine->FailureMessage().c_str()),
        "The install package holds damaged data for: " + InstallDir() + "/" + ItemName(30));
    tree = ReadTree(InstallDir());
    EXPECT_EQ(tree.size(), 30u);
    EXPECT_FALSE(tree.count(ItemName(30)));
    EXPECT_FALSE(tree.count(ItemName(31)));
}

TEST_F(InflateAheadTest, AStopDuringTheRunLeavesOnlyWholeFilesAndNoTemporaryOne)
{
    const int count = 60;
    const size_t size = 3u << 20;
    ASSERT_TRUE(Prescan(Package(count, size)));
    Ref<IMsgQueue> worker(MakeMsgQueue2(MQTYPE_WORKER));
    MSGS_MsgQueuePost post { engine.get(), SETUP_INSTALL, 0, nullptr };
    ASSERT_EQ(worker->Msg(MSGQUEUE_POST, &post), 1);
    // Stop once a few files are in place, while the next ones are being inflated ahead.
    auto files = [this] {
        std::error_code ec;
        return std::distance(fs::directory_iterator(InstallDir(), ec), fs::directory_iterator());
    };
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (files() < 5 && !recorder.done && std::chrono::steady_clock::now() < until)
        platform::MainRunLoop().RunFor(std::chrono::milliseconds(1));
    ASSERT_EQ(recorder.done, 0) << "the run ended before it could be stopped";
    auto stop = std::chrono::steady_clock::now();
    engine->RequestStop();
    while (!recorder.done && std::chrono::steady_clock::now() < until)
        platform::MainRunLoop().RunFor(std::chrono::milliseconds(1));
    ASSERT_EQ(recorder.done, 1);
    EXPECT_LT(std::chrono::steady_clock::now() - stop, std::chrono::seconds(1));
    EXPECT_TRUE(engine->Aborted());
    EXPECT_NE(NarrowName(engine->FailureMessage().c_str()).find("stopped"), std::string::npos);
    Tree tree = ReadTree(InstallDir());
    EXPECT_LT(tree.size(), static_cast<size_t>(count));
    int i = 0;
    for (const auto& [name, entry] : tree) {
        // Names sort in item order; every file there is whole, and the first ones in a row.
        EXPECT_EQ(name, ItemName(i));
        EXPECT_TRUE(entry.bytes == ItemContent(i, size)) << name << " is not whole";
        ++i;
    }
}

// The pool on its own, with one thread: items of many sizes, some inflated by the pool, some by
// the run while it waits (small ones), one too large for the run; each taken whole and in
// order, and a damaged one reported as damaged whoever inflated it.
TEST(InflateAheadPool, EveryItemComesWholeInOrderAndADamagedOneIsReported)
{
    PackedItems items;
    for (int i = 0; i < 60; ++i) {
        // Every third item takes the pool a while, so the run comes to it half inflated and
        // inflates the small ones behind it meanwhile.
        size_t size = i == 45 ? InflateAhead::kRunHelpBytes + 4096
            : i % 3 == 0      ? (size_t { 3 } << 20) + i
                              : 200 + (i * 7919) % 60000;
        ASSERT_TRUE(items.Add(ItemContent(i, size), 6));
    }
    const int damaged = 40;
    items.block[items.at[damaged].first + items.at[damaged].second / 2] ^= 0x20;
    const auto& plain = items.plain;
    const auto& at = items.at;

    std::atomic<bool> stop { false };
    InflateAhead pool(items.Feed(), 1, &stop);
    for (size_t i = 0; i < at.size(); ++i) {
        std::string got;
        InflateAhead::Result r = items.Take(pool, i, got);
        if (r == InflateAhead::Result::NotAhead) {
            // The run inflates such an item itself, as the install does.
            got.resize(plain[i].size());
            uLongf n = got.size();
            bool whole = uncompress(reinterpret_cast<Bytef*>(got.data()), &n, items.Data(i),
                             at[i].second)
                == Z_OK;
            r = whole && n == got.size() ? InflateAhead::Result::Whole
                                         : InflateAhead::Result::Damaged;
        }
        if (static_cast<int>(i) == damaged) {
            EXPECT_EQ(r, InflateAhead::Result::Damaged);
            continue;
        }
        ASSERT_EQ(r, InflateAhead::Result::Whole) << "item " << i;
        EXPECT_TRUE(got == plain[i]) << "item " << i;
    }
}

// However far the threads could run ahead of a slow run, the inflated bytes held at one time,
// the item the run is at included, stay within the 8 MiB the installer's memory allows them.
TEST(InflateAheadPool, TheBytesHeldAheadStayWithinTheBudgetWhateverTheItems)
{
    PackedItems items;
    for (int i = 0; i < 48; ++i) {
        // Large items, small ones the run may inflate itself, and runs of tiny ones.
        size_t size = i % 4 == 0 ? (size_t { 6 } << 20) + i
            : i % 4 == 1         ? (size_t { 3 } << 20) / 2
                                 : 100 + i;
        ASSERT_TRUE(items.Add(ItemContent(i, size), 1));
    }
    std::atomic<bool> stop { false };
    InflateAhead pool(items.Feed(), 4, &stop);
    for (size_t i = 0; i < items.at.size(); ++i) {
        // A slow disk: the threads have time to fill whatever room they are given.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::string got;
        InflateAhead::Result r = items.Take(pool, i, got);
        if (r == InflateAhead::Result::NotAhead)
            continue;
        ASSERT_EQ(r, InflateAhead::Result::Whole) << "item " << i;
        EXPECT_TRUE(got == items.plain[i]) << "item " << i;
    }
    EXPECT_LE(pool.PeakQueued(), InflateAhead::kBudget);
    EXPECT_LE(pool.PeakQueued(), size_t { 8 } << 20);
    EXPECT_GT(pool.PeakQueued(), size_t { 4 } << 20) << "the threads were never ahead";
}

// Items that lie in a mapped package file that was cut before the pool read them: each comes
// back from the pool as unreadable with the reason, and the pool ends cleanly.
TEST(InflateAheadPool, ItemsOfAPackageCutBeforeTheyAreReadComeBackUnreadable)
{
    PackedItems items;
    for (int i = 0; i < 40; ++i)
        ASSERT_TRUE(items.Add(ItemContent(i, 64 << 10), 6));
    TempDir dir;
    const std::string path = dir.file("setup.dat");
    ASSERT_TRUE(WriteFileBytes(path, std::string(items.block.begin(), items.block.end())));
    uint32_t size = 0;
    const unsigned char* map = MapFileReadOnly(path, &size);
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(truncate(path.c_str(), 100), 0);
    // The items as they lie in the mapping.
    const auto& at = items.at;
    std::atomic<size_t> asked { 0 };
    auto feed = [&](InflateAhead::Item& item) {
        size_t i = asked++;
        if (i >= at.size())
            return false;
        item = { map + at[i].first, static_cast<uint32_t>(at[i].second),
            static_cast<uint32_t>(items.plain[i].size()) };
        return true;
    };
    const std::string why = "the file was cut to 100 of its " + std::to_string(size) + " bytes";
    {
        std::atomic<bool> stop { false };
        InflateAhead pool(feed, 2, &stop);
        // Once the threads have asked past the last item, each item was taken up by the thread
        // that asked for it, so none is left for the run to read itself.
        while (asked.load() <= at.size())
            std::this_thread::yield();
        for (size_t i = 0; i < at.size(); ++i) {
            std::string unreadable;
            InflateAhead::Result r = pool.Take(
                map + at[i].first, [](const unsigned char*, size_t) { return true; }, &unreadable);
            EXPECT_EQ(r, InflateAhead::Result::Unreadable) << "item " << i;
            EXPECT_EQ(unreadable, why) << "item " << i;
        }
    }
    UnmapFile(map, size);
}
