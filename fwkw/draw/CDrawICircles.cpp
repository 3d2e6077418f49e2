/*
 * Draws one-pixel circles, arcs and ellipses, and fills discs and pies. Circles and arcs step a
 * midpoint walk through an eighth of a turn and mirror each point, the ellipse runs its own
 * two-stage walk over a quarter, and the pie is handed on as a polygon. The pixel and span writers
 * take their colour through m_src, so a handler points it at the line or fill colour before
 * calling them. Arc angles pass through NormaliseArc first, because the octant arithmetic relies
 * on the ranges it leaves.
 */
#include "fwkw/draw/CDrawI.h"

#include "fwkc/sdk/Geom.h"
#include "fwkw/draw/DrawMath.h"

#include <algorithm>
#include <vector>

namespace {
// Angles in tenths of a degree: a start anywhere is taken modulo a full turn, a negative
// sweep runs the other way from its start, and a sweep beyond a full turn is a full turn.
void NormaliseArc(int32_t& start, int32_t& sweep)
{
    int64_t s = start, w = sweep;
    // Start 100 with sweep -300 becomes start -200 with sweep 300, and the modulo below turns that
    // start into 3400. The 64-bit copies keep the sum and the negation from overflowing at the
    // int32_t limits.
    if (w < 0) {
        s += w;
        w = -w;
    }
    // Clamping after the flip bounds long negative sweeps too. The results are a start of 0 to
    // 3599 and a sweep of 0 to 3600, so their sum stays below 7200.
    w = std::min<int64_t>(w, 3600);
    s %= 3600;
    if (s < 0)
        s += 3600;
    start = int32_t(s);
    sweep = int32_t(w);
}
}  // namespace

MRESULT CDrawI::OnDCir(void* param)
{
    auto* c = static_cast<const MSGS_DrawCircle*>(param);
    // The box corners are computed in 64 bits because a centre near the int32_t limits would
    // overflow once the radius is added.
    if (!c || !RadiusOk(c->r) ||
        MissesImage(int64_t(c->cx) - c->r, int64_t(c->cy) - c->r, int64_t(c->cx) + c->r, int64_t(c->cy) + c->r))
        return 0;
    m_src = reinterpret_cast<const uint8_t*>(&m_lineColor);
    int32_t cx = c->cx, cy = c->cy;
    // With radius 0 the four axis points below would be the same pixel, blended four times.
    if (c->r == 0) {
        PutPixel(cx, cy);
        return 0;
    }
    PutPixel(cx, cy - c->r);
    PutPixel(cx + c->r, cy);
    PutPixel(cx, cy + c->r);
    PutPixel(cx - c->r, cy);
    MidpointWalk w(c->r);
    while (w.y > w.x) {
        w.Step();
        int32_t x = w.x, y = w.y;
        PutPixel(cx + y, cy - x);
        PutPixel(cx - x, cy - y);
        PutPixel(cx - y, cy + x);
        PutPixel(cx + x, cy + y);
        // On the diagonal these four points coincide with the four above; writing them again would
        // blend a translucent colour twice and advance the dash counter twice.
        if (x != y) {
            PutPixel(cx + x, cy - y);
            PutPixel(cx - y, cy - x);
            PutPixel(cx - x, cy + y);
            PutPixel(cx + y, cy + x);
        }
    }
    return 0;
}

// Runs are 2y pixels wide from cx - y, so the right edge stops one pixel short of cx + y.
MRESULT CDrawI::OnFCir(void* param)
{
    auto* c = static_cast<const MSGS_DrawCircle*>(param);
    if (!c || !RadiusOk(c->r) ||
        MissesImage(int64_t(c->cx) - c->r, int64_t(c->cy) - c->r, int64_t(c->cx) + c->r, int64_t(c->cy) + c->r))
        return 0;
    m_src = reinterpret_cast<const uint8_t*>(&m_fillColor);
    int32_t cx = c->cx, cy = c->cy;
    // A run 2y wide is empty for radius 0, so the single pixel is written here.
    if (c->r == 0) {
        PutPixel(cx, cy);
        return 0;
    }
    MidpointWalk w(c->r);
    while (w.y >= w.x) {
        int32_t x = w.x, y = w.y;
        // With radius 5 the middle row runs from cx - 5 to cx + 4, ten pixels.
        WriteSpan(cy - x, cx - y, cx - y + 2 * y - 1);
        if (x != 0)
            WriteSpan(cy + x, cx - y, cx - y + 2 * y - 1);
        // The cap rows cy + y and cy - y wait for a step with w.d >= 0 instead of being written
        // for every x, which would blend the same row repeatedly.
        if (w.d >= 0 && x != y) {
            if (x > 0) {
                WriteSpan(cy + y, cx - x, cx - x + 2 * x - 1);
                WriteSpan(cy - y, cx - x, cx - x + 2 * x - 1);
            }
        }
        w.Step();
    }
    return 0;
}

