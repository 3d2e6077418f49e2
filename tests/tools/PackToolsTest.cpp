// mkpack and packls run as programs on small fixtures.

#include "tests/support/TestFiles.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <sys/wait.h>
#include <zlib.h>

namespace {

// Writes lists, source files and folders into a temporary folder, runs mkpack and packls on them
// through the shell, and judges them by exit status, error text and pack bytes. MkPack and PackLs
// both go through Run, which hands back a Result. A pack is checked from two sides: by the listing
// packls prints, and by reading its fields directly with U32 at known offsets, where Inflate and
// ZlibOf tell whether the stored data are the expected stream. The cases of a table share one
// output name, so a pack that one case makes has to be removed before the next case checks that
// none was left.
struct Result {
    int status;
    std::string out;
    std::string err;
};

class PackTools : public ::testing::Test {
protected:
    // Runs a program with its output and errors caught in files.
    Result Run(const std::string& command)
    {
        // The command goes to the shell unquoted, so an argument with spaces or shell characters
        // must bring its own quotes. The two capture files lie directly in the test's folder and
        // the packed folders are subfolders of it, so they never end up in a pack. Each run
        // overwrites them.
        std::string line = command + " >" + dir.file(".out") + " 2>" + dir.file(".err");
        int raw = std::system(line.c_str());
        // std::system gives a wait status, not an exit code. A shell ended by a signal becomes -1,
        // which no test takes for a refusal (1) or a usage error (2).
        Result r { WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFileBytes(dir.file(".out")),
            ReadFileBytes(dir.file(".err")) };
        return r;
    }

    Result MkPack(const std::string& args) { return Run(std::string(FWK_MKPACK) + " " + args); }
    Result PackLs(const std::string& file) { return Run(std::string(FWK_PACKLS) + " " + file); }

    // A folder under the test's own folder, made with its parents.
    std::string Folder(const std::string& name)
    {
        std::string path = dir.file(name);
        // -p accepts a folder that is already there and makes the missing levels, so one call for
        // tree/sub/deeper gives all three.
        std::system(("mkdir -p " + path).c_str());
        return path;
    }

    static void SetTime(const std::string& path, time_t seconds)
    {
        // Access and modification time are both set, with zero nanoseconds, so that the time in
        // the pack can be computed exactly from whole seconds. The assertion below leaves only
        // this helper, not the test that called it.
        struct timespec times[2] = { { seconds, 0 }, { seconds, 0 } };
        ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    }

    TempDir dir;
};

// Reads a little-endian 32-bit field of a pack; at + 3 must lie within the string. In an entry,
// offset 4 holds the stored size and offset 8 the unpacked size.
uint32_t U32(const std::string& s, size_t at)
{
    uint32_t v = 0;
    // Goes from the highest byte down: 28 00 00 00 gives 0x28, which is 40. The cast keeps a byte
    // of 0x80 or more from being sign-extended over the bytes already gathered.
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(s[at + i]);
    return v;
}

// The demo package's banner and resource script: texts that the installer takes.
const std::string kDemoBanner = ReadFileBytes(FWK_SETUP_DEMO "/banner.png");
// Both are read during static initialisation, before any test runs. The macro has to be a string
// literal, since it is joined to the file name by literal concatenation.
const std::string kDemoScript = ReadFileBytes(FWK_SETUP_DEMO "/SETUP.RSC");

// Unpacks a whole zlib stream whose content has at most size bytes. A failure comes back as a
// marker text rather than an assertion, so the caller's comparison fails and shows it.
std::string Inflate(const std::string& stored, size_t size)
{
    std::string out(size, '\0');
    // Holds the room on the way in and the number of bytes made on the way out. A content longer
    // than size makes uncompress fail; a shorter one is cut to its real length below, so that it
    // differs from what the caller expects.
    uLongf n = static_cast<uLongf>(size);
    if (uncompress(reinterpret_cast<Bytef*>(out.data()), &n,
            reinterpret_cast<const Bytef*>(stored.data()), static_cast<uLong>(stored.size()))
        != Z_OK)
        return "<bad stream>";
    return out.substr(0, n);
}

// The stream a single zlib call makes of the whole content: the bytes mkpack writes, however
// it reads the content.
std::string ZlibOf(const std::string& content, int level)
{
    // compressBound is the most that compress2 can need, so the buffer cannot be too small, even
    // for noise at level 0, where the stream is longer than the content. The call then sets size
    // to the real length.
    uLongf size = compressBound(static_cast<uLong>(content.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size,
            reinterpret_cast<const Bytef*>(content.data()), static_cast<uLong>(content.size()), level)
        != Z_OK)
        return "<no stream>";
    return out.substr(0, size);
}

} // namespace

