// The line and segment walks compute each step's position directly; here they are held against
// the step-by-step walks they stand for, on random segments around a small image.
#include "fwkw/draw/CABfr.h"
#include "tests/fwkw/draw/DrawCanvas.h"

#include <cstdlib>
#include <random>

namespace {

// The plain walks, one step at a time: Bresenham (both ends) or the 16.16 anti-aliased walk.
void ReferenceLine(Canvas& c, int x0, int y0, int x1, int y1, bool aa, uint32_t color)
{
    // Plots through the point request with the weight as alpha, so the reference pixels are
    // blended by the engine too and only the choice of positions and weights is under test.
    auto point = [&](int x, int y, uint32_t a) {
        if (a == 0)
            return;  // changes nothing in mode 1 (and 0x00RRGGBB would name a palette entry)
        c(DRAW_L_COLOR, (color & 0xFFFFFF) | a << 24);
        POINT p { x, y };
        c(DRAW_D_POINT_P, &p);
    };
    int dx = x1 - x0, dy = y1 - y0, adx = std::abs(dx), ady = std::abs(dy);
    int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    bool xMajor = adx >= ady;
    int major = xMajor ? adx : ady, minor = xMajor ? ady : adx;
    int x = x0, y = y0;
    point(x, y, 255);
    if (!aa) {
        // For major 5 and minor 2, err starts at -3 >> 1 = -2 and is 0, -3, -1, 1, -2 after the
        // steps. The minor axis moves on steps 2 and 5, where err was not negative beforehand, and
        // the walk ends exactly at (5, 2).
        int err = (minor - major) >> 1;
        for (int i = 0; i < major; ++i) {
            if (err >= 0) {
                (xMajor ? y : x) += xMajor ? sy : sx;
                err -= major;
            }
            (xMajor ? x : y) += xMajor ? sx : sy;
            err += minor;
            point(x, y, 255);
        }
        return;
    }
    // Needs major > 0 and minor < major, which the caller ensures by skipping straight and
    // diagonal lines; step then stays below 65536 and one carry per step is enough. For major 4
    // and minor 1, step is 16384, and the weights f are 64, 128 and 192.
    uint32_t step = uint32_t((minor << 16) / major), frac = xMajor ? 0 : 32767;
    for (int i = 1; i < major; ++i) {
        frac += step;
        if (frac > 65535) {
            frac &= 0xFFFF;
            (xMajor ? y : x) += xMajor ? sy : sx;
        }
        (xMajor ? x : y) += xMajor ? sx : sy;
        uint32_t f = frac >> 8;
        point(x, y, 255 - f);
        point(xMajor ? x : x + sx, xMajor ? y + sy : y, f);
    }
    point(x1, y1, 255);
}

// Steep and shallow slants stamp both ends, but horizontal, vertical and diagonal runs move before
// stamping and so leave out the start: (0, 0) to (3, 0) stamps x = 1, 2 and 3.
void ReferenceSegment(CABfr* b, int x1, int y1, int x2, int y2)
{
    int dx = x2 - x1, dy = y2 - y1, adx = std::abs(dx), ady = std::abs(dy);
    int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1, x = x1, y = y1;
    if (adx > ady && dy == 0) {
        for (int i = 0; i < adx; ++i)
            b->Stamp(x += sx, y, 255);
    } else if (adx > ady) {
        b->Stamp(x1, y1, 255);
        uint32_t e = 0;
        for (int i = 0; i + 1 < adx; ++i) {
            x += sx;
            e += uint32_t((ady * 65536LL) / adx);
            if (e > 0xFFFF) {
                e &= 0xFFFF;
                y += sy;
            }
            uint32_t w = (e >> 8) & 255;
            b->Stamp(x, y, 255 - w);
            b->Stamp(x, y + sy, w);
        }
        b->Stamp(x2, y2, 255);
    } else if (adx == ady) {
        // A zero-length segment lands here with sx = sy = 1 and gets one stamp, at (x1 + 1, y1 +
        // 1). Testing this case before adx == 0 matters, as the vertical loop would stamp nothing.
        for (int i = 0; i < (adx ? adx : 1); ++i)
            b->Stamp(x += sx, y += sy, 255);
    } else if (adx == 0) {
        for (int i = 0; i < ady; ++i)
            b->Stamp(x, y += sy, 255);
    } else {
        b->Stamp(x1, y1, 255);
        // The y-major walk starts its fraction at about one half, where the x-major walk starts at
        // 0, so swapping the axes does not give a mirrored result.
        uint32_t e = 0x7FFF;
        for (int i = 0; i + 1 < ady; ++i) {
            y += sy;
            e += uint32_t((adx * 65536LL) / ady);
            if (e > 0xFFFF) {
                e &= 0xFFFF;
                x += sx;
            }
            uint32_t w = (e >> 8) & 255;
            b->Stamp(x, y, 255 - w);
            b->Stamp(x + sx, y, w);
        }
        b->Stamp(x2, y2, 255);
    }
}

}  // namespace

