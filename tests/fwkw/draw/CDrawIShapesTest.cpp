/*
 * Draws lines, rectangles, circles, arcs, glyphs and patterns through a drawing context on small
 * canvases and checks which pixels change. A test sends the colour message first, because a shape
 * uses the line, fill or text colour the context holds at that moment, then the shape message with
 * a pointer to its struct. The result is read as a picture of marks and dots, as a set of changed
 * coordinates, or as writes per pixel when the colour is kCountInk. Write counts show double
 * painting that an opaque colour would hide.
 */
#include "tests/fwkw/draw/DrawCanvas.h"

#include <set>
#include <utility>

namespace {

using PixelSet = std::set<std::pair<int, int>>;

// Coordinates of the pixels that differ from bg, whose default is the opaque black of an untouched
// canvas. A pixel drawn in exactly that colour is missing from the set.
PixelSet Written(const Canvas& c, uint32_t bg = 0xFF000000u)
{
    PixelSet out;
    for (int32_t y = 0; y < int32_t(c.img.info.height); ++y)
        for (int32_t x = 0; x < int32_t(c.img.info.width); ++x)
            if (c.img.Pixel(x, y) != bg)
                out.insert({ x, y });
    return out;
}

}  // namespace

TEST_F(DrawTest, StraightLinesLeaveOutTheirEndPointAndSlantedOnesKeepIt)
{
    Canvas c(8, 4);
    c(DRAW_L_COLOR, 0xFFFFFFFFu);
    MSGS_DrawLine flat { 0, 0, 5, 0 };
    c(DRAW_D_LINE_P, &flat);
    EXPECT_EQ(Written(c), (PixelSet { { 0, 0 }, { 1, 0 }, { 2, 0 }, { 3, 0 }, { 4, 0 } }));
    Canvas s(8, 4);
    s(DRAW_L_COLOR, 0xFFFFFFFFu);
    // Six pixels, with the end (5, 2) included. At x = 4 the exact line is at height 1.6, yet the
    // expected row is 1, so these values cannot be replaced by plain rounding.
    MSGS_DrawLine slant { 0, 0, 5, 2 };
    s(DRAW_D_LINE_P, &slant);
    EXPECT_EQ(Written(s), (PixelSet { { 0, 0 }, { 1, 0 }, { 2, 1 }, { 3, 1 }, { 4, 1 }, { 5, 2 } }));
}

// From the centre of a 17 x 17 image to 16 points at distance 6. The half-slope lines follow one
// hand-walked Bresenham sequence (major, minor): (0,0) (1,0) (2,1) (3,1) (4,2) (5,2) (6,3),
// mirrored into each direction; straight and diagonal lines write 6 pixels without the end.
TEST_F(DrawTest, LinesToSixteenCompassPoints)
{
    const int halfSlope[7][2] = { { 0, 0 }, { 1, 0 }, { 2, 1 }, { 3, 1 }, { 4, 2 }, { 5, 2 }, { 6, 3 } };
    struct Dir {
        int dx, dy;
    };
    const Dir dirs[16] = { { 6, 0 },  { 6, 3 },   { 6, 6 },   { 3, 6 },   { 0, 6 },  { -3, 6 },
                           { -6, 6 }, { -6, 3 },  { -6, 0 },  { -6, -3 }, { -6, -6 }, { -3, -6 },
                           { 0, -6 }, { 3, -6 },  { 6, -6 },  { 6, -3 } };
    for (const Dir& d : dirs) {
        Canvas c(17, 17);
        c(DRAW_L_COLOR, 0xFFFFFFFFu);
        MSGS_DrawLine line { 8, 8, 8 + d.dx, 8 + d.dy };
        c(DRAW_D_LINE_P, &line);
        PixelSet expect;
        int sx = d.dx < 0 ? -1 : d.dx > 0 ? 1 : 0, sy = d.dy < 0 ? -1 : d.dy > 0 ? 1 : 0;
        if (d.dx == 0 || d.dy == 0 || std::abs(d.dx) == std::abs(d.dy)) {
            for (int i = 0; i < 6; ++i)
                expect.insert({ 8 + sx * i, 8 + sy * i });
        } else {
            bool xMajor = std::abs(d.dx) > std::abs(d.dy);
            // The table holds (major, minor) steps, so a steep line swaps the pair. For d = (-3,
            // 6) the last step (6, 3) becomes (8 - 3, 8 + 6) = (5, 14), the line's end.
            for (const auto& step : halfSlope)
                expect.insert(xMajor ? std::pair { 8 + sx * step[0], 8 + sy * step[1] }
                                     : std::pair { 8 + sx * step[1], 8 + sy * step[0] });
        }
        EXPECT_EQ(Written(c), expect) << d.dx << "," << d.dy;
    }
}

