// mkpack refuses the names that would fail in the middle of an install, after the items before
// them were written: a folder or file name longer than the file system takes, an empty or "."
// component, a shortcut name that is no file name, a file where the script made a folder and a
// folder where it wrote a file. Each refusal names its line; the scripts that do none of that
// still pack.

#include "tests/support/TestFiles.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>

namespace {

class MkPackNames : public ::testing::Test {
protected:
    // mkpack on the list, with what it wrote on standard error.
    int Pack(const std::string& list, std::string& err)
    {
        EXPECT_TRUE(WriteFileBytes(dir.file("names.lst"), list));
        std::string cmd = std::string(FWK_MKPACK) + " " + dir.file("names.dat") + " "
            + dir.file("names.lst") + " 2>" + dir.file("err");
        int raw = std::system(cmd.c_str());
        err = ReadFileBytes(dir.file("err"));
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }

    void SetUp() override
    {
        ASSERT_TRUE(WriteFileBytes(dir.file("data"), "data"));
        // The demo's banner and texts: mkpack refuses a package the installer would not show.
        for (const char* name : { "banner.png", "SETUP.RSC" })
            ASSERT_TRUE(WriteFileBytes(
                dir.file(name), ReadFileBytes(std::string(FWK_SETUP_DEMO) + "/" + name)));
    }

    TempDir dir;
};

// The data items, lines 1 to 3.
const std::string kData = "- - s setup.png banner.png\n- - s EULA.TXT data\n- - s SETUP.RSC SETUP.RSC\n";
// Lines 1 to 5; the items under test begin at line 6.
const std::string kHead = kData + "M 0 - \"%InstallTo/Demo\"\nF 0 s first.txt data\n";

std::string Cjk(int characters)
{
    std::string out;
    for (int i = 0; i < characters; ++i)
        out += "\xe6\x96\x87"; // U+6587, 3 bytes
    return out;
}

} // namespace

TEST_F(MkPackNames, NamesThatFailMidRunAreRefusedNamingTheLine)
{
    const struct {
        std::string items;
        std::string message;
    } cases[] = {
        { "F 0 s " + Cjk(94) + ".txt data\n",
            "line 6: F item names a path with a folder or file name longer than 255 bytes: "
                + Cjk(94) + ".txt" },
        { "M 0 - \"%InstallTo/" + std::string(256, 'd') + "\"\n",
            "line 6: M item names a path with a folder or file name longer than 255 bytes" },
        { "F 0 s \".\" data\n", "line 6: F item names a path with a \".\" component: ." },
        { "F 0 s \"sub/\" data\n",
            "line 6: F item names a path with an empty folder or file name: sub/" },
        { "F 0 s \"sub/.\" data\n", "line 6: F item names a path with a \".\" component: sub/." },
        // Names that expand to no full path, saying why.
        { "F 0 z $x.txt data\n",
            "line 6: F item names a path under the current document's folder (\"$\"), which the "
            "installer has none of: $x.txt" },
        { "F 0 z %Unknown/a.txt data\n",
            "line 6: F item names a path under a named path that the installer does not know: "
            "%Unknown/a.txt" },
        { "F 0 z a:b.txt data\n",
            "line 6: F item names a path with a drive letter or colon form (\"a:\"), which no "
            "folder here stands for: a:b.txt" },
        { "M 0 - \"\\x\"\n",
            "line 6: M item names a path that begins with a backslash, which no folder stands for" },
        // Folders that are missing whatever the machine holds.
        { "C 0 - \"%InstallTo/Demo/Nope\"\n",
            "line 6: C item names a folder that does not exist: %InstallTo/Demo/Nope" },
        { "C 0 - \"%InstallTo/Nope\"\n",
            "line 6: C item names a folder that does not exist: %InstallTo/Nope" },
        { "F 0 s \"%Home/Nope/x.txt\" data\n",
            "line 6: F item names a folder that does not exist: %Home/Nope/x.txt" },
        { "M 0 - gone\nC 0 - \"%InstallTo/Demo\"\nD 0 - gone\nC 0 - gone\n",
            "line 9: C item names a folder that does not exist: gone" },
        { "F 0 s sub/x.txt data\n",
            "line 6: F item names a folder that does not exist: sub/x.txt" },
        { "S 0 - \"a/b,first.txt\"\n",
            "line 6: S item names a shortcut that cannot be a file's name: a/b,first.txt" },
        { "K 0 - \",first.txt\"\n",
            "line 6: K item names a shortcut that cannot be a file's name: ,first.txt" },
        // A file over a folder the script made, a folder over a file it wrote, a file under one.
        { "M 0 - sub\nC 0 - \"%InstallTo/Demo\"\nF 0 s sub data\n",
            "line 8: F item names as a file a folder it made: sub" },
        { "F 0 s \"%InstallTo\" data\n",
            "line 6: F item names as a file a folder it made: %InstallTo" },
        { "M 0 - first.txt\n", "line 6: M item names as a folder a file it wrote: first.txt" },
        { "G 0 s \"%InstallTo/Demo/first.txt/x\" data\n",
            "line 6: G item names as a folder a file it wrote: %InstallTo/Demo/first.txt/x" },
    };
    for (const auto& c : cases) {
        std::string err;
        EXPECT_EQ(Pack(kHead + c.items + "E 0 - \"\"\n", err), 1) << c.items;
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_FALSE(std::ifstream(dir.file("names.dat")).good()) << c.items;
    }
}

