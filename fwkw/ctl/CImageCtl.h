#pragma once
// CImageCtl: shows an image at its top-left corner (keyword IMAGE), optionally framed and with
// rounded corners. The image is drawn whole, even when it is larger than the control. The
// control owns a copy of its image; BTN_SET_IMAGE replaces it, and null leaves the control
// empty, showing the background it stands on.

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/IImage.h"
#include "fwkw/ctl/CControl.h"

class CImageCtl : public CControl {
public:
    CImageCtl(IMObject* parent, unsigned int id, const CTRLLOC* loc, bool frame, bool rounded);
    MRESULT Msg(unsigned int msg, void* param) override;

    // Takes the reference given (null for none) in place of the current image.
    void AdoptImage(IImage* image) { m_image.reset(image); }

private:
    MRESULT OnSetImage(void* param);
    MRESULT OnDraw(void* param);

    Ref<IImage> m_image;
    bool m_frame = false;
    bool m_rounded = false;
};