// Fixes the format byte for byte: 4 bytes of magic, an entry of 40 (0x28) and the end mark of 4
// make 48. The entry is 28 fixed bytes, the name padded to 8 and the data padded to 4. Its header
// length, 0x24, is 28 + 8 = 36, where the data begin. The literal needs its explicit length
// because it is full of NUL bytes.
TEST_F(PackTools, OneSmallFileGivesTheseExactBytes)
{
    std::string in = Folder("in");
    ASSERT_TRUE(WriteFileBytes(in + "/a.txt", "hi"));
    // The modification time is stored in the entry, so it has to be fixed for the bytes to be
    // predictable. It is set after the write, which would otherwise replace it with the current
    // time.
    SetTime(in + "/a.txt", 1577836800); // 2020-01-01 00:00:00 UTC
    ASSERT_EQ(MkPack(dir.file("a.pack") + " " + in).status, 0);
    // The file time: (1577836800 * 10^7 + 116444736000000000) ticks = 0x01D5C03669050000.
    const std::string expected("pack"
                               "\x28\0\0\0"
                               "\x02\0\0\0"
                               "\x02\0\0\0"
                               "\x00\x00\x05\x69\x36\xc0\xd5\x01"
                               "\x24\0\0\0\0\0\0\0"
                               "a.txt\0\0\0"
                               "hi\0\0"
                               "\xff\xff\xff\xff",
        48);
    EXPECT_EQ(ReadFileBytes(dir.file("a.pack")), expected);

    ASSERT_EQ(MkPack(dir.file("e.pack") + " " + Folder("empty")).status, 0);
    // A folder without files is no error: its pack is the magic followed at once by the end mark.
    // No NUL occurs in these eight bytes, so the literal needs no length.
    EXPECT_EQ(ReadFileBytes(dir.file("e.pack")), std::string("pack\xff\xff\xff\xff"));
}

TEST_F(PackTools, PacksATreeSortedAndDeflatesOnlyWhatGetsSmaller)
{
    Folder("tree/sub/deeper");
    const std::string in = dir.file("tree");
    // A fixed seed gives the same noise in every run, so the sizes expected below do not vary.
    std::mt19937 rng(7);
    std::string noise(4000, '\0');
    for (char& c : noise)
        c = static_cast<char>(rng());
    const std::string text(20000, 'x');
    ASSERT_TRUE(WriteFileBytes(in + "/b.txt", text));
    ASSERT_TRUE(WriteFileBytes(in + "/a.bin", noise));
    ASSERT_TRUE(WriteFileBytes(in + "/sub/deeper/c", "c"));
    // Tells byte order from alphabetical order: Z (0x5A) sorts before the d (0x64) of deeper, so
    // sub/Z is listed first. The empty file must be listed too, with both sizes 0.
    ASSERT_TRUE(WriteFileBytes(in + "/sub/Z", ""));
    ASSERT_EQ(MkPack(dir.file("t.pack") + " " + in).status, 0);
    Result list = PackLs(dir.file("t.pack"));
    ASSERT_EQ(list.status, 0) << list.err;
    // The offsets used below: a.bin's header is 28 + 8 = 36 bytes and its data 4000, together
    // 4036. A length that is already a multiple of four still gets four bytes of padding, hence
    // 4040, and the 4 bytes of magic before it put the next entry at 4044.
    const std::string packed = ReadFileBytes(dir.file("t.pack"));
    // Sizes: the noise would not shrink, "c" neither; the repetitive text does.
    // a.bin's entry is 4040 bytes long; b.txt's follows at 4044, its data at 4044 + 36.
    uint32_t stored = U32(packed, 4044 + 4);
    EXPECT_EQ(list.out,
        "- - 4000 4000 a.bin\n- - " + std::to_string(stored)
            + " 20000 b.txt\n"
              "- - 0 0 sub/Z\n- - 1 1 sub/deeper/c\n");
    // The listing was compared with a size taken from the pack itself, so this bound is what shows
    // that the text was really deflated; the next check shows that nothing was lost.
    EXPECT_LT(stored, 1000u);
    EXPECT_EQ(Inflate(packed.substr(4044 + 36, stored), 20000), text);

    // -s stores every item as it is.
    ASSERT_EQ(MkPack("-s " + dir.file("s.pack") + " " + in).status, 0);
    EXPECT_NE(PackLs(dir.file("s.pack")).out.find("- - 20000 20000 b.txt\n"), std::string::npos);
}

