#include "fwkw/draw/CDrawI.h"

#include "fwkc/sdk/IArray.h"
#include "fwkc/sdk/Geom.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Start colour and difference per channel, in pixel order (red in byte 0).
struct GradientRamp {
    int32_t start[4];
    int32_t diff[4];

    GradientRamp(uint32_t from, uint32_t to)
    {
        for (int c = 0; c < 4; ++c) {
            start[c] = int32_t((from >> (8 * c)) & 0xFF);
            diff[c] = int32_t((to >> (8 * c)) & 0xFF) - start[c];
        }
    }
    uint32_t At(double t) const
    {
        uint32_t color = 0;
        for (int c = 0; c < 4; ++c)
            color |= uint32_t(uint8_t(start[c] + int32_t(diff[c] * t))) << (8 * c);
        return color;
    }
};

// A zero divisor (a rectangle too small to have a distance) gives t = 0.
double Ratio(int32_t distance, int32_t limit)
{
    if (limit <= 0)
        return 0.0;
    return double(std::min(distance, limit)) / limit;
}

}  // namespace

MRESULT CDrawI::OnGradientRect(void* param)
{
    auto* rec = static_cast<const MSGS_DrawGradient*>(param);
    if (!rec || !rec->rect || rec->kind > 6)
        return 0;
    const RECT r = *rec->rect;
    if (r.bottom < r.top)
        return 0;
    GradientRamp ramp(LookupColor(rec->from), LookupColor(rec->to));
    int64_t h = int64_t(r.bottom) - r.top + 1;
    int64_t w = int64_t(r.right) - r.left + 1;
    int32_t diag = IntDist(r.left, r.top, r.right, r.bottom);
    int32_t cx = int32_t((int64_t(r.right) - r.left) / 2 + r.left);
    int32_t cy = int32_t((int64_t(r.bottom) - r.top) / 2 + r.top);
    int32_t halfH = IntDist(r.left, r.top, r.left, r.bottom) / 2;
    int32_t halfW = IntDist(r.left, r.top, r.right, r.top) / 2;
    // Rows and columns outside the image cannot be written; they are skipped, not walked.
    int32_t firstY = std::max(r.top, int32_t(0));
    int32_t lastY = std::min(r.bottom, Height() - 1);
    int32_t firstX = std::max(r.left, int32_t(0));
    int32_t lastX = std::min(r.right, Width() - 1);
    if (firstX > lastX || firstY > lastY)
        return 0;
    // Row by row t grows by 1 / h, summed as the rows pass (the last row gets (h - 1) / h).
    // Rows above the image are summed too, unless there are so many that only their product
    // can be afforded.
    double rowT = 0.0;
    if (int64_t(firstY) - r.top > 65536)
        rowT = double(int64_t(firstY) - r.top) * (1.0 / double(h));
    else
        for (int32_t y = r.top; y < firstY; ++y)
            rowT += 1.0 / double(h);
    // One row of colours at a time goes through the row writer; a horizontal ramp's row is the
    // same on every row, and a vertical ramp's row is one colour.
    std::vector<uint32_t> row(size_t(lastX - firstX + 1));
    if (rec->kind == 1)
        for (int32_t x = firstX; x <= lastX; ++x)
            row[size_t(x - firstX)] = ramp.At(double(x - int64_t(r.left)) / double(w));
    for (int32_t y = firstY; y <= lastY; ++y, rowT += 1.0 / double(h)) {
        if (rec->kind == 0) {
            UseOpColor(ramp.At(rowT));
            WriteSpan(y, firstX, lastX);
            continue;
        }
        for (int32_t x = firstX; x <= lastX && rec->kind >= 2; ++x) {
            double t = 0.0;
            switch (rec->kind) {
            case 2: t = Ratio(IntDist(r.left, r.top, x, y), diag); break;
            case 3: t = Ratio(IntDist(r.right, r.top, x, y), diag); break;
            case 4: t = Ratio(IntDist(cx, cy, x, y), diag / 2); break;
            case 5: t = Ratio(IntDist(x, cy, x, y), halfH); break;
            case 6: t = Ratio(IntDist(cx, y, x, y), halfW); break;
            }
            row[size_t(x - firstX)] = ramp.At(t);
        }
        WriteSourceRow(y, firstX, lastX, reinterpret_cast<const uint8_t*>(row.data()));
    }
    // The kernel's source is left on the last colour written, as a pixel-by-pixel walk leaves it.
    if (rec->kind != 0)
        UseOpColor(row.back());
    return 0;
}

// Drops repeated points and closes every polygon of two or more points.
MRESULT CDrawI::OnCleanupInl(void* param)
{
    auto* rec = static_cast<MSGS_DrawCleanup*>(param);
    if (!rec || !rec->points || !rec->counts)
        return 0;
    IMObject* obj = rec->points;
    // A point past the array's end reads as (0, 0) rather than from outside its records.
    auto pointAt = [&](uint32_t k) {
        POINT pt {};
        if (k < uint32_t(obj->Msg(ARY_COUNT, nullptr)))
            if (auto* p = reinterpret_cast<const POINT*>(obj->Msg(ARY_ITEM_PTR, MsgParam(k))))
                pt = *p;
        return pt;
    };
    auto same = [](const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; };
    uint32_t k = 0;
    for (int32_t poly = 0; poly < rec->polygons; ++poly) {
        int32_t& count = rec->counts[poly];
        if (count <= 0)
            continue;
        uint32_t total = uint32_t(obj->Msg(ARY_COUNT, nullptr));
        if (k >= total)
            break;
        POINT first = pointAt(k);
        POINT prev = first;
        ++k;
        for (int32_t i = 1; i < count;) {
            if (k >= uint32_t(obj->Msg(ARY_COUNT, nullptr)))
                break;  // the counts claim more points than the array holds
            POINT cur = pointAt(k);
            if (same(cur, prev)) {
                MSGS_AryRange range { 1, k };
                obj->Msg(ARY_DELETE, &range);
                --count;
            } else {
                prev = cur;
                ++k;
                ++i;
            }
        }
        if (count >= 2 && !same(prev, first)) {
            MSGS_AryInsert ins { &first, 1, k };
            obj->Msg(ARY_INSERT, &ins);
            ++count;
            ++k;
        }
    }
    return 0;
}
