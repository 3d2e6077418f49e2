#include "fwkc/object/Ref.h"
#include "fwkc/sdk/IArray.h"
#include "fwkw/draw/DrawMath.h"
#include "tests/fwkw/draw/DrawCanvas.h"
#include "tests/support/SystemDouble.h"

TEST(DrawMathTest, Div255IsExactlyRoundedOverTheWholeRange)
{
    for (uint32_t t = 0; t <= 255u * 255u; ++t)
        ASSERT_EQ(Div255(t), (2 * t + 255) / 510) << t;  // round half up of t / 255
}

// One source over one destination pixel, every mode: opaque, translucent and transparent
// sources over opaque and transparent destinations.
struct KernelCase {
    uint32_t mode;
    uint32_t source;  // 0xAARRGGBB as given
    uint32_t dest;    // pixel word before
    uint32_t expect;  // pixel word after
};

class KernelTable : public DrawTest, public ::testing::WithParamInterface<KernelCase> {};

TEST_P(KernelTable, OnePixel)
{
    const KernelCase& k = GetParam();
    Canvas c(1, 1);
    c.img.SetPixel(0, 0, k.dest);
    c(DRAW_SET_MODE, k.mode);
    c(DRAW_L_COLOR, k.source);
    POINT pt { 0, 0 };
    c(DRAW_D_POINT_P, &pt);
    EXPECT_EQ(c.img.Pixel(0, 0), k.expect) << std::hex << "mode " << k.mode << " src " << k.source
                                           << " dst " << k.dest;
}

// Pixel words hold the colour value itself (0xAARRGGBB), as sources are given.
INSTANTIATE_TEST_SUITE_P(
    Modes, KernelTable,
    ::testing::Values(
        // Opaque sources are stored as they are, whatever the mode (but 5).
        KernelCase { 0, 0xFF0000FF, 0xFF302010, 0xFF0000FF },
        KernelCase { 1, 0xFF0000FF, 0x00000000, 0xFF0000FF },
        KernelCase { 2, 0xFF0000FF, 0x00000000, 0xFF0000FF },
        KernelCase { 3, 0xFF0000FF, 0x00000000, 0xFF0000FF },
        KernelCase { 4, 0xFF0000FF, 0x80102040, 0xFF0000FF },
        KernelCase { 0, 0xFF0000FF, 0x00000000, 0xFF0000FF },
        KernelCase { 1, 0xFF0000FF, 0xFF302010, 0xFF0000FF },
        KernelCase { 2, 0xFF0000FF, 0xFF302010, 0xFF0000FF },
        KernelCase { 3, 0xFF0000FF, 0xFF302010, 0xFF0000FF },
        KernelCase { 4, 0xFF0000FF, 0x00000000, 0xFF0000FF },
        // Translucent (alpha 128) white over opaque black: colours 128.
        KernelCase { 0, 0x80FFFFFF, 0xFF000000, 0xFF808080 },
        KernelCase { 1, 0x80FFFFFF, 0xFF000000, 0xFF808080 },
        KernelCase { 2, 0x80FFFFFF, 0xFF000000, 0x80808080 },
        KernelCase { 3, 0x80FFFFFF, 0xFF000000, 0xFF808080 },
        KernelCase { 4, 0x80FFFFFF, 0xFF102040, 0x80081020 },
        // Translucent over transparent black.
        KernelCase { 0, 0x80FFFFFF, 0x00000000, 0xFF808080 },
        KernelCase { 1, 0x80FFFFFF, 0x00000000, 0x80808080 },
        KernelCase { 2, 0x80FFFFFF, 0x00000000, 0x80808080 },
        KernelCase { 3, 0x80FFFFFF, 0x00000000, 0x00808080 },
        KernelCase { 4, 0x80FFFFFF, 0x00102040, 0x00000000 },
        // Transparent sources (0 is the one transparent direct colour: 1 to 0xFFFFFF name
        // palette entries).
        KernelCase { 0, 0x00000000, 0x80302010, 0xFF302010 },
        KernelCase { 1, 0x00000000, 0x80302010, 0x80302010 },
        KernelCase { 2, 0x00000000, 0x80302010, 0x00302010 },
        KernelCase { 3, 0x00000000, 0x80302010, 0x80302010 },
        KernelCase { 4, 0x00000000, 0x80302010, 0x00000000 },
        // ... over an opaque destination: the colour stays; mode 2 takes alpha 0 and mode 4
        // scales the whole pixel to 0.
        KernelCase { 0, 0x00000000, 0xFF302010, 0xFF302010 },
        KernelCase { 1, 0x00000000, 0xFF302010, 0xFF302010 },
        KernelCase { 2, 0x00000000, 0xFF302010, 0x00302010 },
        KernelCase { 3, 0x00000000, 0xFF302010, 0xFF302010 },
        KernelCase { 4, 0x00000000, 0xFF302010, 0x00000000 },
        KernelCase { 5, 0x00000000, 0xFF302010, 0xFF302010 },
        // ... over a transparent destination: only mode 0 makes it opaque (black).
        KernelCase { 0, 0x00000000, 0x00000000, 0xFF000000 },
        KernelCase { 1, 0x00000000, 0x00000000, 0x00000000 },
        KernelCase { 2, 0x00000000, 0x00000000, 0x00000000 },
        KernelCase { 3, 0x00000000, 0x00000000, 0x00000000 },
        KernelCase { 4, 0x00000000, 0x00000000, 0x00000000 },
        // Mode 4 scales colour with alpha: 0x80 * 0x80 / 255 = 64 (0x40); 0x40 * 64 / 128 = 32.
        KernelCase { 4, 0x80000000, 0x80404040, 0x40202020 },
        // Mode 5 without a saved copy writes nothing.
        KernelCase { 5, 0x80FFFFFF, 0xFF302010, 0xFF302010 },
        KernelCase { 5, 0xFF0000FF, 0x00000000, 0x00000000 }));