TEST_F(DrawTest, LinesMatchTheStepByStepWalk)
{
    session.SetAntiAlias(true);
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> coord(-40, 60);
    for (int round = 0; round < 400; ++round) {
        int v[4] = { coord(rng), coord(rng), coord(rng), coord(rng) };
        for (bool aa : { false, true }) {
            Canvas engine(20, 20), reference(20, 20);
            engine(DRAW_SET_MODE, 1);
            reference(DRAW_SET_MODE, 1);
            if (aa)
                engine(DRAW_AA_ON);
            engine(DRAW_L_COLOR, 0xFFFFFFFFu);
            MSGS_DrawLine line { v[0], v[1], v[2], v[3] };
            engine(DRAW_D_LINE_P, &line);
            // Besides leaving these lines to other tests, the skip keeps ReferenceLine from
            // dividing by a zero major length.
            int adx = std::abs(v[2] - v[0]), ady = std::abs(v[3] - v[1]);
            if (adx == 0 || ady == 0 || adx == ady)
                continue;  // straight lines are checked against goldens elsewhere
            ReferenceLine(reference, v[0], v[1], v[2], v[3], aa, 0xFFFFFFFFu);
            ASSERT_EQ(engine.img.Pixels(), reference.img.Pixels())
                << (aa ? "aa " : "") << v[0] << "," << v[1] << " " << v[2] << "," << v[3];
        }
    }
}

TEST_F(DrawTest, SegmentsMatchTheStepByStepWalk)
{
    std::mt19937 rng(8);
    std::uniform_int_distribution<int> coord(-30, 50);
    for (int round = 0; round < 400; ++round) {
        int v[4] = { coord(rng), coord(rng), coord(rng), coord(rng) };
        // Both buffers get the same half width and area, so any difference comes from the order,
        // place or weight of the stamps. The area of 20 x 20 makes the 400 bytes compared below.
        for (unsigned hw : { 0u, 2u }) {
            MSGS_AbfrClear area { 0, 0, 20, 20 };
            CABfr* a = static_cast<CABfr*>(MakeABfr());
            CABfr* b = static_cast<CABfr*>(MakeABfr());
            for (CABfr* buf : { a, b }) {
                buf->Msg(ABFR_PEN_H_WIDTH, MsgParam(hw));
                buf->Msg(ABFR_CLEAR, &area);
            }
            a->WalkSegment(v[0], v[1], v[2], v[3]);
            ReferenceSegment(b, v[0], v[1], v[2], v[3]);
            ASSERT_EQ(std::vector<uint8_t>(a->Bytes(), a->Bytes() + 400),
                      std::vector<uint8_t>(b->Bytes(), b->Bytes() + 400))
                << v[0] << "," << v[1] << " " << v[2] << "," << v[3] << " hw " << hw;
            a->Release();
            b->Release();
        }
    }
}

// End points anywhere in the 32-bit plane cost only the steps at the image.
TEST_F(DrawTest, FarEndPointsWalkOnlyTheStepsAtTheImage)
{
    session.SetAntiAlias(true);
    Canvas c(16, 16);
    c(DRAW_L_COLOR, 0xFFFFFFFFu);
    MSGS_DrawLine flat { INT32_MIN, 5, INT32_MAX, 5 };
    c(DRAW_D_LINE_P, &flat);
    // The two spans are 4294967295 and 4294967288, both too large for 32-bit signed arithmetic,
    // and their small difference keeps the line off the exact diagonal.
    MSGS_DrawLine slant { INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX - 7 };
    c(DRAW_D_LINE_P, &slant);
    c(DRAW_AA_ON);
    MSGS_DrawLine aa { -2000000000, 3, 2000000000, 9 };
    c(DRAW_D_LINE_P, &aa);
    POINT far[] = { { -2000000000, 12 }, { 2000000000, 12 }, { 8, 2000000000 } };
    MSGS_DrawWidePath wide { far, 3, 1 };
    c(DRAW_DW_PATH, &wide);
    // Each picture row is 16 characters and a newline, so row 5 starts at 5 * 17 = 85. Only the
    // flat line's row is checked; the other shapes just have to finish.
    std::string row5 = c.Picture().substr(5 * 17, 17);
    EXPECT_EQ(row5, "################\n");
}