TEST_F(DrawTest, TransparentLinesDrawNothingAndTranslucentOnesAreNeverAntiAliased)
{
    session.SetAntiAlias(true);
    Canvas c(8, 4);
    c(DRAW_AA_ON);
    c(DRAW_L_COLOR, 0u);
    MSGS_DrawLine line { 0, 0, 4, 2 };
    c(DRAW_D_LINE_P, &line);
    EXPECT_EQ(c.Picture(), "........\n........\n........\n........\n");
    // Session and context both allow anti-aliasing here, but alpha 0xC8 is not opaque, so the line
    // stays a plain staircase. Split coverage would also mark (1, 1) and (3, 2).
    c(DRAW_L_COLOR, 0xC8FFFFFFu);
    c(DRAW_D_LINE_P, &line);
    EXPECT_EQ(c.Picture(), "##......\n..##....\n....#...\n........\n");
}

// The session's word 25 and the context's flag must both allow it; then the minor axis gets a
// 16.16 fraction: alpha 255 - f on the pixel and f on its neighbour.
TEST_F(DrawTest, AntiAliasedLineSplitsCoverageBetweenNeighbours)
{
    Canvas c(5, 3);
    c(DRAW_AA_ON);
    c(DRAW_L_COLOR, 0xFFFFFFFFu);
    // The line drops half a row per column, so f is 0 at even columns and 128 at odd ones. Column
    // 1 gets 255 - 128 = 127 on row 0 and 128 on row 1, while column 2 puts the full 255 on row 1.
    MSGS_DrawLine line { 0, 0, 4, 2 };
    c(DRAW_D_LINE_P, &line);
    EXPECT_EQ(c.img.Pixel(1, 1), 0xFF000000u) << "not anti-aliased while the session forbids it";
    session.SetAntiAlias(true);
    Canvas a(5, 3);
    a(DRAW_AA_ON);
    a(DRAW_L_COLOR, 0xFFFFFFFFu);
    a(DRAW_D_LINE_P, &line);
    auto grey = [](uint32_t v) { return 0xFF000000u | v << 16 | v << 8 | v; };
    EXPECT_EQ(a.img.Pixel(0, 0), grey(255));
    EXPECT_EQ(a.img.Pixel(1, 0), grey(127));
    EXPECT_EQ(a.img.Pixel(1, 1), grey(128));
    EXPECT_EQ(a.img.Pixel(2, 1), grey(255));
    EXPECT_EQ(a.img.Pixel(3, 1), grey(127));
    EXPECT_EQ(a.img.Pixel(3, 2), grey(128));
    EXPECT_EQ(a.img.Pixel(4, 2), grey(255));
}

