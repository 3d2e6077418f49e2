#pragma once
// The body every image codec's fuzz target shares: the input is decoded as a file of the name's
// type; an image that comes out has every pixel read, is encoded again in the same type and
// decoded once more, and a lossless type must give back the same pixels.

#include "fuzz/FuzzSupport.h"
#include "fwkc/object/Ref.h"
#include "fwkc/object/SysMem.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IImage.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

inline int FuzzImage(const wchar_t* name, const uint8_t* data, size_t size, bool lossless)
{
    if (size > UINT32_MAX)
        return 0;
    FuzzGlobals globals;
    Ref<IImage> image(MakeImage(name, data, static_cast<unsigned int>(size)));
    if (!image)
        return 0;
    auto* info = reinterpret_cast<const IMGINFO*>(image->Msg(IMG_GET_INFO, nullptr));
    unsigned sum = 0;
    for (uint32_t i = 0; i < info->size; ++i)
        sum += info->pixels[i];
    (void)sum;
    void* block = nullptr;
    unsigned int n = SaveImgToMem(image.get(), GetImageFileType(name), &block);
    if (n) {
        Ref<IImage> again(MakeImage(name, block, n));
        if (lossless) {
            auto* back = again ? reinterpret_cast<const IMGINFO*>(again->Msg(IMG_GET_INFO, nullptr))
                               : nullptr;
            if (!back || back->size != info->size
                || (info->size && std::memcmp(back->pixels, info->pixels, info->size) != 0))
                std::abort(); // a lossless round trip changed the pixels
        }
        SysMemFree(block);
    }
    return 0;
}
