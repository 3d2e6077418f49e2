// Small point helpers, swaps, flags, NaN marks, rectangle ordering and containment.

#include "fwkc/sdk/Geom.h"

#include <cstring>
#include <utility>

void Point3(const GPOINT2D* in, GPOINT3D* out)
{
    *out = { in->x, in->y, 0 };
}

void Point2(const GPOINT3D* in, GPOINT2D* out)
{
    *out = { in->x, in->y };
}

// The argument types choose the direction: 2D to 3D sets z to 0, 3D to 2D drops it.
void PtCopy(const GPOINT2D* in, GPOINT3D* out)
{
    Point3(in, out);
}

void PtCopy(const GPOINT3D* in, GPOINT2D* out)
{
    Point2(in, out);
}

void MidPt2(const GPOINT2D* a, const GPOINT2D* b, GPOINT2D* out)
{
    *out = { (a->x + b->x) / 2, (a->y + b->y) / 2 };
}

void MidPt3(const GPOINT3D* a, const GPOINT3D* b, GPOINT3D* out)
{
    *out = { (a->x + b->x) / 2, (a->y + b->y) / 2, (a->z + b->z) / 2 };
}

// The sum is complete before out is written, so out may be p or v; the in-place form below relies
// on that.
void VAdd(const GPOINT3D* p, const GPOINT3D* v, double s, GPOINT3D* out)
{
    *out = { p->x + s * v->x, p->y + s * v->y, p->z + s * v->z };
}

void VAdd(GPOINT3D* p, const GPOINT3D* v)
{
    VAdd(p, v, 1.0, p);
}

void PtAdd(const GPOINT2D* a, const GPOINT2D* b, GPOINT2D* out)
{
    *out = { a->x + b->x, a->y + b->y };
}

void PtAdd(const GPOINT3D* a, const GPOINT3D* b, GPOINT3D* out)
{
    VAdd(a, b, 1.0, out);
}

void PtSub(const GPOINT2D* a, const GPOINT2D* b, GPOINT2D* out)
{
    *out = { a->x - b->x, a->y - b->y };
}

void PtSub(const GPOINT3D* a, const GPOINT3D* b, GPOINT3D* out)
{
    VAdd(a, b, -1.0, out);
}

void SwapDbl(double* a, double* b)
{
    std::swap(*a, *b);
}

void SwapInt(int* a, int* b)
{
    std::swap(*a, *b);
}

void SwapInt64(int64_t* a, int64_t* b)
{
    std::swap(*a, *b);
}

void SwapPt2(GPOINT2D* a, GPOINT2D* b)
{
    std::swap(*a, *b);
}

void SwapPt3(GPOINT3D* a, GPOINT3D* b)
{
    std::swap(*a, *b);
}

// Sets or clears all the given bits together and returns the new value: flags 6 with bits 3 become
// 7 when on, 4 when off.
unsigned int SetBitFlag(unsigned int* flags, unsigned int bits, bool on)
{
    *flags = on ? (*flags | bits) : (*flags & ~bits);
    return *flags;
}

// Looks only at the exponent bits, so infinities count as well as NaNs.
bool IsNAN(const double* v)
{
    uint64_t bits;
    std::memcpy(&bits, v, sizeof bits);
    return (bits & 0x7FF0000000000000ull) == 0x7FF0000000000000ull;
}

// All bits set also fills the exponent, so IsNAN recognises the mark.
void SetNAN(double* v)
{
    uint64_t bits = ~0ull;
    std::memcpy(v, &bits, sizeof bits);
}

// Leaves top at or above bottom in the screen sense, with y growing downwards.
void OrderRect(RECT* r)
{
    if (r->left > r->right)
        std::swap(r->left, r->right);
    if (r->top > r->bottom)
        std::swap(r->top, r->bottom);
}

void OrderRect(FDRECT* r)
{
    if (r->left > r->right)
        std::swap(r->left, r->right);
    if (r->top > r->bottom)
        std::swap(r->top, r->bottom);
}

// Here y grows upwards: a becomes the top left corner and b the bottom right. Each axis is swapped
// alone, so (5,1) and (2,7) become (2,7) and (5,1).
void OrderRect(GPOINT2D* a, GPOINT2D* b)
{
    if (a->x > b->x)
        std::swap(a->x, b->x);
    if (a->y < b->y)
        std::swap(a->y, b->y);
}

void OrderRect(GPOINT3D* a, GPOINT3D* b)
{
    if (a->x > b->x)
        std::swap(a->x, b->x);
    if (a->y < b->y)
        std::swap(a->y, b->y);
    if (a->z > b->z)
        std::swap(a->z, b->z);
}

// Unlike OrderRect, a takes the smaller value on both axes: (5,1) and (2,7) become (2,1) and
// (5,7).
void OrderExt2(GPOINT2D* a, GPOINT2D* b)
{
    if (a->x > b->x)
        std::swap(a->x, b->x);
    if (a->y > b->y)
        std::swap(a->y, b->y);
}

void OrderExt3(GPOINT3D* a, GPOINT3D* b)
{
    if (a->x > b->x)
        std::swap(a->x, b->x);
    if (a->y > b->y)
        std::swap(a->y, b->y);
    if (a->z > b->z)
        std::swap(a->z, b->z);
}

// origin is the top left corner with y upwards, so the height reaches down from it. All edges
// count as inside, and a negative size holds no point.
bool PtInRect2(const GPOINT2D* p, const GPOINT2D* origin, const GSIZE2* size)
{
    return origin->x <= p->x && p->x <= origin->x + size->width && origin->y - size->height <= p->y
        && p->y <= origin->y;
}

bool PtInRect2(const GPOINT2D* p, const FRECT* r)
{
    return r->left <= p->x && p->x <= r->right && r->bottom <= p->y && p->y <= r->top;
}

// Needs x1 <= x2 and y1 <= y2, the order OrderExt2 produces; a reversed window contains nothing.
bool PtInRect2(const GPOINT2D* p, const GWIN2* w)
{
    return w->x1 <= p->x && p->x <= w->x2 && w->y1 <= p->y && p->y <= w->y2;
}