TEST_F(DrawTest, RectanglesAndOutlinesWriteEachPixelOnce)
{
    Canvas c(6, 5);
    c(DRAW_L_COLOR, kCountInk);
    // Right and bottom belong to the rectangle, so this is 4 x 3 pixels. The sides must meet
    // without writing a corner twice, which a translucent colour would show as a different shade.
    RECT r { 0, 0, 3, 2 };
    c(DRAW_D_RECT_P, &r);
    EXPECT_EQ(CountPicture(c.img), "111100\n100100\n111100\n000000\n000000\n");
    Canvas f(6, 5);
    f(DRAW_F_COLOR, kCountInk);
    RECT fr { 1, 1, 4, 3 };
    f(DRAW_F_RECT_P, &fr);
    EXPECT_EQ(CountPicture(f.img), "000000\n011110\n011110\n011110\n000000\n");
}

TEST_F(DrawTest, FrameSidesWriteTheirCornersTwice)
{
    Canvas c(5, 4);
    RECT r { 3, 2, 0, 0 };  // ordered first
    // Each side runs the full length of its edge, so two sides meet in each corner; the plain
    // outline gives its corners one write.
    MSGS_DrawFrameSides sides { &r, kCountInk, kCountInk, kCountInk, kCountInk };
    c(DRAW_FRAME_SIDES, &sides);
    EXPECT_EQ(CountPicture(c.img), "21120\n10010\n21120\n00000\n");
}

TEST_F(DrawTest, NestedOutlines)
{
    Canvas c(6, 6);
    c(DRAW_L_COLOR, 0xFFFFFFFFu);
    RECT r { 0, 0, 4, 4 };
    MSGS_DrawWideRect none { &r, 0 };
    c(DRAW_DW_RECT_P, &none);
    EXPECT_EQ(c.Picture(), "......\n......\n......\n......\n......\n......\n");
    // The rings are 0 to 4 and 1 to 3, which leaves the centre (2, 2) open. The canvas is reused,
    // so the width of 0 must have drawn nothing.
    MSGS_DrawWideRect two { &r, 2 };
    c(DRAW_DW_RECT_P, &two);
    EXPECT_EQ(c.Picture(), "#####.\n#####.\n##.##.\n#####.\n#####.\n......\n");
}

namespace {
// The palette's frame colours, as the default palette holds them.
class FramePalette : public IMObject {
public:
    // Answers message 0x6001 and gives 0 for others. The index is the pointer value itself, not
    // something behind it. A value outside 28 to 31 comes back unchanged, so a direct colour
    // passes through.
    MRESULT Msg(unsigned int msg, void* param) override
    {
        if (msg != 0x6001)
            return 0;
        uint32_t c = uint32_t(ParamValue(param));
        switch (c) {
        case 28: return 0xFFFFFFFF;
        case 29: return 0xFFC0C0C0;
        case 30: return 0xFF808080;
        case 31: return 0xFF000000;
        default: return c;
        }
    }
};
}  // namespace

TEST_F(DrawTest, FrameStyleSixIsWhiteTopLeftAndBlackBottomRight)
{
    FramePalette palette;
    SetSlot(GP_PALETTE_MGR, &palette);
    Canvas c(4, 4);
    // A third colour under the frame keeps its black sides apart from the canvas's own black. A
    // frame pixel in one of the palette's greys would show as a dot.
    c.img.Fill(0xFF123456);
    RECT r { 0, 0, 3, 3 };
    MSGS_DrawFrame frame { 6, &r };
    c(DRAW_FRAME_P, &frame);
    std::string s;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            uint32_t p = c.img.Pixel(x, y);
            s += p == 0xFFFFFFFF ? 'W' : p == 0xFF000000 ? 'B' : '.';
        }
        s += '\n';
    }
    EXPECT_EQ(s, "WWWB\nW..B\nW..B\nBBBB\n");
}

