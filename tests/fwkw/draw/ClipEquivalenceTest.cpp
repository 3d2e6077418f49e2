/*
 * Draws each entry of one shared table of primitives with random numbers and checks the resulting
 * image, or just that the call survives. An entry is a callback that reads its parameters from a
 * vector of eight ints, so a test loop needs no knowledge of the request behind it. The clip test
 * prepares two identical canvases, draws on one inside a clip and on the other without, repairs
 * the second outside the rectangle and compares all pixels. The extreme-coordinate test feeds the
 * same table with values near the 32-bit limits.
 */
#include "tests/fwkw/draw/DrawCanvas.h"

#include <functional>
#include <random>
#include <vector>

// For every primitive with random parameters on 32 x 32: drawing with a clip rectangle gives
// the same image as drawing unclipped and then putting back every pixel outside the rectangle.
namespace {

using Draw = std::function<void(Canvas&, const std::vector<int>&)>;

// One table row: the name goes into the failure message, and draw issues the request, along with
// any state it needs beyond what Prepare has set.
struct Primitive {
    const char* name;
    Draw draw;
};

// Callbacks treat v[0] to v[3] as coordinates and fold the later numbers into sizes with %. Both
// tests keep v[4] and v[5] in 0 to 1000, so v[4] % 20 is a radius of 0 to 19. In the clip test
// v[6] and v[7] can be negative, and % keeps the sign: -8 % 5 is -3.
const std::vector<Primitive>& Primitives()
{
    static const std::vector<Primitive> list = {
        { "point", [](Canvas& c, const std::vector<int>& v) { POINT p { v[0], v[1] }; c(DRAW_D_POINT_P, &p); } },
        { "line", [](Canvas& c, const std::vector<int>& v) { MSGS_DrawLine l { v[0], v[1], v[2], v[3] }; c(DRAW_D_LINE_P, &l); } },
        { "aa line", [](Canvas& c, const std::vector<int>& v) {
              // Anti-aliasing is switched on inside the callback so that both canvases get it.
              // Each canvas serves a single draw, so the setting can't leak into the next
              // primitive.
              c(DRAW_AA_ON);
              c(DRAW_L_COLOR, 0xFF20C040u);
              MSGS_DrawLine l { v[0], v[1], v[2], v[3] };
              c(DRAW_D_LINE_P, &l);
          } },
        { "fill rect", [](Canvas& c, const std::vector<int>& v) { RECT r { v[0], v[1], v[2], v[3] }; c(DRAW_F_RECT_P, &r); } },
        { "opaque fill rect", [](Canvas& c, const std::vector<int>& v) {
              // Replaces the translucent fill colour from Prepare (alpha 0x70) with alpha 0xFF, so
              // the same request is also tested with an opaque colour.
              c(DRAW_F_COLOR, 0xFF336699u);
              RECT r { v[0], v[1], v[2], v[3] };
              c(DRAW_F_RECT_P, &r);
          } },
        { "outline", [](Canvas& c, const std::vector<int>& v) { RECT r { v[0], v[1], v[2], v[3] }; c(DRAW_D_RECT_P, &r); } },
        { "frame", [](Canvas& c, const std::vector<int>& v) { RECT r { v[0], v[1], v[2], v[3] }; MSGS_DrawFrame f { uint32_t(v[4] % 10), &r }; c(DRAW_FRAME_P, &f); } },
        { "circle", [](Canvas& c, const std::vector<int>& v) { MSGS_DrawCircle k { v[0], v[1], v[4] % 20 }; c(DRAW_D_CIR, &k); } },
        { "disc", [](Canvas& c, const std::vector<int>& v) { MSGS_DrawCircle k { v[0], v[1], v[4] % 20 }; c(DRAW_F_CIR, &k); } },
        { "aa disc", [](Canvas& c, const std::vector<int>& v) { MSGS_DrawCircle k { v[0], v[1], v[4] % 12 }; c(DRAW_F_CIR_AA, &k); } },
        { "ring", [](Canvas& c, const std::vector<int>& v) { MSGS_DrawWideCircle k { v[0], v[1], v[4] % 15, v[5] % 4 }; c(DRAW_DW_CIR, &k); } },
        { "arc", [](Canvas& c, const std::vector<int>& v) { MSGS_DrawArc a { v[0], v[1], v[4] % 20, v[5] * 97, v[6] * 53 }; c(DRAW_D_ARC, &a); } },
        { "wide arc", [](Canvas& c, const std::vector<int>& v) { MSGS_DrawWideArc a { v[0], v[1], v[4] % 15, v[5] * 0.3, v[6] * 0.2, v[7] % 3 }; c(DRAW_DW_ARC, &a); } },
        { "pie", [](Canvas& c, const std::vector<int>& v) { MSGS_DrawArc a { v[0], v[1], v[4] % 20, v[5] * 97, v[6] * 53 }; c(DRAW_F_ARC, &a); } },
        { "opaque pie", [](Canvas& c, const std::vector<int>& v) {
              c(DRAW_F_COLOR, 0xFF00FF00u);
              MSGS_DrawArc a { v[0], v[1], v[4] % 20, v[5] * 97, v[6] * 53 };
              c(DRAW_F_ARC, &a);
          } },
        { "ellipse", [](Canvas& c, const std::vector<int>& v) { MSGS_DrawEllipse e { v[0], v[1], v[4] % 20, v[5] % 20 }; c(DRAW_D_ELIP, &e); } },
        { "round rect", [](Canvas& c, const std::vector<int>& v) { MSGS_DrawRndRect r { v[0], v[1], v[2], v[3], v[4] % 9 }; c(DRAW_DR_RECT, &r); } },
        { "round fill", [](Canvas& c, const std::vector<int>& v) { MSGS_DrawRndRect r { v[0], v[1], v[2], v[3], v[4] % 9 }; c(DRAW_FR_RECT, &r); } },
        { "wide round rect", [](Canvas& c, const std::vector<int>& v) { MSGS_DrawWideRndRect r { v[0], v[1], v[2], v[3], v[4] % 9, v[5] % 3 }; c(DRAW_DWR_RECT, &r); } },
        { "aa round fill", [](Canvas& c, const std::vector<int>& v) { MSGS_DrawRndRectAA r { v[0], v[1], v[2], v[3], v[4] % 9, uint8_t(v[5] & 1), {}, v[6] % 3 }; c(DRAW_FR_RECT_AA, &r); } },
        { "polygon", [](Canvas& c, const std::vector<int>& v) {
              // The last point repeats the first to close the outline: four random corners, five
              // points.
              POINT p[] = { { v[0], v[1] }, { v[2], v[3] }, { v[4], v[5] }, { v[6], v[7] }, { v[0], v[1] } };
              MSGS_DrawPath path { p, 5 };
              c(DRAW_F_POLY, &path);
          } },
        { "opaque polygon", [](Canvas& c, const std::vector<int>& v) {
              c(DRAW_F_COLOR, 0xFFFF00FFu);
              POINT p[] = { { v[0], v[1] }, { v[2], v[3] }, { v[4], v[5] }, { v[6], v[7] }, { v[0], v[1] } };
              MSGS_DrawPath path { p, 5 };
              c(DRAW_F_POLY, &path);
          } },
        { "triangles", [](Canvas& c, const std::vector<int>& v) {
              // Two triangles of three points each. Both use the corner (v[2], v[3]), so
              // translucent ink also meets shapes that touch or overlap.
              POINT p[] = { { v[0], v[1] }, { v[2], v[3] }, { v[4], v[5] }, { v[6], v[7] }, { v[2], v[3] }, { v[0], v[5] } };
              MSGS_DrawTriAry t { 2, p };
              c(DRAW_F_TRI_ARY, &t);
          } },
        { "path", [](Canvas& c, const std::vector<int>& v) {
              POINT p[] = { { v[0], v[1] }, { v[2], v[3] }, { v[4], v[5] }, { v[6], v[7] } };
              MSGS_DrawPath path { p, 4 };
              c(DRAW_D_PATH, &path);
          } },
        { "wide path", [](Canvas& c, const std::vector<int>& v) {
              POINT p[] = { { v[0], v[1] }, { v[2], v[3] }, { v[4], v[5] } };
              MSGS_DrawWidePath path { p, 3, v[6] % 5 };
              c(DRAW_DW_PATH, &path);
          } },
        { "gradient", [](Canvas& c, const std::vector<int>& v) {
              RECT r { v[0], v[1], v[2], v[3] };
              MSGS_DrawGradient g { uint32_t(v[4] % 7), 0xFF102030, 0x80F0E0D0, &r };
              c(DRAW_GRADIENT_RECT, &g);
          } },
        { "glyph", [](Canvas& c, const std::vector<int>& v) {
              // An 8 x 8 coverage map. The cast wraps modulo 256, so with v[4] = 0 the eighth byte
              // is 7 * 37 = 259, stored as 3; as 37 is odd, the 64 values all differ. The vector
              // must outlive the call, since g holds only a pointer to it.
              std::vector<uint8_t> cov(64);
              for (size_t i = 0; i < cov.size(); ++i)
                  cov[i] = uint8_t(i * 37 + v[4]);
              MSGS_DrawGlyph g { v[0], v[1], 8, 8, 8, cov.data() };
              c(DRAW_D_ALPHA_GLYPH, &g);
          } },
        { "pattern", [](Canvas& c, const std::vector<int>& v) {
              const uint8_t pat[8] = { 0xAA, 0x55, 0xF0, 0x0F, 0xCC, 0x33, 0x81, 0x18 };
              RECT r { v[0], v[1], v[2], v[3] };
              MSGS_DrawPattern p { &r, pat };
              c(DRAW_F_RECT_BITS_P, &p);
          } },
        { "cross hair", [](Canvas& c, const std::vector<int>& v) { POINT p { v[0], v[1] }; c(DRAW_DXH_CSR, &p); } },
    };
    return list;
}

// Gives a canvas a noisy background and translucent line and fill colours, so a pixel blended
// twice or wrongly skipped is likely to show. The generator is local, so equal seeds give equal
// images, which the clip test depends on.
void Prepare(Canvas& c, uint32_t seed)
{
    std::mt19937 rng(seed);
    // Setting the top bit keeps every background alpha at 128 or more while the colours stay
    // random.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            c.img.SetPixel(x, y, rng() | 0x80000000u);
    c(DRAW_L_COLOR, 0x9040A0E0u);
    c(DRAW_F_COLOR, 0x70E08020u);
    c(DRAW_T_COLOR, 0xFF2040F0u);
    c(DRAW_SET_MODE, 1);
}

}  // namespace

