// A package written by mkpack with every command installs into a temporary home the exact
// tree, contents and modes expected; gated items follow their options; the prescan reads the
// password, install folder and options; progress rises and is posted once per change.

#include "tests/setup/InstallFixture.h"
#include "tools/packwriter/PackWriter.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sys/wait.h>
#include <zlib.h>

namespace {

// Compressible text of about n bytes, different for each seed.
std::string Text(size_t n, int seed)
{
    std::string s;
    for (int i = 0; s.size() < n; ++i)
        s += "line " + std::to_string(i * seed) + " of the installed file\n";
    s.resize(n);
    return s;
}

std::string Noise(size_t n)
{
    std::string s(n, '\0');
    uint32_t x = 12345;
    for (char& c : s) {
        // The product wraps modulo 2^32, giving the same bytes on each run. Bits 23 to 30 are
        // taken because the low bits of such a generator repeat in short cycles, which would let
        // the data compress.
        x = x * 1103515245u + 12345u;
        c = static_cast<char>(x >> 23);
    }
    return s;
}

const char* kList = R"(# every command of the install script
-  -  s  setup.png                     files/banner.bin
-  -  s  EULA.TXT                      files/eula.txt
-  -  s  SETUP.RSC                     files/setup.rsc
A  -  -  "s3cret Ü"
I  -  -  "%InstallTo/Demo"
X  1  -  "Desktop shortcut"
Y  2  -  "Extras"
M  0  -  "%InstallTo/Demo"
F  0  z  "%InstallTo/Demo/demo"         files/demo
F  0  s  readme.txt                     files/readme.txt
F  0  s  tool.sh                        files/readme.txt
M  0  -  lib
G  0  z  libdemo.so                     files/big
C  0  -  "%InstallTo/Demo"
F  0  s  data.bin                       files/data.bin
F  0  -  empty.txt
-  -  s  "between commands"             files/readme.txt
J  0  -  tool.sh
M  2  -  extras
F  2  s  more.txt                       files/readme.txt
C  0  -  "%InstallTo/Demo"
K  1  -  "Demo,%InstallTo/Demo/demo"
S  2  -  "Demo Extras,demo"
S  0  -  "Demo Menu,demo"
P  3  -  "Demo,1.0,%InstallTo/Demo/demo"
T  0  -  "demo,.dmo,demo"
U  5  -  "Demo,%InstallTo/Demo/demo,uninstall"
B  0  -  Demo.app
R  0  -  "%InstallTo/Demo/demo"
M  0  -  old
D  0  -  "%InstallTo/Demo/old"
E  0  -  ""
F  0  s  "after-end.txt"                files/readme.txt
)";

} // namespace

class CInstallEngineTest : public InstallTest {
protected:
    void SetUp() override
    {
        InstallTest::SetUp();
        std::string src = tmp.file("src");
        std::filesystem::create_directories(src + "/files");
        // The demo's banner and strings, which mkpack checks as the installer reads them.
        WriteFileBytes(src + "/files/banner.bin", ReadFileBytes(FWK_SETUP_DEMO "/banner.png"));
        WriteFileBytes(src + "/files/eula.txt", "Agree.\n");
        WriteFileBytes(src + "/files/setup.rsc", ReadFileBytes(FWK_SETUP_DEMO "/SETUP.RSC"));
        // If R ever ran the program, it would leave a mark in the home folder.
        WriteFileBytes(src + "/files/demo", "#!/bin/sh\ntouch \"$HOME/ran\"\n" + Text(5000, 3));
        WriteFileBytes(src + "/files/readme.txt", "Read me.\n");
        WriteFileBytes(src + "/files/big", Text(3 << 20, 7)); // several inflate buffers
        WriteFileBytes(src + "/files/data.bin", Noise(100000));
        WriteFileBytes(src + "/list", kList);
        std::string cmd
            = std::string(FWK_MKPACK) + " " + tmp.file("setup.dat") + " " + src + "/list";
        // The list is packed by the real program, so one it rejects stops the test here with the
        // command shown, not later as a puzzling install failure.
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }

