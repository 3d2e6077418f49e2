#pragma once
// Images under test: a system double in slot 1 (its live-block count shows that images and
// encoded blocks are given back) and the real services toolbox in slot 2 for files, with helpers
// that build small images from pixel values and read them back.

#include "fwkc/image/ImgCodecs.h"
#include "fwkc/object/Ref.h"
#include "fwkc/object/SysMem.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IImage.h"
#include "fwkc/sdk/IServices.h"
#include "fwkc/sdk/ISystem.h"
#include "tests/support/GPFixture.h"
#include "tests/support/SystemDouble.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

using Pixels = std::vector<uint32_t>; // 0xAARRGGBB values, top row first

inline IMGINFO* Info(IImage* image)
{
    return reinterpret_cast<IMGINFO*>(image->Msg(IMG_GET_INFO, nullptr));
}

// Pixel (x, y), y from the top, as 0xAARRGGBB read from its little-endian bytes.
inline uint32_t PixelAt(IImage* image, uint32_t x, uint32_t y)
{
    const IMGINFO* info = Info(image);
    const unsigned char* p = info->pixels + ((info->height - 1 - y) * info->width + x) * 4;
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}

inline Pixels PixelsOf(IImage* image)
{
    Pixels out;
    const IMGINFO* info = Info(image);
    for (uint32_t y = 0; y < info->height; ++y)
        for (uint32_t x = 0; x < info->width; ++x)
            out.push_back(PixelAt(image, x, y));
    return out;
}

inline void SetPixel(IImage* image, uint32_t x, uint32_t y, uint32_t value)
{
    const IMGINFO* info = Info(image);
    unsigned char* p = info->pixels + ((info->height - 1 - y) * info->width + x) * 4;
    for (int k = 0; k < 4; ++k)
        p[k] = static_cast<unsigned char>(value >> (8 * k));
}

// The dump form: "W H", then the rows top first, pixels as AARRGGBB.
inline std::string Dump(IImage* image)
{
    const IMGINFO* info = Info(image);
    std::ostringstream out;
    out << info->width << " " << info->height << "\n";
    char hex[10];
    for (uint32_t y = 0; y < info->height; ++y) {
        for (uint32_t x = 0; x < info->width; ++x) {
            std::snprintf(hex, sizeof hex, "%s%08X", x ? " " : "", PixelAt(image, x, y));
            out << hex;
        }
        out << "\n";
    }
    return out.str();
}

// A width x height image with the given pixels, top row first.
inline Ref<IImage> ImageOf(uint32_t width, uint32_t height, const Pixels& pixels)
{
    Ref<IImage> image(MakeImage(width, height));
    for (uint32_t i = 0; i < pixels.size(); ++i)
        SetPixel(image.get(), i % width, i / width, pixels[i]);
    return image;
}

// A photo-like test picture: smooth gradients with a little texture.
inline Ref<IImage> GradientImage(uint32_t width, uint32_t height)
{
    Ref<IImage> image(MakeImage(width, height));
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            uint32_t r = (x * 255) / (width ? width : 1);
            uint32_t g = (y * 255) / (height ? height : 1);
            uint32_t b = ((x + y) * 7) & 0xFF;
            SetPixel(image.get(), x, y, 0xFF000000 | (r << 16) | (g << 8) | b);
        }
    return image;
}

inline std::string LE32(uint32_t v)
{
    std::string s(4, '\0');
    for (int k = 0; k < 4; ++k)
        s[k] = static_cast<char>(v >> (8 * k));
    return s;
}

// bytes with the part at offset at replaced by patch.
inline std::string Patched(std::string bytes, size_t at, const std::string& patch)
{
    bytes.replace(at, patch.size(), patch);
    return bytes;
}

inline std::string LE16(uint16_t v)
{
    return std::string { static_cast<char>(v & 0xFF), static_cast<char>(v >> 8) };
}

// The system double, keeping the size of the largest block asked of it.
class ImageSystem : public SystemDouble {
public:
    MRESULT Msg(unsigned int msg, void* param) override
    {
        if (msg == SYSTEM_MEM_ALLOC)
            largest = std::max<size_t>(largest, ParamValue(param));
        else if (msg == SYSTEM_MEM_RESIZE)
            largest = std::max<size_t>(largest, static_cast<MSGS_SysMemResize*>(param)->byteCount);
        return SystemDouble::Msg(msg, param);
    }
    size_t largest = 0;
};

class ImageTest : public GPFixture {
protected:
    void SetUp() override
    {
        GPFixture::SetUp();
        SetSlot(GP_SYSTEM, &sys);
        services.reset(MakeServices());
    }

    void TearDown() override
    {
        services.reset();
        EXPECT_EQ(sys.LiveBlocks(), 0u) << "blocks of the system object left behind";
        GPFixture::TearDown();
    }

    // The encoded bytes of the image in the given type; empty when the encoder failed.
    static std::string Encode(IImage* image, IMGFILETYPE type)
    {
        void* block = nullptr;
        unsigned int n = SaveImgToMem(image, type, &block);
        std::string bytes = n ? std::string(static_cast<const char*>(block), n) : std::string();
        SysMemFree(block);
        return bytes;
    }

    // Decodes bytes by the type of the name, through the image files.
    static Ref<IImage> Decode(const wchar_t* name, const std::string& bytes)
    {
        return Ref<IImage>(
            LoadImgFromMem(name, bytes.data(), static_cast<unsigned int>(bytes.size())));
    }

    ImageSystem sys;
    Ref<IServices> services;
};
