#pragma once
// Interface 0x08: the drawing context (CDrawI), its clip region (CClipRgn), stencils (CStencil),
// the anti-aliasing coverage buffer (CABfr) and pens (CPenAA). All coordinates are device pixels
// with y growing downwards; every RECT includes its right and bottom edges.

#include "fwkc/sdk/IMObject.h"
#include "fwkc/sdk/IServices.h"  // RECT
#include "fwkc/sdk/IImage.h"     // DEVICE, IImage
#include "fwkc/sdk/GeomTypes.h"   // POINT

#include <cstdint>

class IArray;

// The interface of drawing contexts.
class IDraw : public IMObject { };

// --- State of the context -----------------------------------------------------------------
constexpr unsigned int DRAW_L_COLOR = 0x0800;          // colour -> previous given line colour
constexpr unsigned int DRAW_F_COLOR = 0x0801;          // colour -> previous given fill colour
constexpr unsigned int DRAW_T_COLOR = 0x0802;          // colour -> previous given text colour
constexpr unsigned int DRAW_GET_L_COLOR = 0x0803;
constexpr unsigned int DRAW_GET_F_COLOR = 0x0804;
constexpr unsigned int DRAW_GET_T_COLOR = 0x0805;
constexpr unsigned int DRAW_L_WEIGHT = 0x0806;         // u32 -> the value (kept for callers)
constexpr unsigned int DRAW_GET_L_WEIGHT = 0x0807;

// --- Geometry ------------------------------------------------------------------------------
constexpr unsigned int DRAW_D_POINT_P = 0x0808;        // POINT*
constexpr unsigned int DRAW_D_LINE_P = 0x080A;         // MSGS_DrawLine*
constexpr unsigned int DRAW_F_RECT_P = 0x080C;         // RECT*
constexpr unsigned int DRAW_D_RECT_P = 0x080E;         // RECT*
constexpr unsigned int DRAW_FRAME_P = 0x0810;          // MSGS_DrawFrame*

// --- Text (fonts) -----------------------------------------------------------------------------
constexpr unsigned int DRAW_TEXT = 0x0812;
constexpr unsigned int DRAW_TEXT_SIZE = 0x0813;
constexpr unsigned int DRAW_TEXT_HEIGHT = 0x0814;
constexpr unsigned int DRAW_FONT = 0x0815;
constexpr unsigned int DRAW_GET_TX_TABLE = 0x0816;

constexpr unsigned int DRAW_GET_COLOR_POINT_P = 0x0817;  // POINT* -> pixel word (pixel order), 0 outside
constexpr unsigned int DRAW_CHK_OUTSIDE = 0x0818;        // RECT* -> 1 when it misses the device rect
constexpr unsigned int DRAW_GRADIENT_RECT = 0x0819;      // MSGS_DrawGradient*
constexpr unsigned int DRAW_CLEANUP_INL = 0x081A;        // MSGS_DrawCleanup*
constexpr unsigned int DRAW_ALPHA_CLEAR = 0x081B;
constexpr unsigned int DRAW_COMPOSITE_MASK = 0x081C;     // u32 -> 1 when a saved copy exists
constexpr unsigned int DRAW_DXH_CSR = 0x081D;            // POINT*
constexpr unsigned int DRAW_FRAME_SIDES = 0x081E;        // MSGS_DrawFrameSides*
constexpr unsigned int DRAW_JUSTIFIED_TEXT = 0x081F;
constexpr unsigned int DRAW_GET_FONT = 0x0820;
constexpr unsigned int DRAW_AA_OFF = 0x0821;
constexpr unsigned int DRAW_AA_ON = 0x0822;
constexpr unsigned int DRAW_D_PATH = 0x0828;             // MSGS_DrawPath*
constexpr unsigned int DRAW_F_POLY = 0x0829;             // MSGS_DrawPath*
constexpr unsigned int DRAW_D_CIR = 0x082A;              // MSGS_DrawCircle*
constexpr unsigned int DRAW_DW_CIR = 0x082B;             // MSGS_DrawWideCircle*
constexpr unsigned int DRAW_F_CIR = 0x082C;              // MSGS_DrawCircle*
constexpr unsigned int DRAW_F_CIR_AA = 0x082D;           // MSGS_DrawCircle*
constexpr unsigned int DRAW_D_ARC = 0x082E;              // MSGS_DrawArc*
constexpr unsigned int DRAW_DW_ARC = 0x082F;             // MSGS_DrawWideArc*
constexpr unsigned int DRAW_F_ARC = 0x0830;              // MSGS_DrawArc* (a pie)
constexpr unsigned int DRAW_DR_RECT = 0x0831;            // MSGS_DrawRndRect*
constexpr unsigned int DRAW_DWR_RECT = 0x0832;           // MSGS_DrawWideRndRect*
constexpr unsigned int DRAW_FR_RECT = 0x0833;            // MSGS_DrawRndRect*
constexpr unsigned int DRAW_FR_RECT_AA = 0x0834;         // MSGS_DrawRndRectAA*
constexpr unsigned int DRAW_D_ELIP = 0x0835;             // MSGS_DrawEllipse*
constexpr unsigned int DRAW_F_ELIP = 0x0836;             // MSGS_DrawEllipse*: draws nothing
constexpr unsigned int DRAW_DM_POLY = 0x0838;            // MSGS_DrawMultiPath*
constexpr unsigned int DRAW_FM_POLY = 0x0839;            // MSGS_DrawMultiPath*
constexpr unsigned int DRAW_F_TRI_ARY = 0x083A;          // MSGS_DrawTriAry*
constexpr unsigned int DRAW_D_ALPHA_GLYPH = 0x083B;      // MSGS_DrawGlyph*
constexpr unsigned int DRAW_F_RND_FRAME = 0x083C;
constexpr unsigned int DRAW_DW_PATH = 0x083D;            // MSGS_DrawWidePath*
constexpr unsigned int DRAW_DW_RECT_P = 0x083E;          // MSGS_DrawWideRect*
constexpr unsigned int DRAW_R_RECT_TRIM = 0x083F;