TEST_F(DrawTest, ClippedDrawingEqualsUnclippedDrawingRestoredOutsideTheClip)
{
    session.SetAntiAlias(true);
    std::mt19937 rng(2026);
    // Coordinates run past both sides of the 0 to 31 image, so shapes also cross its borders and
    // not just the clip.
    std::uniform_int_distribution<int> coord(-8, 40), any(0, 1000);
    for (const Primitive& prim : Primitives()) {
        for (int round = 0; round < 30; ++round) {
            std::vector<int> v(8);
            for (int i = 0; i < 4; ++i)
                v[size_t(i)] = coord(rng);
            for (int i = 4; i < 8; ++i)
                v[size_t(i)] = i < 6 ? any(rng) : coord(rng);
            // The corner lies inside the image and the far edges are 0 to 19 further on, so the
            // clip covers at least one pixel and may pass the image edge: l = 30 plus 19 gives
            // right = 49. Braces evaluate left to right, which keeps the random sequence
            // reproducible.
            int l = any(rng) % 32, t = any(rng) % 32;
            RECT clip { l, t, l + any(rng) % 20, t + any(rng) % 20 };
            uint32_t seed = uint32_t(round);
            Canvas clipped(32, 32), free(32, 32);
            Prepare(clipped, seed);
            Prepare(free, seed);
            // Must be copied after Prepare and before the draw, as it supplies the pixels put back
            // outside the clip.
            std::vector<uint32_t> before = free.img.Pixels();
            clipped(CLIP_PUSH);
            clipped(CLIP_RECT, &clip);
            prim.draw(clipped, v);
            clipped(CLIP_POP);
            prim.draw(free, v);
            // Right and bottom belong to the clip, hence > and not >=: a clip from 3 to 3 keeps
            // column 3.
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x)
                    if (x < clip.left || x > clip.right || y < clip.top || y > clip.bottom)
                        free.img.SetPixel(x, y, before[size_t(y * 32 + x)]);
            ASSERT_EQ(clipped.img.Pixels(), free.img.Pixels()) << prim.name << " round " << round;
        }
    }
}

