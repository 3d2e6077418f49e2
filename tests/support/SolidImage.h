#pragma once
// A plain image for the tests of controls that show one: every pixel the same colour.

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/IImage.h"

#include <algorithm>
#include <cstdint>

// A w x h image of one colour.
inline Ref<IImage> SolidImage(uint32_t w, uint32_t h, uint32_t colour)
{
    Ref<IImage> image(MakeImage(w, h));
    auto* info = reinterpret_cast<const IMGINFO*>(image->Msg(IMG_GET_INFO, nullptr));
    auto* p = reinterpret_cast<uint32_t*>(info->pixels);
    std::fill(p, p + size_t(w) * h, colour);
    return image;
}