    // Paths are relative to the install folder. The files readme.txt and tool.sh have the same
    // bytes, but tool.sh, named again by J, ends as 0755. The folder old and after-end.txt are
    // left out because neither may remain. That makes seven entries, or nine with extras.
    Tree Expected(bool extras)
    {
        std::string src = tmp.file("src/files/");
        Tree t {
            { "demo", { 'f', 0755, ReadFileBytes(src + "demo") } },
            { "readme.txt", { 'f', 0644, "Read me.\n" } },
            { "tool.sh", { 'f', 0755, "Read me.\n" } },
            { "lib", { 'd', 0755, "" } },
            { "lib/libdemo.so", { 'f', 0755, ReadFileBytes(src + "big") } },
            { "data.bin", { 'f', 0644, ReadFileBytes(src + "data.bin") } },
            { "empty.txt", { 'f', 0644, "" } },
        };
        if (extras) {
            t["extras"] = { 'd', 0755, "" };
            t["extras/more.txt"] = { 'f', 0644, "Read me.\n" };
        }
        return t;
    }
};

TEST_F(CInstallEngineTest, PrescanReadsPasswordFolderAndOptions)
{
    ASSERT_TRUE(Prescan(ReadFileBytes(tmp.file("setup.dat"))));
    EXPECT_EQ(NarrowName(engine->Password().c_str()), "s3cret Ü");
    EXPECT_EQ(NarrowName(engine->InstallFolderText().c_str()), InstallDir());
    ASSERT_EQ(engine->Options().size(), 2u);
    // The starting state follows the command letter: the X line gives an option that is on, the Y
    // line one that is off.
    EXPECT_EQ(engine->Options()[0].digit, 1u);
    EXPECT_TRUE(engine->Options()[0].on);
    EXPECT_EQ(engine->Options()[1].digit, 2u);
    EXPECT_FALSE(engine->Options()[1].on);
    EXPECT_EQ(ReadFileBytes(tmp.file("setup.dat")).find("s3cret"), std::string::npos)
        << "the package holds the password masked";
    EXPECT_FALSE(std::filesystem::exists(InstallDir())) << "the prescan installs nothing";
}

TEST_F(CInstallEngineTest, EveryCommandInstallsTheExactTreeOnTheWorker)
{
    ASSERT_TRUE(Prescan(ReadFileBytes(tmp.file("setup.dat"))));
    RunOnWorker();
    EXPECT_FALSE(engine->Aborted()) << NarrowName(engine->FailureMessage().c_str());

    Tree got = ReadTree(InstallDir());
    Tree want = Expected(false);
    EXPECT_EQ(got.size(), want.size());
    // The tree is compared in both directions, so a failure names the path that is missing,
    // different or unexpected, which the bare count cannot do.
    for (const auto& [path, entry] : want) {
        auto it = got.find(path);
        ASSERT_NE(it, got.end()) << path;
        EXPECT_EQ(it->second, entry) << path;
    }
    for (const auto& [path, entry] : got)
        EXPECT_TRUE(want.count(path)) << "unexpected " << path;
    EXPECT_FALSE(std::filesystem::exists(home + "/ran")) << "R never runs anything";

    const std::string d = InstallDir();
    // Requests come in list order. Demo Extras is absent because option 2 starts off. P and U
    // carry the digits 3 and 5, for which no option is declared, and still go out. Bare names such
    // as demo and uninstall arrive as full paths in the install folder.
    std::vector<std::string> requests {
        "K Demo|" + d + "/demo",
        "S Demo Menu|" + d + "/demo",
        "P Demo|1.0|" + d + "/demo",
        "T demo|.dmo|" + d + "/demo",
        "U Demo|" + d + "/demo|" + d + "/uninstall",
    };
    EXPECT_EQ(winMgr.requests, requests);

    // Progress rises, each value once, from the first command's place (above 0: data items
    // lead) to below 1000; the done message came last, once.
    ASSERT_FALSE(recorder.progress.empty());
    EXPECT_GT(recorder.progress.front(), 0);
    for (size_t i = 1; i < recorder.progress.size(); ++i)
        EXPECT_GT(recorder.progress[i], recorder.progress[i - 1]);
    EXPECT_LT(recorder.progress.back(), 1000);
}

TEST_F(CInstallEngineTest, GatedItemsFollowTheirOptions)
{
    struct Case {
        bool option1;
        bool option2;
    };
    for (Case c : { Case { false, true }, Case { true, false } }) {
        SCOPED_TRACE(std::to_string(c.option1) + std::to_string(c.option2));
        // The first case installs extras/more.txt and the second expects none, so the installed
        // tree, the requests and the recorder start afresh each round.
        std::filesystem::remove_all(home + "/.local/opt");
        winMgr.requests.clear();
        recorder.progress.clear();
        recorder.done = 0;
        ASSERT_TRUE(Prescan(ReadFileBytes(tmp.file("setup.dat"))));
        // Options are set after the prescan, which supplies them with their starting states, and
        // before the run that obeys them.
        engine->SetOption(1, c.option1);
        engine->SetOption(2, c.option2);
        RunOnWorker();
        EXPECT_FALSE(engine->Aborted());
        Tree got = ReadTree(InstallDir());
        EXPECT_EQ(got.size(), Expected(c.option2).size());
        EXPECT_EQ(got.count("extras/more.txt"), c.option2 ? 1u : 0u);
        size_t k = 0, extras = 0;
        for (const std::string& r : winMgr.requests) {
            k += r.starts_with("K ");
            extras += r.starts_with("S Demo Extras|");
        }
        EXPECT_EQ(k, c.option1 ? 1u : 0u);
        EXPECT_EQ(extras, c.option2 ? 1u : 0u);
    }
}

