/*
 * Holds the state of a drawing context and routes its messages: drawing goes to handlers, clip
 * messages to m_clip, and what is left over to the image. OnResize copies the image's pixel
 * address and layout into m_info, from which pixel addresses and the clip's size are worked out.
 * Because these are copies, IMG_RESIZE has to be sent again after the image's pixel block changes.
 * The line, fill and text colours are kept twice, as given by the caller and as resolved for
 * writing.
 */
#include "fwkw/draw/CDrawI.h"

#include "fwkc/object/SysMem.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IPaletteMgr.h"
#include "fwkw/sdk/ISessionMgr.h"

#include <cstring>

IDraw* MakeDraw(IImage* image)
{
    return new CDrawI(image);
}

CDrawI::CDrawI(IImage* image) : m_target(image)
{
    m_clip = static_cast<CClipRgn*>(MakeClipRgn());
    // The clip has to exist before this, since OnResize sends it the image's size.
    Msg(IMG_RESIZE, nullptr);
    m_abfr = MakeABfr();
}

// The constructor takes no reference to the image and none is released here, so the image has to
// outlive the context.
CDrawI::~CDrawI()
{
    if (m_abfr)
        m_abfr->Release();
    SysMemFree(m_saved);
    if (m_font)
        m_font->Release();
    m_clip->Release();
    Msg(IMG_RESIZED, nullptr);
}

// Reads the target's device record and pixel layout again; the saved copy no longer fits.
void CDrawI::OnResize()
{
    SysMemFree(m_saved);
    m_saved = nullptr;
    auto* device = reinterpret_cast<const DEVICE*>(SendMsg(m_target, IMG_GET_DEVICE));
    m_hasDevice = device != nullptr;
    if (device)
        m_device = *device;
    // Cleared first, so an image that gives no info ends with null pixels and size 0 through the
    // check below.
    m_info = {};
    if (auto* info = reinterpret_cast<const IMGINFO*>(SendMsg(m_target, IMG_GET_INFO))) {
        m_info.pixels = info->pixels;
        m_info.end = info->end;
        m_info.byteSize = info->size;
        m_info.stride = info->stride;
        m_info.bytesPerPixel = info->bytesPerPixel;
        m_info.width = info->width;
        m_info.height = info->height;
        m_info.originX = info->originX;
        m_info.originY = info->originY;
        m_info.flags = info->flags;
    }
    // A block that does not hold its stated rows is not drawn into at all.
    uint64_t rows = uint64_t(m_info.stride) * m_info.height;
    // A 100 by 50 image needs a stride of at least 400, and at stride 400 at least 20000 bytes.
    // The products are taken in 64 bits so that large sizes can't wrap and slip past the test.
    if (!m_info.pixels || m_info.stride < uint64_t(m_info.width) * 4 || rows > m_info.byteSize) {
        m_info.pixels = nullptr;
        // Zero sizes give the clip a right edge of -1, so it rejects every point.
        m_info.width = m_info.height = 0;
    }
    // Rows are stepped by the stride in pixels, not by the width, because a row may be padded:
    // width 99 with stride 400 steps by 100.
    m_widthPx = m_info.stride / 4;
    m_pixelCount = m_info.byteSize / 4;
    RECT bounds { 0, 0, int32_t(m_info.width) - 1, int32_t(m_info.height) - 1 };
    m_devRect = m_hasDevice ? m_device.rect : bounds;
    MSGS_ClipSize size { m_info.width, m_info.height };
    // This also drops the rules and levels pushed so far, so after a resize between a push and its
    // pop only the image area still clips.
    m_clip->Msg(CLIP_RESIZE, &size);
}

