#pragma once
// The image interface (0x07) as far as window images answer it, and the one drawing request the
// window answers. The image and drawing headers replace this one when they land; the names and
// values are the same.

#include "fwkc/sdk/IMObject.h"

#include <cstdint>

class IImage : public IMObject {};

constexpr unsigned int IMG_IS_IMAGE = 0x0700;
constexpr unsigned int IMG_COPY = 0x0701;
constexpr unsigned int IMG_GET_INFO = 0x0702;
constexpr unsigned int IMG_RESIZE = 0x0709;          // RECT* -> 0
constexpr unsigned int IMG_REFRESH = 0x070a;         // 0 or RECT* -> 0
constexpr unsigned int IMG_REFRESH2 = 0x070b;        // MSGS_ImgRefresh2* -> 0
constexpr unsigned int IMG_RESIZED = 0x070c;         // to the linked object before a resize
constexpr unsigned int IMG_SET_LINK = 0x070d;        // object -> the previous one
constexpr unsigned int IMG_LOCK = 0x070e;
constexpr unsigned int IMG_UNLOCK = 0x070f;
constexpr unsigned int IMG_COPY_NO_ALPHA = 0x0715;   // colour 0xAARRGGBB -> new image
constexpr unsigned int IMG_ALPHA_CLEAR = 0x0724;
constexpr unsigned int IMG_GET_DEVICE = 0x0728;      // -> DEVICE*
constexpr unsigned int IMG_GET_ORIG_DEVICE = 0x0729; // -> DEVICE*
constexpr unsigned int IMG_SET_ALPHA = 0x0733;       // flag -> 1

// The image information block: pixels B, G, R, A in memory, rows bottom-up.
struct IMGINFO {
    uint8_t* pixels;
    uint8_t* end;
    uint32_t size;
    uint32_t stride;
    uint32_t bytesPerPixel;
    uint32_t width;
    uint32_t height;
    int32_t originX;
    int32_t originY;
    uint32_t flag;  // a window image: 1 when the pixels carry meaningful alpha
};

// IMG_REFRESH2: draw the image into a platform window; rect is x, y, width, height.
struct MSGS_ImgRefresh2 {
    uintptr_t context;
    const float* rect;
    uint8_t useAlpha;
};

// Answered by a window and a drawing context: the image they draw into.
constexpr unsigned int DRAW_GET_IMAGE = 0x088b;