TEST_F(DrawTest, LineColourIsKeptAndGivenBack)
{
    Canvas c(2, 2);
    EXPECT_EQ(c(DRAW_L_COLOR, 0xFF0000FFu), 0);
    EXPECT_EQ(uint32_t(c(DRAW_L_COLOR, 0xFF00FF00u)), 0xFF0000FFu);
    EXPECT_EQ(uint32_t(c(DRAW_GET_L_COLOR)), 0xFF00FF00u);
    c(DRAW_L_COLOR, 0xFF0000FFu);
    POINT pt { 1, 1 };
    c(DRAW_D_POINT_P, &pt);
    EXPECT_EQ(uint32_t(c(DRAW_GET_COLOR_POINT_P, &pt)), 0xFF0000FFu);  // blue, as given
}

TEST_F(DrawTest, DashWritesOnePixelThenSkipsFive)
{
    Canvas c(16, 1);
    c(DRAW_L_COLOR, 0xFFFFFFFFu);
    c(DRAW_DASH, 1);
    EXPECT_EQ(c(DRAW_IS_DASH), 1);
    MSGS_DrawLine line { 0, 0, 13, 0 };  // 13 pixels: x = 0 .. 12
    c(DRAW_D_LINE_P, &line);
    EXPECT_EQ(c.Picture(), ".....#.....#....\n");
}

TEST_F(DrawTest, FadeModeRestoresTheSavedPixelWithATransparentSource)
{
    Canvas c(2, 1);
    c.img.SetPixel(0, 0, 0xFF112233);
    c(DRAW_SAVE);
    c.img.SetPixel(0, 0, 0xFFFFFFFF);
    c(DRAW_SET_MODE, 5);
    c(DRAW_L_COLOR, 0x00000000u);
    POINT pt { 0, 0 };
    c(DRAW_D_POINT_P, &pt);
    EXPECT_EQ(c.img.Pixel(0, 0), 0xFF112233u);
}

TEST_F(DrawTest, RecolourWithoutSecondAuxColourLeavesOpaqueWhiteAlone)
{
    Canvas c(1, 1);
    c.img.SetPixel(0, 0, 0xFF102030);
    MSGS_DrawAuxColors aux { 0xFF808080, 0 };
    c(DRAW_SET_AUX_COLORS, &aux);
    c(DRAW_USE_SAVED, 1);
    c(DRAW_L_COLOR, 0xFFFFFFFFu);
    POINT pt { 0, 0 };
    c(DRAW_D_POINT_P, &pt);
    EXPECT_EQ(c.img.Pixel(0, 0), 0xFF102030u);
    // Another opaque source lightens towards white by byte 0 of aux 1 (0x80).
    c(DRAW_L_COLOR, 0xFF000000u);
    c(DRAW_D_POINT_P, &pt);
    EXPECT_EQ(c.img.Pixel(0, 0), 0xFF889098u);
}