// --- Compositing ---------------------------------------------------------------------------
constexpr unsigned int DRAW_SET_MODE = 0x0846;           // u32 0..5
constexpr unsigned int DRAW_GET_MODE = 0x0847;
constexpr unsigned int DRAW_USE_SAVED = 0x0848;          // u32: recolour with the auxiliary colours
constexpr unsigned int DRAW_GET_MODE2 = 0x0849;
constexpr unsigned int DRAW_DASH = 0x084A;               // u32: dotted drawing on or off
constexpr unsigned int DRAW_IS_DASH = 0x084B;
constexpr unsigned int DRAW_SET_IMG_FLAG = 0x084C;       // u32: the target's alpha switch
constexpr unsigned int DRAW_GET_IMG_FLAG = 0x084D;
constexpr unsigned int DRAW_GET_DEVICE = 0x084E;         // -> DEVICE*
constexpr unsigned int DRAW_DEBUG_DISPLAY = 0x084F;

// --- Clip region (a context passes these to its region) ---------------------------------------
constexpr unsigned int CLIP_RESIZE = 0x0850;             // MSGS_ClipSize*
constexpr unsigned int CLIP_IS_PT_INSIDE = 0x0851;       // POINT* -> 1 inside, 0 outside
constexpr unsigned int CLIP_PUSH = 0x0852;
constexpr unsigned int CLIP_POP = 0x0853;
constexpr unsigned int CLIP_RECT = 0x0854;               // RECT*: stay inside
constexpr unsigned int CLIP_RMV_RECT = 0x0855;           // RECT*: stay outside
constexpr unsigned int CLIP_POLY = 0x0856;               // MSGS_ClipPoly*
constexpr unsigned int CLIP_RMV_POLY = 0x0857;           // MSGS_ClipPoly*
constexpr unsigned int CLIP_POLY_POLY = 0x0858;          // MSGS_ClipPolyPoly*
constexpr unsigned int CLIP_RMV_POLY_POLY = 0x0859;      // MSGS_ClipPolyPoly*
constexpr unsigned int CLIP_GET_AREA = 0x085A;           // -> RECT* of the whole area
// Stencil only.
constexpr unsigned int CLIP_SET_ALL = 0x085B;            // u32: all set or all clear
constexpr unsigned int CLIP_STENCIL = 0x085C;            // CStencil*: AND with it
constexpr unsigned int CLIP_RMV_STENCIL = 0x085D;        // CStencil*: AND NOT with it

constexpr unsigned int DRAW_F_RECT_BITS_P = 0x0864;      // MSGS_DrawPattern*
constexpr unsigned int DRAW_WRAP_TEXT = 0x086E;
constexpr unsigned int DRAW_WRAP_SIZE = 0x086F;
constexpr unsigned int DRAW_PIXEL_ADR = 0x0878;          // POINT* -> pixel address, 0 outside
constexpr unsigned int DRAW_SET_AUX_COLORS = 0x0879;     // MSGS_DrawAuxColors*