TEST_F(PackTools, BuildsAnInstallPackageFromAList)
{
    std::string src = Folder("src");
    ASSERT_TRUE(WriteFileBytes(src + "/app", std::string(3000, 'a')));
    ASSERT_TRUE(WriteFileBytes(src + "/setup.rsc", kDemoScript));
    ASSERT_TRUE(WriteFileBytes(src + "/banner.png", kDemoBanner));
    ASSERT_TRUE(WriteFileBytes(src + "/eula.txt", "Agree.\n"));
    // A line holds the command letter, the option digit, the mode (s store, z deflate, - no data),
    // the name and the source. The list also tries what the parser has to accept: a comment, an
    // empty line, a quoted name with a space, a CRLF line end and leading blanks. Run does not
    // change the working folder, so sources such as src/app are found relative to the list's own
    // folder.
    ASSERT_TRUE(WriteFileBytes(dir.file("setup.lst"),
        "# the demo install script\n"
        "\n"
        "- - s setup.png src/banner.png\n"
        "- - s EULA.TXT src/eula.txt\n"
        "I - - \"%InstallTo/My App\"\r\n"
        "X 1 - \"Desktop icon\"\n"
        "M 0 - \"%InstallTo/My App\"\n"
        "F 0 z \"%InstallTo/My App/app\" src/app\n"
        "- - s setup.rsc src/setup.rsc\n"
        "  E 0 - \"\"\n"));
    ASSERT_EQ(MkPack(dir.file("setup.dat") + " " + dir.file("setup.lst")).status, 0);
    Result list = PackLs(dir.file("setup.dat"));
    ASSERT_EQ(list.status, 0);
    const std::string packed = ReadFileBytes(dir.file("setup.dat"));
    size_t at = packed.find("%InstallTo/My App/app");
    ASSERT_NE(at, std::string::npos);
    std::string stored = std::to_string(U32(packed, at - 28 + 4));
    const std::string banner = std::to_string(kDemoBanner.size()), script = std::to_string(kDemoScript.size());
    // The items keep the order of the list, unlike those of a packed folder, which are sorted. The
    // E line ends in a space because its name is empty.
    EXPECT_EQ(list.out,
        "- - " + banner + " " + banner + " setup.png\n"
        "- - 7 7 EULA.TXT\n"
        "I - 0 0 %InstallTo/My App\n"
        "X 1 0 0 Desktop icon\n"
        "M 0 0 0 %InstallTo/My App\n"
        "F 0 "
            + stored
            + " 3000 %InstallTo/My App/app\n"
              "- - " + script + " " + script + " setup.rsc\n"
              "E 0 0 0 \n");
}

