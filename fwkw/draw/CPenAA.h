#pragma once
// A round, soft-edged pen: a square coverage mask of a disc, side 2 x half-width + 1.

#include "fwkw/sdk/IDraw.h"

#include <vector>

class CPenAA : public IMObject {
public:
    explicit CPenAA(uint32_t halfWidth);
    MRESULT Msg(unsigned int msg, void* param) override;

    int32_t Size() const { return m_size; }
    uint32_t HalfWidth() const { return m_halfWidth; }
    const uint8_t* Mask() const { return m_mask.empty() ? nullptr : m_mask.data(); }

private:
    int32_t m_size;
    uint32_t m_halfWidth;
    // Plain heap, not the system object's: cached pens outlive every system object.
    std::vector<uint8_t> m_mask;
};
