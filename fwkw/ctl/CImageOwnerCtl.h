#pragma once
// CImageOwnerCtl: the image keeping of the picture controls (CImageCtl, CIconCtl). The control
// owns a copy of its image; BTN_SET_IMAGE replaces it with a copy of the one given and repaints,
// and null leaves the control without one.

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/IImage.h"
#include "fwkw/ctl/CControl.h"

class CtlLineReader;

class CImageOwnerCtl : public CControl {
public:
    CImageOwnerCtl(IMObject* parent, unsigned int id, const CTRLLOC* loc);
    MRESULT Msg(unsigned int msg, void* param) override;

    // Takes the reference given (null for none) in place of the current image.
    void AdoptImage(IImage* image) { m_image.reset(image); }
    // Loads the named image file; a null or empty name leaves the control without an image.
    void AdoptImageFile(const wchar_t* name);

    // Reads a picture control's line (the id, the location, the quoted image file name and the
    // flags) and makes the control with make, which takes the flags it knows from the line; null,
    // with the cursor left where it was, when the line does not scan.
    using LineMaker
        = IControl* (*)(CtlLineReader& line, unsigned int id, CTRLLOC* loc, const wchar_t* name);
    static IControl* MakeFromLine(wchar_t** cursor, IControl** parent, LineMaker make);

protected:
    // The image's size and format, null without an image.
    const IMGINFO* ImageInfo() const;

    Ref<IImage> m_image;

private:
    MRESULT OnSetImage(void* param);
};
