// Hostile and broken packages and hostile surroundings: each run ends as a failure that names
// what went wrong, with no file outside the install folder, nothing written through a link and
// no half-written or temporary file left; a package that is damaged installs nothing at all.
// A stop request ends the run between items.

#include "fwkc/sdk/IRscMgr.h"
#include "tests/setup/InstallFixture.h"
#include "tests/setup/PackItem.h"
#include "tools/packwriter/PackWriter.h"

#include <csignal>
#include <filesystem>
#include <functional>
#include <sys/resource.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Rows are added until the text reaches 400000 bytes. That is well past the 64 KiB limit of the
// disk-full case, and its deflated stream is long enough for the bad-zlib case to flip bytes 200
// to 259.
std::string BigText()
{
    std::string s;
    for (int i = 0; s.size() < 400000; ++i)
        s += "row " + std::to_string(i) + " of the large file\n";
    return s;
}

// "pack", the items, the end word; *appAt receives the offset of the item named "app.txt".
std::string Build(const std::vector<packw::Item>& items, size_t* appAt)
{
    // The four bytes of "pack" come first, so offsets handed out through appAt count from the
    // start of the package, not from the first item.
    std::string out = "pack";
    for (const packw::Item& item : items) {
        // A substring match, because some cases put folders before the name, as in
        // "../../../escaped/app.txt". The control-character name "app\n.txt" does not match and
        // leaves *appAt as it was, which does no harm since that case damages no bytes.
        if (item.name.find("app.txt") != std::string::npos)
            *appAt = out.size();
        std::string error;
        out += packw::EncodeEntry(item, error);
    }
    // The literal holds no zero byte, so appending it as a C string adds all four bytes of the end
    // word.
    return out + "\xff\xff\xff\xff";
}

// Overwrites four bytes in place, lowest byte first: 0x7ffffff0 is stored as f0 ff ff 7f. The
// string does not grow, so at + 3 must already lie inside it.
void PutU32(std::string& bytes, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>(v >> (8 * i));
}

// The reverse of PutU32: starts at the highest byte and shifts it up as the lower ones follow. The
// cast to unsigned char keeps a byte of 0x80 or more from being sign-extended over the others.
uint32_t GetU32(const std::string& bytes, size_t at)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

// One row of the table below. The package is built with appName, damage alters its bytes, the tree
// is recorded, and then before prepares the disk or the process. What before plants is therefore
// missing from the recorded tree.
struct Hostile {
    const char* name;
    std::string appName; // the third item's argument
    // The offsets the cases use from the start of the entry: 0 is the entry length, 8 the unpacked
    // size, 20 the distance to the zlib stream.
    std::function<void(std::string&, size_t)> damage; // on the bytes, at the app item
    std::function<bool(const std::string& home)> before; // false: the case cannot run here
    // When true, Prescan must return false and the worker is not started; when false, Prescan must
    // accept the package and the failure has to come from the run.
    bool damagedPackage; // refused before anything runs
    const char* messagePart; // found in the failure message
};

// Answers the package strings of the failures, as the package's resource script would.
class PackageStrings : public IMObject {
public:
    // Answers string requests and returns 0 to other messages. The result is a pointer to a wide
    // literal, which lives as long as the program, so the caller has nothing to free.
    MRESULT Msg(unsigned int msg, void* param) override
    {
        if (msg != RSCMGR_RSC_ADR)
            return 0;
        switch (ParamValue(param)) {
        case CInstallEngine::kStrNoCommands:
            return reinterpret_cast<MRESULT>(L"[363 no commands]");
        case CInstallEngine::kStrNoEnd:
            return reinterpret_cast<MRESULT>(L"[380 no end]");
        case CInstallEngine::kStrBadCommand:
            // The trailing space matters: the command letter is appended to this text, giving
            // "[381 bad command] Q".
            return reinterpret_cast<MRESULT>(L"[381 bad command] ");
        default:
            return reinterpret_cast<MRESULT>(L"*bad rsc*");
        }
    }
};

} // namespace

