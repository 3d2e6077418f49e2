// Drawing engine against pixman (and cairo for polygons) on the same work, at 256 x 256 and
// 1024 x 1024: opaque and translucent rectangle fill, opaque and alpha blit, A8 glyph blend and
// polygon fill. Prints each case's time per operation, ours and theirs, and ours / theirs.
// A timed program, not run by the tests: build/bench/bench_draw

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/IImage.h"
#include "fwkw/draw/CDrawI.h"
#include "fwkw/sdk/IDraw.h"

#include <cairo.h>
#include <pixman.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Seconds per call: repeats until 0.3 s have passed, best of three such runs.
double TimePerCall(const std::function<void()>& work)
{
    using Clock = std::chrono::steady_clock;
    double best = 1e9;
    for (int run = 0; run < 3; ++run) {
        long calls = 0;
        auto start = Clock::now();
        double elapsed = 0;
        do {
            work();
            ++calls;
            elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        } while (elapsed < 0.3);
        best = std::min(best, elapsed / double(calls));
    }
    return best;
}

void Report(const char* name, int size, double ours, double theirs, const char* peer)
{
    std::printf("%-22s %5d  ours %9.1f us  %-6s %9.1f us  ours/theirs %5.2f\n", name, size,
                ours * 1e6, peer, theirs * 1e6, ours / theirs);
}

struct Target {
    int size;
    Ref<IImage> image;
    Ref<IDraw> dc;
    pixman_image_t* pix;
    cairo_surface_t* surface;
    cairo_t* cr;

