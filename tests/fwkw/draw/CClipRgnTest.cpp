/*
 * Checks which points a drawing context's clip lets through and which bits a polygon stencil
 * holds. Both answer CLIP_IS_PT_INSIDE for a point, the context through a Canvas and the stencil
 * directly. The context tests add rules that keep or remove an area, mostly on a pushed level, and
 * probe points on and beside the edges; a pop must bring back the state before its push. The
 * stencil tests build a mask over an area with inclusive edges, compare single points or a text
 * picture of its rows, and release the stencil themselves.
 */
#include "tests/fwkw/draw/DrawCanvas.h"

#include <vector>

namespace {

bool Inside(Canvas& c, int32_t x, int32_t y)
{
    POINT pt { x, y };
    return c(CLIP_IS_PT_INSIDE, &pt) != 0;
}

bool StencilHas(IMObject* s, int32_t x, int32_t y)
{
    POINT pt { x, y };
    return s->Msg(CLIP_IS_PT_INSIDE, &pt) != 0;
}

// The stencil's bits as a picture over w x h.
std::string StencilPicture(IMObject* s, int w, int h)
{
    // Each row takes w + 1 characters with its line end, so row r starts at r * (w + 1); the 13 in
    // the tests below is 12 + 1.
    std::string out;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            out += StencilHas(s, x, y) ? '#' : '.';
        out += '\n';
    }
    return out;
}

}  // namespace

TEST_F(DrawTest, ANewContextClipsToItsImage)
{
    Canvas c(7, 5);
    EXPECT_TRUE(Inside(c, 0, 0));
    EXPECT_TRUE(Inside(c, 6, 4));
    EXPECT_FALSE(Inside(c, -1, 0));
    EXPECT_FALSE(Inside(c, 7, 0));
    EXPECT_FALSE(Inside(c, 0, 5));
    auto* area = reinterpret_cast<const RECT*>(c(CLIP_GET_AREA));
    EXPECT_EQ(area->right, 6);
    EXPECT_EQ(area->bottom, 4);
}

TEST_F(DrawTest, PushedRectanglesAreInclusiveAndPopRemovesOnlyTheirLevel)
{
    Canvas c(32, 32);
    c(CLIP_PUSH);
    RECT a { 10, 10, 20, 20 };
    c(CLIP_RECT, &a);
    EXPECT_TRUE(Inside(c, 10, 10));
    EXPECT_TRUE(Inside(c, 20, 20));
    EXPECT_FALSE(Inside(c, 21, 15));
    c(CLIP_PUSH);
    RECT b { 0, 0, 12, 12 };
    c(CLIP_RECT, &b);
    // Levels add up: 10..20 and 0..12 leave only 10..12. The first pop gives back 15, while 5
    // stays outside because the outer rule still holds.
    EXPECT_FALSE(Inside(c, 15, 15));
    c(CLIP_POP);
    EXPECT_TRUE(Inside(c, 15, 15));
    EXPECT_FALSE(Inside(c, 5, 5));
    c(CLIP_POP);
    EXPECT_TRUE(Inside(c, 21, 15));
}

TEST_F(DrawTest, ExcludedRectanglesRejectTheirBorder)
{
    Canvas c(10, 10);
    RECT r { 2, 2, 4, 4 };
    c(CLIP_RMV_RECT, &r);
    EXPECT_FALSE(Inside(c, 2, 2));
    EXPECT_FALSE(Inside(c, 4, 3));
    EXPECT_TRUE(Inside(c, 5, 3));
}

TEST_F(DrawTest, PopWithoutPushStaysAtLevelZero)
{
    Canvas c(10, 10);
    c(CLIP_POP);
    c(CLIP_POP);
    // The surplus pops must not count against this push: its rule has to go with the single pop
    // that follows.
    c(CLIP_PUSH);
    RECT r { 0, 0, 1, 1 };
    c(CLIP_RECT, &r);
    EXPECT_FALSE(Inside(c, 5, 5));
    c(CLIP_POP);
    EXPECT_TRUE(Inside(c, 5, 5));
}