TEST_F(DrawTest, RecolourWeighsBetweenTheAuxColours)
{
    Canvas c(1, 1);
    MSGS_DrawAuxColors aux { 0xFF000000, 0xFFFFFFFF };
    c(DRAW_SET_AUX_COLORS, &aux);
    c(DRAW_USE_SAVED, 1);
    c(DRAW_L_COLOR, 0xFF00FF80u);  // weights: red 0x00, green 0xFF, blue 0x80
    POINT pt { 0, 0 };
    c(DRAW_D_POINT_P, &pt);
    EXPECT_EQ(c.img.Pixel(0, 0), 0xFF00FF80u);
}

TEST_F(DrawTest, MaskFlagWithoutSavedCopyWritesNothing)
{
    Canvas c(1, 1);
    c.img.SetPixel(0, 0, 0xFF102030);
    EXPECT_EQ(c(DRAW_COMPOSITE_MASK, 1), 0);
    c(DRAW_L_COLOR, 0x80FFFFFFu);
    POINT pt { 0, 0 };
    c(DRAW_D_POINT_P, &pt);
    EXPECT_EQ(c.img.Pixel(0, 0), 0xFF102030u);
}

TEST_F(DrawTest, CompositeThroughAMaskTakesTheSavedPixels)
{
    Canvas c(2, 1);
    c(DRAW_SAVE);
    c.img.SetPixel(0, 0, 0xFF0000FF);  // the mask drawing
    c.img.SetPixel(1, 0, 0x000000FF);
    EXPECT_EQ(c(DRAW_COMPOSITE_MASK, 1), 1);  // image and saved copy exchange
    EXPECT_EQ(c.img.Pixel(0, 0), 0xFF000000u);
    c(DRAW_L_COLOR, 0x80FFFFFFu);
    MSGS_DrawLine line { 0, 0, 2, 0 };
    c(DRAW_D_LINE_P, &line);
    EXPECT_EQ(c.img.Pixel(0, 0), 0xFF0000FFu);  // the mask pixel, opaque
    EXPECT_EQ(c.img.Pixel(1, 0), 0xFF000000u);  // a transparent mask pixel changes nothing
    c(DRAW_COMPOSITE_MASK, 0);
}

TEST_F(DrawTest, SaveRectPartlyOutsideCopiesOnlyTheInsidePart)
{
    Canvas c(4, 4);
    c.img.Fill(0xFF111111);
    RECT r { -3, 2, 1, 9 };
    c(DRAW_SAVE_RECT, &r);
    c.img.Fill(0xFF222222);
    c(DRAW_RESTORE_RECT, &r);
    EXPECT_EQ(c.Picture(0xFF222222), "....\n....\n##..\n##..\n");
}

TEST_F(DrawTest, WithoutDeviceSavedRectsOutsideTestAndAlphaClearUseTheImageBounds)
{
    Canvas c(3, 2, false);
    c.img.Fill(0xFF111111);
    RECT all { 0, 0, 2, 1 };
    c(DRAW_SAVE_RECT, &all);
    c.img.Fill(0xFF222222);
    c(DRAW_RESTORE_RECT, &all);
    EXPECT_EQ(c.img.Pixel(2, 1), 0xFF111111u);
    RECT inside { 2, 1, 5, 5 }, outside { 3, 0, 5, 5 };
    EXPECT_EQ(c(DRAW_CHK_OUTSIDE, &inside), 0);
    EXPECT_EQ(c(DRAW_CHK_OUTSIDE, &outside), 1);
    c(DRAW_ALPHA_CLEAR);
    EXPECT_EQ(c.Picture(0xFFFFFFFF), "...\n...\n");
    EXPECT_EQ(c(DRAW_GET_MODE), 1);
}

TEST_F(DrawTest, AlphaClearWithTheAlphaSwitchClearsThroughTheImage)
{
    Canvas c(2, 2);
    c(DRAW_SET_IMG_FLAG, 7);
    EXPECT_TRUE(c.img.alphaSwitch);
    EXPECT_EQ(c(DRAW_GET_IMG_FLAG), 1);
    c(DRAW_ALPHA_CLEAR);
    EXPECT_EQ(c.Picture(0), "..\n..\n");
}

TEST_F(DrawTest, GradientLeftToRightOverFourColumns)
{
    Canvas c(4, 1);
    RECT r { 0, 0, 3, 0 };
    MSGS_DrawGradient g { 1, 0xFF000000, 0xFFFFFFFF, &r };
    c(DRAW_GRADIENT_RECT, &g);
    EXPECT_EQ(c.img.Pixel(0, 0), 0xFF000000u);
    EXPECT_EQ(c.img.Pixel(1, 0), 0xFF3F3F3Fu);
    EXPECT_EQ(c.img.Pixel(2, 0), 0xFF7F7F7Fu);
    EXPECT_EQ(c.img.Pixel(3, 0), 0xFFBFBFBFu);
}