    explicit Target(int n) : size(n), image(MakeImage(n, n)), dc(MakeDraw(image.get()))
    {
        auto* info = reinterpret_cast<IMGINFO*>(image->Msg(IMG_GET_INFO, nullptr));
        pix = pixman_image_create_bits(PIXMAN_a8r8g8b8, n, n, reinterpret_cast<uint32_t*>(info->pixels),
                                       int(info->stride));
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
};

std::vector<POINT> Polygon(int n)
{
    // A 24-gon across most of the image: convex, so a triangle fan is exact for pixman.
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
    double ours = TimePerCall([&] { t.dc->Msg(DRAW_F_RECT_P, &all); });
    pixman_color_t opaque { 0x3333, 0x6666, 0x9999, 0xFFFF };
    double theirs = TimePerCall([&] { pixman_image_fill_rectangles(PIXMAN_OP_OVER, t.pix, &opaque, 1, &rect); });
    Report("opaque rect fill", n, ours, theirs, "pixman");

    t.dc->Msg(DRAW_F_COLOR, MsgParam(0x80336699u));
    ours = TimePerCall([&] { t.dc->Msg(DRAW_F_RECT_P, &all); });
    pixman_color_t half { 0x1999, 0x3333, 0x4ccc, 0x8080 };  // premultiplied
    theirs = TimePerCall([&] { pixman_image_fill_rectangles(PIXMAN_OP_OVER, t.pix, &half, 1, &rect); });
    Report("translucent rect fill", n, ours, theirs, "pixman");

    // Blits from a second image of the same size.
    Ref<IImage> src(MakeImage(n, n));
    auto* sinfo = reinterpret_cast<IMGINFO*>(src->Msg(IMG_GET_INFO, nullptr));
    pixman_image_t* spix = pixman_image_create_bits(PIXMAN_a8r8g8b8, n, n,
                                                    reinterpret_cast<uint32_t*>(sinfo->pixels), int(sinfo->stride));
    auto* draw = static_cast<CDrawI*>(t.dc.get());
    ours = TimePerCall([&] { draw->BlitImage(sinfo, nullptr, 0, 0); });
    theirs = TimePerCall([&] { pixman_image_composite32(PIXMAN_OP_OVER, spix, nullptr, t.pix, 0, 0, 0, 0, 0, 0, n, n); });
    Report("opaque blit", n, ours, theirs, "pixman");
    // Half the pixels translucent (premultiplied for pixman: the same bytes are valid both ways
    // for grey values at or below their alpha).
    auto* sp = reinterpret_cast<uint32_t*>(sinfo->pixels);
    for (uint32_t i = 0; i < sinfo->size / 4; ++i)
        sp[i] = (i & 1) ? 0x80404040u : 0xFF808080u;
    ours = TimePerCall([&] { draw->BlitImage(sinfo, nullptr, 0, 0); });
    theirs = TimePerCall([&] { pixman_image_composite32(PIXMAN_OP_OVER, spix, nullptr, t.pix, 0, 0, 0, 0, 0, 0, n, n); });
    Report("alpha blit", n, ours, theirs, "pixman");
    pixman_image_unref(spix);

    // A8 coverage in a solid colour.
    std::vector<uint8_t> cov(size_t(n) * size_t(n));
    for (size_t i = 0; i < cov.size(); ++i)
        cov[i] = uint8_t(i * 7);
    t.dc->Msg(DRAW_T_COLOR, MsgParam(0xFF20A040u));
    MSGS_DrawGlyph glyph { 0, 0, n, n, n, cov.data() };
    ours = TimePerCall([&] { t.dc->Msg(DRAW_D_ALPHA_GLYPH, &glyph); });
    pixman_image_t* mask = pixman_image_create_bits(PIXMAN_a8, n, n, reinterpret_cast<uint32_t*>(cov.data()), n);
    pixman_color_t green { 0x2020, 0xA0A0, 0x4040, 0xFFFF };
    pixman_image_t* solid = pixman_image_create_solid_fill(&green);
    theirs = TimePerCall([&] { pixman_image_composite32(PIXMAN_OP_OVER, solid, mask, t.pix, 0, 0, 0, 0, 0, 0, n, n); });
    Report("A8 glyph blend", n, ours, theirs, "pixman");

    // Polygon fill, opaque, without anti-aliasing on every side.
    std::vector<POINT> poly = Polygon(n);
    t.dc->Msg(DRAW_F_COLOR, MsgParam(0xFF336699u));
    MSGS_DrawPath path { poly.data(), uint32_t(poly.size()) };
    ours = TimePerCall([&] { t.dc->Msg(DRAW_F_POLY, &path); });
    std::vector<pixman_triangle_t> fan;
    for (size_t i = 1; i + 2 < poly.size(); ++i)
        fan.push_back({ { pixman_int_to_fixed(poly[0].x), pixman_int_to_fixed(poly[0].y) },
                        { pixman_int_to_fixed(poly[i].x), pixman_int_to_fixed(poly[i].y) },
                        { pixman_int_to_fixed(poly[i + 1].x), pixman_int_to_fixed(poly[i + 1].y) } });
    pixman_image_t* blue = pixman_image_create_solid_fill(&opaque);
    theirs = TimePerCall([&] {
        pixman_composite_triangles(PIXMAN_OP_OVER, blue, t.pix, PIXMAN_a1, 0, 0, 0, 0, int(fan.size()), fan.data());
    });
    Report("polygon fill", n, ours, theirs, "pixman");
    cairo_set_antialias(t.cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_fill_rule(t.cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_source_rgb(t.cr, 0.2, 0.4, 0.6);
    theirs = TimePerCall([&] {
        cairo_move_to(t.cr, poly[0].x, poly[0].y);
        for (const POINT& p : poly)
            cairo_line_to(t.cr, p.x, p.y);
        cairo_close_path(t.cr);
        cairo_fill(t.cr);
    });
    Report("polygon fill", n, ours, theirs, "cairo");
    t.dc->Msg(DRAW_F_COLOR, MsgParam(0x80336699u));
    ours = TimePerCall([&] { t.dc->Msg(DRAW_F_POLY, &path); });
    cairo_set_source_rgba(t.cr, 0.2, 0.4, 0.6, 0.5);
    theirs = TimePerCall([&] {
        cairo_move_to(t.cr, poly[0].x, poly[0].y);
        for (const POINT& p : poly)
            cairo_line_to(t.cr, p.x, p.y);
        cairo_close_path(t.cr);
        cairo_fill(t.cr);
    });
    Report("translucent polygon", n, ours, theirs, "cairo");
    pixman_image_unref(blue);
    pixman_image_unref(solid);
    pixman_image_unref(mask);
}

}  // namespace

int main()
{
    for (int n : { 256, 1024 })
        RunSize(n);
    return 0;
}
