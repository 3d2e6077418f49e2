/*
 * Owns a block of four-byte pixels and the info record that describes it to others. Make checks
 * the rectangle and builds the image, Resize replaces block and record together, and the messages
 * hand out pointers to the record and the device or work on the pixels. Showing takes two steps: a
 * refresh invalidates the platform window, and a second message presents a clipped part of the
 * pixels. A lock count holds back both.
 */
#include "fwkw/win/CImageMac.h"

#include "fwkc/image/ImgLayout.h"
#include "fwkc/object/Ref.h"
#include "fwkw/sdk/IWindow.h"
#include "fwkw/win/PlatformHandle.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

CImageMac* CImageMac::Make(const DEVICE& device)
{
    if (!ValidRect(device.rect))
        return nullptr;
    auto* image = new (std::nothrow) CImageMac(device);
    // The constructor cannot return a failure, so missing pixels are the sign that the allocation
    // failed.
    if (image && !image->m_info.pixels) {
        image->Release();
        return nullptr;
    }
    return image;
}

IImage* MakeBkImage(DEVICE* device)
{
    return device ? CImageMac::Make(*device) : nullptr;
}

IImage* MakeBkImage(unsigned int, unsigned int, DEVICE* device, RECT* rect)
{
    if (!device || !rect)
        return nullptr;
    // The rectangle is replaced in a local copy, so the caller's device keeps its own.
    DEVICE d = *device;
    d.rect = *rect;
    return CImageMac::Make(d);
}

IImage* MakeBkImage(IBkImage* source)
{
    if (!source)
        return nullptr;
    auto* info = reinterpret_cast<const IMGINFO*>(source->Msg(IMG_GET_INFO, nullptr));
    auto* device = reinterpret_cast<const DEVICE*>(source->Msg(IMG_GET_DEVICE, nullptr));
    if (!info || !device)
        return nullptr;
    CImageMac* copy = CImageMac::Make(*device);
    if (!copy)
        return nullptr;
    // Both describe the same rectangle; the smaller block bounds the copy all the same.
    size_t n = std::min<size_t>(info->size, copy->m_info.size) / 4;
    const uint8_t* src = info->pixels;
    uint8_t* dst = copy->m_info.pixels;
    for (size_t i = 0; i < n; ++i) {
        std::memcpy(dst + i * 4, src + i * 4, 4);
        // With flags at zero the source's fourth byte is not taken as alpha, and the copy is made
        // opaque.
        if (!info->flags)
            dst[i * 4 + 3] = 0xFF;
    }
    return copy;
}

IImage* MakeScreenCapture()
{
    return nullptr;
}

bool CImageMac::ValidRect(const RECT& r)
{
    // Both edges count, so left 0 and right 99 make 100 columns. The sum is done in 64 bits
    // because far-apart 32-bit edges would overflow.
    int64_t w = int64_t(r.right) - r.left + 1;
    int64_t h = int64_t(r.bottom) - r.top + 1;
    uint32_t bytes = 0;
    return w > 0 && h > 0 && ImgPixelBytes(uint64_t(w), uint64_t(h), bytes);
}

CImageMac::CImageMac(const DEVICE& device)
    : m_given(device)
    , m_work(device)
{
    // The working device names the image as owner and context, while m_given keeps the caller's
    // values, which refreshing needs to reach the real owner and window.
    m_work.owner = this;
    m_work.creating = 0;
    m_work.kind = DEVICE_KIND_IMAGE;
    m_work.context = this;
    m_info.bytesPerPixel = 4;
    Resize(device.rect);
}

CImageMac::~CImageMac()
{
    FreePixels();
}

void CImageMac::FreePixels()
{
    m_pixels.Reset();
    m_info.pixels = m_info.end = nullptr;
    // bytesPerPixel and flags are left alone: the constructor sets the first only once, and Resize
    // restores neither.
    m_info.size = m_info.stride = m_info.width = m_info.height = 0;
    m_info.rect = {};
}