class InstallHostileTest : public InstallTest { };

TEST_F(InstallHostileTest, EachEndsAsAFailureAndLeavesNothingOutsideOrHalfWritten)
{
    const std::string big = BigText();
    auto nothing = [](std::string&, size_t) {};
    auto always = [](const std::string&) { return true; };
    const std::vector<Hostile> cases = {
        { "truncated by one byte", "app.txt", [](std::string& b, size_t) { b.pop_back(); }, always,
            true, "damaged" },
        { "entry length 0", "app.txt", [](std::string& b, size_t at) { PutU32(b, at, 0); }, always,
            true, "bad entry length" },
        { "entry length past the end", "app.txt",
            [](std::string& b, size_t at) { PutU32(b, at, 0x7ffffff0); }, always, true,
            "bad entry length" },
        { "bad zlib data", "app.txt",
            [](std::string& b, size_t at) {
                // Byte 20 of the entry gives the distance to the stream. One byte is enough for a
                // distance below 256, which the short name app.txt keeps to; the cast stops a
                // value over 127 from turning negative.
                size_t data = at + static_cast<unsigned char>(b[at + 20]);
                // The damage starts 200 bytes in, so the stream's own header stays whole. Prescan
                // accepts the package and the fault shows up when the item is unpacked.
                for (size_t i = 200; i < 260; ++i)
                    b[data + i] ^= 0x5a;
            },
            always, false, "damaged data for: " },
        { "unpacked size larger than the stream", "app.txt",
            [](std::string& b, size_t at) { PutU32(b, at + 8, GetU32(b, at + 8) + 1000); }, always,
            false, "damaged data for: " },
        { "unpacked size smaller than the stream", "app.txt",
            [](std::string& b, size_t at) { PutU32(b, at + 8, GetU32(b, at + 8) - 1000); }, always,
            false, "damaged data for: " },
        { "../ name", "../../../escaped/app.txt", nothing, always, false, "climbs" },
        { "control character", "app\n.txt", nothing, always, false, "control character" },
        { "name longer than a path", std::string(300, 'n') + "/app.txt", nothing, always, false,
            "too long" },
        { "a link planted at the target", "app.txt", nothing,
            [](const std::string& home) {
                fs::create_directories(home + "/.local/opt/Demo");
                WriteFileBytes(home + "/outside.txt", "original");
                // The link stands exactly where the third item would be written, and its target
                // already holds "original", so a write that followed the link would show as
                // changed content.
                fs::create_symlink(home + "/outside.txt", home + "/.local/opt/Demo/app.txt");
                return true;
            },
            false, "names a path through a link that stands in the install folder: " },
        // Permission bits do not hold for root, who gets the read-only sysfs folder instead.
        { "a read-only target folder", geteuid() == 0 ? "/sys/app.txt" : "app.txt", nothing,
            [](const std::string& home) {
                fs::create_directories(home + "/.local/opt/Demo");
                // The folder has to exist before its write permission is taken away; with 0555 no
                // new file can be created in it.
                chmod((home + "/.local/opt/Demo").c_str(), 0555);
                return true;
            },
            false, "Cannot write file: " },
        { "file size limit (disk full)", "app.txt", nothing,
            [](const std::string&) {
                struct rlimit lim {
                    64 * 1024, RLIM_INFINITY
                };
                // Reading the present limits first keeps the hard limit as it is. Lowering the
                // soft limit alone lets an ordinary process raise it again after the run.
                getrlimit(RLIMIT_FSIZE, &lim);
                // 65536 bytes leave room for the five bytes of first.txt but not for the 400000 of
                // the app item, so that write fails partway.
                lim.rlim_cur = 64 * 1024;
                signal(SIGXFSZ, SIG_IGN); // a write past the limit then fails instead
                return setrlimit(RLIMIT_FSIZE, &lim) == 0;
            },
            false, "Cannot write file: " },
    };

    for (const Hostile& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one home, so leftovers must go first: an old first.txt or planted link
        // would be taken for this case's result. Both calls accept a path that is not there.
        fs::remove_all(home + "/.local/opt");
        fs::remove(home + "/outside.txt");
        recorder.progress.clear();
        recorder.done = 0;
        size_t appAt = 0;
        std::string pack = Build({ Cmd('M', "%InstallTo/Demo"), Cmd('F', "first.txt", "first"),
                                     Cmd('F', c.appName, big, true), Cmd('E', "") },
            &appAt);
        c.damage(pack, appAt);
        // Taken before c.before runs, so the tree is compared with the state before the case
        // planted anything.
        Tree outsideBefore = ReadTree(tmp.path());
        if (!c.before(home)) {
            // Reached when the file size limit could not be set. Reporting and going on, rather
            // than asserting, lets the remaining cases run.
            ADD_FAILURE() << "cannot set the case up";
            continue;
        }
        bool prescanned = Prescan(pack);
        EXPECT_EQ(prescanned, !c.damagedPackage);
        if (prescanned)
            RunOnWorker();
        struct rlimit lim { };
        getrlimit(RLIMIT_FSIZE, &lim);
        // Undone after every run, whether or not this case lowered it: raising the soft limit to
        // the hard one changes nothing harmful, while a limit left behind would cut off later
        // writes.
        lim.rlim_cur = lim.rlim_max;
        setrlimit(RLIMIT_FSIZE, &lim);
        signal(SIGXFSZ, SIG_DFL);
        // Without write permission on the folder, a user other than root could not delete its
        // contents at the start of the next case. Where the folder was not made, the call fails
        // and the result is ignored.
        chmod((home + "/.local/opt/Demo").c_str(), 0755);

        EXPECT_TRUE(engine->Aborted());
        std::string message = NarrowName(engine->FailureMessage().c_str());
        EXPECT_NE(message.find(c.messagePart), std::string::npos) << message;
        // Left out are damaged packages, which are refused before a target path is worked out, and
        // names that do not expand to app.txt directly in the install folder.
        if (!c.damagedPackage && c.appName == "app.txt") {
            EXPECT_NE(message.find(InstallDir() + "/app.txt"), std::string::npos)
                << "names the path: " << message;
        }

        // Nothing outside the install folder changed or appeared; inside it, only what was
        // installed before the failure, complete, and no temporary file.
        Tree after = ReadTree(tmp.path());
        for (const auto& [path, entry] : after) {
            if (path.starts_with("home/.local/opt"))
                continue;
            // A path with no earlier entry counts as a failure just like one whose entry differs,
            // so new files are caught as well as changed ones.
            auto was = outsideBefore.find(path);
            // The link case plants this file after the tree was recorded, so it would look new;
            // its content is compared further down instead.
            if (path != "home/outside.txt") {
                EXPECT_TRUE(was != outsideBefore.end() && was->second == entry)
                    << "outside: " << path;
            }
        }
        if (fs::exists(home + "/outside.txt")) {
            EXPECT_EQ(ReadFileBytes(home + "/outside.txt"), "original")
                << "written through the link";
        }
        Tree inside = ReadTree(InstallDir());
        if (c.damagedPackage) {
            EXPECT_TRUE(inside.empty()) << "a damaged package installs nothing";
            continue;
        }
        // first.txt may be absent, since a script refused by the check writes nothing, but if it
        // is there it must be whole.
        for (const auto& [path, entry] : inside) {
            if (path == "first.txt") {
                EXPECT_EQ(entry.bytes, "first");
            } else if (path == "app.txt") {
                EXPECT_EQ(entry.type, 'l') << "the planted link stays a link";
            } else {
                // Catches a temporary file under whatever name it was given, because anything
                // other than the two known names fails.
                ADD_FAILURE() << "left behind: " << path;
            }
        }
    }
}

