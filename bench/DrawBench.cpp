// Drawing engine against pixman (and cairo for polygons) on the same work, at 256 x 256 and
// 1024 x 1024: opaque and translucent rectangle fill, opaque and alpha blit, A8 glyph blend and
// polygon fill. Prints each case's time per operation, ours and theirs, ours / theirs, and
// how far one call of each, from the same pixels, lands apart. Every case runs once with each
// set of row kernels this processor has: AVX2 (where present) and SSE2, which processors
// without AVX2 take.
// A timed program, not run by the tests: build/bench/bench_draw

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/IImage.h"
#include "fwkw/draw/CDrawI.h"
#include "fwkw/draw/SpanKernels.h"
#include "fwkw/sdk/IDraw.h"

#include <cairo.h>
#include <pixman.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Seconds per call of ours and of theirs. The two are timed in turns, 0.05 s each, ten turns,
// and each keeps its best turn: load from other programs falls on both alike.
struct Times {
    double ours, theirs;
};

double TurnTime(const std::function<void()>& work)
{
    using Clock = std::chrono::steady_clock;
    long calls = 0;
    auto start = Clock::now();
    double elapsed = 0;
    do {
        work();
        ++calls;
        elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    } while (elapsed < 0.05);
    return elapsed / double(calls);
}

Times TimeBoth(const std::function<void()>& ours, const std::function<void()>& theirs)
{
    Times best { 1e9, 1e9 };
    for (int turn = 0; turn < 10; ++turn) {
        best.ours = std::min(best.ours, TurnTime(ours));
        best.theirs = std::min(best.theirs, TurnTime(theirs));
    }
    return best;
}

// How far apart the two results are: the largest difference of one byte, how many pixels
// differ at all and how many by more than a rounding step (a byte off by more than 1).
struct Difference {
    int maxByte = 0;
    long pixels = 0, beyondRounding = 0;
};

void Report(const char* name, int size, Times t, const char* peer, Difference diff)
{
    std::printf("%-20s %5d  ours %8.1f us  %-6s %8.1f us  ours/theirs %5.2f  | px differing %7ld, by more than 1: %5ld (max %d)\n",
                name, size, t.ours * 1e6, peer, t.theirs * 1e6, t.ours / t.theirs, diff.pixels,
                diff.beyondRounding, diff.maxByte);
}

struct Target {
    int size;
    Ref<IImage> image;
    Ref<IDraw> dc;
    uint32_t* pixels;
    size_t count;
    pixman_image_t* pix;
    cairo_surface_t* surface;
    cairo_t* cr;

    explicit Target(int n) : size(n), image(MakeImage(n, n)), dc(MakeDraw(image.get()))
    {
        auto* info = reinterpret_cast<IMGINFO*>(image->Msg(IMG_GET_INFO, nullptr));
        pixels = reinterpret_cast<uint32_t*>(info->pixels);
        count = info->size / 4;
        pix = pixman_image_create_bits(PIXMAN_a8r8g8b8, n, n, pixels, int(info->stride));
        surface = cairo_image_surface_create_for_data(info->pixels, CAIRO_FORMAT_ARGB32, n, n,
                                                      int(info->stride));
        cr = cairo_create(surface);
    }
    ~Target()
    {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
        pixman_image_unref(pix);
    }
    // An opaque pattern to draw over, the same before each side's result is taken.
    void Reset()
    {
        for (size_t i = 0; i < count; ++i)
            pixels[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
        cairo_surface_mark_dirty(surface);
    }
    std::vector<uint32_t> Snapshot()
    {
        cairo_surface_flush(surface);
        return std::vector<uint32_t>(pixels, pixels + count);
    }
};

Difference Compare(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
{
    Difference d;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] == b[i])
            continue;
        ++d.pixels;
        int most = 0;
        for (int shift = 0; shift < 32; shift += 8)
            most = std::max(most, std::abs(int(a[i] >> shift & 0xFF) - int(b[i] >> shift & 0xFF)));
        d.maxByte = std::max(d.maxByte, most);
        d.beyondRounding += most > 1;
    }
    return d;
}

// Times one case and compares one call of each on the same starting pixels.
void RunCase(Target& t, const char* name, const char* peer, const std::function<void()>& ours,
             const std::function<void()>& theirs)
{
    t.Reset();
    ours();
    std::vector<uint32_t> mine = t.Snapshot();
    t.Reset();
    theirs();
    Difference diff = Compare(mine, t.Snapshot());
    Report(name, t.size, TimeBoth(ours, theirs), peer, diff);
}

std::vector<POINT> Polygon(int n)
{
    // A 24-gon across most of the image.
    std::vector<POINT> pts;
    for (int i = 0; i < 24; ++i) {
        double a = i * 2 * M_PI / 24;
        pts.push_back({ int32_t(n / 2 + n * 0.45 * std::cos(a)), int32_t(n / 2 + n * 0.45 * std::sin(a)) });
    }
    pts.push_back(pts.front());
    return pts;
}