// --- Image operations ----------------------------------------------------------------------
constexpr unsigned int DRAW_COPY = 0x087A;
constexpr unsigned int DRAW_CENTER_IN = 0x087B;
constexpr unsigned int DRAW_FIT_IN = 0x087C;
constexpr unsigned int DRAW_STRETCH = 0x087D;
constexpr unsigned int DRAW_ROTATE = 0x087E;
constexpr unsigned int DRAW_IMG_EXPAND = 0x087F;
constexpr unsigned int DRAW_IMG_EXPAND_REPL = 0x0880;
constexpr unsigned int DRAW_IMG_TILE_FILL = 0x0881;
constexpr unsigned int DRAW_WIN_ROUND_TRIM = 0x0882;
constexpr unsigned int DRAW_COLOR_KEY = 0x0883;
constexpr unsigned int DRAW_REPLACE_RGB = 0x0884;

// --- Buffers, saved copy ---------------------------------------------------------------------
constexpr unsigned int DRAW_DBL_BFR = 0x0885;            // -> a new context on a back image
constexpr unsigned int DRAW_IMG_REFRESH = 0x0887;        // passed to the target as IMG_REFRESH
constexpr unsigned int DRAW_IMG_LOCK = 0x0889;
constexpr unsigned int DRAW_IMG_UNLOCK = 0x088A;
constexpr unsigned int DRAW_GET_IMAGE = 0x088B;
constexpr unsigned int DRAW_GET_PIXEL_INFO = 0x088C;     // -> DRAW_PIXEL_INFO*
constexpr unsigned int DRAW_SAVE = 0x088D;
constexpr unsigned int DRAW_RESTORE = 0x088E;
constexpr unsigned int DRAW_SAVE_RECT = 0x088F;          // RECT*
constexpr unsigned int DRAW_RESTORE_RECT = 0x0890;       // RECT*
constexpr unsigned int DRAW_SAVE_RECT_EX = 0x0891;       // RECT*, grown by 2
constexpr unsigned int DRAW_RESTORE_RECT_EX = 0x0892;    // RECT*, grown by 2
constexpr unsigned int DRAW_SET_BLEND = 0x0893;          // u32: 0 stores colours unblended

// --- Pens and the coverage buffer -----------------------------------------------------------
constexpr unsigned int PENAA_GET_SIZE = 0x08c8;
constexpr unsigned int PENAA_GET_H_WIDTH = 0x08c9;
constexpr unsigned int PENAA_GET_MASK = 0x08ca;          // -> size x size coverage bytes
constexpr unsigned int ABFR_CLEAR = 0x08cb;              // MSGS_AbfrClear*
constexpr unsigned int ABFR_PEN_H_WIDTH = 0x08cc;        // half-width
constexpr unsigned int ABFR_WIDE_PATH = 0x08cd;          // MSGS_AbfrWidePath*
constexpr unsigned int ABFR_XFR = 0x08ce;                // target IDraw object

// Compositing modes of DRAW_SET_MODE.
enum DRAWMODE : uint32_t {
    DRAWMODE_OPAQUE = 0,   // blend, result opaque
    DRAWMODE_OVER = 1,     // blend, alpha "over"
    DRAWMODE_SRC_ALPHA = 2,
    DRAWMODE_KEEP_ALPHA = 3,
    DRAWMODE_MASK = 4,     // scale the destination by the source alpha
    DRAWMODE_FADE = 5,     // fade back towards the saved copy
};

// The first ten words of an image's info block, as the context keeps them.
struct DRAW_PIXEL_INFO {
    uint8_t* pixels;
    uint8_t* end;
    uint32_t byteSize;
    uint32_t stride;
    uint32_t bytesPerPixel;
    uint32_t width;
    uint32_t height;
    int32_t originX;
    int32_t originY;
    uint32_t flags;
};