// Every primitive with end points and corners at the ends of the 32-bit range and far away:
// nothing may overflow, read or write outside the image, or take long (run under ASan/UBSan).
TEST_F(DrawTest, EveryPrimitiveToleratesExtremeCoordinates)
{
    session.SetAntiAlias(true);
    // Pairs of these can differ by more than an int holds: INT32_MAX - INT32_MIN is 4294967295.
    const int extremes[] = { INT32_MIN, INT32_MIN + 1, -1000000, -1, 0, 5, 1000000, INT32_MAX - 1, INT32_MAX };
    std::mt19937 rng(99);
    std::uniform_int_distribution<size_t> pick(0, std::size(extremes) - 1);
    std::uniform_int_distribution<int> moderate(0, 1000);
    for (const Primitive& prim : Primitives()) {
        for (int round = 0; round < 40; ++round) {
            std::vector<int> v(8);
            // Only the first four numbers are extreme; the rest stay in 0 to 1000, so polygons and
            // paths mix far corners with near ones.
            for (int i = 0; i < 4; ++i)
                v[size_t(i)] = extremes[pick(rng)];
            for (int i = 4; i < 8; ++i)
                v[size_t(i)] = moderate(rng);
            Canvas c(32, 32);
            Prepare(c, uint32_t(round));
            // No picture is compared here; a failure shows as a crash, a sanitizer report or a run
            // that doesn't end.
            prim.draw(c, v);
        }
    }
}
