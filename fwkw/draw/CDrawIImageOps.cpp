// CDrawI: image operations. Images are copied, centred, fitted, stretched, rotated, expanded
// by repeating a middle row and column, and tiled; corner masks of the built-in resources trim
// windows and rectangles to rounded shapes and paint rounded frames. Every pixel of a drawn
// image goes through the kernel with the source pointer on the source pixel (or, for a row
// that nothing clips, through the row kernels with the same result), so clipping, dashing and
// the compositing mode apply as for any drawing. Source coordinates never leave the source
// image.

#include "fwkw/draw/CDrawI.h"

#include "fwkc/sdk/Geom.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IImage.h"
#include "fwkc/sdk/IPaletteMgr.h"
#include "fwkc/sdk/IRscMgr.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// The pixels of a source image, rows bottom-up as every image keeps them.
struct Source {
    const IMGINFO* info = nullptr;

    explicit Source(IMObject* image)
    {
        info = image ? reinterpret_cast<const IMGINFO*>(image->Msg(IMG_GET_INFO, nullptr))
                     : nullptr;
        if (info && (!info->pixels || info->width < 1 || info->height < 1))
            info = nullptr;
    }
    explicit operator bool() const { return info != nullptr; }
    int32_t Width() const { return int32_t(info->width); }
    int32_t Height() const { return int32_t(info->height); }
    RECT Bounds() const { return RECT { 0, 0, Width() - 1, Height() - 1 }; }
    const uint8_t* At(int32_t x, int32_t y) const
    {
        return info->pixels + size_t(info->height - 1 - uint32_t(y)) * info->stride
            + size_t(uint32_t(x)) * 4;
    }
    // A part given by the caller, kept inside the image; false when nothing of it is left.
    bool Part(const RECT* given, RECT& part) const
    {
        part = Bounds();
        if (given) {
            part.left = std::max(given->left, 0);
            part.top = std::max(given->top, 0);
            part.right = std::min(given->right, Width() - 1);
            part.bottom = std::min(given->bottom, Height() - 1);
        }
        return part.left <= part.right && part.top <= part.bottom;
    }
};

// Which corner mask of the built-in resources a rounded trim or frame takes.
uint32_t MaskNumber(int32_t kind, int32_t size)
{
    if (kind == -10)
        return size >= 1 && size <= 6 ? 70 + uint32_t(size) : 71;
    if (kind >= 0 && kind <= 3)
        return 68;
    if (kind >= 4 && kind <= 6)
        return size >= 1 && size <= 4 ? 60 + uint32_t(size) : 61;
    return size >= 1 && size <= 6 ? 50 + uint32_t(size) : 51;
}

IMObject* Mask(int32_t kind, int32_t size)
{
    return reinterpret_cast<IMObject*>(
        GPSend(GP_RSC_MGR, RSCMGR_RSC_OBJ, MsgParam(MaskNumber(kind, size))));
}

// The source index of destination index i when an image side of n pixels is expanded to N:
// the first n - n/2 are taken as they are, the next one is repeated, the rest end the side.
int32_t ExpandIndex(int32_t i, int32_t n, int32_t N)
{
    const int32_t keep = n - n / 2;
    if (i < keep || N <= n)
        return i;
    if (i < keep + (N - n))
        return std::min(keep, n - 1);
    return i - (N - n);
}

int32_t Extent(int32_t lo, int32_t hi) { return hi + 1 - lo; }

} // namespace

void CDrawI::PutSourcePixel(const uint8_t* p, bool dim, int32_t x, int32_t y)
{
    if (dim) {
        uint32_t v = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16
            | uint32_t(p[3]) << 24;
        UseOpColor((v & 0x00FFFFFF) | ((v >> 1) & 0x7F000000));
    } else {
        m_src = p;
    }
    PutPixel(x, y);
}

