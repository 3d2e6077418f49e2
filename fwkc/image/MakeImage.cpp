// The factories that make a CImage from a size, from another image and from the serial form.
// The factories that decode files are in ImgFiles.cpp.

#include "fwkc/image/CImage.h"
#include "fwkc/image/ImgLayout.h"
#include "fwkc/sdk/IArray.h"

#include <cstring>

namespace {

IImage* NewImage(unsigned int width, unsigned int height, bool opaqueBlack)
{
    uint32_t bytes = 0;
    if (!ImgPixelBytes(width, height, bytes))
        return nullptr;
    auto* image = new CImage(width, height, opaqueBlack);
    if (!image->HasPixels()) {
        image->Release();
        return nullptr;
    }
    return image;
}

} // namespace

IImage* MakeImage(unsigned int width, unsigned int height)
{
    return NewImage(width, height, true);
}

IImage* MakeImageToFill(unsigned int width, unsigned int height)
{
    return NewImage(width, height, false);
}

IImage* MakeImage(IImage* source)
{
    const IMGINFO* info = ImgInfoOf(source);
    if (!ImgInfoUsable(info))
        return nullptr;
    IImage* copy = MakeImageToFill(info->width, info->height);
    if (copy && info->width && info->height)
        std::memcpy(ImgInfoOf(copy)->pixels, info->pixels,
            static_cast<size_t>(info->width) * info->height * 4);
    return copy;
}

IImage* MakeImage(IArray* stream)
{
    if (!stream)
        return nullptr;
    // The form must hold its size words and every pixel they claim before anything is allocated.
    auto cursor = static_cast<uint64_t>(stream->Msg(ARY_GET_IX, nullptr));
    auto used = static_cast<uint64_t>(stream->Msg(ARY_COUNT, nullptr))
        * static_cast<uint64_t>(stream->Msg(ARY_GET_REC_LEN, nullptr));
    if (cursor > used || used - cursor < 8)
        return nullptr;
    uint32_t width = 0;
    uint32_t height = 0;
    stream->Msg(ARY_IX_GET_UINT, &width);
    stream->Msg(ARY_IX_GET_UINT, &height);
    uint32_t bytes = 0;
    if (!ImgPixelBytes(width, height, bytes) || used - cursor - 8 < bytes)
        return nullptr;
    IImage* image = MakeImageToFill(width, height);
    if (!image)
        return nullptr;
    unsigned char* p = ImgInfoOf(image)->pixels;
    for (uint32_t i = 0; i < bytes; i += 4) {
        uint32_t value = 0;
        stream->Msg(ARY_IX_GET_UINT, &value);
        for (int k = 0; k < 4; ++k)
            p[i + k] = static_cast<unsigned char>(value >> (8 * k));
    }
    return image;
}