MRESULT CDrawI::Msg(unsigned int msg, void* param)
{
    switch (msg) {
    case DRAW_L_COLOR: return SetColor(&m_givenLine, &m_lineColor, param);
    case DRAW_F_COLOR: return SetColor(&m_givenFill, &m_fillColor, param);
    case DRAW_T_COLOR: return SetColor(&m_givenText, &m_textColor, param);
    // The getters return the colour as given, not the resolved one. CABfr::OnXfr relies on this:
    // it saves the text colour, sets the line colour in its place and then puts the saved value
    // back, so a palette reference survives the round trip.
    case DRAW_GET_L_COLOR: return m_givenLine;
    case DRAW_GET_F_COLOR: return m_givenFill;
    case DRAW_GET_T_COLOR: return m_givenText;
    case DRAW_L_WEIGHT: m_lineWeight = uint32_t(ParamValue(param)); return m_lineWeight;
    case DRAW_GET_L_WEIGHT: return m_lineWeight;
    case DRAW_D_POINT_P: return OnDPoint(param);
    case DRAW_D_LINE_P: return OnDLine(param);
    case DRAW_F_RECT_P: return OnFRect(param);
    case DRAW_D_RECT_P: return OnDRect(param);
    case DRAW_FRAME_P: return OnFrame(param);
    case DRAW_GET_COLOR_POINT_P: return OnGetColorPoint(param);
    case DRAW_CHK_OUTSIDE: return OnChkOutside(param);
    case DRAW_GRADIENT_RECT: return OnGradientRect(param);
    case DRAW_CLEANUP_INL: return OnCleanupInl(param);
    case DRAW_ALPHA_CLEAR: return OnAlphaClear();
    case DRAW_COMPOSITE_MASK: return OnCompositeMask(param);
    case DRAW_DXH_CSR: return OnDxhCsr(param);
    case DRAW_FRAME_SIDES: return OnFrameSides(param);
    case DRAW_TEXT: return OnText(param);
    case DRAW_TEXT_SIZE: return OnTextSize(param);
    case DRAW_TEXT_HEIGHT: return OnTextHeight();
    case DRAW_FONT: return OnFont(param);
    case DRAW_GET_TX_TABLE: return OnGetTxTable(param);
    case DRAW_JUSTIFIED_TEXT: return OnJustifiedText(param);
    case DRAW_WRAP_TEXT: return OnWrapText(param);
    case DRAW_WRAP_SIZE: return OnWrapSize(param);
    case DRAW_COPY: return OnCopy(param);
    case DRAW_CENTER_IN: return OnCenterIn(param);
    case DRAW_FIT_IN: return OnFitIn(param);
    case DRAW_STRETCH: return OnStretch(param);
    case DRAW_ROTATE: return OnRotate(param);
    case DRAW_IMG_EXPAND: return OnImgExpand(param);
    case DRAW_IMG_EXPAND_REPL: return OnImgExpandRepl(param);
    case DRAW_IMG_TILE_FILL: return OnImgTileFill(param);
    case DRAW_WIN_ROUND_TRIM: return OnWinRoundTrim(param);
    case DRAW_R_RECT_TRIM: return OnRRectTrim(param);
    case DRAW_F_RND_FRAME: return OnFRndFrame(param);
    case DRAW_COLOR_KEY: return OnColorKey(param);
    case DRAW_REPLACE_RGB: return OnReplaceRGB(param);
    case DRAW_GET_FONT: return reinterpret_cast<MRESULT>(m_font);
    case DRAW_AA_OFF: m_aa = false; return 0;
    case DRAW_AA_ON: m_aa = true; return 0;
    case DRAW_D_PATH: return OnDPath(param);
    case DRAW_F_POLY: return OnFPoly(param);
    case DRAW_D_CIR: return OnDCir(param);
    case DRAW_DW_CIR: return OnDwCir(param);
    case DRAW_F_CIR: return OnFCir(param);
    case DRAW_F_CIR_AA: return OnFCirAA(param);
    case DRAW_D_ARC: return OnDArc(param);
    case DRAW_DW_ARC: return OnDwArc(param);
    case DRAW_F_ARC: return OnFArc(param);
    case DRAW_DR_RECT: return OnDrRect(param);
    case DRAW_DWR_RECT: return OnDwrRect(param);
    case DRAW_FR_RECT: return OnFrRect(param);
    case DRAW_FR_RECT_AA: return OnFrRectAA(param);
    case DRAW_D_ELIP: return OnDElip(param);
    case DRAW_F_ELIP: return 0;
    case DRAW_DM_POLY: return OnDmPoly(param);
    case DRAW_FM_POLY: return OnFMPoly(param);
    case DRAW_F_TRI_ARY: return OnFTriAry(param);
    case DRAW_D_ALPHA_GLYPH: return OnDAlphaGlyph(param);
    case DRAW_DW_PATH: return OnDwPath(param);
    case DRAW_DW_RECT_P: return OnDwRect(param);
    case DRAW_SET_MODE: m_mode = uint32_t(ParamValue(param)); return 0;
    case DRAW_GET_MODE:
    case DRAW_GET_MODE2: return m_mode;
    case DRAW_USE_SAVED: m_recolor = ParamValue(param) != 0; return 0;
    case DRAW_DASH: return OnDash(param);
    case DRAW_IS_DASH: return m_dashPeriod != 0;
    case DRAW_SET_IMG_FLAG:
    case IMG_SET_ALPHA: return OnSetImgFlag(param);
    case DRAW_GET_IMG_FLAG: return m_alphaUse;
    case DRAW_GET_DEVICE:
    case IMG_GET_DEVICE: return reinterpret_cast<MRESULT>(&m_device);
    case DRAW_DEBUG_DISPLAY:
    case IMG_DEBUG_DISPLAY: return OnDebugDisplay();
    case CLIP_RESIZE:
    case CLIP_IS_PT_INSIDE:
    case CLIP_PUSH:
    case CLIP_POP:
    case CLIP_RECT:
    case CLIP_RMV_RECT:
    case CLIP_POLY:
    case CLIP_RMV_POLY:
    case CLIP_POLY_POLY:
    case CLIP_RMV_POLY_POLY:
    case CLIP_GET_AREA: return m_clip->Msg(msg, param);
    case DRAW_F_RECT_BITS_P: return OnFRectBits(param);
    case DRAW_PIXEL_ADR: return OnPixelAdr(param);
    case DRAW_SET_AUX_COLORS: return OnSetAuxColors(param);
    case DRAW_DBL_BFR: return OnDblBfr();
    case DRAW_IMG_REFRESH: SendMsg(m_target, IMG_REFRESH, param); return 0;
    case DRAW_IMG_LOCK: SendMsg(m_target, IMG_LOCK); return 0;
    case DRAW_IMG_UNLOCK: SendMsg(m_target, IMG_UNLOCK); return 0;
    case DRAW_GET_IMAGE: return reinterpret_cast<MRESULT>(m_target);
    // Points at the context's own record, which the next OnResize rewrites. CABfr::OnWidePath
    // limits its buffer to the width and height read through it.
    case DRAW_GET_PIXEL_INFO: return reinterpret_cast<MRESULT>(&m_info);
    case DRAW_SAVE: return OnSave();
    case DRAW_RESTORE: return OnRestore();
    case DRAW_SAVE_RECT: return OnSaveRect(param, true, 0);
    case DRAW_RESTORE_RECT: return OnSaveRect(param, false, 0);
    case DRAW_SAVE_RECT_EX: return OnSaveRect(param, true, 2);
    case DRAW_RESTORE_RECT_EX: return OnSaveRect(param, false, 2);
    case DRAW_SET_BLEND: m_noBlend = ParamValue(param) == 0; return 0;
    // Unlike messages that fall to the default, this one hands the image's answer back.
    case IMG_GET_INFO: return SendMsg(m_target, IMG_GET_INFO);
    case IMG_RESIZE: OnResize(); return 0;
    case IMG_RESIZED: return 0;
    default: return PassToTarget(msg, param);
    }
}

