/*
 * Keeps a block of 32-bit pixels with the records that describe it, and answers image messages
 * from them after noting each message in m_record. Rectangles are inclusive, so a width of 4 has
 * right = 3. Both construction and IMG_RESIZE go through Allocate, which keeps the pixels and the
 * info block in step.
 */
#include "tests/support/WinImageDouble.h"

#include <cstdlib>
#include <cstring>

WinImageDouble::WinImageDouble(uint32_t width, uint32_t height, bool withDevice)
    : WinImageDouble(width, height, RECT { 0, 0, int32_t(width) - 1, int32_t(height) - 1 })
{
    // The device record is filled in either way; hasDevice only decides whether IMG_GET_DEVICE
    // hands it out.
    hasDevice = withDevice;
}

WinImageDouble::WinImageDouble(uint32_t width, uint32_t height, const RECT& devRect)
{
    device.owner = this;
    device.rect = devRect;
    device.kind = DEVICE_KIND_WINDOW;
    Allocate(width, height);
}

WinImageDouble::~WinImageDouble()
{
    std::free(info.pixels);
}

void WinImageDouble::Allocate(uint32_t width, uint32_t height)
{
    // info starts zeroed, so the first call frees null. On a resize, pixel pointers taken earlier
    // become invalid, while the address of info stays the same.
    std::free(info.pixels);
    size_t bytes = size_t(width) * height * 4;
    info.pixels = static_cast<uint8_t*>(std::calloc(bytes ? bytes : 1, 1));
    info.end = info.pixels + bytes;
    info.size = uint32_t(bytes);
    info.stride = width * 4;
    info.bytesPerPixel = 4;
    info.width = width;
    info.height = height;
    info.rect = RECT { 0, 0, int32_t(width) - 1, int32_t(height) - 1 };
    Fill(0xFF000000u);
}

MRESULT WinImageDouble::Msg(unsigned int msg, void* param)
{
    m_record.Msg(msg, param);
    switch (msg) {
    case IMG_GET_INFO:
        return reinterpret_cast<MRESULT>(&info);
    case IMG_GET_DEVICE:
        return hasDevice ? reinterpret_cast<MRESULT>(&device) : 0;
    case IMG_ALPHA_CLEAR:
        std::memset(info.pixels, 0, info.size);
        return 0;
    case IMG_SET_ALPHA:
        alphaSwitch = ParamValue(param) != 0;
        return 1;
    case IMG_SET_LINK: {
        IMObject* previous = link;
        link = static_cast<IMObject*>(param);
        return reinterpret_cast<MRESULT>(previous);
    }
    case IMG_LOCK:
        ++lockCount;
        return 0;
    case IMG_UNLOCK:
        --lockCount;
        return 0;
    case IMG_RESIZE: {
        auto* r = static_cast<const RECT*>(param);
        if (r) {
            // Edges 0 and 9 give 10 pixels. The link is told only once the new block is in place,
            // and gets no rectangle.
            Allocate(uint32_t(r->right - r->left + 1), uint32_t(r->bottom - r->top + 1));
            if (link)
                link->Msg(IMG_RESIZE, nullptr);
        }
        return 0;
    }
    default:
        return 0;
    }
}

// Rows are stored bottom-up, so y is flipped: in a 4 x 3 image, (1, 0) is word (3 - 1 - 0) * 4 + 1
// = 9, at byte 36. The point must lie inside the image.
uint32_t WinImageDouble::Pixel(int32_t x, int32_t y) const
{
    uint32_t word;
    std::memcpy(&word, info.pixels + ((size_t(info.height) - 1 - y) * info.width + x) * 4, 4);
    return word;
}

void WinImageDouble::SetPixel(int32_t x, int32_t y, uint32_t word)
{
    std::memcpy(info.pixels + ((size_t(info.height) - 1 - y) * info.width + x) * 4, &word, 4);
}

void WinImageDouble::Fill(uint32_t word)
{
    for (uint32_t i = 0; i < info.size / 4; ++i)
        std::memcpy(info.pixels + size_t(i) * 4, &word, 4);
}

std::vector<uint32_t> WinImageDouble::Pixels() const
{
    std::vector<uint32_t> out;
    for (uint32_t y = 0; y < info.height; ++y)
        for (uint32_t x = 0; x < info.width; ++x)
            out.push_back(Pixel(int32_t(x), int32_t(y)));
    return out;
}

// The image takes its size from the device rectangle, so edges 100 and 299 give 200 pixels, and
// its own DEVICE record keeps that rectangle with its origin.
IImage* MakeWinImageDouble(DEVICE* device)
{
    const RECT& r = device->rect;
    return new WinImageDouble(uint32_t(r.right - r.left + 1), uint32_t(r.bottom - r.top + 1), r);
}