TEST_F(DrawTest, AFullRuleTableRefusesFurtherRules)
{
    Canvas c(10, 10);
    c(CLIP_PUSH);
    // Each rule covers the whole image, so the result is the same however many of the 1100 the
    // table takes.
    RECT all { 0, 0, 9, 9 };
    for (int i = 0; i < 1100; ++i)
        c(CLIP_RECT, &all);
    POINT tri[] = { { 0, 0 }, { 5, 0 }, { 0, 5 }, { 0, 0 } };
    MSGS_ClipPoly poly { tri, 4 };
    c(CLIP_POLY, &poly);  // refused: its stencil is released, not leaked (ASan)
    // The point lies outside the triangle, so it would be clipped had the polygon rule been taken.
    EXPECT_TRUE(Inside(c, 9, 9));
    c(CLIP_POP);
    // The pop has made room in the table, so a new rule takes effect again.
    RECT one { 0, 0, 0, 0 };
    c(CLIP_RECT, &one);
    EXPECT_FALSE(Inside(c, 1, 0));
}

TEST_F(DrawTest, PolygonRulesClipThroughTheirStencil)
{
    Canvas c(12, 12);
    POINT tri[] = { { 0, 0 }, { 10, 0 }, { 0, 10 }, { 0, 0 } };
    MSGS_ClipPoly poly { tri, 4 };
    c(CLIP_PUSH);
    c(CLIP_POLY, &poly);
    // The slanted side runs along x + y = 10: 3 + 3 is within it, 8 + 8 beyond.
    EXPECT_TRUE(Inside(c, 3, 3));
    EXPECT_FALSE(Inside(c, 8, 8));
    c(CLIP_POP);
    c(CLIP_RMV_POLY, &poly);
    EXPECT_FALSE(Inside(c, 3, 3));
    EXPECT_TRUE(Inside(c, 8, 8));
}

TEST(StencilTest, TriangleRowsFollowTheCrossingRules)
{
    RECT area { 0, 0, 11, 11 };
    POINT tri[] = { { 0, 0 }, { 10, 0 }, { 0, 10 }, { 0, 0 } };
    IMObject* s = MakeStencilPoly(&area, tri, 4);
    std::string pic = StencilPicture(s, 12, 12);
    EXPECT_EQ(pic.substr(0, 13), "###########.\n");
    EXPECT_EQ(pic.substr(10 * 13, 13), "#...........\n");
    s->Release();
}

// A vertex where the outline goes on in the same vertical direction counts once; the apex of
// a V counts twice.
TEST(StencilTest, VerticesCountOnceOnTheWayAndTwiceAtAnApex)
{
    RECT area { 0, 0, 11, 11 };
    POINT diamond[] = { { 5, 0 }, { 10, 5 }, { 5, 10 }, { 0, 5 }, { 5, 0 } };
    IMObject* d = MakeStencilPoly(&area, diamond, 5);
    // Row 5 passes through the corners at 0 and 10. Counted once each, they pair up and fill
    // 0..10; counted twice, each would pair with itself and leave only two pixels.
    EXPECT_EQ(StencilPicture(d, 12, 12).substr(5 * 13, 13), "###########.\n");
    d->Release();
    POINT vee[] = { { 0, 0 }, { 5, 5 }, { 10, 0 }, { 0, 0 } };
    IMObject* v = MakeStencilPoly(&area, vee, 4);
    // The apex counts twice and so forms a span of its own, from 5 to 5.
    EXPECT_EQ(StencilPicture(v, 12, 12).substr(5 * 13, 13), ".....#......\n");
    v->Release();
}

TEST(StencilTest, PolygonsGivenTogetherFillByEvenOdd)
{
    RECT area { 0, 0, 9, 3 };
    POINT pts[] = { { 0, 0 }, { 5, 0 }, { 5, 3 }, { 0, 3 }, { 0, 0 },
                    { 3, 0 }, { 8, 0 }, { 8, 3 }, { 3, 3 }, { 3, 0 } };
    unsigned int counts[] = { 5, 5 };
    IMObject* s = MakeStencilPolyPoly(&area, pts, counts, 2);
    // The crossings 0, 3, 5 and 8 pair up as 0..3 and 5..8. Spans include both ends, so of the
    // overlap 3..5 only pixel 4 is clear.
    EXPECT_EQ(StencilPicture(s, 10, 1), "####.####.\n");
    s->Release();
}

