// gfxprobe run as a program: its dump form, conversions by file type, and its failures.

#include "tests/fwkc/image/ImageFixture.h"
#include "tests/fwkc/image/Programs.h"

#include <algorithm>

namespace {

using GfxProbe = ImageTest;

ProgramResult Probe(const std::string& args)
{
    return RunProgram(std::string(FWK_GFXPROBE) + " " + args);
}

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
    for (const char* out : { "b.bmp", "b.tif", "b.pfimg", "b.PNG" }) {
        ProgramResult r = Probe("convert " + dir.file("a.png") + " " + dir.file(out));
        EXPECT_EQ(r.status, 0) << out << r.err;
        EXPECT_EQ(Probe("dump " + dir.file(out)).out, Dump(image.get())) << out;
    }
}

TEST_F(GfxProbe, FailuresExitWithOneLineOnStandardError)
{
    TempDir dir;
    ASSERT_TRUE(WriteFileBytes(dir.file("bad.png"), "not a png"));
    ASSERT_EQ(SaveImgFile(dir.wfile("ok.bmp").c_str(), GradientImage(2, 2).get()), 1);
    const std::string cases[] = {
        "dump " + dir.file("missing.png"),
        "dump " + dir.file("bad.png"),
        "convert " + dir.file("ok.bmp") + " " + dir.file("out.gif"),
        "convert " + dir.file("ok.bmp") + " " + dir.file("no/folder/out.png"),
    };
    for (const std::string& args : cases) {
        ProgramResult r = Probe(args);
        EXPECT_EQ(r.status, 1) << args;
        EXPECT_EQ(r.out, "") << args;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << args << ": " << r.err;
    }
    EXPECT_EQ(Probe("dump").status, 2);
    EXPECT_EQ(Probe("paint x").status, 2);
}

} // namespace