TEST_F(PackTools, FileItemsOfAListAreZlibStreamsAndDataItemsStayAsTheyAre)
{
    // Every F and G item is a stream that inflates to its file, at level 0 (header 0x78 0x01)
    // when it is stored or does not shrink; data items keep their bytes, to be read in place.
    std::string src = Folder("src");
    std::mt19937 rng(11);
    // More than one 64 KiB stored block, and more than one piece of the reads from the file.
    std::string noise(700000, '\0');
    for (char& c : noise)
        c = static_cast<char>(rng());
    const std::string text(600000, 't');
    ASSERT_TRUE(WriteFileBytes(src + "/noise", noise));
    ASSERT_TRUE(WriteFileBytes(src + "/text", text));
    ASSERT_TRUE(WriteFileBytes(src + "/empty", ""));
    ASSERT_TRUE(WriteFileBytes(src + "/banner.png", kDemoBanner));
    ASSERT_TRUE(WriteFileBytes(src + "/setup.rsc", kDemoScript));
    ASSERT_TRUE(WriteFileBytes(dir.file("setup.lst"),
        "- - s setup.png src/banner.png\n"
        "- - s EULA.TXT src/text\n"
        "- - s SETUP.RSC src/setup.rsc\n"
        "M 0 - \"%InstallTo/X\"\n"
        "F 0 s f-stored src/text\n"
        "G 0 s g-stored src/noise\n"
        "F 0 z f-deflated src/text\n"
        "F 0 z f-noise src/noise\n"
        "F 0 s f-empty src/empty\n"
        "- - s d-stored src/text\n"
        "- - z d-noise src/noise\n"
        "E 0 - \"\"\n"));
    // The flag is pasted directly before the output path, so "-s " carries its own space.
    for (const char* flag : { "", "-s " }) {
        SCOPED_TRACE(flag);
        ASSERT_EQ(MkPack(flag + dir.file("setup.dat") + " " + dir.file("setup.lst")).status, 0);
        const std::string packed = ReadFileBytes(dir.file("setup.dat"));
        struct Case {
            const char* name;
            const std::string& content;
            bool stream;
            bool level0;
        };
        // With -s the only expectation that changes is that of f-deflated, which turns from a
        // default-level stream into a level 0 one. f-noise is asked for with z too, but is at
        // level 0 in both runs because noise does not shrink.
        bool store = *flag != 0;
        for (const Case& c : { Case { "f-stored", text, true, true },
                 Case { "g-stored", noise, true, true }, Case { "f-deflated", text, true, store },
                 Case { "f-noise", noise, true, true }, Case { "f-empty", "", true, true },
                 Case { "d-stored", text, false, false }, Case { "d-noise", noise, false, false } }) {
            SCOPED_TRACE(c.name);
            // The NUL makes the search match the end of a stored name and not a longer name that
            // begins alike. Stepping back 28 bytes then reaches the start of the entry.
            size_t at = packed.find(std::string(c.name) + '\0');
            ASSERT_NE(at, std::string::npos);
            at -= 28;
            uint32_t stored = U32(packed, at + 4), unpacked = U32(packed, at + 8);
            // The header length is a 16-bit little-endian number at offset 20, and the data start
            // that far into the entry. It varies with the name: for the eight letters of f-stored
            // it is 28 + 12 = 40.
            size_t data = at + static_cast<unsigned char>(packed[at + 20])
                + (static_cast<unsigned char>(packed[at + 21]) << 8);
            EXPECT_EQ(unpacked, c.content.size());
            if (!c.stream) {
                EXPECT_EQ(stored, unpacked);
                EXPECT_EQ(packed.substr(data, stored), c.content);
                continue;
            }
            // A stream has a header and a checksum, so even the empty file takes up some bytes.
            // Equal sizes would mean the content was stored raw.
            EXPECT_NE(stored, unpacked);
            EXPECT_EQ(packed.substr(data, 2), c.level0 ? "\x78\x01" : "\x78\x9c");
            EXPECT_EQ(Inflate(packed.substr(data, stored), unpacked), c.content);
            // Compared inside EXPECT_TRUE so that a mismatch does not print hundreds of thousands
            // of bytes. Correct inflation alone would not be enough: the stream has to be the one
            // a single zlib call makes, though mkpack reads the file in pieces.
            EXPECT_TRUE(packed.substr(data, stored) == ZlibOf(c.content, c.level0 ? 0 : Z_DEFAULT_COMPRESSION));
        }
    }
}

TEST_F(PackTools, BadListsAndFoldersFailWithOneLineAndNoOutput)
{
    const char* lists[] = {
        "F 0 z name\n", // no source
        "F 0 - name src\n", // a source without data
        "FF 0 - name\n", // a letter of two characters
        "F 0 q name src\n", // no such mode
        "F 0 - \"unclosed\n",
        "F 0 s name missing-file\n",
    };
    for (const char* list : lists) {
        ASSERT_TRUE(WriteFileBytes(dir.file("bad.lst"), list));
        Result r = MkPack(dir.file("bad.pack") + " " + dir.file("bad.lst"));
        EXPECT_EQ(r.status, 1) << list;
        // Exactly one line feed: the first fault ends the run, and no further messages follow from
        // it.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_FALSE(std::ifstream(dir.file("bad.pack")).good()) << list;
    }
    // A path that does not exist is neither a folder nor a list, and is refused with the same
    // status.
    EXPECT_EQ(MkPack(dir.file("x.pack") + " " + dir.file("nosuch")).status, 1);
}

