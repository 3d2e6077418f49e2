#pragma once
// The 8-bit coverage buffer of wide anti-aliased paths: a round pen is stamped along each
// segment into the buffer, which is then blended into the drawing context in its line colour.

#include "fwkw/draw/CPenAA.h"
#include "fwkw/sdk/IDraw.h"

class CABfr : public IMObject {
public:
    CABfr() = default;
    ~CABfr() override;
    MRESULT Msg(unsigned int msg, void* param) override;

    // Stamps the pen centred on (x, y) of the target with coverage 0-255.
    void Stamp(int32_t x, int32_t y, uint32_t coverage);
    void WalkSegment(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    const uint8_t* Bytes() const { return m_bytes; }
    int32_t X() const { return m_x; }
    int32_t Y() const { return m_y; }
    int32_t W() const { return m_width; }
    int32_t H() const { return m_height; }

private:
    MRESULT OnClear(void* param);
    MRESULT OnPenHWidth(void* param);
    MRESULT OnWidePath(void* param);
    MRESULT OnXfr(void* param);
    bool Clear(int32_t x, int32_t y, int32_t width, int32_t height);
    void SelectPen(uint32_t halfWidth);

    int32_t m_penSize = 0;
    int32_t m_penHalfWidth = 0;
    const uint8_t* m_penMask = nullptr;
    CPenAA* m_pen = nullptr;
    int32_t m_x = 0, m_y = 0, m_width = 0, m_height = 0;
    int32_t m_stride = 0;
    uint8_t* m_bytes = nullptr;
    uint32_t m_capacity = 0;
};