// Hand-walked midpoint circles of radius 2 at (3, 3).
TEST_F(DrawTest, CirclesOfRadiusTwo)
{
    Canvas c(7, 7);
    c(DRAW_L_COLOR, 0xFFFFFFFFu);
    MSGS_DrawCircle cir { 3, 3, 2 };
    c(DRAW_D_CIR, &cir);
    EXPECT_EQ(c.Picture(), ".......\n"
                           "..###..\n"
                           ".#...#.\n"
                           ".#...#.\n"
                           ".#...#.\n"
                           "..###..\n"
                           ".......\n");
    Canvas f(7, 7);
    f(DRAW_F_COLOR, 0xFFFFFFFFu);
    // For y = 2 the run starts at 3 - 2 = 1 and covers columns 1 to 4; for y = 1 it starts at 2
    // and covers 2 and 3. The outline above reaches column 5.
    f(DRAW_F_CIR, &cir);
    // Runs are 2y wide from cx - y: the right edge is one pixel short.
    EXPECT_EQ(f.Picture(), ".......\n"
                           "..##...\n"
                           ".####..\n"
                           ".####..\n"
                           ".####..\n"
                           "..##...\n"
                           ".......\n");
}

TEST_F(DrawTest, CircleOfRadiusOneWritesItsAxisPoints)
{
    Canvas c(5, 5);
    c(DRAW_L_COLOR, 0xFFFFFFFFu);
    MSGS_DrawCircle cir { 2, 2, 1 };
    c(DRAW_D_CIR, &cir);
    EXPECT_EQ(c.Picture(), ".....\n..#..\n.#.#.\n..#..\n.....\n");
}

TEST_F(DrawTest, EllipseThreeByTwo)
{
    Canvas c(9, 7);
    c(DRAW_L_COLOR, 0xFFFFFFFFu);
    MSGS_DrawEllipse el { 4, 3, 3, 2 };
    c(DRAW_D_ELIP, &el);
    EXPECT_EQ(c.Picture(), ".........\n"
                           "...###...\n"
                           "..#...#..\n"
                           ".#.....#.\n"
                           "..#...#..\n"
                           "...###...\n"
                           ".........\n");
    c(DRAW_F_COLOR, 0xFFFF0000u);
    std::string before = c.Picture();
    // The fill message is expected to leave the picture as the outline left it, although a fill
    // colour is set.
    c(DRAW_F_ELIP, &el);
    EXPECT_EQ(c.Picture(), before);
}

TEST_F(DrawTest, FullArcIsTheCircleAndQuarterArcsStayInTheirQuarter)
{
    Canvas full(21, 21), arc(21, 21);
    full(DRAW_L_COLOR, 0xFFFFFFFFu);
    arc(DRAW_L_COLOR, 0xFFFFFFFFu);
    MSGS_DrawCircle cir { 10, 10, 7 };
    full(DRAW_D_CIR, &cir);
    // Angles count tenths of a degree: 3600 is the full turn and 900 a quarter.
    MSGS_DrawArc whole { 10, 10, 7, 0, 3600 };
    arc(DRAW_D_ARC, &whole);
    EXPECT_EQ(arc.Picture(), full.Picture());

    Canvas q(21, 21);
    q(DRAW_L_COLOR, 0xFFFFFFFFu);
    MSGS_DrawArc first { 10, 10, 7, 0, 900 };
    q(DRAW_D_ARC, &first);
    PixelSet got = Written(q);
    // Without a minimum size, an arc that drew nothing would pass the loop below.
    EXPECT_GT(got.size(), 8u);
    for (auto [x, y] : got)
        EXPECT_TRUE(x >= 10 && y <= 10) << x << "," << y;
}

TEST_F(DrawTest, ArcAnglesAreNormalised)
{
    auto draw = [](int32_t start, int32_t sweep) {
        Canvas c(21, 21);
        c(DRAW_L_COLOR, 0xFFFFFFFFu);
        MSGS_DrawArc a { 10, 10, 7, start, sweep };
        c(DRAW_D_ARC, &a);
        return c.Picture();
    };
    // -900 + 3600 = 2700, and 4500 - 3600 = 900. A negative sweep is turned round: 900 back from
    // 900 is the arc from 0 to 900. A sweep past a full turn is cut to 3600, not taken modulo,
    // since 9000 modulo 3600 would leave half a circle.
    EXPECT_EQ(draw(-900, 900), draw(2700, 900));
    EXPECT_EQ(draw(4500, 900), draw(900, 900));
    EXPECT_EQ(draw(900, -900), draw(0, 900));
    EXPECT_EQ(draw(100, 9000), draw(100, 3600));
}