TEST(StencilTest, RectanglesSetAndClearAndStencilsCombineOnlyAtTheSameSize)
{
    RECT area { 0, 0, 7, 1 };
    IMObject* a = MakeStencilPoly(&area, nullptr, 0);  // no points: an empty mask, nothing read
    EXPECT_EQ(StencilPicture(a, 8, 2), "........\n........\n");
    a->Msg(CLIP_SET_ALL, MsgParam(1));
    RECT hole { 2, 0, 4, 0 };
    a->Msg(CLIP_RMV_RECT, &hole);
    EXPECT_EQ(StencilPicture(a, 8, 2), "##...###\n########\n");
    IMObject* b = MakeStencilPoly(&area, nullptr, 0);
    // On a stencil CLIP_RECT sets bits, where on a context it narrows the clip: b starts empty and
    // gains 0..3 of row 1. The bottom edge of 5 is cut to the area's last row.
    RECT keep { 0, 1, 3, 5 };
    b->Msg(CLIP_RECT, &keep);
    a->Msg(CLIP_STENCIL, b);
    EXPECT_EQ(StencilPicture(a, 8, 2), "........\n####....\n");
    RECT other { 0, 0, 3, 3 };
    IMObject* small = MakeStencilPoly(&other, nullptr, 0);
    a->Msg(CLIP_RMV_STENCIL, small);  // another size: unchanged
    EXPECT_EQ(StencilPicture(a, 8, 2), "........\n####....\n");
    a->Msg(CLIP_RMV_STENCIL, b);
    EXPECT_EQ(StencilPicture(a, 8, 2), "........\n........\n");
    a->Release();
    b->Release();
    small->Release();
}

// A comb with 700 teeth crosses one scan line 1400 times: extras are dropped, nothing overflows.
TEST(StencilTest, TooManyCrossingsOnALineAreDropped)
{
    std::vector<POINT> comb;
    for (int i = 0; i < 700; ++i) {
        comb.push_back({ 3 * i, 0 });
        comb.push_back({ 3 * i + 1, 10 });
    }
    comb.push_back({ 2100, 0 });
    comb.push_back({ 0, 0 });
    RECT area { 0, 0, 2199, 11 };
    IMObject* s = MakeStencilPoly(&area, comb.data(), unsigned(comb.size()));
    // The first edge runs from 0,0 to 1,10 and crosses row 5 at x = 0.5, so this point depends on
    // the first tooth's crossings being kept.
    EXPECT_TRUE(StencilHas(s, 0, 5));
    s->Release();
}

// A stencil over an area away from the origin keeps its bits for the same points it is given.
TEST(StencilTest, AnAreaAwayFromTheOriginKeepsItsPointsInPlace)
{
    RECT area { 5, 5, 10, 10 };
    POINT tri[] = { { 5, 5 }, { 10, 5 }, { 5, 10 }, { 5, 5 } };
    IMObject* s = MakeStencilPoly(&area, tri, 4);
    EXPECT_TRUE(StencilHas(s, 5, 5));
    EXPECT_TRUE(StencilHas(s, 10, 5));
    EXPECT_TRUE(StencilHas(s, 5, 10));
    EXPECT_FALSE(StencilHas(s, 10, 10));
    EXPECT_FALSE(StencilHas(s, 4, 5));
    // Reaches past the area on three sides and is cut to 5..10 by 9..10: it sets 10,10, while
    // 11,10 stays outside although the rectangle covers it.
    RECT r { 0, 9, 100, 100 };
    s->Msg(CLIP_RECT, &r);
    EXPECT_TRUE(StencilHas(s, 10, 10));
    EXPECT_FALSE(StencilHas(s, 11, 10));
    s->Release();
}
