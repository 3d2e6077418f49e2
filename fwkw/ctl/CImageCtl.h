#pragma once
// CImageCtl: shows an image at its top-left corner (keyword IMAGE), optionally framed and with
// rounded corners. The image is drawn whole, even when it is larger than the control. The
// control owns a copy of its image (CImageOwnerCtl); BTN_SET_IMAGE replaces it, and null leaves
// the control empty, showing the background it stands on.

#include "fwkw/ctl/CImageOwnerCtl.h"

class CImageCtl : public CImageOwnerCtl {
public:
    CImageCtl(IMObject* parent, unsigned int id, const CTRLLOC* loc, bool frame, bool rounded);
    MRESULT Msg(unsigned int msg, void* param) override;

private:
    MRESULT OnDraw(void* param);

    bool m_frame = false;
    bool m_rounded = false;
};
