#pragma once
// CSlider2: the second-generation slider (keyword SLIDER2). It behaves as CSlider; it restores
// the background saved under it instead of filling it, and outlines its slot in the style's
// colour.

#include "fwkw/ctl/CSlider.h"

class CSlider2 : public CSlider {
public:
    CSlider2(IMObject* parent, unsigned int id, const CTRLLOC* loc);

protected:
    void PaintBackground(IMObject* draw) override;
    uint32_t OutlineColour() override;
    bool PaintsChildren() const override { return false; }
};
