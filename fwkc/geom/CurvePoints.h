#pragma once
// The point arrays that the curve generator answers: made at their final size, written by
// index, 2D or 3D records.

#include "fwkc/sdk/GeomTypes.h"
#include "fwkc/sdk/IArray.h"

#include <cstddef>

// More segments than this are refused: a request's numbers come from callers and must not make
// the generator exhaust memory.
constexpr double MAX_CURVE_SEGMENTS = 1 << 20;

class CurvePoints {
public:
    // An array of n records (empty when n is 0); Array() is null when memory ran out.
    CurvePoints(bool is3d, size_t n);
    IArray* Array() const { return m_array; }
    void Put(size_t i, const GPOINT3D& p);
    // Hands the array to the caller as the message result.
    MRESULT Result() const { return reinterpret_cast<MRESULT>(m_array); }

private:
    bool m_is3d;
    IArray* m_array = nullptr;
    unsigned char* m_data = nullptr;
};