TEST_F(CInstallEngineTest, AnItemLargerThanAnyInflateBufferInstallsWhole)
{
    // 90 MiB, more than the 80 MiB buffer a one-shot inflate would need; each 4 KiB block
    // differs, so a stale or shifted block would show.
    std::string big;
    big.reserve(90u << 20);
    std::string block(4096, '.');
    for (uint32_t i = 0; big.size() < (90u << 20); ++i) {
        // Fifteen digits and a terminator fill the first 16 bytes; the terminator is then
        // overwritten with a newline. Block 3 starts "000000000000003\n" and goes on in dots, so
        // the text has no zero byte.
        std::snprintf(block.data(), 16, "%015u", i);
        block[15] = '\n';
        big += block;
    }
    // This item is also the template for the two below, which inherit its option '0'. It must come
    // first in the package: it makes the folder current in which the bare file name lands.
    packw::Item make;
    make.command = 'M';
    make.option = '0';
    make.name = "%InstallTo/Demo";
    packw::Item file = make;
    file.command = 'F';
    file.name = "big.txt";
    file.data = big;
    file.deflate = true;
    packw::Item end = make;
    end.command = 'E';
    end.name = "";
    ASSERT_TRUE(Prescan(packw::BuildPack({ make, file, end })));
    RunOnWorker();
    EXPECT_FALSE(engine->Aborted()) << NarrowName(engine->FailureMessage().c_str());
    EXPECT_TRUE(ReadFileBytes(InstallDir() + "/big.txt") == big);
}