void CDrawI::SetAllQuadPixel(int32_t cx, int32_t cy, int32_t x, int32_t y)
{
    PutPixel(cx + x, cy + y);
    PutPixel(cx - x, cy + y);
    PutPixel(cx - x, cy - y);
    PutPixel(cx + x, cy - y);
}

// Octant k covers [450k, 450k + 450) tenths of a degree, counter-clockwise on the screen.
void CDrawI::SetQuadrantPixel(int octant, int32_t cx, int32_t cy, int32_t x, int32_t y,
                              const int* states, const POINT* s, const POINT* e)
{
    if ((octant & 1) && x == y)
        return;  // the diagonal point belongs to the even octant
    POINT p {};
    bool pastStart = false, pastEnd = false;
    // Each octant compares the coordinate built from the walk's x, the one that changes at every
    // step, so the order along the arc is unambiguous. The comparisons include equality: the start
    // point counts as past the start, and the end point as past the end.
    switch (octant) {
    case 0: p = { cx + y, cy - x }; pastStart = p.y <= s->y; pastEnd = p.y <= e->y; break;
    case 1: p = { cx + x, cy - y }; pastStart = p.x <= s->x; pastEnd = p.x <= e->x; break;
    case 2: p = { cx - x, cy - y }; pastStart = p.x <= s->x; pastEnd = p.x <= e->x; break;
    case 3: p = { cx - y, cy - x }; pastStart = p.y >= s->y; pastEnd = p.y >= e->y; break;
    case 4: p = { cx - y, cy + x }; pastStart = p.y >= s->y; pastEnd = p.y >= e->y; break;
    case 5: p = { cx - x, cy + y }; pastStart = p.x >= s->x; pastEnd = p.x >= e->x; break;
    case 6: p = { cx + x, cy + y }; pastStart = p.x >= s->x; pastEnd = p.x >= e->x; break;
    default: p = { cx + y, cy + x }; pastStart = p.y <= s->y; pastEnd = p.y <= e->y; break;
    }
    bool write = false;
    // State 1 draws from the start on, 2 the whole octant, 3 up to but not including the end, 4
    // only between the two, and 5 all but the gap from end to start. State 0 draws nothing.
    switch (states[octant]) {
    case 1: write = pastStart; break;
    case 2: write = true; break;
    case 3: write = !pastEnd; break;
    case 4: write = pastStart != pastEnd; break;
    case 5: write = pastStart == pastEnd; break;
    default: break;
    }
    if (write)
        PutPixel(p.x, p.y);
}

MRESULT CDrawI::OnDArc(void* param)
{
    auto* a = static_cast<const MSGS_DrawArc*>(param);
    if (!a || !RadiusOk(a->r) ||
        MissesImage(int64_t(a->cx) - a->r, int64_t(a->cy) - a->r, int64_t(a->cx) + a->r, int64_t(a->cy) + a->r))
        return 0;
    m_src = reinterpret_cast<const uint8_t*>(&m_lineColor);
    if (a->r == 0) {
        PutPixel(a->cx, a->cy);
        return 0;
    }
    int32_t start = a->start, sweep = a->sweep;
    NormaliseArc(start, sweep);
    POINT s, e;
    IntSPConv(a->cx, a->cy, a->r, start, &s);
    IntSPConv(a->cx, a->cy, a->r, (start + sweep) % 3600, &e);
    int states[8] = {};
    // Start 3400 with sweep 300 gives first 7 and last 8, which wraps to octant 0: octant 7 gets
    // state 1 and octant 0 state 3.
    int first = start / 450, last = (start + sweep) / 450;
    for (int k = first; k <= last; ++k)
        states[k % 8] = 2;
    if (first % 8 == last % 8) {
        // Sharing an octant means either a sweep below 450 or one that came round again, at least
        // 3151. A full turn has equal end points, so state 5 draws the whole octant; a zero sweep
        // draws nothing in state 4.
        states[first % 8] = sweep < 451 ? 4 : 5;
    } else {
        states[first % 8] = 1;
        states[last % 8] = 3;
    }
    // The four axis points belong to octants 0, 1, 4 and 5.
    for (int oct : { 0, 1, 4, 5 })
        SetQuadrantPixel(oct, a->cx, a->cy, 0, a->r, states, &s, &e);
    MidpointWalk w(a->r);
    while (w.y > w.x) {
        w.Step();
        for (int oct = 0; oct < 8; ++oct)
            SetQuadrantPixel(oct, a->cx, a->cy, w.x, w.y, states, &s, &e);
    }
    return 0;
}