// Everything the context does not answer itself goes on to its image; the image's answer is
// not passed back.
MRESULT CDrawI::PassToTarget(unsigned int msg, void* param)
{
    SendMsg(m_target, msg, param);
    return 0;
}

uint32_t CDrawI::LookupColorNR(uint32_t color)
{
    if (IMObject* palette = GPObj(GP_PALETTE_MGR))
        return uint32_t(palette->Msg(PALETTEMGR_LOOKUP_COLOR, MsgParam(color)));
    // Without a palette manager a reference ends as the fallback entry (mid grey).
    return color >= 1 && color <= 0xFFFFFF ? 0xFF808080u : color;
}

uint32_t CDrawI::LookupColor(uint32_t color)
{
    return LookupColorNR(color);
}

// Stores the value as given and its resolved form together, and returns the earlier given value,
// so a caller can restore it by sending that back.
MRESULT CDrawI::SetColor(uint32_t* given, uint32_t* pixelOrder, void* param)
{
    uint32_t previous = *given;
    *given = uint32_t(ParamValue(param));
    *pixelOrder = LookupColor(*given);
    return previous;
}

MRESULT CDrawI::OnSetImgFlag(void* param)
{
    // Any nonzero value counts as on, and the image receives exactly 0 or 1. The local copy lets
    // DRAW_GET_IMG_FLAG answer without asking the image.
    m_alphaUse = ParamValue(param) != 0;
    SendMsg(m_target, IMG_SET_ALPHA, MsgParam(m_alphaUse ? 1 : 0));
    return 0;
}