TEST_F(InstallHostileTest, BadCommandsAndMissingEndFailWithThePackagesTexts)
{
    struct Case {
        std::vector<packw::Item> items;
        const char* message;
        bool prescanFails;
    };
    // ':' is the character right after '9' in ASCII, so it tests the upper edge of the digit
    // range.
    packw::Item badDigit = Cmd('F', "x.txt", "x");
    badDigit.option = ':';
    packw::Item lateOption = Cmd('X', "late");
    const std::vector<Case> cases = {
        { { Cmd('M', "%InstallTo/Demo"), Cmd('Q', "what") }, "[381 bad command] Q", false },
        { { Cmd('M', "%InstallTo/Demo"), lateOption }, "[381 bad command] X", false },
        { { Cmd('M', "%InstallTo/Demo"), Cmd('F', "x.txt", "x") }, "[380 no end]", false },
        { { Cmd('M', "%InstallTo/Demo"), badDigit, Cmd('E', "") }, "bad option digit", false },
        { { packw::Item {} }, "[363 no commands]", true },
    };
    PackageStrings strings;
    // The slot now points at an object on this function's stack, so the old manager has to be put
    // back before the function returns.
    IMObject* rscMgr = SwapSlot(GP_RSC_MGR, &strings);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        recorder.done = 0;
        size_t unused = 0;
        bool prescanned = Prescan(Build(c.items, &unused));
        // The default-made item is the one package refused here by Prescan. The others are well
        // formed as bytes, and their faults come out when the run looks at the commands.
        EXPECT_EQ(prescanned, !c.prescanFails);
        if (prescanned)
            RunOnWorker();
        EXPECT_TRUE(engine->Aborted());
        EXPECT_NE(NarrowName(engine->FailureMessage().c_str()).find(c.message), std::string::npos)
            << NarrowName(engine->FailureMessage().c_str());
    }
    SwapSlot(GP_RSC_MGR, rscMgr);
}

