/*
 * Runs text drawing scripts in process through RunDrawScript and from outside through the gfxprobe
 * program. The in-process tests compare the picture or the exact error text, while the outside
 * test works on files in a temporary directory and checks exit status, printed pixels and error
 * output.
 */
#include "tests/fwkc/image/Programs.h"
#include "tests/fwkw/draw/DrawCanvas.h"
#include "tools/gfxprobe/DrawScript.h"

TEST_F(DrawTest, ScriptLinesBecomeDrawingRequests)
{
    Canvas c(6, 4);
    std::string error;
    ASSERT_TRUE(RunDrawScript(c.dc,
                              "# comment\n\n"
                              "fcolor FFFFFFFF\r\n"
                              "rect 0 0 1 1\n"
                              "lcolor FF0000FF\n"
                              "  line 2 3 6 3\n"
                              "push\nclip 5 0 5 0\nrect 0 0 5 3\npop\n",
                              &error))
        << error;
    // Corners are inclusive, so rect 0 0 1 1 paints 2 x 2 pixels. The line to x = 6 is cut at the
    // last column, 5, and the clip lets just pixel (5, 0) of the last rect through.
    EXPECT_EQ(c.Picture(), "##...#\n##....\n......\n..####\n");
    EXPECT_EQ(c.img.Pixel(2, 3), 0xFF0000FFu);  // blue
}

TEST_F(DrawTest, BadScriptLinesStopWithTheirLineNumber)
{
    struct Case {
        const char* script;
        const char* error;
    };
    const Case cases[] = {
        { "rect 0 0 1\n", "line 1: 'rect' takes 4 numbers" },
        { "\nfcolor GG\n", "line 2: bad number 'GG'" },
        { "spiral 1 2\n", "line 1: unknown request 'spiral'" },
        { "poly 1 2 3\n", "line 1: 'poly' has a bad number list" },
        { "tri 0 0 1 1 2 2 3\n", "line 1: 'tri' has a bad number list" },
        { "glyph 0 0 0 5\n", "line 1: 'glyph' has a bad number list" },
        { "point 99999999999999999999999 0\n", "line 1: bad number '99999999999999999999999'" },
    };
    for (const Case& k : cases) {
        Canvas c(4, 4);
        std::string error;
        EXPECT_FALSE(RunDrawScript(c.dc, k.script, &error));
        EXPECT_EQ(error, k.error);
    }
}

// From outside: gfxprobe draws the script and its dump shows the colours the script named.
TEST(GfxProbeDraw, DrawsAScriptIntoAnImageFile)
{
    TempDir dir;
    ASSERT_TRUE(WriteFileBytes(dir.file("s.txt"), "fcolor FFFF0000\nrect 0 0 0 0\nlcolor 800000FF\npoint 2 1\n"));
    auto probe = [](const std::string& args) { return RunProgram(std::string(FWK_GFXPROBE) + " " + args); };
    ProgramResult r = probe("draw 3 2 " + dir.file("s.txt") + " " + dir.file("o.png"));
    ASSERT_EQ(r.status, 0) << r.err;
    // Alpha 0x80 blue over opaque black gives 255 * 128 / 255 = 128, hence FF000080.
    EXPECT_EQ(probe("dump " + dir.file("o.png")).out, "3 2\nFFFF0000 FF000000 FF000000\nFF000000 FF000000 FF000080\n");
    ASSERT_TRUE(WriteFileBytes(dir.file("bad.txt"), "point 1\n"));
    r = probe("draw 3 2 " + dir.file("bad.txt") + " " + dir.file("bad.png"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("line 1: 'point' takes 2 numbers"), std::string::npos) << r.err;
    // Starts as true so that the check passes only if the read reports the file as absent: a
    // failed script must leave no image.
    bool exists = true;
    ReadFileBytes(dir.file("bad.png"), &exists);
    EXPECT_FALSE(exists);
    EXPECT_EQ(probe("draw 0 2 " + dir.file("s.txt") + " " + dir.file("z.png")).status, 1);
}