bool CImageMac::Resize(const RECT& r)
{
    // Checked before anything changes: a rectangle that cannot be held leaves the image as it was.
    if (!ValidRect(r))
        return false;
    // The link hears this while the old pixels still stand, and IMG_RESIZE only after the new
    // block is in place.
    SendMsg(m_link, IMG_RESIZED, nullptr);
    uint32_t width = static_cast<uint32_t>(r.right - r.left + 1);
    uint32_t height = static_cast<uint32_t>(r.bottom - r.top + 1);
    uint32_t size = width * height * 4;
    // A window is sized several times to the same size as it is set up: the pixels it has keep
    // serving, so the image is made and cleared once.
    const bool same = m_info.pixels && width == m_info.width && height == m_info.height;
    if (!same)
        FreePixels();
    m_given.rect = m_work.rect = r;
    // Cleared, so that a window never shows what the memory held before; a window is drawn
    // whole before it first shows, so the block comes with its pages mapped.
    auto* block = same ? m_info.pixels : (m_pixels.Allocate(size) ? m_pixels.Data() : nullptr);
    // If the allocation fails, the record stays as FreePixels left it, with null pixels and zero
    // size, which the pixel loops and ClipToImage rely on.
    if (block && !same) {
        m_info.pixels = block;
        m_info.end = block + size;
        m_info.size = size;
        m_info.stride = width * 4;
        m_info.width = width;
        m_info.height = height;
        // The record's rectangle starts at zero wherever the device's rectangle lies.
        m_info.rect = { 0, 0, int32_t(width) - 1, int32_t(height) - 1 };
    }
    m_work.creating = 0;
    // The link gets a copy, so writing to it cannot alter the image's own rectangles.
    RECT changed = r;
    SendMsg(m_link, IMG_RESIZE, &changed);
    return block != nullptr;
}

MRESULT CImageMac::Msg(unsigned int msg, void* param)
{
    switch (msg) {
    case OBJ_COPY:
    case IMG_COPY:
        return 0; // a window image is copied with MakeBkImage or IMG_COPY_NO_ALPHA
    case OBJ_GET_KIND:
        return OBJKIND_IMAGE;
    case OBJ_SERIALIZE:
    case IMG_SAVE_TO_FILE:
    case IMG_SAVE_TO_FILE_A:
    case IMG_SAVE_TO_MEM:
    case IMG_SAVE_TO_MEM_A:
        return OnAsPlainImage(msg, param);
    case IMG_IS_IMAGE:
        return 1;
    case IMG_GET_INFO:
        return reinterpret_cast<MRESULT>(&m_info);
    case IMG_RESIZE:
        return OnResize(param);
    case IMG_REFRESH:
        return OnRefresh(param);
    case IMG_REFRESH2:
        return OnRefresh2(param);
    case IMG_SET_LINK:
        return OnSetLink(param);
    case IMG_LOCK:
        // Locks nest: refreshes resume when the count is back at zero.
        ++m_lock;
        return 0;
    case IMG_UNLOCK:
        --m_lock;
        return 0;
    case IMG_COPY_NO_ALPHA:
        return OnCopyNoAlpha(param);
    case IMG_ALPHA_CLEAR:
        return OnAlphaClear(param);
    case IMG_GET_DEVICE:
        return reinterpret_cast<MRESULT>(&m_work);
    case IMG_GET_ORIG_DEVICE:
        return reinterpret_cast<MRESULT>(&m_given);
    case IMG_SET_ALPHA:
        return OnSetAlpha(param);
    default:
        return IImage::Msg(msg, param);
    }
}

MRESULT CImageMac::OnAsPlainImage(unsigned int msg, void* param)
{
    // The serial form and the image files are the plain image's: a copy of the pixels answers.
    Ref<IImage> copy(MakeImage(static_cast<IImage*>(this)));
    return copy ? copy->Msg(msg, param) : 0;
}

MRESULT CImageMac::OnResize(void* param)
{
    if (param)
        Resize(*static_cast<const RECT*>(param));
    return 0;
}

