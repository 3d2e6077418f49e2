#pragma once
// CContainer: the first-generation grouping control (keyword CONTAINER). It always fills the
// whole area its parent hands it, paints a solid, gradient, tiled-image or style background and
// then its children. Keys stop here. A child's request to end its dialog (DLG_END) is passed up
// to the parent; other ids outside the control interface are not.
//
// Background colour 0 means the style's colour and GRADIENT_BACKGROUND the built-in gradient.

#include "fwkw/ctl/CControl.h"

class CContainer : public CControl {
public:
    static constexpr uint32_t GRADIENT_BACKGROUND = 0x2010101;

    CContainer(IMObject* parent, unsigned int id);
    MRESULT Msg(unsigned int msg, void* param) override;

private:
    MRESULT OnResize(void* param);
    MRESULT OnDraw(void* param);
    MRESULT OnSetImage(void* param);
    MRESULT OnSetPopup(void* param);

    bool m_dropDownHolder = false;
    IMObject* m_image = nullptr;
};