void CDrawI::StretchImage(IMObject* image, const RECT* dest, const RECT* sourcePart)
{
    Source src(image);
    RECT part;
    if (!src || !src.Part(sourcePart, part))
        return;
    const bool dim = GPSend(GP_PALETTE_MGR, PALETTEMGR_GET_DIM) != 0;
    const RECT d = dest ? *dest : RECT { 0, 0, Width() - 1, Height() - 1 };
    const int64_t W = Extent(d.left, d.right), H = Extent(d.top, d.bottom);
    const int64_t sw = Extent(part.left, part.right), sh = Extent(part.top, part.bottom);
    if (W < 1 || H < 1)
        return;
    // The destination is cut to the drawing area; the mapping keeps the whole rectangle.
    const int32_t x0 = std::max(d.left, 0), x1 = std::min(d.right, Width() - 1);
    const int32_t y0 = std::max(d.top, 0), y1 = std::min(d.bottom, Height() - 1);
    auto sourceX = [&](int32_t x) { return int32_t(part.left + (x - d.left) * sw / W); };
    // A row that the clip lets through whole goes to the row kernels, with the same result as
    // pixel by pixel. Not when the image is drawn onto itself: the row would be read as it is
    // being written. Its source pixels are the source row itself when the width is kept, else
    // gathered into one run.
    const bool rows = !dim && !m_dashPeriod && x0 <= x1 && src.info->pixels != m_info.pixels;
    std::vector<uint32_t> gathered;
    if (rows && sw != W)
        gathered.resize(size_t(x1 - x0 + 1));
    for (int32_t y = y0; y <= y1; ++y) {
        auto sy = int32_t(part.top + (y - d.top) * sh / H);
        if (rows && m_clip->IsSpanInside(y, x0, x1)) {
            const uint8_t* run = src.At(sourceX(x0), sy);
            if (!gathered.empty()) {
                for (int32_t x = x0; x <= x1; ++x)
                    std::memcpy(&gathered[size_t(x - x0)], src.At(sourceX(x), sy), 4);
                run = reinterpret_cast<const uint8_t*>(gathered.data());
            }
            BlendRun(PixelAddress(x0, y), x1 - x0 + 1, run, 4);
            // Left as the pixel-by-pixel path leaves them: on the last pixel and its source.
            m_src = src.At(sourceX(x1), sy);
            m_curX = x1;
            m_curY = y;
            continue;
        }
        for (int32_t x = x0; x <= x1; ++x)
            PutSourcePixel(src.At(sourceX(x), sy), dim, x, y);
    }
}

MRESULT CDrawI::OnStretch(void* param)
{
    if (auto* rec = static_cast<const MSGS_DrawStretch*>(param))
        StretchImage(rec->image, rec->dest, rec->source);
    return 0;
}

MRESULT CDrawI::OnCopy(void* param)
{
    auto* rec = static_cast<const MSGS_DrawCopy*>(param);
    Source src(rec ? rec->image : nullptr);
    if (!src)
        return 0;
    const int32_t left = rec->x - src.info->originX, top = rec->y - src.info->originY;
    RECT dest { left, top, left + src.Width() - 1, top + src.Height() - 1 };
    StretchImage(rec->image, &dest, nullptr);
    return 0;
}

MRESULT CDrawI::OnCenterIn(void* param)
{
    auto* rec = static_cast<const MSGS_DrawImgRect*>(param);
    Source src(rec ? rec->image : nullptr);
    if (!src || !rec->rect)
        return 0;
    const RECT& r = *rec->rect;
    const int32_t left = r.left + (Extent(r.left, r.right) - src.Width()) / 2;
    const int32_t top = r.top + (Extent(r.top, r.bottom) - src.Height()) / 2;
    RECT dest { left, top, left + src.Width() - 1, top + src.Height() - 1 };
    StretchImage(rec->image, &dest, nullptr);
    return 0;
}

MRESULT CDrawI::OnFitIn(void* param)
{
    auto* rec = static_cast<const MSGS_DrawImgRect*>(param);
    Source src(rec ? rec->image : nullptr);
    if (!src || !rec->rect)
        return 0;
    const RECT& r = *rec->rect;
    const uint32_t fill = m_givenFill;
    Msg(DRAW_F_COLOR, MsgParam(0xFF000000u));
    Msg(DRAW_F_RECT_P, const_cast<RECT*>(&r));
    Msg(DRAW_F_COLOR, MsgParam(fill));
    const int64_t W = Extent(r.left, r.right), H = Extent(r.top, r.bottom);
    const int64_t w = src.Width(), h = src.Height();
    if (W < 1 || H < 1)
        return 0;
    RECT dest = r;
    if (w * H > W * h) {
        // Wider than the rectangle: full width, centred vertically.
        auto fitH = int32_t(h * W / w);
        dest.top = r.top + int32_t(H - fitH) / 2;
        dest.bottom = std::min(r.bottom, dest.top + fitH);
    } else {
        auto fitW = int32_t(w * H / h);
        dest.left = r.left + int32_t(W - fitW) / 2;
        dest.right = std::min(r.right, dest.left + fitW);
    }
    StretchImage(rec->image, &dest, nullptr);
    return 0;
}