TEST_F(DrawTest, PieOfAFullTurnIsFilledWithoutAFixedPointBuffer)
{
    Canvas c(41, 41);
    c(DRAW_F_COLOR, 0xFFFFFFFFu);
    MSGS_DrawArc pie { 20, 20, 15, 0, 3600 };
    c(DRAW_F_ARC, &pie);
    EXPECT_EQ(c.img.Pixel(20, 20), 0xFFFFFFFFu);
    // Rows 8 and 32 are 12 pixels from the centre, inside radius 15; row 2 is 18 away and outside.
    EXPECT_EQ(c.img.Pixel(20, 8), 0xFFFFFFFFu);
    EXPECT_EQ(c.img.Pixel(20, 32), 0xFFFFFFFFu);
    EXPECT_EQ(c.img.Pixel(20, 2), 0xFF000000u);
    Canvas zero(41, 41);
    zero(DRAW_F_COLOR, 0xFFFFFFFFu);
    MSGS_DrawArc flat { 20, 20, 15, 0, 0 };
    zero(DRAW_F_ARC, &flat);  // centre, start point, centre: no area, no outline (line colour 0)
    EXPECT_EQ(Written(zero).size(), 0u);
}

TEST_F(DrawTest, RoundedOutlineOfRadiusTwo)
{
    Canvas c(8, 6);
    c(DRAW_L_COLOR, 0xFFFFFFFFu);
    MSGS_DrawRndRect r { 0, 0, 7, 5, 2 };
    c(DRAW_DR_RECT, &r);
    EXPECT_EQ(c.Picture(), ".######.\n"
                           "#......#\n"
                           "#......#\n"
                           "#......#\n"
                           "#......#\n"
                           ".######.\n");
    Canvas f(8, 6);
    f(DRAW_F_COLOR, 0xFFFFFFFFu);
    f(DRAW_FR_RECT, &r);
    EXPECT_EQ(f.Picture(), ".######.\n########\n########\n########\n########\n.######.\n");
}

TEST_F(DrawTest, NarrowRoundedRectanglesFallBackToThePlainShape)
{
    Canvas a(6, 12), b(6, 12);
    a(DRAW_L_COLOR, 0xFFFFFFFFu);
    b(DRAW_L_COLOR, 0xFFFFFFFFu);
    // Three columns have no room for two corners of radius 8. The single and the wide outline must
    // then both match the plain rectangle.
    MSGS_DrawRndRect r { 1, 1, 3, 10, 8 };
    a(DRAW_DR_RECT, &r);
    RECT plain { 1, 1, 3, 10 };
    b(DRAW_D_RECT_P, &plain);
    EXPECT_EQ(a.Picture(), b.Picture());
    MSGS_DrawWideRndRect w { 1, 1, 3, 10, 8, 1 };
    Canvas c(6, 12);
    c(DRAW_L_COLOR, 0xFFFFFFFFu);
    c(DRAW_DWR_RECT, &w);
    EXPECT_EQ(c.Picture(), b.Picture());
}

