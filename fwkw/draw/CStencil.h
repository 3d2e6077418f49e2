#pragma once
// A one-bit-per-pixel mask over an area, rasterised from polygons by scan lines; a polygon
// clip rule owns one. Bit (y * width + x) is bit (index % 8) of byte (index / 8); set means inside.

#include "fwkw/draw/ScanCrossings.h"
#include "fwkw/sdk/IDraw.h"

class CStencil : public IMObject {
public:
    explicit CStencil(const RECT& area);
    ~CStencil() override;
    MRESULT Msg(unsigned int msg, void* param) override;

    // Point test without a message: inside the area and its bit set. A stencil whose mask
    // could not be allocated holds no point.
    bool IsInside(int32_t x, int32_t y) const
    {
        if (!m_bits || x < m_rect.left || x > m_rect.right || y < m_rect.top || y > m_rect.bottom)
            return false;
        size_t index = size_t(y - m_rect.top) * size_t(m_width) + size_t(x - m_rect.left);
        return (m_bits[index >> 3] >> (index & 7)) & 1;
    }
    const RECT& Area() const { return m_rect; }
    bool HasMask() const { return m_bits != nullptr; }

    void CalcRectSpans(const RECT* rect);
    void CalcPolySpans(const POINT* points, const uint32_t* counts, uint32_t polygons);
    void SetAdding(bool set) { m_set = set; }

private:
    void Resize(const RECT& area);
    void AddSpan(int32_t y, int32_t x0, int32_t x1);
    MRESULT OnIsPtInside(void* param);
    MRESULT OnRect(void* param, bool set);
    MRESULT OnPoly(void* param, bool set);
    MRESULT OnPolyPoly(void* param, bool set);
    MRESULT OnSetAll(void* param);
    MRESULT OnStencil(void* param, bool keep);

    RECT m_rect {};
    int32_t m_width = 0;
    int32_t m_height = 0;
    uint8_t* m_bits = nullptr;
    uint32_t m_byteSize = 0;
    bool m_set = true;
    ScanCrossings m_cross;
};