void CDrawI::EdgeCalc(double sinA, double cosA, int32_t cx, int32_t cy, int32_t width,
    int32_t height)
{
    const int32_t hw = width >> 1, hh = height >> 1;
    const int32_t offsets[4][2] = { { -hw, -hh }, { hw, -hh }, { hw, hh }, { -hw, hh } };
    for (int i = 0; i < 4; ++i) {
        double x = offsets[i][0], y = offsets[i][1];
        SinCosRotate(sinA, cosA, &x, &y);
        m_rotCorner[i] = POINT { cx + int32_t(x), cy - int32_t(y) };
    }
    m_rotBox = RECT { m_rotCorner[0].x, m_rotCorner[0].y, m_rotCorner[0].x, m_rotCorner[0].y };
    for (const POINT& c : m_rotCorner) {
        m_rotBox.left = std::min(m_rotBox.left, c.x);
        m_rotBox.right = std::max(m_rotBox.right, c.x);
        m_rotBox.top = std::min(m_rotBox.top, c.y);
        m_rotBox.bottom = std::max(m_rotBox.bottom, c.y);
    }
}

bool CDrawI::EdgeClip(int32_t y, int32_t& first, int32_t& end) const
{
    int found = 0;
    int32_t a = 0, b = 0;
    for (int i = 0; i < 4; ++i) {
        const POINT& p1 = m_rotCorner[i];
        const POINT& p2 = m_rotCorner[(i + 1) % 4];
        if (p1.y == p2.y)
            continue;
        // An edge counts from its first corner's row, included, to its second's, excluded.
        bool inside = p1.y < p2.y ? (y >= p1.y && y < p2.y) : (y <= p1.y && y > p2.y);
        if (!inside)
            continue;
        auto x = int32_t(double(p2.x - p1.x) * (y - p1.y) / (p2.y - p1.y) + p1.x);
        (found++ ? b : a) = x;
    }
    if (found < 2)
        return false;
    first = std::clamp(std::min(a, b), m_rotBox.left, m_rotBox.right);
    end = std::clamp(std::max(a, b), m_rotBox.left, m_rotBox.right);
    return true;
}

MRESULT CDrawI::OnRotate(void* param)
{
    auto* rec = static_cast<const MSGS_DrawRotate*>(param);
    Source src(rec ? rec->image : nullptr);
    RECT part;
    if (!src || rec->width < 1 || rec->height < 1 || !src.Part(rec->source, part))
        return 0;
    const bool dim = GPSend(GP_PALETTE_MGR, PALETTEMGR_GET_DIM) != 0;
    const double s = std::sin(rec->angle), c = std::cos(rec->angle);
    EdgeCalc(s, c, rec->cx, rec->cy, rec->width, rec->height);
    const int64_t sw = Extent(part.left, part.right), sh = Extent(part.top, part.bottom);
    const int32_t top = std::max(m_rotBox.top, 0);
    const int32_t bottom = std::min(m_rotBox.bottom, Height() - 1);
    for (int32_t y = top; y < bottom; ++y) {
        int32_t first = 0, end = 0;
        if (!EdgeClip(y, first, end))
            continue;
        for (int32_t x = std::max(first, 0); x < end && x < Width(); ++x) {
            double rx = x - rec->cx, ry = rec->cy - y;
            SinCosRotate(-s, c, &rx, &ry);
            // Both ends are kept inside the part, so no read leaves the image.
            auto sx = int32_t((int64_t(rx) + rec->width / 2) * sw / rec->width) + part.left;
            auto sy = int32_t((rec->height / 2 - int64_t(ry)) * sh / rec->height) + part.top;
            sx = std::clamp(sx, part.left, part.right);
            sy = std::clamp(sy, part.top, part.bottom);
            PutSourcePixel(src.At(sx, sy), dim, x, y);
        }
    }
    return 0;
}