TEST_F(PackTools, ListsTheInstallerCannotUseAreRefusedNamingTheLine)
{
    ASSERT_TRUE(WriteFileBytes(dir.file("banner.png"), kDemoBanner));
    ASSERT_TRUE(WriteFileBytes(dir.file("setup.rsc"), kDemoScript));
    const std::string banner = "- - s setup.png banner.png\n", end = "E 0 - \"\"\n";
    // Most of these lists also lack the agreement and the resource script, yet the message is
    // about the fault named here: what is wrong with an item, or a missing E or banner, is
    // reported before those texts are missed.
    const struct {
        std::string list;
        const char* message;
    } cases[] = {
        { banner + "M 0 - /tmp/x\n", "line 2: the list ends without its end item E" },
        { banner + "M 0 - /tmp/x\nQ 0 - nothing\n" + end, "line 3: unknown command letter Q" },
        { banner + "M 0 - /tmp/x\nX 1 - late\n" + end, "line 3: the installer reads X only before the first command" },
        { banner + "- - z SETUP.RSC setup.rsc\n" + end, "line 2: SETUP.RSC is read in place by the installer: store it with s" },
        { "# no banner\nM 0 - /tmp/x\n" + end, "line 3: the list ends without the banner item setup.png" },
        { "# nothing\n", "the list holds no items" },
        // The script's rules that the package alone decides.
        { banner + "F 0 - notes.txt\nM 0 - /tmp/x\n" + end,
            "line 2: F item names a relative path before any folder: notes.txt" },
        { banner + "X : - box\nM 0 - /tmp/x\n" + end, "line 2: X item has a bad option digit: :" },
        { banner + "M 0 - /tmp/x\nF - - x.txt\n" + end, "line 3: F item has a bad option digit: -" },
        { banner + "M 0 - /tmp/x\nF 0 - sub/../../x.txt\n" + end,
            "line 3: F item names a path that climbs with \"..\": sub/../../x.txt" },
        { banner + "M 0 - /tmp/x\nK 0 - \"Demo, ../sh\"\n" + end,
            "line 3: K item names a path that climbs with \"..\": Demo, ../sh" },
        { banner + "M 0 - /tmp/" + std::string(260, 'n') + "\n" + end,
            "line 2: M item names a path that is too long" },
        { banner + "M 0 - \"%InstallTo/x\"\nF 0 - \"~/" + std::string(258, 'n') + "\"\n" + end,
            "line 3: F item names a path that is too long" },
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteFileBytes(dir.file("bad.lst"), c.list));
        Result r = MkPack(dir.file("bad.pack") + " " + dir.file("bad.lst"));
        EXPECT_EQ(r.status, 1) << c.list;
        // Searched for rather than compared whole, because the message is preceded by the
        // program's name and the list's path.
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_FALSE(std::ifstream(dir.file("bad.pack")).good()) << c.list;
        // Packed all the same for a test of the installer's own failures.
        EXPECT_EQ(MkPack("--unchecked " + dir.file("bad.pack") + " " + dir.file("bad.lst")).status, 0) << c.list;
        // The unchecked run has just made this pack; left in place, it would make the next case's
        // check for no output fail.
        std::remove(dir.file("bad.pack").c_str());
    }
    // The whole list is checked, the items after the end excepted; -s stores the script as
    // it has to be.
    ASSERT_TRUE(WriteFileBytes(dir.file("good.lst"),
        banner + "- - z SETUP.RSC setup.rsc\n- - s EULA.TXT banner.png\nM 0 - \"%InstallTo/x\"\nF 0 - "
            + std::string(250, 'n') + "\nP - - \"x,1.0,bin/x\"\n" + end + "Q 0 - never\n"));
    // The script is listed with z, which was refused above; -s overrides the mode and makes the
    // list acceptable. The unknown letter Q is accepted here because it stands after the end item.
    EXPECT_EQ(MkPack("-s " + dir.file("good.pack") + " " + dir.file("good.lst")).status, 0);
}

TEST_F(PackTools, APackageStringLongerThanTheInstallerKeepsIsWarnedAbout)
{
    ASSERT_TRUE(WriteFileBytes(dir.file("banner.png"), kDemoBanner));
    // 302 runs over three lines of 100 characters and their line ends: 303 in all. The demo's
    // strings follow (and define again those above).
    const std::string line(100, 'w');
    ASSERT_TRUE(WriteFileBytes(dir.file("setup.rsc"),
        "XPID 0\n*301," + std::string(259, 'k') + "\nMLTEXT 302\n" + line + "\n" + line + "\n" + line + "\n*\n*373,"
            + std::string(260, 'c') + "\n*5000," + std::string(300, 'f') + "\n" + kDemoScript));
    ASSERT_TRUE(WriteFileBytes(dir.file("setup.lst"),
        "- - s setup.png banner.png\n- - s EULA.TXT banner.png\n- - s SETUP.RSC setup.rsc\nE 0 - \"\"\n"));
    Result r = MkPack(dir.file("setup.dat") + " " + dir.file("setup.lst"));
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string rsc = dir.file("setup.rsc");
    // The whole error text is compared, so a warning about 301 or 5000 would fail the test as
    // well. The warnings name the script's own path and line, not the list's.
    EXPECT_EQ(r.err,
        "mkpack: warning: " + rsc + ": line 3: package string 302 has 303 characters; the installer shows only the first 259\n"
        "mkpack: warning: " + rsc + ": line 8: package string 373 has 260 characters; the installer shows only the first 259\n");
}

