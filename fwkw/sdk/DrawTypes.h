#pragma once
// TEMPORARY: the point record until the geometry headers land.

#include <cstdint>

struct POINT {
    int32_t x;
    int32_t y;
};
