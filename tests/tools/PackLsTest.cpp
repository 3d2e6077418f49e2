// packls run as a program: it lists exactly what the pack reader finds in the whole block, says
// the same about a damaged pack, and reads only the entries' headers of a large pack.

#include "fwkc/data/PackReader.h"
#include "tests/support/TestFiles.h"
#include "tools/common/Printable.h"
#include "tools/packwriter/PackWriter.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <random>
#include <spawn.h>
#include <string>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Listing {
    int status = -1;
    std::string out, err;
    long peakKiB = 0;  // the program's peak resident set, when measured
};

// packls on the pack. With measure, it runs under /usr/bin/time, which reaps it itself: the
// rusage of a child spawned from this process would also count this process's own pages, which
// a spawned child shares until it runs the program.
Listing PackLs(const TempDir& dir, const std::string& pack, bool measure = false)
{
    const std::string outFile = dir.file(".out"), errFile = dir.file(".err"), peakFile = dir.file(".peak");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> args { FWK_PACKLS, pack };
    if (measure)
        args.insert(args.begin(), { "/usr/bin/time", "-f", "%M", "-o", peakFile });
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    Listing r;
    pid_t pid = 0;
    int status = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0
        && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
        r.status = WEXITSTATUS(status);
        if (measure)
            r.peakKiB = std::atol(ReadFileBytes(peakFile).c_str());
    }
    posix_spawn_file_actions_destroy(&actions);
    r.out = ReadFileBytes(outFile);
    r.err = ReadFileBytes(errFile);
    return r;
}

std::string Code(uint8_t c)
{
    return c ? toolio::Printable(std::string(1, static_cast<char>(c))) : "-";
}

// What a lister that holds the whole block and walks it in memory prints and says.
Listing InMemory(const std::string& bytes, const std::string& path)
{
    Listing r;
    auto* block = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t at = 0;
    pack::Fault fault = pack::Validate(block, bytes.size(), &at);
    if (fault != pack::Fault::None) {
        r.status = 1;
        r.err = "packls: " + toolio::Printable(path) + ": " + pack::FaultText(fault) + " at offset "
            + std::to_string(at) + "\n";
        return r;
    }
    r.status = 0;
    pack::Walker walk(block + pack::kMagicSize, bytes.size() - pack::kMagicSize);
    pack::Entry e;
    while (walk.Next(e)) {
        r.out += Code(e.command) + ' ' + Code(e.option) + ' ' + std::to_string(e.storedSize) + ' '
            + std::to_string(e.unpackedSize) + ' ' + toolio::Printable(e.name) + '\n';
    }
    return r;
}

// Items of every kind a listing shows: commands and digits, a masked password's control
// characters, bytes that are not UTF-8, a stream, an empty item, one larger than a read window.
std::string Fixture()
{
    std::vector<packw::Item> items;
    const char* names[] = { "EULA.TXT", "setup.png", "\xC2\x85\x01secret", "bad@@name",
        "dir/sub/f\xC3\xBCr.txt", "empty", "big.bin", "stream.bin" };
    int i = 0;
    for (const char* name : names) {
        packw::Item item;
        item.name = name;
        item.command = "AFGMCJXE"[i];
        item.option = i % 3 ? static_cast<uint8_t>('0' + i) : 0;
        item.data = std::string(static_cast<size_t>(i) * 331, static_cast<char>('a' + i));
        ++i;
        items.push_back(item);
    }
    items[5].data.clear();
    items[6].data.assign(300000, 'B');
    items[7].data.assign(5000, 'S');
    items[7].checked = true;
    // A name that is not UTF-8, which the writer refuses to write.
    std::string bytes = packw::BuildPack(items);
    bytes.replace(bytes.find("bad@@name") + 3, 2, "\xFF\xFE");
    return bytes;
}

} // namespace

TEST(PackLs, ListsAndRefusesExactlyAsTheReaderOfTheWholeBlock)
{
    TempDir dir;
    const std::string good = Fixture();
    std::vector<std::string> packs = { good, "pack\xFF\xFF\xFF\xFF", good.substr(0, 3), "pock" + good.substr(4),
        good.substr(0, good.size() - 4), good.substr(0, 44) };
    packs.push_back(ReadFileBytes(FWK_RSC_PACK));
    ASSERT_GT(packs.back().size(), 1000u);
    // Damaged copies: bytes changed, mostly in the first headers, some cut short.
    std::mt19937 rng(56);
    for (int round = 0; round < 60; ++round) {
        std::string bytes = good;
        for (int n = 1 + static_cast<int>(rng() % 3); n > 0; --n)
            bytes[rng() % 2 ? rng() % 400 : rng() % bytes.size()] = static_cast<char>(rng());
        if (rng() % 5 == 0)
            bytes.resize(rng() % bytes.size());
        packs.push_back(bytes);
    }
    int listed = 0;
    for (size_t i = 0; i < packs.size(); ++i) {
        SCOPED_TRACE(i);
        const std::string path = dir.file("p " + std::to_string(i) + ".pack");
        ASSERT_TRUE(WriteFileBytes(path, packs[i]));
        Listing expected = InMemory(packs[i], path), got = PackLs(dir, path);
        EXPECT_EQ(got.status, expected.status);
        EXPECT_EQ(got.out, expected.out);
        EXPECT_EQ(got.err, expected.err);
        listed += expected.status == 0;
    }
    EXPECT_GE(listed, 4);  // the good ones at least, so the listing was compared too
}

TEST(PackLs, ALargePackListsInLittleMemory)
{
    // 600 MiB of item data without disk blocks between two small items: a lister that read the
    // whole pack would hold it all (over 1 GiB as its buffer grows).
    TempDir dir;
    const uint32_t big = 600u << 20;
    std::vector<packw::Item> items(3);
    items[0].name = "first.txt";
    items[0].command = 'F';
    items[0].data = "1";
    items[1].name = "large.bin";
    items[1].data = std::string(4, '\0');  // grown below, without writing its bytes
    items[2].name = "last.txt";
    items[2].data = "22";
    const std::string small = packw::BuildPack(items);
    auto get = [&](size_t offset) {
        uint32_t v = 0;
        for (int i = 3; i >= 0; --i)
            v = v << 8 | static_cast<unsigned char>(small[offset + i]);
        return v;
    };
    auto put = [](std::string& s, size_t offset, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            s[offset + i] = static_cast<char>(v >> (8 * i));
    };
    // The large item's entry: its length and sizes say big bytes; its data are a hole.
    const size_t at = 4 + get(4);  // after the magic and the first entry
    const uint32_t header = get(at + 20) & 0xFFFF;
    ASSERT_EQ(small.compare(at + 28, 9, "large.bin"), 0);
    std::string head = small.substr(0, at + header), tail = small.substr(at + get(at));
    const uint32_t entryLength = (header + big + 4) & ~3u;
    put(head, at, entryLength);
    put(head, at + 4, big);
    put(head, at + 8, big);
    const std::string path = dir.file("large.pack");
    ASSERT_TRUE(WriteFileBytes(path, head));
    ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(at + entryLength)), 0);
    {
        FILE* f = std::fopen(path.c_str(), "ab");
        ASSERT_TRUE(f);
        ASSERT_EQ(std::fwrite(tail.data(), 1, tail.size(), f), tail.size());
        std::fclose(f);
    }
    Listing r = PackLs(dir, path, true);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "F - 1 1 first.txt\n- - " + std::to_string(big) + " " + std::to_string(big)
            + " large.bin\n- - 2 2 last.txt\n");
    EXPECT_GT(r.peakKiB, 0);
    EXPECT_LT(r.peakKiB, 64 * 1024);
}
