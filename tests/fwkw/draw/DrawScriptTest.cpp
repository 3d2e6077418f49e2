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
    EXPECT_EQ(c.Picture(), "##...#\n##....\n......\n..####\n");
    EXPECT_EQ(c.img.Pixel(2, 3), 0xFFFF0000u);  // blue, in the engine's byte order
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
