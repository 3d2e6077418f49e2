// mkpack's output: it never writes over what it reads, never through what stands at a name in
// OUT's folder, leaves nothing of its own behind when it fails, and packs a folder without
// reaching out of it. mkpack runs as a program on copies of the demo package's sources.

#include "tests/support/TestFiles.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <zlib.h>

namespace fs = std::filesystem;

// The test's helpers are members of its fixture: in a unity build, every test file of the folder
// shares one translation unit and one anonymous namespace.
class MkPackOutput : public ::testing::Test {
protected:
    struct Result {
        int status;
        std::string err;
    };

    // Runs mkpack in the test's folder; a run that hangs is ended after a generous while.
    Result MkPack(const std::string& args, const std::string& prefix = "")
    {
        const std::string line = "cd " + dir.path() + " && " + prefix + "timeout 30 " + FWK_MKPACK
            + " " + args + " 2>" + dir.file("err.txt");
        const int raw = std::system(line.c_str());
        Result r { WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFileBytes(dir.file("err.txt")) };
        std::remove(dir.file("err.txt").c_str());
        return r;
    }

    // The demo package's list and sources, in the test's folder "demo".
    void CopyDemo()
    {
        fs::copy(FWK_SETUP_DEMO, dir.file("demo"), fs::copy_options::recursive);
        fs::remove(dir.file("demo/CMakeLists.txt"));
    }

    // Writes a file under the test's folder, making its folders.
    bool Write(const std::string& name, const std::string& bytes)
    {
        fs::create_directories(fs::path(dir.file(name)).parent_path());
        return WriteFileBytes(dir.file(name), bytes);
    }

    static bool IsRegular(const std::string& path)
    {
        struct stat st;
        return lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    }

    // Everything under a folder by relative path: a file's bytes, a link's target, what else
    // stands there.
    static std::map<std::string, std::string> Snapshot(const std::string& folder)
    {
        std::map<std::string, std::string> all;
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder)) {
            const std::string name = e.path().lexically_relative(folder).generic_string();
            if (e.is_symlink())
                all[name] = "link to " + fs::read_symlink(e.path()).string();
            else if (e.is_regular_file())
                all[name] = "file " + ReadFileBytes(e.path().string());
            else
                all[name] = e.is_directory() ? "folder" : "other";
        }
        return all;
    }

    static uint32_t U32(const std::string& s, size_t at)
    {
        uint32_t v = 0;
        for (int i = 3; i >= 0; --i)
            v = (v << 8) | static_cast<unsigned char>(s[at + i]);
        return v;
    }

    TempDir dir;
};

TEST_F(MkPackOutput, AnOutputThatIsItsInputIsRefusedAndTheInputKept)
{
    CopyDemo();
    fs::create_directories(dir.file("demo/payload/old"));
    ASSERT_TRUE(Write("demo/payload/old/x.pack", "an older pack"));
    ASSERT_EQ(link(dir.file("demo/payload/README.txt").c_str(), dir.file("readme-link").c_str()), 0);
    const auto before = Snapshot(dir.path());
    struct Case {
        const char* args;
        const char* named; // what the message names
    };
    for (const Case& c : {
             Case { "demo/setup.lst demo/setup.lst", "demo/setup.lst: is the list" },
             Case { "demo/payload/README.txt demo/setup.lst", "is the output demo/payload/README.txt" },
             Case { "demo/banner.png demo/setup.lst", "is the output demo/banner.png" },
             // A hard link to a source is the same file.
             Case { "readme-link demo/setup.lst", "is the output readme-link" },
             Case { "demo/payload/README.txt demo/payload", "demo/payload/README.txt: lies in the folder" },
             // An older pack inside the folder, and a new one that would be made there.
             Case { "demo/payload/old/x.pack demo/payload", "demo/payload/old/x.pack: lies in the folder" },
             Case { "demo/payload/new.pack demo/payload", "demo/payload/new.pack: lies in the folder" },
             Case { "demo/new.pack demo", "demo/new.pack: lies in the folder" },
             Case { "-s readme-link demo/payload", "is the output readme-link" },
         }) {
        SCOPED_TRACE(c.args);
        const Result r = MkPack(c.args);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_TRUE(Snapshot(dir.path()) == before);
    }
    // The same list packs into a file beside it.
    EXPECT_EQ(MkPack("demo.dat demo/setup.lst").status, 0);
}