TEST_F(MkPackNames, NamesTheRunTakesStillPack)
{
    // 85 characters of 3 bytes: 255 bytes; a folder removed while empty takes a file's name; a
    // name written twice is replaced; the same folder made again and entered.
    const std::string items = "F 0 s " + Cjk(85)
        + " data\nM 0 - gone\nD 0 - gone\nF 0 s gone data\n"
        + "F 0 s first.txt data\nM 0 - lib\nM 0 - \"%InstallTo/Demo/lib\"\nC 0 - "
          "\"%InstallTo/Demo\"\n"
        + "F 0 s lib/x data\nK 0 - \"Qolm Demo,lib/x\"\nS 0 - \"" + std::string(247, 's')
        + ",lib/x\"\n"
        // Folded as the path expansion folds them: "./", "//" and a trailing '/'.
        + "M 0 - ./sub\nC 0 - \"%InstallTo//Demo\"\nK 0 - \"Demo,sub/\"\nM 0 - \"a//b/./c/\"\n"
        + "F 0 s ./dot.txt data\nP 0 - \"f1,f2,/\"\n"
        // Folders the machine may hold: entered, not made.
        + "C 0 - \"%Desktop\"\nC 0 - ~\n";
    std::string err;
    EXPECT_EQ(Pack(kHead + items + "E 0 - \"\"\n", err), 0) << err;
    EXPECT_EQ(err, "");
}

TEST_F(MkPackNames, ASecondBoxForADigitIsRefusedNamingBothLines)
{
    for (const char* second : { "X", "Y" }) {
        std::string err;
        EXPECT_EQ(Pack(kData + "X 1 - one\nY 2 - two\n" + second + " 1 - again\n"
                          "M 0 - \"%InstallTo/Demo\"\nE 0 - \"\"\n",
                      err),
            1);
        EXPECT_NE(err.find("line 6: " + std::string(second)
                      + " item makes a second box for its option digit: 1 (line 4 made the first)"),
            std::string::npos)
            << err;
    }
}

TEST_F(MkPackNames, ACommandWhoseDigitHasNoBoxIsPackedWithAWarning)
{
    // It never runs: the installer looks no further than its digit and its name's characters.
    std::string err;
    EXPECT_EQ(Pack(kData + "X 1 - one\nM 0 - \"%InstallTo/Demo\"\nF 5 z $x.txt data\n"
                           "F 1 s one.txt data\nE 0 - \"\"\n",
                  err),
        0)
        << err;
    EXPECT_NE(err.find("line 6: the F item's option digit 5 has no box (no X or Y item): it is "
                       "packed but never runs"),
        std::string::npos)
        << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}
