/*
 * Blits a small numbered image onto a canvas with source rectangles and positions reaching far
 * outside both, then checks single pixels for what was written and what stayed.
 */
#include "fwkw/draw/CDrawI.h"
#include "tests/fwkw/draw/DrawCanvas.h"

TEST_F(DrawTest, BlitReadsOnlyInsideTheSourceAndWritesOnlyInsideTheImage)
{
    WinImageDouble src(3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            src.SetPixel(x, y, 0xFF000000u | uint32_t(y * 3 + x + 1));
    Canvas c(4, 3);
    auto* dc = static_cast<CDrawI*>(c.dc);
    RECT beyond { -5, -5, 100, 100 };
    // The rectangle is in source coordinates: source x lands at x + 5 - 4, so the last source
    // pixel (2,1), numbered 6, lands at (3,2).
    dc->BlitImage(&src.info, &beyond, -4, -4);  // source (0,0) lands at (1,1)
    EXPECT_EQ(c.img.Pixel(1, 1), 0xFF000001u);
    EXPECT_EQ(c.img.Pixel(3, 2), 0xFF000006u);
    EXPECT_EQ(c.img.Pixel(0, 0), 0xFF000000u);
    dc->BlitImage(&src.info, nullptr, 1000000, -1000000);
    dc->BlitImage(&src.info, &beyond, -1000000, 1000000);
    RECT inverted { 2, 1, 0, 0 };
    dc->BlitImage(&src.info, &inverted, 0, 0);
    EXPECT_EQ(c.img.Pixel(0, 0), 0xFF000000u);
    // Translucent source pixels blend through the kernel, and the clip holds.
    src.SetPixel(0, 0, 0x80FFFFFFu);
    c(CLIP_PUSH);
    // Edges are inclusive, so one pixel stays open; source (1,0) is opaque 0xFF000002 and would
    // show if the clip were ignored.
    RECT clip { 0, 0, 0, 0 };
    c(CLIP_RECT, &clip);
    dc->BlitImage(&src.info, nullptr, 0, 0);
    EXPECT_EQ(c.img.Pixel(0, 0), 0xFF808080u);
    EXPECT_EQ(c.img.Pixel(1, 0), 0xFF000000u);
}