// --- Records ---------------------------------------------------------------------------------
struct MSGS_DrawLine { int32_t x0, y0, x1, y1; };
struct MSGS_DrawFrame { uint32_t style; const RECT* rect; };
struct MSGS_DrawFrameSides { const RECT* rect; uint32_t left, top, right, bottom; };
struct MSGS_DrawPath { const POINT* points; uint32_t count; };
struct MSGS_DrawMultiPath { const POINT* points; const uint32_t* counts; uint32_t paths; };
struct MSGS_DrawWidePath { const POINT* points; int32_t count; int32_t halfWidth; };
struct MSGS_DrawWideRect { const RECT* rect; uint32_t rings; };
struct MSGS_DrawPattern { const RECT* rect; const uint8_t* pattern; };  // 8 bytes, row y & 7
struct MSGS_DrawCircle { int32_t cx, cy, r; };
struct MSGS_DrawWideCircle { int32_t cx, cy, r, halfWidth; };
struct MSGS_DrawArc { int32_t cx, cy, r, start, sweep; };  // tenths of a degree
struct MSGS_DrawWideArc { int32_t cx, cy, r; double start, end; int32_t halfWidth; };  // radians
struct MSGS_DrawEllipse { int32_t cx, cy, a, b; };
struct MSGS_DrawRndRect { int32_t left, top, right, bottom, radius; };
struct MSGS_DrawWideRndRect { int32_t left, top, right, bottom, radius, halfWidth; };
struct MSGS_DrawRndRectAA {
    int32_t left, top, right, bottom, radius;
    uint8_t outline;
    uint8_t reserved[3];
    int32_t halfWidth;  // of the outline
};
// Coverage bitmap, top row first: byte (r * pitch + c) covers pixel (x + c, y + r).
struct MSGS_DrawGlyph { int32_t x, y, rows, columns, pitch; const uint8_t* coverage; };
struct MSGS_DrawTriAry { int32_t triangles; const POINT* points; };
struct MSGS_DrawGradient { uint32_t kind; uint32_t from; uint32_t to; const RECT* rect; };
struct MSGS_DrawCleanup { IArray* points; int32_t* counts; int32_t polygons; };
struct MSGS_DrawAuxColors { uint32_t color1, color2; };

struct MSGS_ClipSize { uint32_t width, height; };
struct MSGS_ClipPoly { const POINT* points; uint32_t count; };
struct MSGS_ClipPolyPoly { const POINT* points; const uint32_t* counts; uint32_t polygons; };

struct MSGS_AbfrClear { int32_t x, y, width, height; };
struct MSGS_AbfrWidePath { IMObject* target; const POINT* points; int32_t count; int32_t halfWidth; };

// Factories: each returns a new object with one reference for the caller.
IDraw* MakeDraw(IImage* image);
IMObject* MakeClipRgn();
IMObject* MakeStencilPoly(const RECT* area, const POINT* points, unsigned int count);
IMObject* MakeStencilPolyPoly(const RECT* area, const POINT* points, const unsigned int* counts,
                              unsigned int polygons);
IMObject* MakePenAA(unsigned int halfWidth);
IMObject* MakeABfr();

// The back image of a double buffer belongs to the window system, which installs its factory
// (MakeBkImage) here; without one DRAW_DBL_BFR answers 0.
using BkImageFactory = IImage* (*)(DEVICE*);
void SetBkImageFactory(BkImageFactory factory);

// --- Records of the text entry points and the image operations -------------------------------
// Text is NUL-terminated wide text; images are IImage objects (null: nothing is drawn).
struct MSGS_DrawText { int32_t x, y; const wchar_t* text; };                 // y: the baseline
struct MSGS_DrawTextSize { const wchar_t* text; int32_t* size; };           // receives cx, cy
struct MSGS_DrawFont {
    const wchar_t* face;  // font file name, or null for the session's default
    int32_t height;       // pixels from line to line
    int32_t angle;        // tenths of a degree
    uint8_t style1;
    uint8_t style0;
};
struct MSGS_DrawTxTable { const wchar_t* text; uint32_t count; int32_t x; int32_t* table; };
struct MSGS_DrawJustifiedText { int32_t x, y; uint32_t justification; const wchar_t* text; };
struct MSGS_DrawWrapText { const RECT* box; const wchar_t* text; };
struct MSGS_DrawWrapSize { int32_t width; const wchar_t* text; };

struct MSGS_DrawCopy { IMObject* image; int32_t x, y; };
struct MSGS_DrawImgRect { IMObject* image; const RECT* rect; };  // centre, fit, expand, tile
struct MSGS_DrawStretch { IMObject* image; const RECT* dest; const RECT* source; };  // or null
struct MSGS_DrawRotate {
    IMObject* image;
    int32_t cx, cy, width, height;
    const RECT* source;  // part of the image, or null for all of it
    double angle;        // radians, counter-clockwise
};
struct MSGS_DrawExpandRepl { IMObject* image; const RECT* rect; uint32_t color1, color2; };
struct MSGS_DrawTrim { const RECT* rect; int32_t kind; int32_t size; };
struct MSGS_DrawRndFrame { const RECT* rect; uint32_t color1, color2; int32_t kind, size; };
struct MSGS_DrawColorKey { uint32_t from; uint32_t unused; uint32_t to; };