TEST_F(PackTools, PackLsRefusesMalformedPacksWithOneLine)
{
    std::string in = Folder("in");
    ASSERT_TRUE(WriteFileBytes(in + "/a.txt", "hi"));
    ASSERT_EQ(MkPack(dir.file("good.pack") + " " + in).status, 0);
    const std::string good = ReadFileBytes(dir.file("good.pack"));
    // Each case damages the 48-byte pack in one place. The first 44 bytes lack the end mark, so
    // the data stop where a next entry or the mark is due. Byte 24 is the header length of the
    // entry at 4 (4 + 20); 0x1c makes it 28, which leaves no room for a name. Three bytes are
    // fewer than the magic.
    struct Case {
        std::string bytes;
        const char* problem;
    } cases[] = {
        { good.substr(0, 44), "bad entry length" },
        { "pock" + good.substr(4), "magic" },
        { good.substr(0, 24) + "\x1c" + good.substr(25), "bad header length" },
        { good.substr(0, 3), "too short" },
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteFileBytes(dir.file("bad.pack"), c.bytes));
        Result r = PackLs(dir.file("bad.pack"));
        EXPECT_EQ(r.status, 1) << c.problem;
        // In the 44-byte case a.txt's entry is whole and comes before the fault, yet it must not
        // be printed: packls lists nothing of a pack that is damaged further on.
        EXPECT_EQ(r.out, "") << c.problem;
        EXPECT_NE(r.err.find(c.problem), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    EXPECT_EQ(PackLs(dir.file("missing.pack")).status, 1);
    EXPECT_EQ(Run(FWK_PACKLS).status, 2);
}

TEST_F(PackTools, AHugeItemIsPackedInLittleMemory)
{
    // 192 MiB of zeros without disk blocks: deflated in moments, and a packer that held the
    // item in memory would need three times the limit.
    std::string in = Folder("huge");
    const uint64_t size = 192ULL << 20;
    ASSERT_TRUE(WriteFileBytes(in + "/zeros", ""));
    // Extending the file by truncate leaves a hole that reads as zeros, so no 192 MiB have to be
    // written.
    ASSERT_EQ(truncate((in + "/zeros").c_str(), static_cast<off_t>(size)), 0);
    // The peak of the packer alone: a child forked by a small, freshly started process (a
    // child forked by this test would start with the test's own memory counted as its own).
    Result peak = Run("python3 -c 'import os, sys\n"
                      "pid = os.fork()\n"
                      "if pid == 0: os.execv(sys.argv[1], sys.argv[1:])\n"
                      "_, status, usage = os.wait4(pid, 0)\n"
                      "print(usage.ru_maxrss if os.waitstatus_to_exitcode(status) == 0 else -1)' "
        + std::string(FWK_MKPACK) + " " + dir.file("huge.pack") + " " + in);
    ASSERT_EQ(peak.status, 0) << peak.err;
    const long peakKiB = std::atol(peak.out.c_str());
    // The script itself exits with 0 even when mkpack fails and prints -1 in place of the peak, so
    // the status checked above is not enough. Without this check, -1 would also pass the upper
    // limit below.
    ASSERT_GT(peakKiB, 0) << "mkpack failed";
    EXPECT_LE(peakKiB, 64 * 1024);
    Result list = PackLs(dir.file("huge.pack"));
    const std::string packed = ReadFileBytes(dir.file("huge.pack"));
    ASSERT_EQ(list.status, 0) << list.err;
    // The only entry starts at 4, so its stored size is at 8. It is taken from the pack because
    // the exact length of the deflated zeros is not the point here, only that it stays under 1
    // MiB.
    EXPECT_EQ(list.out, "- - " + std::to_string(U32(packed, 8)) + " " + std::to_string(size) + " zeros\n");
    EXPECT_LT(U32(packed, 8), 1u << 20);
    // The stream inflates, a piece at a time, to as many zeros.
    z_stream z {};
    ASSERT_EQ(inflateInit(&z), Z_OK);
    // The data follow 4 bytes of magic and a header of 28 + 8 = 36 for the five letters of zeros.
    // The const_cast is there for zlib's non-const input pointer; inflate only reads through it.
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()) + 4 + 36);
    // The input is limited to the item's stored size, so the stream has to end within the item and
    // cannot run on into the padding or the end mark.
    z.avail_in = U32(packed, 8);
    std::string piece(1 << 20, '\0');
    uint64_t total = 0;
    bool zeros = true;
    int status = Z_OK;
    // Ends with Z_STREAM_END on a whole stream and with an error on a broken one. If the input
    // runs out early, inflate makes no progress and returns Z_BUF_ERROR, so the loop cannot spin
    // forever.
    while (status == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(piece.data());
        z.avail_out = static_cast<uInt>(piece.size());
        status = inflate(&z, Z_NO_FLUSH);
        const size_t got = piece.size() - z.avail_out;
        // Only the first got bytes belong to this round. When the whole piece is zeros the search
        // gives npos, which is larger than any count, so the test holds for full and partly filled
        // pieces alike.
        zeros = zeros && piece.find_first_not_of('\0') >= got;
        total += got;
    }
    inflateEnd(&z);
    EXPECT_EQ(status, Z_STREAM_END);
    EXPECT_EQ(total, size);
    EXPECT_TRUE(zeros);
}

