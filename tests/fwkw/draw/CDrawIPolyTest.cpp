/*
 * Fills polygons and triangles through a drawing context and compares the pixels with hand-made
 * pictures, write counts or a stencil. A test sets the fill colour first, then sends a shape
 * message whose parameter points at a struct naming the vertices, and last reads the canvas back.
 * Rings are closed by repeating their first point, and a multi-polygon message cuts one flat point
 * array by a list of counts. Polygons include their bottom row and triangles do not, and the
 * expected pictures depend on that difference.
 */
#include "tests/fwkw/draw/DrawCanvas.h"

#include <random>
#include <vector>

TEST_F(DrawTest, SquareFillsItsColumnsAndRowsInclusive)
{
    Canvas c(12, 12);
    c(DRAW_F_COLOR, 0xFFFFFFFFu);
    POINT sq[] = { { 0, 0 }, { 9, 0 }, { 9, 9 }, { 0, 9 }, { 0, 0 } };
    MSGS_DrawPath p { sq, 5 };
    c(DRAW_F_POLY, &p);
    std::string row = "##########..\n";
    std::string expect;
    for (int y = 0; y < 12; ++y)
        expect += y < 10 ? row : "............\n";
    EXPECT_EQ(c.Picture(), expect);
}

TEST_F(DrawTest, PolygonsPastTheBordersAreClampedToTheImage)
{
    Canvas c(6, 2);
    c(DRAW_F_COLOR, 0xFFFFFFFFu);
    POINT right[] = { { 3, 0 }, { 40, 0 }, { 40, 0 }, { 3, 0 } };  // no rows of its own
    POINT wide[] = { { -9, 0 }, { 2, 0 }, { 2, 1 }, { -9, 1 }, { -9, 0 } };
    // Only row 1 and columns 4 and 5 of this polygon lie in the 6 x 2 image, which gives the last
    // two marks of the second row.
    POINT past[] = { { 4, 1 }, { 99, 1 }, { 99, 5 }, { 4, 5 }, { 4, 1 } };
    std::vector<POINT> pts(std::begin(right), std::end(right));
    pts.insert(pts.end(), std::begin(wide), std::end(wide));
    pts.insert(pts.end(), std::begin(past), std::end(past));
    uint32_t counts[] = { 4, 5, 5 };
    MSGS_DrawMultiPath multi { pts.data(), counts, 3 };
    c(DRAW_FM_POLY, &multi);
    EXPECT_EQ(c.Picture(), "###...\n###.##\n");
}

TEST_F(DrawTest, OverlappingSquaresLeaveTheirOverlapOpenButItsCrossingColumns)
{
    Canvas c(10, 1);
    c(DRAW_F_COLOR, 0xFFFFFFFFu);
    // Row 0 is crossed at 0, 3, 5 and 8. Taken in pairs these give the runs 0 to 3 and 5 to 8,
    // both ends included, so column 4 stays open between them.
    POINT pts[] = { { 0, 0 }, { 5, 0 }, { 5, 3 }, { 0, 3 }, { 0, 0 },
                    { 3, 0 }, { 8, 0 }, { 8, 3 }, { 3, 3 }, { 3, 0 } };
    uint32_t counts[] = { 5, 5 };
    MSGS_DrawMultiPath multi { pts, counts, 2 };
    c(DRAW_FM_POLY, &multi);
    EXPECT_EQ(c.Picture(), "####.####.\n");
}

// The opaque direct store must not paint over neighbours that the clip rules exclude.
TEST_F(DrawTest, OpaqueFillHonoursTheClipRules)
{
    Canvas c(8, 4);
    c(DRAW_F_COLOR, 0xFFFFFFFFu);
    c(CLIP_PUSH);
    RECT keep { 2, 1, 5, 2 };
    c(CLIP_RECT, &keep);
    // A single pixel, (3, 1), since rectangles include their right and bottom edges.
    RECT hole { 3, 1, 3, 1 };
    c(CLIP_RMV_RECT, &hole);
    POINT all[] = { { -5, -5 }, { 20, -5 }, { 20, 20 }, { -5, 20 }, { -5, -5 } };
    MSGS_DrawPath p { all, 5 };
    c(DRAW_F_POLY, &p);
    EXPECT_EQ(c.Picture(), "........\n..#.##..\n..####..\n........\n");
}

