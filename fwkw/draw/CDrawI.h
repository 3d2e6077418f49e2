#pragma once
// The software raster drawing context, bound to one image. Every pixel that any operation
// writes goes through SetPixel: clip test, dash pattern, then the blend of the current mode.
// Colours are kept as the pixels of every image hold them: the value 0xAARRGGBB, little-endian
// (bytes blue, green, red, alpha in memory).
//
// The handlers live in files by concern: CDrawI.cpp (object, state, pass-through),
// CDrawIBlit.cpp (the kernel and span writer), CDrawISaved.cpp (saved copy, alpha clear, double
// buffer), CDrawIGradient.cpp (gradients, polygon clean-up), CDrawILines.cpp (points, lines,
// rectangles, frames), CDrawICircles.cpp (circles, arcs, pies, ellipses), CDrawIAA.cpp
// (anti-aliased rings, discs, rounded rectangles, glyphs, wide paths), CDrawIPoly.cpp (polygon
// and triangle fills).

#include "fwkw/draw/CClipRgn.h"
#include "fwkw/draw/ScanCrossings.h"
#include "fwkw/draw/ScanEdges.h"
#include "fwkw/sdk/IDraw.h"

class CDrawI : public IDraw {
public:
    explicit CDrawI(IImage* image);
    ~CDrawI() override;
    MRESULT Msg(unsigned int msg, void* param) override;

    // The kernel: writes the source (m_src) at the current pixel (m_curX, m_curY).
    void SetPixel();
    void PutPixel(int32_t x, int32_t y)
    {
        m_curX = x;
        m_curY = y;
        SetPixel();
    }
    // Writes the source over a row span, with the same result as the kernel pixel by pixel.
    void WriteSpan(int32_t y, int32_t x0, int32_t x1);
    // A row (vertical false) or column run from 'from' to 'to' inclusive, walked in that
    // direction (the dash pattern follows it); parts outside the image are skipped.
    void WriteRun(bool vertical, int32_t fixed, int32_t from, int32_t to);

    // Writes source pixels (4 bytes each, the first for x0) over the row span x0..x1, which lies
    // in the image, with the same result as the kernel pixel by pixel.
    void WriteSourceRow(int32_t y, int32_t x0, int32_t x1, const uint8_t* src);

    // Writes the pixels of a source image (unchanged bytes) through the kernel with the source
    // rectangle's top-left at (x, y); srcRect null means the whole source. Only the part of the
    // rectangle inside the source is read and only pixels inside this image are written.
    void BlitImage(const IMGINFO* src, const RECT* srcRect, int32_t x, int32_t y);

    // Null outside the image.
    uint8_t* PixelAddress(int32_t x, int32_t y) const
    {
        if (!m_info.pixels || x < 0 || y < 0 || uint32_t(x) >= m_info.width ||
            uint32_t(y) >= m_info.height)
            return nullptr;
        return m_info.pixels + (size_t(m_info.height - 1 - uint32_t(y)) * m_widthPx + uint32_t(x)) * 4;
    }

    // Resolves a colour or palette reference. Pixels hold the colour value itself
    // (0xAARRGGBB stored little-endian), the same order as every image and image file, so a
    // resolved colour is already in pixel order.
    static uint32_t LookupColor(uint32_t color);
    static uint32_t LookupColorNR(uint32_t color);

    // True when the box (edges included) has no pixel in the image: shapes inside such a box
    // return before any of their coordinates are computed.
    bool MissesImage(int64_t left, int64_t top, int64_t right, int64_t bottom) const
    {
        return right < 0 || bottom < 0 || left >= Width() || top >= Height() || left > right || top > bottom;
    }

    int32_t Width() const { return int32_t(m_info.width); }
    int32_t Height() const { return int32_t(m_info.height); }

private:
    // CDrawI.cpp
    void OnResize();
    MRESULT SetColor(uint32_t* given, uint32_t* pixelOrder, void* param);
    MRESULT OnSetImgFlag(void* param);
    MRESULT OnGetColorPoint(void* param);
    MRESULT OnPixelAdr(void* param);
    MRESULT OnChkOutside(void* param);
    MRESULT OnSetAuxColors(void* param);
    MRESULT OnDash(void* param);
    MRESULT PassToTarget(unsigned int msg, void* param);
    bool SessionAllowsAA() const;

    // CDrawIBlit.cpp
    void BlendPixel(uint8_t* p);
    // The kernel's blend over n pixels that the clip has already passed (no dashing): the
    // source advances by srcStep bytes per pixel (0: one colour for all).
    void BlendRun(uint8_t* p, int32_t n, const uint8_t* src, int32_t srcStep);

    // CDrawISaved.cpp
    bool EnsureSaved();
    MRESULT OnSave();
    MRESULT OnRestore();
    MRESULT OnSaveRect(void* param, bool save, int32_t grow);
    MRESULT OnCompositeMask(void* param);
    MRESULT OnDebugDisplay();
    MRESULT OnAlphaClear();
    MRESULT OnDblBfr();
    void SwapSaved();

    // CDrawIGradient.cpp
    MRESULT OnGradientRect(void* param);
    MRESULT OnCleanupInl(void* param);