TEST_F(PackTools, ItemsAfterTheEndItemArePackedAndItsCommandsWarnedOf)
{
    // Data items are found wherever they stand: the banner after the end is the package's
    // banner. A command there never runs: it is packed with a warning naming its line.
    ASSERT_TRUE(WriteFileBytes(dir.file("banner.png"), kDemoBanner));
    ASSERT_TRUE(WriteFileBytes(dir.file("setup.rsc"), kDemoScript));
    ASSERT_TRUE(WriteFileBytes(dir.file("setup.lst"),
        "- - s EULA.TXT banner.png\n- - s SETUP.RSC setup.rsc\nE 0 - \"\"\n"
        "- - s setup.png banner.png\nM 0 - later\n"));
    Result r = MkPack(dir.file("setup.dat") + " " + dir.file("setup.lst"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "mkpack: warning: " + dir.file("setup.lst")
            + ": line 5: the M item stands after the end item E: it is packed but never runs\n");
    const std::string banner = std::to_string(kDemoBanner.size()), script = std::to_string(kDemoScript.size());
    EXPECT_EQ(PackLs(dir.file("setup.dat")).out, "- - " + banner + " " + banner + " EULA.TXT\n- - " + script + " "
            + script + " SETUP.RSC\nE 0 0 0 \n- - " + banner + " " + banner + " setup.png\nM 0 0 0 later\n");
}

TEST_F(PackTools, ARefusedItemNamesItsLineAndShowsItsNamePrintable)
{
    ASSERT_TRUE(WriteFileBytes(dir.file("banner.png"), "PNG"));
    const std::string head = "- - s setup.png banner.png\n- - s EULA.TXT banner.png\n- - s SETUP.RSC banner.png\n"
                             "M 0 - \"%InstallTo/X\"\n";
    // The same bad name is tried as a path to install and as a data item, and a different rule
    // catches each. The lone \xc3 is the first byte of a two-byte sequence without its second. The
    // name of 780 letters is one over the limit.
    const struct {
        std::string item;
        std::string message;
    } cases[] = {
        { "F 0 s \"bad\xff\x1b[2Jname\" banner.png", "line 5: F item names a path with a control character: bad\\xff\\x1b[2Jname" },
        { "- - s \"bad\xff\x1b[2Jname\" banner.png", "line 5: item name is not well-formed UTF-8: bad\\xff\\x1b[2Jname" },
        { "F 0 - \"\xc3\" ", "line 5: item name is not well-formed UTF-8: \\xc3" },
        { "- - s " + std::string(780, 'n') + " banner.png", "line 5: item name longer than 779 characters" },
        { "F 0 s x.txt no-such-file", "line 5: " + dir.file("no-such-file") + ": No such file" },
        { "F 0 z x.txt .", "line 5: " + dir.file(".") + ": is a folder, not a file" },
        { "F \x1b[2J s x.txt banner.png", "line 5: the option digit must be one printable character or '-': \\x1b[2J" },
        { "- - z \"a\x1b.RSC\" banner.png", "line 5: a\\x1b.RSC is read in place by the installer" },
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteFileBytes(dir.file("bad.lst"), head + c.item + "\nE 0 - \"\"\n"));
        Result r = MkPack(dir.file("bad.pack") + " " + dir.file("bad.lst"));
        EXPECT_EQ(r.status, 1) << c.item;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        // No raw escape character or stray high byte may reach the terminal; they appear only in
        // their \x form.
        EXPECT_EQ(r.err.find_first_of("\x1b\xff\xc3"), std::string::npos) << r.err;
        EXPECT_FALSE(std::ifstream(dir.file("bad.pack")).good()) << c.item;
    }
}

