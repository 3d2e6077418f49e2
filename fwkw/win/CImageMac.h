#pragma once
// CImageMac: a window's offscreen image. Its pixels lie in one cleared block of its own
// (platform/PixelBlock.h; the block never leaves the image, so it need not come from the system
// object); the drawing engine writes them through the info block, and the image shows them in its
// window through the platform layer (IMG_REFRESH asks for a draw, IMG_REFRESH2 presents).

#include "fwkc/sdk/IImage.h"
#include "fwkw/sdk/IBkImage.h"
#include "platform/PixelBlock.h"

class CImageMac : public IImage {
public:
    // Null when the device's rectangle cannot be held.
    static CImageMac* Make(const DEVICE& device);
    MRESULT Msg(unsigned int msg, void* param) override;

    // A rectangle with both edges included that an image can have: not inverted and within the
    // images' size limits, so a window larger than any screen fails cleanly.
    static bool ValidRect(const RECT& r);

private:
    explicit CImageMac(const DEVICE& device);
    ~CImageMac() override;

    bool Resize(const RECT& r);
    void FreePixels();
    // The part of (x, y, w, h) that lies inside the image, as a platform rectangle.
    bool ClipToImage(int64_t x, int64_t y, int64_t w, int64_t h, int32_t out[4]) const;

    MRESULT OnAsPlainImage(unsigned int msg, void* param);
    MRESULT OnResize(void* param);
    MRESULT OnRefresh(void* param);
    MRESULT OnRefresh2(void* param);
    MRESULT OnSetLink(void* param);
    MRESULT OnCopyNoAlpha(void* param);
    MRESULT OnAlphaClear(void* param);
    MRESULT OnSetAlpha(void* param);

    DEVICE m_given;
    DEVICE m_work;
    IMGINFO m_info {};
    platform::PixelBlock m_pixels; // what m_info.pixels points into
    IMObject* m_link = nullptr;
    int32_t m_lock = 0;

    friend IImage* MakeBkImage(IBkImage* source);
};