TEST_F(MkPackOutput, WhatStandsAtTheOldTemporaryNameIsNeitherFollowedNorConsumed)
{
    ASSERT_TRUE(Write("tree/a.txt", "a"));
    ASSERT_TRUE(Write("victim", "the victim's bytes"));
    ASSERT_EQ(symlink("victim", dir.file("out.dat.part").c_str()), 0);
    ASSERT_EQ(mkfifo(dir.file("fifo.dat.part").c_str(), 0600), 0);
    ASSERT_TRUE(Write("own.dat.part", "the user's own file"));
    const auto before = Snapshot(dir.path());
    for (const char* out : { "out.dat", "fifo.dat", "own.dat" }) {
        SCOPED_TRACE(out);
        const Result r = MkPack(std::string(out) + " tree");
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(IsRegular(dir.file(out)));
        EXPECT_EQ(ReadFileBytes(dir.file(out)).substr(0, 4), "pack");
    }
    // Every name that stood there is as it was, and nothing else is left.
    auto after = Snapshot(dir.path());
    for (const char* out : { "out.dat", "fifo.dat", "own.dat" })
        after.erase(out);
    EXPECT_TRUE(after == before);
}

TEST_F(MkPackOutput, AFailedRunNamesTheOutputAndTheCauseAndLeavesNothing)
{
    std::mt19937 rng(5);
    std::string noise(200000, '\0');
    for (char& c : noise)
        c = static_cast<char>(rng());
    ASSERT_TRUE(Write("tree/noise", noise));
    ASSERT_TRUE(Write("out/keep.dat", "the previous pack"));
    ASSERT_TRUE(Write("bad.lst", "F 0 s name missing-file\n"));
    const auto before = Snapshot(dir.path());
    struct Case {
        const char* args;
        const char* prefix;
        const char* message;
    };
    for (const Case& c : {
             Case { "nosuch/x.dat tree", "", "mkpack: cannot write nosuch/x.dat: No such file or directory\n" },
             // Writes past 64 KiB fail (the signal ignored, the write reports it).
             Case { "out/keep.dat tree", "trap '' XFSZ; ulimit -f 64; ",
                 "mkpack: cannot write out/keep.dat: File too large\n" },
             Case { "--unchecked out/keep.dat bad.lst", "", nullptr },
         }) {
        SCOPED_TRACE(c.args);
        const Result r = MkPack(c.args, c.prefix);
        EXPECT_EQ(r.status, 1);
        if (c.message) {
            EXPECT_EQ(r.err, c.message);
        }
        EXPECT_TRUE(Snapshot(dir.path()) == before);
    }
}

TEST_F(MkPackOutput, AFolderIsPackedWithoutReachingOutOfIt)
{
    ASSERT_TRUE(Write("tree/a.txt", "inside"));
    ASSERT_TRUE(Write("private", "a private file"));
    fs::create_directories(dir.file("tree/sub"));
    ASSERT_EQ(symlink("../a.txt", dir.file("tree/sub/to-a").c_str()), 0);
    ASSERT_EQ(symlink("nothing", dir.file("tree/dangling").c_str()), 0);
    ASSERT_EQ(symlink("sub", dir.file("tree/to-sub").c_str()), 0);
    ASSERT_EQ(mkfifo(dir.file("tree/fifo").c_str(), 0600), 0);
    const Result r = MkPack("t.pack tree");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err,
        "mkpack: warning: tree/dangling: skipped: a link that leads nowhere\n"
        "mkpack: warning: tree/fifo: skipped: a FIFO\n"
        "mkpack: warning: tree/to-sub: skipped: a link to a folder, which is not followed\n");
    // a.txt, then the link inside the folder with a.txt's content.
    const std::string pack = ReadFileBytes(dir.file("t.pack"));
    const size_t second = 4 + U32(pack, 4);
    EXPECT_EQ(pack.substr(4 + 28, 6), std::string("a.txt\0", 6));
    EXPECT_EQ(pack.substr(second + 28, 11), std::string("sub/to-a\0\0\0", 11));
    EXPECT_EQ(pack.substr(second + 40, 6), "inside");

    // A link to a file outside the folder, however it is written, is refused, naming it.
    const auto before = Snapshot(dir.path());
    for (const std::string& target : { std::string("../private"), dir.file("private"),
             std::string("sub/../../private"), std::string("../tree/../private") }) {
        SCOPED_TRACE(target);
        ASSERT_EQ(symlink(target.c_str(), dir.file("tree/out").c_str()), 0);
        const Result refused = MkPack("t.pack tree");
        EXPECT_EQ(refused.status, 1);
        EXPECT_EQ(refused.err.rfind("mkpack: tree/out: a link that leads out of the folder being packed", 0), 0u)
            << refused.err;
        fs::remove(dir.file("tree/out"));
        EXPECT_TRUE(Snapshot(dir.path()) == before);
    }
}