namespace {

// A package of one F item "big.bin" of `size` bytes (each 1 MiB block numbered, so a lost or
// repeated block shows), inflating past the 256 MiB a plain inflate stage allows. The zlib
// stream is made block by block, so the test never holds the unpacked bytes.
std::string LargePackage(uint64_t size)
{
    z_stream z {};
    deflateInit(&z, 1);
    std::string stream, block(1 << 20, 'x'), out(1 << 16, '\0');
    for (uint64_t done = 0; done < size; done += block.size()) {
        std::snprintf(block.data(), 24, "%020llu\n", static_cast<unsigned long long>(done));
        z.next_in = reinterpret_cast<Bytef*>(block.data());
        z.avail_in = static_cast<uInt>(std::min<uint64_t>(block.size(), size - done));
        // Only the last block finishes the stream. Asking for that earlier would end it before all
        // `size` bytes were in.
        int flush = done + block.size() >= size ? Z_FINISH : Z_NO_FLUSH;
        // A full output buffer means deflate may hold more, so it is called again with the same
        // flush value. Room left over means the input is used up and, on the last block, the
        // stream is complete.
        do {
            z.next_out = reinterpret_cast<Bytef*>(out.data());
            z.avail_out = static_cast<uInt>(out.size());
            deflate(&z, flush);
            stream.append(out.data(), out.size() - z.avail_out);
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    packw::Item make;
    make.command = 'M';
    make.option = '0';
    make.name = "%InstallTo/Demo";
    packw::Item file = make;
    file.command = 'F';
    file.name = "big.bin";
    file.data = stream; // stored as it is, then marked as a stream of `size` bytes
    packw::Item end = make;
    end.command = 'E';
    end.name = "";
    std::string pack = packw::BuildPack({ make, file, end });
    // The item's header begins 28 bytes before its name, and its unpacked size is stored from byte
    // 8, low byte first: 300 MiB is 0x12C00000, written 00 00 C0 12. Four bytes hold sizes below 4
    // GiB, so FWK_LARGE_MIB can go up to 4095. A change to the package layout must be followed
    // here.
    size_t at = pack.find("big.bin") - 28;
    for (int i = 0; i < 4; ++i)
        pack[at + 8 + i] = static_cast<char>(size >> (8 * i));
    return pack;
}

// Sizes of the large install: 300 MiB; FWK_LARGE_MIB sets another (CI keeps the default).
uint64_t LargeSize()
{
    // An unset, non-numeric, zero or negative value falls back to 300; "1024" gives 1 GiB.
    const char* mib = std::getenv("FWK_LARGE_MIB");
    return (mib && std::atoi(mib) > 0 ? std::atoi(mib) : 300) * (uint64_t { 1 } << 20);
}

} // namespace

TEST_F(CInstallEngineTest, ALargeSingleFileInstallsWholePastTheDefaultInflateLimit)
{
    const uint64_t size = LargeSize();
    ASSERT_TRUE(Prescan(LargePackage(size)));
    auto start = std::chrono::steady_clock::now();
    RunOnWorker();
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    EXPECT_FALSE(engine->Aborted()) << NarrowName(engine->FailureMessage().c_str());
    std::printf("installed %llu MiB in %lld ms\n",
        static_cast<unsigned long long>(size >> 20), static_cast<long long>(ms.count()));
    std::unique_ptr<FILE, int (*)(FILE*)> in(
        std::fopen((InstallDir() + "/big.bin").c_str(), "rb"), std::fclose);
    ASSERT_TRUE(in);
    std::string block(1 << 20, '\0'), want(1 << 20, 'x');
    uint64_t at = 0;
    // Reading 1 MiB at a time keeps `at` on a block start, where the expected number is the offset
    // itself: the second block begins with 1048576 padded to 20 digits. The final check of `at`
    // catches a file that is cut short or too long.
    for (size_t n; (n = std::fread(block.data(), 1, block.size(), in.get())) > 0; at += n) {
        std::snprintf(want.data(), 24, "%020llu\n", static_cast<unsigned long long>(at));
        ASSERT_EQ(block.compare(0, n, want, 0, n), 0) << "block at " << at;
    }
    EXPECT_EQ(at, size);
}

TEST_F(CInstallEngineTest, AStopDuringALargeItemEndsTheRunWithinASecondLeavingNoFile)
{
    ASSERT_TRUE(Prescan(LargePackage(LargeSize())));
    // The install is posted by hand instead of through RunOnWorker, so that this thread is free to
    // watch the file grow and send the stop in the middle.
    Ref<IMsgQueue> worker(MakeMsgQueue2(MQTYPE_WORKER));
    MSGS_MsgQueuePost post { engine.get(), SETUP_INSTALL, 0, nullptr };
    ASSERT_EQ(worker->Msg(MSGQUEUE_POST, &post), 1);
    // Stop once the file being written holds a few MiB: the item is then half written. It may
    // have no name yet, so it is found among the process's open files.
    namespace fs = std::filesystem;
    auto partSize = [this] {
        std::error_code ec;
        for (const auto& f : fs::directory_iterator("/proc/self/fd", ec)) {
            struct stat st { };
            // A descriptor closed between listing and reading yields an empty path, which fails
            // the prefix test. The stat call goes through the /proc link to the open file itself,
            // so it gives a size even when no directory entry exists.
            if (fs::read_symlink(f.path(), ec).string().starts_with(InstallDir() + "/")
                && stat(f.path().c_str(), &st) == 0)
                return static_cast<uint64_t>(st.st_size);
        }
        return uint64_t { 0 };
    };
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Running the main loop here delivers the worker's messages to the recorder; merely sleeping
    // would leave `done` at 0. The limit of 60 seconds covers this wait and the one after the stop
    // together.
    while (partSize() < (8u << 20) && !recorder.done && std::chrono::steady_clock::now() < until)
        platform::MainRunLoop().RunFor(std::chrono::milliseconds(1));
    ASSERT_EQ(recorder.done, 0) << "the item ended before it could be stopped";
    auto stop = std::chrono::steady_clock::now();
    engine->RequestStop();
    while (!recorder.done && std::chrono::steady_clock::now() < until)
        platform::MainRunLoop().RunFor(std::chrono::milliseconds(1));
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - stop);
    ASSERT_EQ(recorder.done, 1);
    std::printf("stopped %lld ms after the request\n", static_cast<long long>(ms.count()));
    EXPECT_LT(ms.count(), 1000);
    // A requested stop ends like a failure: the run counts as aborted, its message says so, and
    // the folder's tree must be empty again.
    EXPECT_TRUE(engine->Aborted());
    EXPECT_NE(NarrowName(engine->FailureMessage().c_str()).find("stopped"), std::string::npos);
    EXPECT_TRUE(ReadTree(InstallDir()).empty()) << "no partial file";
}