TEST_F(DrawTest, GradientWithoutDistanceUsesTheStartColour)
{
    for (uint32_t kind : { 2u, 3u, 4u, 5u, 6u }) {
        Canvas c(1, 1);
        RECT r { 0, 0, 0, 0 };
        MSGS_DrawGradient g { kind, 0xFF102030, 0xFFFFFFFF, &r };
        c(DRAW_GRADIENT_RECT, &g);
        EXPECT_EQ(c.img.Pixel(0, 0), 0xFF102030) << kind;
    }
}

TEST_F(DrawTest, UnknownIdsReachTheImageAndAnswerZero)
{
    Canvas c(1, 1);
    c.img.answers[0x0700] = 1;
    EXPECT_EQ(c(0x0700), 0);
    EXPECT_EQ(c.img.CountOf(0x0700), 1u);
    c(DRAW_IMG_LOCK);
    EXPECT_EQ(c.img.lockCount, 1);
    c(DRAW_IMG_UNLOCK);
    EXPECT_EQ(c.img.lockCount, 0);
    EXPECT_EQ(reinterpret_cast<IMObject*>(c(DRAW_GET_IMAGE)), &c.img);
}

TEST_F(DrawTest, PixelsOutsideTheImageAreNeitherAddressedNorRead)
{
    Canvas c(2, 2);
    for (POINT pt : { POINT { -1, 0 }, POINT { 2, 0 }, POINT { 0, 2 }, POINT { 1000000, -1000000 } }) {
        EXPECT_EQ(c(DRAW_PIXEL_ADR, &pt), 0);
        EXPECT_EQ(c(DRAW_GET_COLOR_POINT_P, &pt), 0);
    }
    POINT in { 1, 0 };
    EXPECT_EQ(reinterpret_cast<uint8_t*>(c(DRAW_PIXEL_ADR, &in)), c.img.info.pixels + 12);
}

// The clip region may be given a larger area than the image holds: the kernel still writes
// nothing outside the pixel block.
TEST_F(DrawTest, AClipAreaLargerThanTheImageWritesNothingOutside)
{
    Canvas c(2, 2);
    MSGS_ClipSize big { 100, 100 };
    c(CLIP_RESIZE, &big);
    c(DRAW_F_COLOR, 0x80FFFFFFu);
    RECT r { -5, -5, 50, 50 };
    c(DRAW_F_RECT_P, &r);
    EXPECT_EQ(c.Picture(), "##\n##\n");
}

TEST_F(DrawTest, DoubleBufferMakesAContextOnABackImage)
{
    SetBkImageFactory(MakeWinImageDouble);
    Canvas c(8, 6);
    auto* back = reinterpret_cast<IMObject*>(c(DRAW_DBL_BFR));
    ASSERT_NE(back, nullptr);
    auto* image = reinterpret_cast<WinImageDouble*>(back->Msg(DRAW_GET_IMAGE, nullptr));
    EXPECT_EQ(image->link, back);
    EXPECT_EQ(image->info.width, 8u);
    auto* info = reinterpret_cast<const DRAW_PIXEL_INFO*>(back->Msg(DRAW_GET_PIXEL_INFO, nullptr));
    EXPECT_EQ(info->pixels, image->info.pixels);  // the context read the resized image again
    back->Release();
    image->Release();
    SetBkImageFactory(nullptr);
    Canvas plain(2, 2);
    EXPECT_EQ(plain(DRAW_DBL_BFR), 0);
}

TEST_F(DrawTest, SavedCopyComesFromTheSystemObjectAndIsGivenBack)
{
    SystemDouble sys;
    SetSlot(GP_SYSTEM, &sys);
    {
        Canvas c(4, 4);
        c(DRAW_SAVE);
        EXPECT_EQ(sys.LiveBlocks(), 1u);
        c(IMG_RESIZE);  // a resize drops the saved copy
        EXPECT_EQ(sys.LiveBlocks(), 0u);
        c(DRAW_SAVE);
    }
    EXPECT_EQ(sys.LiveBlocks(), 0u);
    ClearSlot(GP_SYSTEM);
}

