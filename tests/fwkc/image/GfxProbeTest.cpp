// gfxprobe run as a program: its dump form, conversions by file type, and its failures.

#include "tests/fwkc/image/ImageFixture.h"
#include "tests/fwkc/image/Programs.h"

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using GfxProbe = ImageTest;

// Joins the program's path and the arguments with one space into a single command string. The
// result holds the exit status, the output and the error text apart, so a test can demand that one
// stream is empty while the other carries the message.
ProgramResult Probe(const std::string& args)
{
    return RunProgram(std::string(FWK_GFXPROBE) + " " + args);
}

// The image is written in this process and read back by the program. Its pixels have alphas of
// 0xFF, 0x80, 0x01 and 0, and the dump must show their values untouched: the clear pixel
// 0x0000FF00 keeps its green.
TEST_F(GfxProbe, DumpsAnImageTopRowFirst)
{
    TempDir dir;
    Ref<IImage> image
        = ImageOf(3, 2, { 0xFFFF0000, 0x80000000, 0x0000FF00, 0x01020304, 0xFFFFFFFF, 0 });
    ASSERT_EQ(SaveImgFile(dir.wfile("a.pfimg").c_str(), image.get()), 1);
    ProgramResult r = Probe(dir.file("a.pfimg"));
    EXPECT_EQ(r.status, 2) << "a file alone is no command";
    r = Probe("dump " + dir.file("a.pfimg"));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "3 2\nFFFF0000 80000000 0000FF00\n01020304 FFFFFFFF 00000000\n");
    EXPECT_EQ(r.err, "");
}

TEST_F(GfxProbe, ConvertsByTheTypesOfBothNames)
{
    TempDir dir;
    Ref<IImage> image = GradientImage(5, 4);
    ASSERT_EQ(SaveImgFile(dir.wfile("a.png").c_str(), image.get()), 1);
    // The result is compared pixel for pixel, so a lossy type such as JPEG would not fit this
    // list. The gradient is opaque throughout, so a target that stores no alpha would pass too.
    // The last name checks that an upper-case extension picks a type as well.
    for (const char* out : { "b.bmp", "b.tif", "b.pfimg", "b.PNG" }) {
        ProgramResult r = Probe("convert " + dir.file("a.png") + " " + dir.file(out));
        EXPECT_EQ(r.status, 0) << out << r.err;
        // The expected text comes from the fixture's Dump of the image in memory, not from a dump
        // of a.png, so an error in reading the source shows up here too.
        EXPECT_EQ(Probe("dump " + dir.file(out)).out, Dump(image.get())) << out;
    }
}

TEST_F(GfxProbe, FailuresExitWithOneLineThatGivesTheCause)
{
    TempDir dir;
    ASSERT_TRUE(WriteFileBytes(dir.file("bad.png"), "not a png"));
    ASSERT_TRUE(WriteFileBytes(dir.file("empty.bmp"), ""));
    ASSERT_TRUE(WriteFileBytes(dir.file("script"), "rect 0 0 1 1\n"));
    // The folder has an image extension, so the refusal has to come from what the path is and not
    // from its type.
    ASSERT_EQ(mkdir(dir.file("folder.png").c_str(), 0700), 0);
    ASSERT_EQ(SaveImgFile(dir.wfile("ok.bmp").c_str(), GradientImage(2, 2).get()), 1);
    const std::string ok = dir.file("ok.bmp");
    const std::string okBefore = ReadFileBytes(ok);
    // A second name for ok.bmp: comparing the two path strings would not reveal that input and
    // output are one file.
    ASSERT_EQ(symlink(ok.c_str(), dir.file("link.bmp").c_str()), 0);
    ASSERT_TRUE(WriteFileBytes(dir.file("script.png"), "rect 0 0 1 1\n"));
    // A gigabyte without disk blocks.
    ASSERT_TRUE(WriteFileBytes(dir.file("huge.png"), ""));
    ASSERT_EQ(truncate(dir.file("huge.png").c_str(), off_t(1) << 30), 0);
    // A system's reason shows as strerror words; /sys takes no new file, not even from root.
    const struct {
        // The cause need only occur somewhere in the error line. The /sys row stops after the path
        // because the system's reason can differ, and the 300-letter name is matched by its tail.
        std::string args, cause;
    } cases[] = {
        { "dump " + dir.file("missing.png"), dir.file("missing.png") + ": No such file or directory" },
        { "dump " + dir.file("bad.png"), dir.file("bad.png") + ": the PNG decoder refused it" },
        { "dump " + dir.file("empty.bmp"), dir.file("empty.bmp") + ": the file is empty" },
        { "convert " + ok + " " + dir.file("out.gif"), dir.file("out.gif") + ": no image type for its extension" },
        { "convert " + ok + " " + dir.file("no/folder/out.png"), "out.png: No such file or directory" },
        { "convert " + ok + " " + dir.file("folder.png"), "folder.png: is a folder, not a file" },
        { "convert " + ok + " /sys/gfxprobe-out.png", "/sys/gfxprobe-out.png: " },
        { "convert " + ok + " " + dir.file(std::string(300, 'n') + ".png"), "n.png: File name too long" },
        { "draw 32768 32768 " + dir.file("script") + " " + dir.file("big.png"),
            "32768 x 32768 is 1073741824 pixels; an image holds at most 67108864 (256 MiB at 4 bytes a pixel)" },
        { "draw 2 2 " + dir.file("script") + " " + dir.file("no/folder/out.png"), "out.png: No such file or directory" },
        // What the command reads is never what it writes, and a huge input is refused unread.
        { "convert " + ok + " " + ok, "ok.bmp: is the input " + ok + ", which the image would replace" },
        { "convert " + ok + " " + dir.file("link.bmp"), "link.bmp: is the input" },
        { "draw 2 2 " + dir.file("script.png") + " " + dir.file("script.png"), "script.png: is the input" },
        { "dump " + dir.file("huge.png"), "huge.png: too large (1073741824 bytes;" },
        { "draw 2 2 " + dir.file("huge.png") + " " + dir.file("out.png"), "huge.png: too large (1073741824 bytes;" },
    };
    // Status 1 stands for a well-formed command that failed; a wrong command line gives 2, as the
    // calls after the loop check.
    for (const auto& c : cases) {
        ProgramResult r = Probe(c.args);
        EXPECT_EQ(r.status, 1) << c.args;
        EXPECT_EQ(r.out, "") << c.args;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.args << ": " << r.err;
        EXPECT_NE(r.err.find(c.cause), std::string::npos) << c.args << ": " << r.err;
    }
    // Rows above aimed convert at ok.bmp, by its own name and through the link, and draw at its
    // own script. The refusal must come before the output is opened for writing, or these inputs
    // would be lost.
    EXPECT_EQ(ReadFileBytes(ok), okBefore);
    EXPECT_EQ(ReadFileBytes(dir.file("script.png")), "rect 0 0 1 1\n");
    // Where the system's reason is not the clean-up's: the file that could not be made
    // is not there to remove either.
    ProgramResult r = Probe("convert " + ok + " /sys/gfxprobe-out.png");
    EXPECT_EQ(r.err.find("No such file or directory"), std::string::npos) << r.err;
    EXPECT_EQ(Probe("dump").status, 2);
    EXPECT_EQ(Probe("paint x").status, 2);
    // A side of 32768 is drawn while the pixels stay within the bound.
    r = Probe("draw 32768 2 " + dir.file("script") + " " + dir.file("wide.png"));
    // 32768 x 2 is 65536 pixels, far below 67108864: the bound is on the product, not on a side.
    EXPECT_EQ(r.status, 0) << r.err;
}

} // namespace
