#pragma once
// The parts of a scroll bar for the plain look that the scroll bar uses when no style manager is
// installed: two square arrow buttons at the ends, a square thumb placed by the position (0 to
// 1) between them, and the page areas on either side. The bar is vertical when it is narrower
// than high. Rectangles are inclusive.

#include "fwkc/sdk/IServices.h"

#include <cstdint>

struct ScrollBarParts {
    bool vertical = false;
    RECT first {}, second {}, thumb {}, pageBefore {}, pageAfter {};
    int32_t lowest = 0, highest = 0;  // drag limits of the thumb's centre

    ScrollBarParts(const RECT& bar, double position);

    // The part under (x, y) (SB_PART_*), SB_PART_OUTSIDE when the point is not inside the bar.
    uint32_t HitTest(const RECT& bar, int32_t x, int32_t y) const;
    // The value a thumb dragged to (x, y) stands for.
    double DragValue(int32_t x, int32_t y, double range) const;
};
