#pragma once
// CImage: the in-memory raster, width x height 32-bit pixels in the layout of IImage.h, made by
// the MakeImage factories. Its size never changes; resizing, refreshing and device records
// belong to window images, so those requests answer 0 here. The pixel block comes from the
// system allocator.

#include "fwkc/sdk/IImage.h"

class CImage : public IImage {
public:
    // Use MakeImage: the constructor leaves the image without pixels when they cannot be had.
    // Without opaqueBlack the pixels are left as allocated, for a maker that writes them all.
    CImage(unsigned int width, unsigned int height, bool opaqueBlack);
    ~CImage() override;

    MRESULT Msg(unsigned int msg, void* param) override;

    // False when the pixel block could not be allocated.
    bool HasPixels() const { return m_made; }
    IMGINFO* Info() { return &m_info; }

private:
    MRESULT OnCopy();
    MRESULT OnSerialize(void* param);
    MRESULT OnCopyNoAlpha(void* param);
    MRESULT OnAlphaClear();
    MRESULT OnImgSaveToFile(void* param);
    MRESULT OnImgSaveToFileA(void* param);
    MRESULT OnImgSaveToMem(void* param);
    MRESULT OnImgSaveToMemA(void* param);

    IMGINFO m_info {};
    bool m_made = false;
};