TEST_F(PackTools, AnInstallPackageNeedsItsAgreementAndResourceScript)
{
    ASSERT_TRUE(WriteFileBytes(dir.file("banner.png"), kDemoBanner));
    ASSERT_TRUE(WriteFileBytes(dir.file("setup.rsc"), kDemoScript));
    // The script is named Setup.rsc here, and SETUP.RSC or setup.rsc in other tests: its ending is
    // matched whatever its case. The agreement is made of the banner's bytes, since only its
    // presence matters to these checks.
    const std::string banner = "- - s setup.png banner.png\n", eula = "- - s EULA.TXT banner.png\n",
                      rsc = "- - s Setup.rsc setup.rsc\n", end = "E 0 - \"\"\n";
    const struct {
        std::string list;
        const char* missing;
    } cases[] = {
        { banner + rsc + end, "line 3: the list ends without the agreement EULA.TXT, which the installer needs" },
        { banner + eula + end, "line 3: the list ends without a resource script *.RSC (the wizard's texts), which" },
        { banner + end,
            "line 2: the list ends without the agreement EULA.TXT and a resource script *.RSC (the wizard's texts), which" },
        // An item without data is no text.
        { banner + "- - - EULA.TXT\n" + rsc + end, "line 4: the list ends without the agreement EULA.TXT, which" },
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteFileBytes(dir.file("bad.lst"), c.list));
        Result r = MkPack(dir.file("bad.pack") + " " + dir.file("bad.lst"));
        EXPECT_EQ(r.status, 1) << c.list;
        EXPECT_NE(r.err.find(c.missing), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_EQ(MkPack("--unchecked " + dir.file("bad.pack") + " " + dir.file("bad.lst")).status, 0) << c.list;
        std::remove(dir.file("bad.pack").c_str());
    }
    // Texts after the end item are packed, and read.
    for (const std::string& good : { banner + eula + rsc + end, banner + end + eula + rsc }) {
        ASSERT_TRUE(WriteFileBytes(dir.file("good.lst"), good));
        EXPECT_EQ(MkPack(dir.file("good.pack") + " " + dir.file("good.lst")).status, 0) << good;
    }
}

TEST_F(PackTools, PackLsShowsWhatIsNotPrintableEscaped)
{
    // The stored password of "pass1": p, a and s masked are the letters U+00D5, U+00C4 and
    // U+00D6, but 1 masked is U+0094, a C1 control character.
    ASSERT_TRUE(WriteFileBytes(dir.file("banner.png"), kDemoBanner));
    ASSERT_TRUE(WriteFileBytes(dir.file("setup.rsc"), kDemoScript));
    ASSERT_TRUE(WriteFileBytes(dir.file("setup.lst"),
        "- - s setup.png banner.png\n- - s EULA.TXT banner.png\n- - s SETUP.RSC setup.rsc\n"
        "A - - pass1\nE 0 - \"\"\n"));
    ASSERT_EQ(MkPack(dir.file("setup.dat") + " " + dir.file("setup.lst")).status, 0);
    Result r = PackLs(dir.file("setup.dat"));
    ASSERT_EQ(r.status, 0) << r.err;
    // The line feeds on both sides tie the match to the whole line. The masked letters are
    // printable and pass through as UTF-8, while the two bytes of U+0094 are escaped one by one.
    EXPECT_NE(r.out.find("\nA - 0 0 \xc3\x95\xc3\x84\xc3\x96\xc3\x96\\xc2\\x94\n"), std::string::npos) << r.out;

    // A file name with a line feed and an escape character stays on its line.
    std::string in = Folder("odd");
    ASSERT_TRUE(WriteFileBytes(in + "/a\nb\x1b", "x"));
    ASSERT_EQ(MkPack(dir.file("odd.pack") + " " + in).status, 0);
    // The entire output is compared, so a raw line feed in the name, which would split the item
    // over two lines, cannot pass.
    EXPECT_EQ(PackLs(dir.file("odd.pack")).out, "- - 1 1 a\\x0ab\\x1b\n");
}