TEST_F(DrawTest, GlyphCoverageBlendsTheTextColourAndRestoresTheMode)
{
    Canvas c(3, 2);
    c(DRAW_T_COLOR, 0x10FF0000u);  // the text colour's own alpha is not used
    c(DRAW_SET_MODE, 3);
    const uint8_t cov[] = { 255, 0, 128, 9, 9, 9 };
    // One row of three coverage bytes. The nines after it belong to no drawn row, so (0, 1) must
    // stay black. Coverage 128 of red over black gives 255 * 128 / 255 = 128, or 0x80.
    MSGS_DrawGlyph g { 0, 0, 1, 3, 3, cov };
    c(DRAW_D_ALPHA_GLYPH, &g);
    EXPECT_EQ(c.img.Pixel(0, 0), 0xFFFF0000);
    EXPECT_EQ(c.img.Pixel(1, 0), 0xFF000000u);
    EXPECT_EQ(c.img.Pixel(2, 0), 0xFF800000);
    EXPECT_EQ(c.img.Pixel(0, 1), 0xFF000000u);
    EXPECT_EQ(c(DRAW_GET_MODE), 3);
}

TEST_F(DrawTest, GlyphRowsStoredBottomUpDrawAndRowsShorterThanTheGlyphAreRefused)
{
    // Rows one byte apart: the second row (0, 255) is drawn at y 0, the first at y 1.
    const uint8_t cov[] = { 255, 0, 0, 255 };
    // pitch is the step from one drawn row to the next, and firstRow is the stored row the glyph
    // pointer starts on. With pitch -2 from row 1, (0, 255) is read first and (255, 0) after it. A
    // step of 1 or -1 is shorter than the two-pixel width, so nothing is drawn.
    struct Case { int32_t pitch; int32_t firstRow; uint32_t p00, p10, p01, p11; };
    const Case cases[] = {
        { -2, 1, 0xFF000000u, 0xFFFF0000u, 0xFFFF0000u, 0xFF000000u }, // bottom up
        { 2, 0, 0xFFFF0000u, 0xFF000000u, 0xFF000000u, 0xFFFF0000u },  // top down
        { 1, 0, 0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u },  // too short: nothing
        { -1, 1, 0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u },
    };
    for (const Case& k : cases) {
        Canvas c(2, 2);
        c(DRAW_T_COLOR, 0xFFFF0000u);
        MSGS_DrawGlyph g { 0, 0, 2, 2, k.pitch, cov + k.firstRow * 2 };
        c(DRAW_D_ALPHA_GLYPH, &g);
        EXPECT_EQ(c.img.Pixel(0, 0), k.p00) << k.pitch;
        EXPECT_EQ(c.img.Pixel(1, 0), k.p10) << k.pitch;
        EXPECT_EQ(c.img.Pixel(0, 1), k.p01) << k.pitch;
        EXPECT_EQ(c.img.Pixel(1, 1), k.p11) << k.pitch;
    }
}

TEST_F(DrawTest, PatternFillIsAnchoredToTheDrawingArea)
{
    Canvas c(10, 2);
    c(DRAW_F_COLOR, 0xFFFFFFFFu);
    // The highest bit is the leftmost column: 0xA0 marks columns 0 and 2, repeating every 8, and
    // 0x01 marks column 7. Counted from the image edge, the rectangle keeps 2 and 8 on row 0;
    // counted from its own left edge it would show 1, 3 and 9.
    const uint8_t pattern[8] = { 0xA0, 0x01, 0, 0, 0, 0, 0, 0 };
    RECT r { 1, 0, 9, 1 };
    MSGS_DrawPattern p { &r, pattern };
    c(DRAW_F_RECT_BITS_P, &p);
    EXPECT_EQ(c.Picture(), "..#.....#.\n.......#..\n");
}

TEST_F(DrawTest, CrossHairSpansTheWholeArea)
{
    Canvas c(5, 4);
    c(DRAW_L_COLOR, 0xFFFFFFFFu);
    POINT pt { 1, 2 };
    c(DRAW_DXH_CSR, &pt);
    EXPECT_EQ(c.Picture(), ".#...\n.#...\n#####\n.#...\n");
}