TEST_F(InstallHostileTest, AStopRequestEndsTheRunBetweenItems)
{
    // The request comes while item 100 runs (a shortcut, whose request reaches the window
    // manager on the worker): items before it are installed, none after it.
    std::vector<packw::Item> items { Cmd('M', "%InstallTo/Demo") };
    for (int i = 0; i < 200; ++i) {
        // The shortcut goes in just before f100.txt, so the order is the folder, f0 to f99, the
        // shortcut, then f100 onwards.
        if (i == 100)
            items.push_back(Cmd('K', "Stop here,f0.txt"));
        items.push_back(
            Cmd('F', "f" + std::to_string(i) + ".txt", BigText().substr(0, 20000), true));
    }
    items.push_back(Cmd('E', ""));
    size_t unused = 0;
    ASSERT_TRUE(Prescan(Build(items, &unused)));
    // Must be set before the run starts. It only files the request; the engine acts on it once the
    // shortcut item is done.
    winMgr.onShortcut = [this] { engine->RequestStop(); };
    RunOnWorker();
    EXPECT_TRUE(engine->Aborted());
    EXPECT_NE(NarrowName(engine->FailureMessage().c_str()).find("stopped"), std::string::npos);
    Tree inside = ReadTree(InstallDir());
    // f0.txt to f99.txt make 100 entries. The shortcut is not among them, as it is not placed in
    // the install folder.
    EXPECT_EQ(inside.size(), 100u);
    EXPECT_TRUE(inside.count("f99.txt"));
    // f100.txt is the very next item after the request, so its absence shows that no further item
    // was begun.
    EXPECT_FALSE(inside.count("f100.txt"));
}