    // CDrawILines.cpp
    MRESULT OnDPoint(void* param);
    MRESULT OnDLine(void* param);
    void DrawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    MRESULT OnFRect(void* param);
    void FillInside(const RECT& r);
    MRESULT OnDRect(void* param);
    void DrawRectOutline(const RECT& r);
    MRESULT OnDwRect(void* param);
    MRESULT OnFrame(void* param);
    void FrameDraw1(const RECT* r, uint32_t a, uint32_t b);
    void FrameDraw2(const RECT* r, uint32_t a, uint32_t b, uint32_t c, uint32_t d);
    MRESULT OnFrameSides(void* param);
    MRESULT OnDxhCsr(void* param);
    MRESULT OnDPath(void* param);
    MRESULT OnDmPoly(void* param);
    MRESULT OnFRectBits(void* param);

    // CDrawICircles.cpp
    MRESULT OnDCir(void* param);
    MRESULT OnFCir(void* param);
    MRESULT OnDArc(void* param);
    MRESULT OnFArc(void* param);
    MRESULT OnDElip(void* param);
    void SetAllQuadPixel(int32_t cx, int32_t cy, int32_t x, int32_t y);
    void SetQuadrantPixel(int octant, int32_t cx, int32_t cy, int32_t x, int32_t y,
                          const int* states, const POINT* s, const POINT* e);

    // CDrawIAA.cpp
    MRESULT OnDwCir(void* param);
    MRESULT OnFCirAA(void* param);
    MRESULT OnDwArc(void* param);
    MRESULT OnDrRect(void* param);
    MRESULT OnFrRect(void* param);
    MRESULT OnDwrRect(void* param);
    MRESULT OnFrRectAA(void* param);
    MRESULT OnDAlphaGlyph(void* param);
    void GlyphRow(uint8_t* p, const uint8_t* cov, int32_t n);
    MRESULT OnDwPath(void* param);
    void AARing(const RECT& core, double r, double halfWidth, uint32_t color, bool discEdge);
    void PutAlpha(int32_t x, int32_t y, uint32_t color, uint32_t alpha);

    // CDrawIText.cpp
    MRESULT OnFont(void* param);
    MRESULT OnText(void* param);
    MRESULT OnTextSize(void* param);
    MRESULT OnTextHeight();
    MRESULT OnGetTxTable(void* param);
    MRESULT OnJustifiedText(void* param);
    MRESULT OnWrapText(void* param);
    MRESULT OnWrapSize(void* param);

    // CDrawIImageOps.cpp
    MRESULT OnCopy(void* param);
    MRESULT OnCenterIn(void* param);
    MRESULT OnFitIn(void* param);
    MRESULT OnStretch(void* param);
    MRESULT OnRotate(void* param);
    MRESULT OnImgExpand(void* param);
    MRESULT OnImgExpandRepl(void* param);
    MRESULT OnImgTileFill(void* param);
    MRESULT OnWinRoundTrim(void* param);
    MRESULT OnRRectTrim(void* param);
    MRESULT OnFRndFrame(void* param);
    MRESULT OnColorKey(void* param);
    MRESULT OnReplaceRGB(void* param);
    // Draws the image's part (all of it when null) scaled onto dest (the drawing area when null).
    void StretchImage(IMObject* image, const RECT* dest, const RECT* sourcePart);
    void ExpandImage(IMObject* image, const RECT* rect);
    // Writes a source pixel through the kernel, with its alpha halved while dimming is on.
    void PutSourcePixel(const uint8_t* p, bool dim, int32_t x, int32_t y);
    // Rotation: the turned destination's corners and their box, and one row's columns.
    void EdgeCalc(double sinA, double cosA, int32_t cx, int32_t cy, int32_t width, int32_t height);
    bool EdgeClip(int32_t y, int32_t& first, int32_t& end) const;
    POINT m_rotCorner[4] {};
    RECT m_rotBox {};

    // CDrawIPoly.cpp
    MRESULT OnFPoly(void* param);
    MRESULT OnFMPoly(void* param);
    MRESULT OnFTriAry(void* param);
    void FillPolygons(const POINT* points, const uint32_t* counts, uint32_t polygons);
    void FillSpans(int32_t y, bool direct, bool unclipped);
    void FillSubTriangle(int32_t y0, int32_t y1, double xl, double xr, double sl, double sr);

    DEVICE m_device {};
    bool m_hasDevice = false;
    RECT m_devRect {};  // the device rectangle, or the image's bounds without a device
    IImage* m_target = nullptr;
    DRAW_PIXEL_INFO m_info {};
    uint8_t* m_saved = nullptr;
    uint32_t m_lineColor = 0, m_fillColor = 0, m_textColor = 0;
    uint32_t m_givenLine = 0, m_givenFill = 0, m_givenText = 0;
    uint32_t m_lineWeight = 0;
    CClipRgn* m_clip = nullptr;
    IMObject* m_abfr = nullptr;
    int32_t m_curX = 0, m_curY = 0;
    bool m_noBlend = false;
    bool m_recolor = false;
    uint32_t m_mode = 0;
    bool m_alphaUse = false;
    bool m_mask = false;
    bool m_aa = false;
    uint32_t m_dashPeriod = 0, m_dashCounter = 0;
    IMObject* m_font = nullptr;
    wchar_t m_faceName[260] {};
    const uint8_t* m_src = nullptr;  // the 4 bytes the kernel writes
    uint32_t m_opColor = 0;          // a colour of the running operation, for m_src
    // Points the kernel's source at a colour of the running operation.
    void UseOpColor(uint32_t color)
    {
        m_opColor = color;
        m_src = reinterpret_cast<const uint8_t*>(&m_opColor);
    }
    uint32_t m_widthPx = 0, m_pixelCount = 0;
    uint32_t m_aux1 = 0, m_aux2 = 0;
    ScanCrossings m_cross;
    ScanEdges m_edges;
};