TEST_F(DrawTest, PathJointsAreWrittenWhereTheLineRuleWritesThem)
{
    Canvas c(8, 8);
    c(DRAW_L_COLOR, kCountInk);
    POINT pts[] = { { 0, 0 }, { 4, 2 }, { 6, 6 } };
    MSGS_DrawPath path { pts, 3 };
    c(DRAW_D_PATH, &path);
    EXPECT_EQ(WriteCounts(c.img)[2 * 8 + 4], 2);  // both slanted segments write (4, 2)
    POINT two[] = { { 0, 7 }, { 3, 7 } };
    // The empty path in the middle uses up no points, so the third path still starts at all[2].
    // Both lines are straight and lose their end point, which leaves columns 3 and 7 open.
    uint32_t counts[] = { 2, 0, 2 };
    POINT all[] = { two[0], two[1], { 5, 7 }, { 7, 7 } };
    MSGS_DrawMultiPath multi { all, counts, 3 };
    Canvas m(8, 8);
    m(DRAW_L_COLOR, 0xFFFFFFFFu);
    m(DRAW_DM_POLY, &multi);
    EXPECT_EQ(m.Picture().substr(7 * 9), "###..##.\n");
}

// Far-away coordinates must neither hang nor touch memory outside the image (run under ASan).
TEST_F(DrawTest, FarAwayCoordinatesDrawOnlyInside)
{
    // A radius or distance of this size squares to 10^12, beyond 32 bits, and walking a shape
    // pixel by pixel would cost millions of steps.
    const int32_t F = 1000000;
    Canvas c(8, 8);
    c(DRAW_L_COLOR, 0x80FFFFFFu);
    c(DRAW_F_COLOR, 0x80FFFFFFu);
    MSGS_DrawLine line { -F, -F, F, F };
    c(DRAW_D_LINE_P, &line);
    RECT r { -F, -F, F, F };
    c(DRAW_F_RECT_P, &r);
    c(DRAW_D_RECT_P, &r);
    MSGS_DrawFrame frame { 4, &r };
    c(DRAW_FRAME_P, &frame);
    MSGS_DrawCircle cir { -F, F, F };
    c(DRAW_D_CIR, &cir);
    c(DRAW_F_CIR, &cir);
    MSGS_DrawRndRect rr { -F, -F, F, F, 50 };
    c(DRAW_DR_RECT, &rr);
    c(DRAW_FR_RECT, &rr);
    POINT tri[] = { { -F, -F }, { F, 0 }, { 0, F } };
    MSGS_DrawTriAry ta { 1, tri };
    c(DRAW_F_TRI_ARY, &ta);
    POINT poly[] = { { -F, -F }, { F, -F }, { F, F }, { -F, -F } };
    MSGS_DrawPath pp { poly, 4 };
    c(DRAW_F_POLY, &pp);
    MSGS_DrawWidePath wp { poly, 4, 3 };
    c(DRAW_DW_PATH, &wp);
    MSGS_DrawGradient g { 4, 0xFF000000, 0xFFFFFFFF, &r };
    c(DRAW_GRADIENT_RECT, &g);
    const uint8_t cov[1] = { 255 };
    MSGS_DrawGlyph gl { -F, -F, 1, 1, 1, cov };
    c(DRAW_D_ALPHA_GLYPH, &gl);
    SUCCEED();
}

