/*
 * Makes a point array at its final size and fills it by index through a raw pointer. Put needs a
 * non-null Array() and an index below n.
 */
#include "fwkc/geom/CurvePoints.h"

#include <cstring>

CurvePoints::CurvePoints(bool is3d, size_t n)
    : m_is3d(is3d)
{
    unsigned int rec = is3d ? sizeof(GPOINT3D) : sizeof(GPOINT2D);
    m_array = MakeArray(rec, rec, alignof(double));
    if (!m_array || n == 0)
        return;
    if (!m_array->Msg(ARY_ADD_COUNT, MsgParam(n))) {
        m_array->Release();
        m_array = nullptr;
        return;
    }
    // Taken after the growth, which may move the records.
    m_data = reinterpret_cast<unsigned char*>(m_array->Msg(ARY_DATA_PTR, nullptr));
}

void CurvePoints::Put(size_t i, const GPOINT3D& p)
{
    if (m_is3d) {
        std::memcpy(m_data + i * sizeof(GPOINT3D), &p, sizeof p);
        return;
    }
    GPOINT2D q { p.x, p.y };
    std::memcpy(m_data + i * sizeof(GPOINT2D), &q, sizeof q);
}