// The pie is a closed polygon, centre - arc points every degree - centre, sized for its sweep.
MRESULT CDrawI::OnFArc(void* param)
{
    auto* a = static_cast<const MSGS_DrawArc*>(param);
    if (!a || !RadiusOk(a->r) ||
        MissesImage(int64_t(a->cx) - a->r, int64_t(a->cy) - a->r, int64_t(a->cx) + a->r, int64_t(a->cy) + a->r))
        return 0;
    if (a->r == 0) {
        m_src = reinterpret_cast<const uint8_t*>(&m_fillColor);
        PutPixel(a->cx, a->cy);
        return 0;
    }
    int32_t start = a->start, sweep = a->sweep;
    NormaliseArc(start, sweep);
    std::vector<POINT> pts;
    // Room for the points at whole degrees including the first, the exact end point and the centre
    // twice.
    pts.reserve(size_t(sweep) / 10 + 4);
    pts.push_back({ a->cx, a->cy });
    auto add = [&](const POINT& p) {
        // On small radii neighbouring degrees round to the same pixel; the repeats are dropped.
        if (p.x != pts.back().x || p.y != pts.back().y)
            pts.push_back(p);
    };
    POINT p;
    for (int32_t ang = start; ang <= start + sweep; ang += 10) {
        IntSPConv(a->cx, a->cy, a->r, ang, &p);
        add(p);
    }
    // A sweep that is not a multiple of 10 ends between two steps, so its exact end is added;
    // otherwise this repeats the last point and is dropped.
    IntSPConv(a->cx, a->cy, a->r, start + sweep, &p);
    add(p);
    pts.push_back({ a->cx, a->cy });
    uint32_t count = uint32_t(pts.size());
    FillPolygons(pts.data(), &count, 1);
    // The outline follows both radii as well as the arc; a line colour of 0 leaves it out.
    if (m_lineColor != 0) {
        MSGS_DrawWidePath path { pts.data(), int32_t(count), 0 };
        OnDwPath(&path);
    }
    return 0;
}

// Midpoint ellipse in doubles; points on the axes are written twice (all four mirrors).
MRESULT CDrawI::OnDElip(void* param)
{
    auto* el = static_cast<const MSGS_DrawEllipse*>(param);
    if (!el || !RadiusOk(el->a) || !RadiusOk(el->b) ||
        MissesImage(int64_t(el->cx) - el->a, int64_t(el->cy) - el->b, int64_t(el->cx) + el->a,
                    int64_t(el->cy) + el->b))
        return 0;
    m_src = reinterpret_cast<const uint8_t*>(&m_lineColor);
    // A * B below is a product of four radii, which for a and b of 216 already exceeds an int32_t.
    double A = double(el->a) * el->a, B = double(el->b) * el->b;
    int32_t x = 0, y = el->b;
    SetAllQuadPixel(el->cx, el->cy, x, y);
    if ((y - 0.5) * A > B) {
        // The flat part: x advances each time, and d, the ellipse equation at the midpoint (x + 1,
        // y - 0.5), tells whether y drops too. For a = 4, b = 2, d starts at -24 and the points
        // are (1,2), (2,2), (3,1).
        double d = B - y * A + 0.25 * A;
        double k = 3;
        do {
            double inc = k * B;
            if (d >= 0) {
                inc += (2 - 2.0 * y) * A;
                --y;
            }
            d += inc;
            ++x;
            SetAllQuadPixel(el->cx, el->cy, x, y);
            k += 2;
        } while ((y - 0.5) * A > (x + 1) * B);
    }
    if (y < 1)
        return 0;
    // The steep part: y drops each time, and d is now taken at (x + 0.5, y - 1), with x moving out
    // while that midpoint is inside. The example continues from (3,1) with d = -15 and ends at
    // (4,0).
    double d = B * (x + 0.5) * (x + 0.5) + A * (y - 1.0) * (y - 1.0) - A * B;
    double k = 3 - 2.0 * y;
    for (int32_t j = y; j >= 1; --j) {
        if (d < 0) {
            d += k * A + (2.0 * x + 2) * B;
            ++x;
        } else {
            d += k * A;
        }
        SetAllQuadPixel(el->cx, el->cy, x, j - 1);
        k += 2;
    }
    return 0;
}
