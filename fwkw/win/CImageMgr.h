#pragma once
// CImageMgr: the image cache of gp slot 26. Names map to images in a name tree that holds no
// references of its own: the manager keeps one reference per listed image. A name whose file
// did not load stays listed with no image, and every lookup takes it for absent, so a later load
// tries the file again.

#include "fwkw/sdk/IImageMgr.h"

class CImageMgr : public IMObject {
public:
    CImageMgr();
    MRESULT Msg(unsigned int msg, void* param) override;

private:
    ~CImageMgr() override;

    MRESULT OnGet(void* param);
    MRESULT OnLoad(void* param);
    MRESULT OnSave(void* param);
    MRESULT OnRelease(void* param);

    // The image cached under name, or null (also for a name whose load failed).
    IMObject* Cached(const wchar_t* name) const;
    // Lists name -> image (image may be null); the cache takes the reference given with image.
    void Define(const wchar_t* name, IMObject* image);

    IMObject* m_names;
};