MRESULT CDrawI::OnGetColorPoint(void* param)
{
    auto* pt = static_cast<const POINT*>(param);
    if (!pt)
        return 0;
    // The current pixel moves even when the point lies outside the image. The answer is then 0,
    // which a caller can't tell from a pixel that holds 0.
    m_curX = pt->x;
    m_curY = pt->y;
    uint8_t* p = PixelAddress(pt->x, pt->y);
    if (!p)
        return 0;
    uint32_t word;
    std::memcpy(&word, p, 4);
    return word;
}

// The image bounds are checked here but not the clip, so writes through the returned address are
// not clipped, dashed or blended. Outside the image the address is null.
MRESULT CDrawI::OnPixelAdr(void* param)
{
    auto* pt = static_cast<const POINT*>(param);
    if (!pt)
        return 0;
    m_curX = pt->x;
    m_curY = pt->y;
    return reinterpret_cast<MRESULT>(PixelAddress(pt->x, pt->y));
}

// Answers 1 for a rectangle wholly outside m_devRect, and also for a null one, so the overlap
// result is turned round before it is returned.
MRESULT CDrawI::OnChkOutside(void* param)
{
    auto* rect = static_cast<const RECT*>(param);
    if (!rect)
        return 1;
    if (GPObj(GP_SERVICES)) {
        MSGS_SvcRects rects { &m_devRect, rect };
        return GPSend(GP_SERVICES, SVC_OVERLAP_RECT, &rects) ? 0 : 1;
    }
    // Early start-up and small tools run without the toolbox.
    bool overlap = rect->left <= m_devRect.right && rect->right >= m_devRect.left &&
                   rect->top <= m_devRect.bottom && rect->bottom >= m_devRect.top;
    // Edges are inclusive: with a device rectangle of 0..99, a left edge of 99 still overlaps and
    // 100 does not.
    return overlap ? 0 : 1;
}

MRESULT CDrawI::OnSetAuxColors(void* param)
{
    auto* rec = static_cast<const MSGS_DrawAuxColors*>(param);
    if (rec) {
        m_aux1 = LookupColor(rec->color1);
        m_aux2 = LookupColor(rec->color2);
    }
    return 0;
}

// Switching dashing on starts with five skipped pixels.
MRESULT CDrawI::OnDash(void* param)
{
    // The parameter is just a switch: any nonzero value gives a period of 5, and 0 turns dashing
    // off, which DRAW_IS_DASH reads from the period.
    m_dashPeriod = m_dashCounter = ParamValue(param) ? 5 : 0;
    return 0;
}

bool CDrawI::SessionAllowsAA() const
{
    auto* session = reinterpret_cast<const SESSIONDATA*>(GPSend(GP_SESSION_MGR, SESSION_GET_DATA));
    // Having no session data counts as anti-aliasing off.
    return session && session->antialiasing != 0;
}
