#pragma once
// Records that the drawing context shares with images and the window system.
// TEMPORARY: stands in until the image object and geometry headers land.

#include <cstdint>

struct POINT {
    int32_t x;
    int32_t y;
};

// A window's or platform image's drawing device; the drawing context reads only its
// rectangle (words 2 to 5).
struct DEVICE {
    uint32_t words[18];
};