void RunSize(int n)
{
    Target t(n);
    RECT all { 0, 0, n - 1, n - 1 };
    pixman_rectangle16_t rect { 0, 0, uint16_t(n), uint16_t(n) };

    t.dc->Msg(DRAW_SET_MODE, MsgParam(1));
    t.dc->Msg(DRAW_F_COLOR, MsgParam(0xFF336699u));
    pixman_color_t opaque { 0x3333, 0x6666, 0x9999, 0xFFFF };
    RunCase(t, "opaque rect fill", "pixman", [&] { t.dc->Msg(DRAW_F_RECT_P, &all); },
            [&] { pixman_image_fill_rectangles(PIXMAN_OP_OVER, t.pix, &opaque, 1, &rect); });

    t.dc->Msg(DRAW_F_COLOR, MsgParam(0x80336699u));
    pixman_color_t half { 0x1999, 0x3333, 0x4ccc, 0x8080 };  // premultiplied
    RunCase(t, "translucent rect fill", "pixman", [&] { t.dc->Msg(DRAW_F_RECT_P, &all); },
            [&] { pixman_image_fill_rectangles(PIXMAN_OP_OVER, t.pix, &half, 1, &rect); });

    // Blits from a second image of the same size: first every pixel opaque, then half of them
    // translucent. pixman reads its own copy, premultiplied.
    Ref<IImage> src(MakeImage(n, n));
    auto* sinfo = reinterpret_cast<IMGINFO*>(src->Msg(IMG_GET_INFO, nullptr));
    auto* sp = reinterpret_cast<uint32_t*>(sinfo->pixels);
    std::vector<uint32_t> premultiplied(sinfo->size / 4);
    pixman_image_t* spix = pixman_image_create_bits(PIXMAN_a8r8g8b8, n, n, premultiplied.data(), int(sinfo->stride));
    auto premultiply = [&] {
        for (size_t i = 0; i < premultiplied.size(); ++i) {
            uint32_t a = sp[i] >> 24, v = a << 24;
            for (int shift = 0; shift < 24; shift += 8)
                v |= ((sp[i] >> shift & 0xFF) * a + 127) / 255 << shift;
            premultiplied[i] = v;
        }
    };
    auto* draw = static_cast<CDrawI*>(t.dc.get());
    for (uint32_t i = 0; i < sinfo->size / 4; ++i)
        sp[i] = 0xFF000000u | (i * 40503u);
    premultiply();
    auto blit = [&] { draw->BlitImage(sinfo, nullptr, 0, 0); };
    auto pixmanBlit = [&] { pixman_image_composite32(PIXMAN_OP_OVER, spix, nullptr, t.pix, 0, 0, 0, 0, 0, 0, n, n); };
    RunCase(t, "opaque blit", "pixman", blit, pixmanBlit);
    for (uint32_t i = 0; i < sinfo->size / 4; ++i)
        sp[i] = (i & 1) ? 0x80000000u | (i * 40503u & 0xFFFFFF) : 0xFF808080u;
    premultiply();
    RunCase(t, "alpha blit", "pixman", blit, pixmanBlit);
    pixman_image_unref(spix);

    // A8 coverage in a solid colour.
    std::vector<uint8_t> cov(size_t(n) * size_t(n));
    for (size_t i = 0; i < cov.size(); ++i)
        cov[i] = uint8_t(i * 7);
    t.dc->Msg(DRAW_T_COLOR, MsgParam(0xFF20A040u));
    // Our rows run top down and the image is stored bottom up: read the coverage from its last
    // row backwards, so that both sides take the same coverage byte for each stored pixel.
    MSGS_DrawGlyph glyph { 0, 0, n, n, -n, cov.data() + size_t(n - 1) * size_t(n) };
    pixman_image_t* mask = pixman_image_create_bits(PIXMAN_a8, n, n, reinterpret_cast<uint32_t*>(cov.data()), n);
    pixman_color_t green { 0x2020, 0xA0A0, 0x4040, 0xFFFF };
    pixman_image_t* solid = pixman_image_create_solid_fill(&green);
    RunCase(t, "A8 glyph blend", "pixman", [&] { t.dc->Msg(DRAW_D_ALPHA_GLYPH, &glyph); },
            [&] { pixman_image_composite32(PIXMAN_OP_OVER, solid, mask, t.pix, 0, 0, 0, 0, 0, 0, n, n); });
    pixman_image_unref(solid);
    pixman_image_unref(mask);

    // Polygon fill without anti-aliasing, even-odd, against cairo.
    std::vector<POINT> poly = Polygon(n);
    MSGS_DrawPath path { poly.data(), uint32_t(poly.size()) };
    // cairo's y runs down the stored rows, ours down the picture: flip cairo's to match.
    cairo_translate(t.cr, 0, n);
    cairo_scale(t.cr, 1, -1);
    cairo_set_antialias(t.cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_fill_rule(t.cr, CAIRO_FILL_RULE_EVEN_ODD);
    auto cairoPoly = [&] {
        cairo_move_to(t.cr, poly[0].x, poly[0].y);
        for (const POINT& p : poly)
            cairo_line_to(t.cr, p.x, p.y);
        cairo_close_path(t.cr);
        cairo_fill(t.cr);
    };
    t.dc->Msg(DRAW_F_COLOR, MsgParam(0xFF336699u));
    cairo_set_source_rgb(t.cr, 0.2, 0.4, 0.6);
    RunCase(t, "polygon fill", "cairo", [&] { t.dc->Msg(DRAW_F_POLY, &path); }, cairoPoly);
    t.dc->Msg(DRAW_F_COLOR, MsgParam(0x80336699u));
    cairo_set_source_rgba(t.cr, 0.2, 0.4, 0.6, 0.5);
    RunCase(t, "translucent polygon", "cairo", [&] { t.dc->Msg(DRAW_F_POLY, &path); }, cairoPoly);
}

}  // namespace

int main()
{
    for (bool avx2 : { true, false }) {
        if (avx2 && !Avx2SpanKernels())
            continue;
        SetAvx2SpanKernelsAllowed(avx2);
        std::printf("row kernels: %s\n", ActiveSpanKernels().name);
        for (int n : { 256, 1024 })
            RunSize(n);
    }
    return 0;
}