TEST_F(DrawTest, FilledCirclesAndRoundedRectanglesWriteEachPixelOnce)
{
    // Radius 13 still fits, as the rounded rectangle has 27 rows and two corners use 26. The
    // circle then spans 7 to 33, so no write is lost to clipping.
    for (int r : { 1, 2, 3, 5, 8, 13 }) {
        Canvas c(40, 40);
        c(DRAW_F_COLOR, kCountInk);
        MSGS_DrawCircle k { 20, 20, r };
        c(DRAW_F_CIR, &k);
        Canvas f(40, 40);
        f(DRAW_F_COLOR, kCountInk);
        MSGS_DrawRndRect rr { 3, 4, 35, 30, r };
        f(DRAW_FR_RECT, &rr);
        for (const Canvas* canvas : { &c, &f }) {
            std::vector<int> counts = WriteCounts(canvas->img);
            EXPECT_LE(*std::max_element(counts.begin(), counts.end()), 1) << r;
            EXPECT_GE(*std::min_element(counts.begin(), counts.end()), 0) << r;
        }
        // The rounded fill is symmetric top to bottom and left to right.
        std::string pic = f.Picture();
        // Rows and columns are reflected together: 34 = 4 + 30 and 38 = 3 + 35, so (3, 4) is
        // compared with (35, 30). The factor 41 is 40 marks and a newline.
        for (int y = 4; y <= 30; ++y)
            for (int x = 3; x <= 35; ++x)
                ASSERT_EQ(pic[size_t(y * 41 + x)], pic[size_t((34 - y) * 41 + (38 - x))]) << r;
    }
}

TEST_F(DrawTest, HugeRadiiDrawNothingAndEndAtOnce)
{
    Canvas c(8, 8);
    c(DRAW_L_COLOR, 0xFFFFFFFFu);
    c(DRAW_F_COLOR, 0xFFFFFFFFu);
    // Taken literally, the filled circle would cover the image. The empty picture means such radii
    // are refused as a whole instead of being clipped. The sum 4 + INT32_MAX would not fit a
    // signed 32-bit integer.
    MSGS_DrawCircle k { 4, 4, INT32_MAX };
    c(DRAW_D_CIR, &k);
    c(DRAW_F_CIR, &k);
    MSGS_DrawArc a { 4, 4, INT32_MAX, 0, 3600 };
    c(DRAW_D_ARC, &a);
    c(DRAW_F_ARC, &a);
    MSGS_DrawEllipse e { 4, 4, INT32_MAX, 3 };
    c(DRAW_D_ELIP, &e);
    MSGS_DrawWideArc wa { 4, 4, 3, 0, 1, INT32_MAX };
    c(DRAW_DW_ARC, &wa);
    EXPECT_EQ(c.Picture(), std::string(8, '.') + "\n" + std::string(8, '.') + "\n" + std::string(8, '.') + "\n" +
                               std::string(8, '.') + "\n" + std::string(8, '.') + "\n" + std::string(8, '.') + "\n" +
                               std::string(8, '.') + "\n" + std::string(8, '.') + "\n");
}

TEST_F(DrawTest, NestedOutlinesOfAHugeRectangleVisitOnlyTheRingsAtTheImage)
{
    Canvas c(8, 8);
    c(DRAW_L_COLOR, 0xFFFFFFFFu);
    // Ring i runs from -1000000 + i to 1000005 - i. Rings 999998 (-2 to 7) to 1000002 (2 to 3)
    // touch the image and together cover it. The width passed below is far more than the rings
    // that exist and exceeds a signed 32-bit integer.
    RECT r { -1000000, -1000000, 1000005, 1000005 };
    MSGS_DrawWideRect rings { &r, 4000000000u };
    c(DRAW_DW_RECT_P, &rings);
    std::string full;
    for (int y = 0; y < 8; ++y)
        full += "########\n";
    EXPECT_EQ(c.Picture(), full);
    // The height, 3 - INT32_MIN + 1 = 2147483652, exceeds a signed 32-bit integer. Row 0 lies
    // 2147483648 rows down, so its grey is just under 255, and dropping the fraction gives 254, or
    // 0xFE.
    RECT gradientRect { INT32_MIN, INT32_MIN, 3, 3 };
    MSGS_DrawGradient g { 0, 0xFF000000, 0xFFFFFFFF, &gradientRect };
    c(DRAW_GRADIENT_RECT, &g);  // two billion rows above the image are not walked
    EXPECT_EQ(c.img.Pixel(0, 0), 0xFFFEFEFEu);
}