TEST_F(InstallHostileTest, FoldersThatCannotBeMadeOrEnteredEndTheRunNamingThem)
{
    // The check before the first item looks at the disk: each is refused there, naming the item,
    // and nothing is written.
    struct Case {
        std::vector<packw::Item> items;
        std::string message;
        bool fileThere; // a file stands at Demo/file.txt before the run
    };
    const std::string opt = home + "/.local/opt";
    // Messages are compared whole. For "file.txt/sub" the path named is the part where the file
    // stands, Demo/file.txt, not the full path asked for.
    const std::vector<Case> cases = {
        { { Cmd('M', "%InstallTo/Demo"), Cmd('C', "%InstallTo/missing"), Cmd('F', "x.txt", "x"),
              Cmd('E', "") },
            "Item 2 (%InstallTo/missing): The install script names a folder that does not exist: "
                + opt + "/missing",
            false },
        // A folder that is not there, after a file: found before the file is written.
        { { Cmd('M', "%InstallTo/Demo"), Cmd('F', "x.txt", "x"), Cmd('C', "%InstallTo/Nope"),
              Cmd('E', "") },
            "Item 3 (%InstallTo/Nope): The install script names a folder that does not exist: "
                + opt + "/Nope",
            false },
        { { Cmd('M', "%InstallTo/Demo"), Cmd('C', "file.txt"), Cmd('E', "") },
            "Item 2 (file.txt): The install script names as a folder a file that stands on the "
            "disk: " + opt + "/Demo/file.txt",
            true },
        { { Cmd('M', "%InstallTo/Demo"), Cmd('M', "file.txt/sub"), Cmd('F', "y.txt", "y"),
              Cmd('E', "") },
            "Item 2 (file.txt/sub): The install script names as a folder a file that stands on "
            "the disk: " + opt + "/Demo/file.txt",
            true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Removes the file.txt of an earlier case, which would otherwise stand in the way of one
        // that expects a bare disk.
        fs::remove_all(opt);
        if (c.fileThere) {
            fs::create_directories(opt + "/Demo");
            WriteFileBytes(opt + "/Demo/file.txt", "x");
        }
        recorder.done = 0;
        size_t unused = 0;
        ASSERT_TRUE(Prescan(Build(c.items, &unused)));
        RunOnWorker();
        EXPECT_TRUE(engine->Aborted());
        EXPECT_EQ(NarrowName(engine->FailureMessage().c_str()), c.message);
        // The second case has x.txt ahead of the faulty item, so this shows that the check goes
        // through the whole script before writing.
        EXPECT_FALSE(fs::exists(InstallDir() + "/x.txt"));
        EXPECT_FALSE(fs::exists(InstallDir() + "/y.txt"));
    }
}

TEST_F(InstallHostileTest, AScriptThatWouldFailAnywhereIsRefusedWholeBeforeTheFirstWrite)
{
    // Each fault stands after items that would install; the check finds it first, names the
    // item, and nothing is written: not the install folder, and not in the folder the run was
    // started from, where a relative name without a folder once landed.
    struct Case {
        std::vector<packw::Item> items;
        std::string message;
    };
    // Takes the item by value and returns the changed copy, so a row can set an option inline. The
    // digit is stored as its character code, not as a number from 0 to 9.
    auto option = [](packw::Item item, char digit) {
        item.option = static_cast<uint8_t>(digit);
        return item;
    };
    // In the too-long case the names of 200 and 40 characters are acceptable alone; joined they
    // make 17 + 200 + 1 + 40 = 258 characters after home, so the file is refused and not the
    // folder before it. In the "Demo" case, making Demo/lib also made Demo, which a file may then
    // not replace. A missing end belongs to no item, so that message has no "Item" prefix.
    const std::vector<Case> cases = {
        { { Cmd('F', "notes.txt", "x"), Cmd('M', "%InstallTo/Demo"), Cmd('E', "") },
            "Item 1 (notes.txt): The install script names a relative path before any folder: "
            "notes.txt" },
        // A folder item whose option is off gives the run no folder.
        { { option(Cmd('M', "%InstallTo/Demo"), '3'), Cmd('F', "a.txt", "a"), Cmd('E', "") },
            "Item 2 (a.txt): The install script names a relative path before any folder: a.txt" },
        { { Cmd('M', "%InstallTo/Demo"), Cmd('F', "a.txt", "a"), option(Cmd('F', "b.txt", "b"), ':'),
              Cmd('E', "") },
            "Item 3 (b.txt): The install script has a bad option digit: b.txt" },
        { { Cmd('M', "%InstallTo/Demo"), Cmd('F', "a.txt", "a"), Cmd('F', "x/../../b.txt", "b"),
              Cmd('E', "") },
            "Item 3 (x/../../b.txt): The install script names a path that climbs with \"..\": "
            "x/../../b.txt" },
        { { Cmd('M', "%InstallTo/Demo"), Cmd('F', "a.txt", "a"), Cmd('M', std::string(200, 'd')),
              Cmd('F', std::string(40, 'f'), "b"), Cmd('E', "") },
            "Item 4 (" + std::string(40, 'f') + "): The install script names a path that is too "
            "long: " + home + "/.local/opt/Demo/" + std::string(200, 'd') + "/" + std::string(40, 'f') },
        { { Cmd('M', "%InstallTo/Demo"), Cmd('F', "a.txt", "a"), Cmd('K', "Demo,$x"), Cmd('E', "") },
            "Item 3 (Demo,$x): The install script names a path under the current document's folder "
            "(\"$\"), which the installer has none of: $x" },
        // A folder where the script wrote a file, a file where it made a folder.
        { { Cmd('M', "%InstallTo/Demo"), Cmd('F', "a.txt", "a"), Cmd('C', "a.txt"), Cmd('E', "") },
            "Item 3 (a.txt): The install script names as a folder a file it wrote: " + home
                + "/.local/opt/Demo/a.txt" },
        { { Cmd('M', "%InstallTo/Demo"), Cmd('F', "a.txt", "a"), Cmd('M', "a.txt/sub"),
              Cmd('E', "") },
            "Item 3 (a.txt/sub): The install script names as a folder a file it wrote: " + home
                + "/.local/opt/Demo/a.txt/sub" },
        { { Cmd('M', "%InstallTo/Demo/lib"), Cmd('F', "a.txt", "a"), Cmd('C', "%InstallTo"),
              Cmd('G', "Demo", "b"), Cmd('E', "") },
            "Item 4 (Demo): The install script names as a file a folder it made: " + home
                + "/.local/opt/Demo" },
        { { Cmd('M', "%InstallTo/Demo"), Cmd('F', "a.txt", "a"), Cmd('Q', "what"), Cmd('E', "") },
            "Item 3 (what): [381 bad command] Q" },
        { { Cmd('M', "%InstallTo/Demo"), Cmd('F', "a.txt", "a") }, "[380 no end]" },
    };
    PackageStrings strings;
    IMObject* rscMgr = SwapSlot(GP_RSC_MGR, &strings);
    const std::string started = tmp.file("started");
    fs::create_directories(started);
    const fs::path was = fs::current_path();
    // A relative name resolves against the working directory, so starting in an empty folder makes
    // a stray file visible there.
    fs::current_path(started);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        recorder.done = 0;
        size_t unused = 0;
        ASSERT_TRUE(Prescan(Build(c.items, &unused)));
        // Called without the worker: the check alone has to return false and leave the full
        // message behind.
        EXPECT_FALSE(engine->CheckScript());
        EXPECT_EQ(NarrowName(engine->FailureMessage().c_str()), c.message);
        // The run checks again before its first item, for a caller that did not.
        ASSERT_TRUE(Prescan(Build(c.items, &unused)));
        RunOnWorker();
        EXPECT_TRUE(engine->Aborted());
        EXPECT_EQ(NarrowName(engine->FailureMessage().c_str()), c.message);
        // Looks at the parent of the install folder, so even an empty Demo made by the first item
        // would be noticed.
        EXPECT_FALSE(fs::exists(home + "/.local/opt")) << "written before the fault was found";
        EXPECT_TRUE(fs::is_empty(started)) << "written where the run was started";
    }
    // The working directory belongs to the whole process, so later tests would otherwise start
    // inside this test's temporary folder.
    fs::current_path(was);
    SwapSlot(GP_RSC_MGR, rscMgr);
}
