#pragma once
// Hands a coverage bitmap (8 bits per pixel, top row first) to a drawing context, which blends
// it in its text colour at (x, y), the bitmap's top-left pixel on the screen.

#include "fwkc/sdk/IMObject.h"
#include <cstdint>

void SendGlyph(IMObject* target, int32_t x, int32_t y, int32_t rows, int32_t width, int32_t pitch,
    const unsigned char* coverage);