void CDrawI::ExpandImage(IMObject* image, const RECT* rect)
{
    Source src(image);
    if (!src || !rect)
        return;
    const RECT& r = *rect;
    const int32_t W = Extent(r.left, r.right), H = Extent(r.top, r.bottom);
    // The columns that repeat one source column, [mid, midEnd), are one span of one colour.
    const int32_t n = src.Width(), keep = n - n / 2;
    const int32_t mid = W > n ? keep : W, midEnd = W > n ? keep + (W - n) : W;
    for (int32_t i = 0; i < H; ++i) {
        int32_t sy = ExpandIndex(i, src.Height(), H);
        for (int32_t j = 0; j < mid; ++j) {
            m_src = src.At(ExpandIndex(j, n, W), sy);
            PutPixel(r.left + j, r.top + i);
        }
        if (mid < midEnd) {
            m_src = src.At(std::min(keep, n - 1), sy);
            WriteSpan(r.top + i, r.left + mid, r.left + midEnd - 1);
        }
        for (int32_t j = midEnd; j < W; ++j) {
            m_src = src.At(ExpandIndex(j, n, W), sy);
            PutPixel(r.left + j, r.top + i);
        }
    }
}

MRESULT CDrawI::OnImgExpand(void* param)
{
    if (auto* rec = static_cast<const MSGS_DrawImgRect*>(param))
        ExpandImage(rec->image, rec->rect);
    return 0;
}

MRESULT CDrawI::OnImgExpandRepl(void* param)
{
    auto* rec = static_cast<const MSGS_DrawExpandRepl*>(param);
    if (!rec || !rec->image)
        return 0;
    MSGS_DrawAuxColors aux { rec->color1, rec->color2 };
    Msg(DRAW_SET_AUX_COLORS, &aux);
    const uint32_t mode = m_mode;
    m_recolor = true;
    if (m_mode != DRAWMODE_FADE)
        m_mode = DRAWMODE_OVER;
    ExpandImage(rec->image, rec->rect);
    m_mode = mode;
    m_recolor = false;
    return 0;
}

MRESULT CDrawI::OnImgTileFill(void* param)
{
    auto* rec = static_cast<const MSGS_DrawImgRect*>(param);
    Source src(rec ? rec->image : nullptr);
    if (!src || !rec->rect)
        return 0;
    const RECT& r = *rec->rect;
    // Tiles past the drawing area are not drawn at all.
    const int32_t right = std::min(r.right, Width()), bottom = std::min(r.bottom, Height());
    for (int32_t y = r.top; y < bottom; y += src.Height())
        for (int32_t x = r.left; x < right; x += src.Width()) {
            MSGS_DrawCopy copy { rec->image, x, y };
            OnCopy(&copy);
        }
    return 0;
}

MRESULT CDrawI::OnFRndFrame(void* param)
{
    auto* rec = static_cast<const MSGS_DrawRndFrame*>(param);
    if (!rec)
        return 0;
    MSGS_DrawExpandRepl expand { Mask(rec->kind, rec->size), rec->rect, rec->color1,
        rec->color2 };
    return OnImgExpandRepl(&expand);
}

MRESULT CDrawI::OnWinRoundTrim(void* param)
{
    auto* rec = static_cast<const MSGS_DrawTrim*>(param);
    if (!rec)
        return 0;
    // The mask mode scales each pixel by the mask's alpha; the recolour flag keeps every pixel
    // off the opaque fast store.
    const uint32_t mode = m_mode;
    m_mode = DRAWMODE_MASK;
    m_recolor = true;
    ExpandImage(Mask(rec->kind, rec->size), rec->rect);
    m_mode = mode;
    m_recolor = false;
    return 0;
}

MRESULT CDrawI::OnRRectTrim(void* param)
{
    auto* rec = static_cast<const MSGS_DrawTrim*>(param);
    if (!rec)
        return 0;
    const uint32_t mode = m_mode;
    m_mode = DRAWMODE_FADE;
    ExpandImage(Mask(rec->kind, rec->size), rec->rect);
    m_mode = mode;
    return 0;
}

MRESULT CDrawI::OnColorKey(void* param)
{
    auto* rec = static_cast<const MSGS_DrawColorKey*>(param);
    if (!rec || !m_info.pixels || m_pixelCount < 1)
        return 0;
    const uint32_t from = LookupColor(rec->from), to = LookupColor(rec->to);
    auto* p = reinterpret_cast<uint32_t*>(m_info.pixels);
    std::replace(p, p + m_pixelCount, from, to);
    return 0;
}

MRESULT CDrawI::OnReplaceRGB(void* param)
{
    if (!m_info.pixels)
        return 0;
    const uint32_t rgb = LookupColor(uint32_t(ParamValue(param))) & 0x00FFFFFF;
    auto* p = reinterpret_cast<uint32_t*>(m_info.pixels);
    for (uint32_t i = 0; i < m_pixelCount; ++i)
        p[i] = (p[i] & 0xFF000000) | rgb;
    return 0;
}