TEST_F(DrawTest, EmptyPolygonListsReadNothing)
{
    Canvas c(4, 4);
    c(DRAW_F_COLOR, 0xFFFFFFFFu);
    uint32_t zero[] = { 0, 1 };
    POINT one[] = { { 1, 1 } };
    // A count of zero takes no points, so the null array must not be read. The next list mixes an
    // empty polygon with one of a single point.
    MSGS_DrawMultiPath none { nullptr, zero, 1 };
    c(DRAW_FM_POLY, &none);
    MSGS_DrawMultiPath single { one, zero, 2 };
    c(DRAW_FM_POLY, &single);
    MSGS_DrawTriAry tris { 0, nullptr };
    c(DRAW_F_TRI_ARY, &tris);
    EXPECT_EQ(c.Picture(), "....\n....\n....\n....\n");
}

TEST_F(DrawTest, TriangleLeavesOutItsBottomRow)
{
    Canvas c(12, 12);
    c(DRAW_F_COLOR, 0xFFFFFFFFu);
    POINT t[] = { { 0, 0 }, { 0, 10 }, { 10, 10 } };
    MSGS_DrawTriAry tri { 1, t };
    c(DRAW_F_TRI_ARY, &tri);
    std::string pic = c.Picture();
    EXPECT_EQ(pic.substr(0, 13), "#...........\n");
    // A picture row is 12 marks and a newline, so row 9 starts at character 9 * 13.
    EXPECT_EQ(pic.substr(9 * 13, 13), "##########..\n");
    EXPECT_EQ(pic.substr(10 * 13, 13), "............\n");
}

// Two triangles sharing a diagonal cover the square exactly once: no gap, no overlap.
TEST_F(DrawTest, TwoTrianglesTileASquare)
{
    for (int flip = 0; flip < 2; ++flip) {
        Canvas c(10, 10);
        c(DRAW_F_COLOR, kCountInk);
        POINT t[] = { { 0, 0 }, { 8, 0 }, { 8, 8 }, { 0, 0 }, { 8, 8 }, { 0, 8 } };
        // The second pass lists the lower left triangle first, so the shared diagonal must not
        // depend on drawing order. The commas keep all six assignments under the one if.
        if (flip)
            t[0] = { 8, 8 }, t[1] = { 0, 8 }, t[2] = { 0, 0 }, t[3] = { 0, 0 }, t[4] = { 8, 0 }, t[5] = { 8, 8 };
        MSGS_DrawTriAry tri { 2, t };
        c(DRAW_F_TRI_ARY, &tri);
        std::string expect;
        for (int y = 0; y < 10; ++y)
            expect += y < 8 ? "1111111100\n" : "0000000000\n";
        EXPECT_EQ(CountPicture(c.img), expect) << flip;
    }
}

TEST_F(DrawTest, ConvexPolygonsWriteEachPixelOnce)
{
    Canvas c(10, 10);
    c(DRAW_F_COLOR, kCountInk);
    POINT hex[] = { { 3, 0 }, { 7, 0 }, { 9, 4 }, { 7, 8 }, { 3, 8 }, { 1, 4 }, { 3, 0 } };
    MSGS_DrawPath p { hex, 7 };
    c(DRAW_F_POLY, &p);
    for (int v : WriteCounts(c.img))
        ASSERT_LE(v, 1);
}

// The fill and the stencil share one scan-line rule: on random polygons an opaque fill covers
// exactly the stencil's bits.
TEST_F(DrawTest, PolygonFillMatchesTheStencilOfTheSamePolygon)
{
    // The fixed seed gives the same polygons in each run. Coordinates from -6 to 38 reach past
    // every border of the 32 x 32 image, so clamping is compared as well.
    std::mt19937 rng(14);
    std::uniform_int_distribution<int> coord(-6, 38), npts(3, 9);
    RECT area { 0, 0, 31, 31 };
    for (int round = 0; round < 200; ++round) {
        std::vector<POINT> pts(size_t(npts(rng)));
        for (POINT& p : pts)
            p = { coord(rng), coord(rng) };
        pts.push_back(pts.front());
        Canvas c(32, 32);
        c(DRAW_F_COLOR, 0xFFFFFFFFu);
        MSGS_DrawPath p { pts.data(), uint32_t(pts.size()) };
        c(DRAW_F_POLY, &p);
        IMObject* s = MakeStencilPoly(&area, pts.data(), unsigned(pts.size()));
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                POINT pt { x, y };
                ASSERT_EQ(c.img.Pixel(x, y) == 0xFFFFFFFFu, s->Msg(CLIP_IS_PT_INSIDE, &pt) != 0)
                    << "round " << round << " at " << x << "," << y;
            }
        s->Release();
    }
}