MRESULT CImageMac::OnRefresh(void* param)
{
    if (m_lock != 0 || m_given.kind == DEVICE_KIND_PRINTER)
        return 0;
    // Without a rectangle the owner first paints its frame into the image.
    if (!param)
        SendMsg(m_given.owner, WIN_DRAW_FRAME, nullptr);
    if (platform::WindowBackend* windows = platform::Windows())
        windows->Invalidate(WindowIdOf(m_given.platformWindow));
    return 0;
}

bool CImageMac::ClipToImage(int64_t x, int64_t y, int64_t w, int64_t h, int32_t out[4]) const
{
    // The far edge is worked out from the unclipped start. With x = -10 and w = 50 in an image 100
    // wide, x0 is 0 and x1 is 40, so 40 columns remain.
    int64_t x0 = std::max<int64_t>(x, 0), y0 = std::max<int64_t>(y, 0);
    int64_t x1 = std::min<int64_t>(x + w, m_info.width), y1 = std::min<int64_t>(y + h, m_info.height);
    if (!m_info.pixels || x0 >= x1 || y0 >= y1)
        return false;
    out[0] = int32_t(x0), out[1] = int32_t(y0), out[2] = int32_t(x1 - x0), out[3] = int32_t(y1 - y0);
    return true;
}

MRESULT CImageMac::OnRefresh2(void* param)
{
    auto* rec = static_cast<const MSGS_ImgRefresh2*>(param);
    platform::WindowBackend* windows = platform::Windows();
    if (m_lock != 0 || !rec || !windows)
        return 0;
    // Whatever the record says, only pixels of the image are read.
    const RECT& b = rec->bounds;
    int32_t r[4];
    // The record's bounds include both edges, hence the added 1 to get a width and height.
    if (!ClipToImage(b.left, b.top, int64_t(b.right) - b.left + 1, int64_t(b.bottom) - b.top + 1, r))
        return 0;
    platform::ImageView view { m_info.pixels, int32_t(m_info.width), int32_t(m_info.height), int32_t(m_info.stride) };
    windows->Present(WindowIdOf(rec->context), view, { r[0], r[1], r[2], r[3] });
    return 0;
}

MRESULT CImageMac::OnSetLink(void* param)
{
    // The old link goes back to the caller, and no reference is taken or released for either one.
    return reinterpret_cast<MRESULT>(std::exchange(m_link, static_cast<IMObject*>(param)));
}

MRESULT CImageMac::OnCopyNoAlpha(void* param)
{
    uint32_t c = static_cast<uint32_t>(ParamValue(param));
    // Made from the given device, not the working one, so the copy does not take this image as the
    // owner it was given.
    CImageMac* copy = Make(m_given);
    if (!copy)
        return 0;
    const uint8_t over[3] = { uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16) };
    size_t n = std::min(m_info.size, copy->m_info.size) / 4;
    for (size_t i = 0; i < n; ++i) {
        const uint8_t* s = m_info.pixels + i * 4;
        uint8_t* d = copy->m_info.pixels + i * 4;
        uint32_t a = s[3];
        for (int k = 0; k < 3; ++k) {
            // Blends over the colour with a rounded division by 255 done in shifts. For s = 200, a
            // = 128 over 0, t is 25728, adding t >> 8 = 100 gives 25828, and the result is 100.
            uint32_t t = s[k] * a + over[k] * (255 - a) + 128;
            d[k] = uint8_t((t + (t >> 8)) >> 8);
        }
        // The fourth byte comes from the top of the given colour; the source's alpha has been used
        // up in the blend.
        d[3] = uint8_t(c >> 24);
    }
    return reinterpret_cast<MRESULT>(static_cast<IImage*>(copy));
}

MRESULT CImageMac::OnAlphaClear(void*)
{
    // Clears the colour bytes along with the alpha.
    if (m_info.pixels)
        std::memset(m_info.pixels, 0, m_info.size);
    return 0;
}

MRESULT CImageMac::OnSetAlpha(void* param)
{
    // A null parameter does not switch the flag off; it leaves it as it was.
    if (param)
        m_info.flags = 1;
    return 1;
}