TEST_F(MkPackOutput, AFileSwappedForALinkOutOfTheFolderWhileItIsPackedIsRefused)
{
    // The last file packed is swapped, again and again, for a link to a private file outside
    // the folder and back: the listing may see either, and the read the other.
    ASSERT_TRUE(Write("private", "a private file"));
    ASSERT_TRUE(Write("keep", "inside"));
    for (int i = 0; i < 400; ++i)
        ASSERT_TRUE(Write("tree/f" + std::to_string(1000 + i), std::string(2000, static_cast<char>('a' + i % 26))));
    ASSERT_EQ(link(dir.file("keep").c_str(), dir.file("tree/z").c_str()), 0);
    std::atomic<bool> stop = false;
    std::thread swapper([&] {
        const std::string z = dir.file("tree/z"), l = dir.file("swap-link"), f = dir.file("swap-file");
        while (!stop) {
            symlink("../private", l.c_str());
            rename(l.c_str(), z.c_str());
            link(dir.file("keep").c_str(), f.c_str());
            rename(f.c_str(), z.c_str());
        }
    });
    // Each run packs the file inside or refuses the link, whenever it met it; never the private
    // file (the old code packed it in about one run of four).
    for (int run = 0; run < 40; ++run) {
        const Result r = MkPack("t.pack tree");
        if (r.status == 0) {
            EXPECT_EQ(ReadFileBytes(dir.file("t.pack")).find("a private file"), std::string::npos);
        } else {
            EXPECT_EQ(r.status, 1);
            EXPECT_NE(r.err.find("leads out of the folder being packed"), std::string::npos) << r.err;
        }
    }
    stop = true;
    swapper.join();
}

TEST_F(MkPackOutput, ItemsAfterOneThatCouldNotBeDeflatedAreTheStreamsZlibMakes)
{
    // The deflate stream is kept from item to item: one given up on (noise that does not shrink)
    // leaves nothing in it for the next.
    std::mt19937 rng(3);
    std::string noise(300000, '\0');
    for (char& c : noise)
        c = static_cast<char>(rng());
    const std::string text = std::string(70000, 'x') + "end";
    ASSERT_TRUE(Write("tree/1", text));
    ASSERT_TRUE(Write("tree/2", noise));
    ASSERT_TRUE(Write("tree/3", text));
    ASSERT_EQ(MkPack("t.pack tree").status, 0);
    const std::string pack = ReadFileBytes(dir.file("t.pack"));
    uLongf size = compressBound(static_cast<uLong>(text.size()));
    std::string expected(size, '\0');
    ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(expected.data()), &size,
                  reinterpret_cast<const Bytef*>(text.data()), static_cast<uLong>(text.size()),
                  Z_DEFAULT_COMPRESSION),
        Z_OK);
    expected.resize(size);
    size_t at = 4;
    for (const char* name : { "1", "2", "3" }) {
        SCOPED_TRACE(name);
        ASSERT_EQ(pack[at + 28], *name);
        const uint32_t stored = U32(pack, at + 4);
        const std::string data = pack.substr(at + 32, stored);
        EXPECT_TRUE(*name == '2' ? data == noise : data == expected);
        at += U32(pack, at);
    }
}
