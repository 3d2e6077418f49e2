/*
 * Lays out a plain scroll bar and maps points back to it. The constructor works in coordinates
 * along and across the bar, so that one set of formulas serves both directions, and Axis turns the
 * results into rectangles. HitTest and DragValue then only read what it stored.
 */
#include "fwkw/ctl/ScrollBarParts.h"

#include "fwkw/sdk/IScrollBar.h"

#include <algorithm>
#include <utility>

namespace {

// Builds a rectangle from coordinates along the bar (a) and across it (c).
RECT Axis(bool vertical, int32_t a0, int32_t c0, int32_t a1, int32_t c1)
{
    return vertical ? RECT { c0, a0, c1, a1 } : RECT { a0, c0, a1, c1 };
}

bool In(const RECT& r, int32_t x, int32_t y)
{
    return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

} // namespace

ScrollBarParts::ScrollBarParts(const RECT& bar, double position)
{
    int32_t l = bar.left, t = bar.top, r = bar.right, b = bar.bottom;
    vertical = (r - l) < (b - t);
    // After the swap l..r runs along the bar and t..b across it.
    if (vertical) {
        std::swap(l, t);
        std::swap(r, b);
    }
    const int32_t s = std::min(r - l, b - t);
    const int32_t len = b - t - 4;
    first = Axis(vertical, l, t, l + s - 1, b);
    second = Axis(vertical, r - s + 1, t, r, b);
    if (!(position >= 0.0))
        position = 0.0;  // also a position that is not a number (range 0)
    if (position > 1.0)
        position = 1.0;
    // For a bar 0,0,100,16 the button size is 16, the thumb length 12 and the travel 52, so the
    // thumb starts at 18 for position 0 and at 70 for position 1.
    const int32_t x0 = l + s + 2 + static_cast<int32_t>((r - l - 2 * s - len - 4) * position);
    thumb = Axis(vertical, x0, t + 2, x0 + len, b - 2);
    pageBefore = Axis(vertical, l + s, t, x0 - 1, b);
    pageAfter = Axis(vertical, x0 + len + 1, t, r - s, b);
    const int32_t h = (len + 1) / 2;
    lowest = l + s + 2 + h;
    highest = r - s - len - 3 + h;
}

uint32_t ScrollBarParts::HitTest(const RECT& bar, int32_t x, int32_t y) const
{
    if (!(x > bar.left && x < bar.right && y > bar.top && y < bar.bottom))
        return SB_PART_OUTSIDE;
    // On a bar too short for its parts the rectangles overlap, and this order lets the thumb win.
    if (In(thumb, x, y))
        return SB_PART_THUMB;
    if (In(first, x, y))
        return SB_PART_UP;
    if (In(second, x, y))
        return SB_PART_DOWN;
    if (In(pageBefore, x, y))
        return SB_PART_PAGE_UP;
    if (In(pageAfter, x, y))
        return SB_PART_PAGE_DOWN;
    return SB_PART_NONE;
}

double ScrollBarParts::DragValue(int32_t x, int32_t y, double range) const
{
    // Without travel there is nothing to divide by.
    if (highest <= lowest)
        return 0.0;
    const int32_t c = std::clamp(vertical ? y : x, lowest, highest);
    return range * double(c - lowest) / double(highest - lowest);
}
