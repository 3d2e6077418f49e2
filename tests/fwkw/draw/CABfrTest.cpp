#include "fwkw/draw/CABfr.h"
#include "tests/fwkw/draw/DrawCanvas.h"

#include <vector>

namespace {

std::vector<int> Mask(IMObject* pen)
{
    auto size = int(pen->Msg(PENAA_GET_SIZE, nullptr));
    auto* m = reinterpret_cast<const uint8_t*>(pen->Msg(PENAA_GET_MASK, nullptr));
    return std::vector<int>(m, m + size * size);
}

struct Buffer {
    CABfr* b = static_cast<CABfr*>(MakeABfr());
    Buffer(int x, int y, int w, int h, unsigned halfWidth)
    {
        MSGS_AbfrClear clear { x, y, w, h };
        b->Msg(ABFR_PEN_H_WIDTH, MsgParam(halfWidth));
        b->Msg(ABFR_CLEAR, &clear);
    }
    ~Buffer() { b->Release(); }
    int At(int x, int y) const { return b->Bytes()[(y - b->Y()) * b->W() + (x - b->X())]; }
};

}  // namespace

TEST(PenAATest, SmallPensHaveTheirExactMasks)
{
    IMObject* p0 = MakePenAA(0);
    EXPECT_EQ(p0->Msg(PENAA_GET_SIZE, nullptr), 1);
    EXPECT_EQ(Mask(p0), std::vector<int> { 255 });
    p0->Release();
    IMObject* p1 = MakePenAA(1);
    EXPECT_EQ(p1->Msg(PENAA_GET_H_WIDTH, nullptr), 1);
    EXPECT_EQ(Mask(p1), (std::vector<int> { 149, 255, 149, 255, 255, 255, 149, 255, 149 }));
    p1->Release();
}

TEST(PenAATest, HalfWidthsOneToElevenAreShared)
{
    IMObject* a = MakePenAA(3);
    IMObject* b = MakePenAA(3);
    EXPECT_EQ(a, b);
    a->Release();
    b->Release();
    IMObject* c = MakePenAA(12);
    IMObject* d = MakePenAA(12);
    EXPECT_NE(c, d);
    c->Release();
    d->Release();
}

TEST(ABfrTest, StampsOnlyEverGrowCoverage)
{
    Buffer buf(0, 0, 3, 3, 0);
    buf.b->Stamp(1, 1, 255);
    buf.b->Stamp(1, 1, 255);
    EXPECT_EQ(buf.At(1, 1), 255);
    buf.b->Stamp(0, 0, 128);
    EXPECT_EQ(buf.At(0, 0), 128);
    buf.b->Stamp(0, 0, 128);
    EXPECT_EQ(buf.At(0, 0), 192);
}

TEST(ABfrTest, HorizontalSegmentsLeaveOutTheirStartPoint)
{
    Buffer buf(0, 0, 20, 10, 0);
    buf.b->WalkSegment(10, 5, 13, 5);
    std::vector<int> row;
    for (int x = 9; x <= 14; ++x)
        row.push_back(buf.At(x, 5));
    EXPECT_EQ(row, (std::vector<int> { 0, 0, 255, 255, 255, 0 }));
}

TEST(ABfrTest, XMajorSegmentsStampBothEndPointsFully)
{
    Buffer buf(0, 0, 12, 6, 0);
    buf.b->WalkSegment(1, 1, 9, 4);
    EXPECT_EQ(buf.At(1, 1), 255);
    EXPECT_EQ(buf.At(9, 4), 255);
    int column5 = 0;
    for (int y = 0; y < 6; ++y)
        column5 += buf.At(5, y);
    EXPECT_GE(column5, 254);  // coverage split between two neighbours
    EXPECT_LE(column5, 256);
}

TEST(ABfrTest, APenAboveTheTopEdgeFillsTheRowsInsideWithItsLowerRows)
{
    Buffer buf(0, 0, 5, 5, 1);
    buf.b->Stamp(2, -1, 255);  // pen rows 0 and 1 fall above the buffer
    EXPECT_EQ(buf.At(1, 0), 149);
    EXPECT_EQ(buf.At(2, 0), 255);
    EXPECT_EQ(buf.At(3, 0), 149);
    EXPECT_EQ(buf.At(2, 1), 0);
}

// A wide path is blended segment by segment in the line colour through the glyph blender:
// the coverage is the alpha, and the text colour is given back afterwards.
TEST_F(DrawTest, WidePathsBlendTheirCoverageInTheLineColour)
{
    Canvas c(20, 20);
    c(DRAW_L_COLOR, 0xFFFFFFFFu);
    c(DRAW_T_COLOR, 0xFF010203u);
    POINT pts[] = { { 2, 5 }, { 10, 5 }, { 10, 15 } };
    MSGS_DrawWidePath path { pts, 3, 0 };
    c(DRAW_DW_PATH, &path);
    EXPECT_EQ(c.img.Pixel(6, 5), 0xFFFFFFFFu);
    EXPECT_EQ(c.img.Pixel(10, 5), 0xFFFFFFFFu);
    EXPECT_EQ(c.img.Pixel(10, 15), 0xFFFFFFFFu);
    EXPECT_EQ(c.img.Pixel(2, 5), 0xFF000000u);  // a horizontal segment leaves out its start
    EXPECT_EQ(c.img.Pixel(11, 6), 0xFF000000u);
    EXPECT_EQ(uint32_t(c(DRAW_GET_T_COLOR)), 0xFF010203u);
    Canvas w(20, 20);
    w(DRAW_L_COLOR, 0xFFFFFFFFu);
    MSGS_DrawWidePath wide { pts, 3, 1 };
    w(DRAW_DW_PATH, &wide);
    EXPECT_EQ(w.img.Pixel(6, 4), 0xFFFFFFFFu);          // a pen's side byte is full
    EXPECT_EQ(w.img.Pixel(11, 16), 0xFF959595u);        // its corner byte is 149
}

// A pen far wider than the image stamps only the image's pixels (this took minutes when the
// buffer covered the whole pen); pens are capped at half-width 255.
TEST_F(DrawTest, VeryWidePensStampOnlyTheImage)
{
    Canvas c(24, 16);
    c(DRAW_L_COLOR, 0xFFFFFFFFu);
    POINT pts[] = { { 60, 14 }, { 300, 2400 } };
    MSGS_DrawWidePath path { pts, 2, 966 };
    c(DRAW_DW_PATH, &path);
    EXPECT_EQ(c.img.Pixel(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(c.img.Pixel(23, 15), 0xFFFFFFFFu);
    IMObject* pen = MakePenAA(100000);
    EXPECT_EQ(pen->Msg(PENAA_GET_H_WIDTH, nullptr), 255);
    pen->Release();
}