// Spans, blits and glyph rows blend in whole words; every pixel must come out as the kernel's
// byte-by-byte blend makes it.
TEST_F(DrawTest, WordBlendsMatchTheKernelForEveryAlpha)
{
    const uint32_t dests[] = { 0xFF000000u, 0x00000000u, 0x80FF7F01u, 0x33C0FFEEu };
    Canvas point(1, 1), span(3, 1);
    POINT pt { 0, 0 };
    RECT row { 0, 0, 2, 0 };
    for (uint32_t mode : { 0u, 1u, 2u, 3u, 6u, 9u }) {  // modes above 5 keep the alpha as 3 does
        point(DRAW_SET_MODE, mode);
        span(DRAW_SET_MODE, mode);
        for (uint32_t a = 1; a < 256; ++a) {
            uint32_t color = a << 24 | 0x00C08040u | (a & 0x3F);
            point(DRAW_L_COLOR, color);
            span(DRAW_F_COLOR, color);
            for (uint32_t d : dests) {
                point.img.SetPixel(0, 0, d);
                for (int x = 0; x < 3; ++x)
                    span.img.SetPixel(x, 0, d);
                point(DRAW_D_POINT_P, &pt);
                span(DRAW_F_RECT_P, &row);
                ASSERT_EQ(span.img.Pixel(1, 0), point.img.Pixel(0, 0)) << "mode " << mode << " a " << a;
            }
        }
    }
}

// Repeated points go, and every polygon of two or more points ends on its first point.
TEST_F(DrawTest, PolygonCleanUpDropsRepeatsAndClosesPolygons)
{
    Ref<IArray> ary(MakeArray(sizeof(POINT), 8, 4));
    const POINT pts[] = { { 0, 0 }, { 0, 0 }, { 5, 0 }, { 5, 5 }, { 5, 5 },   // open, repeats
                          { 1, 1 }, { 2, 1 }, { 1, 1 },                        // closed already
                          { 9, 9 }, { 9, 9 } };                                // collapses to one
    MSGS_AryAppend add { pts, 10 };
    ary->Msg(ARY_APPEND, &add);
    int32_t counts[] = { 5, 3, 2 };
    MSGS_DrawCleanup rec { ary.get(), counts, 3 };
    Canvas c(1, 1);
    c(DRAW_CLEANUP_INL, &rec);
    EXPECT_EQ(counts[0], 4);
    EXPECT_EQ(counts[1], 3);
    EXPECT_EQ(counts[2], 1);
    ASSERT_EQ(ary->Msg(ARY_COUNT, nullptr), 8);
    auto* p = reinterpret_cast<const POINT*>(ary->Msg(ARY_DATA_PTR, nullptr));
    const int expect[8][2] = { { 0, 0 }, { 5, 0 }, { 5, 5 }, { 0, 0 }, { 1, 1 }, { 2, 1 }, { 1, 1 }, { 9, 9 } };
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(p[i].x == expect[i][0] && p[i].y == expect[i][1]) << i;
}

TEST_F(DrawTest, StateRequestsKeepTheirValuesAndReachTheImage)
{
    Canvas c(2, 1);
    EXPECT_EQ(c(DRAW_L_WEIGHT, 3), 3);
    EXPECT_EQ(c(DRAW_GET_L_WEIGHT), 3);
    c(DRAW_SET_MODE, 2);
    EXPECT_EQ(c(DRAW_GET_MODE2), 2);
    auto* device = reinterpret_cast<const DEVICE*>(c(DRAW_GET_DEVICE));
    EXPECT_EQ(device->rect.right, 1);
    EXPECT_EQ(c(IMG_GET_INFO), reinterpret_cast<MRESULT>(&c.img.info));
    // Without blending a translucent colour is stored as it is.
    c(DRAW_SET_BLEND, 0);
    c(DRAW_L_COLOR, 0x80FFFFFFu);
    POINT pt { 0, 0 };
    c(DRAW_D_POINT_P, &pt);
    EXPECT_EQ(c.img.Pixel(0, 0), 0x80FFFFFFu);
    c(DRAW_SET_BLEND, 1);
    // The debug display shows the saved copy, then the image.
    c(DRAW_DEBUG_DISPLAY);
    EXPECT_EQ(c.img.CountOf(IMG_DEBUG_DISPLAY), 1u);
    c(DRAW_SAVE);
    c(DRAW_DEBUG_DISPLAY);
    EXPECT_EQ(c.img.CountOf(IMG_DEBUG_DISPLAY), 3u);
    EXPECT_EQ(c.img.Pixel(0, 0), 0x80FFFFFFu);
    RECT r { 0, 0, 0, 0 };
    c(DRAW_IMG_REFRESH, &r);
    EXPECT_EQ(c.img.CountOf(IMG_REFRESH), 1u);
}
