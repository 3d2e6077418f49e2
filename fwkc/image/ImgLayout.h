#pragma once
// The pixel layout every image shares, as small helpers for the image object and the codecs:
// the capped byte size of a width x height image, the information block of any image object,
// and the address of a row counted from the top.

#include "fwkc/sdk/IImage.h"

#include <cstdint>

// width * height * 4 in 64 bits; false when a side or the total is over the image limits.
inline bool ImgPixelBytes(uint64_t width, uint64_t height, uint32_t& bytes)
{
    if (width > IMG_MAX_SIDE || height > IMG_MAX_SIDE)
        return false;
    uint64_t n = width * height * 4;
    if (n > IMG_MAX_BYTES)
        return false;
    bytes = static_cast<uint32_t>(n);
    return true;
}

// A new image whose pixels are left as allocated, for a maker that writes every one of them before
// anyone else sees the image (copies, and decoders that fail unless they fill the whole picture).
IImage* MakeImageToFill(unsigned int width, unsigned int height);

// The information block of any object that answers IMG_GET_INFO, or null.
inline IMGINFO* ImgInfoOf(IMObject* image)
{
    return reinterpret_cast<IMGINFO*>(SendMsg(image, IMG_GET_INFO));
}

// True when the block describes a buffer that its fields agree with, so that a codec may walk
// width * height pixels from pixels without checking each row.
inline bool ImgInfoUsable(const IMGINFO* info)
{
    uint32_t bytes = 0;
    return info && ImgPixelBytes(info->width, info->height, bytes) && info->size >= bytes
        && (bytes == 0 || info->pixels);
}

// Row y of the picture, counted from the top; rows are stored bottom-up.
inline unsigned char* ImgRowTop(const IMGINFO* info, uint32_t y)
{
    return info->pixels + static_cast<size_t>(info->height - 1 - y) * info->width * 4;
}
