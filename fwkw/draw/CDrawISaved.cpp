/*
 * Keeps a second copy of the image's pixel block, with the same size and row layout, so that
 * drawing can be undone whole or by rectangle, or exchanged with the current pixels. The first
 * save allocates the block and later ones reuse it; restoring and swapping never allocate it and
 * do nothing until it exists. Double buffering builds a context over a back image and yields 0
 * unless SetBkImageFactory has supplied a factory first.
 */
#include "fwkw/draw/CDrawI.h"

#include "fwkc/object/SysMem.h"
#include "fwkc/sdk/Geom.h"
#include "platform/PagePrefault.h"

#include <algorithm>
#include <cstring>

static BkImageFactory s_bkImageFactory = nullptr;

void SetBkImageFactory(BkImageFactory factory)
{
    s_bkImageFactory = factory;
}

bool CDrawI::EnsureSaved()
{
    // When the image has no pixels or the allocation gives null, m_saved stays null, so the next
    // save tries again.
    if (!m_saved && m_info.pixels && m_info.byteSize)
        m_saved = static_cast<uint8_t*>(SysMemAlloc(m_info.byteSize));
    return m_saved != nullptr;
}

MRESULT CDrawI::OnSave()
{
    if (EnsureSaved()) {
        platform::PrefaultPages(m_saved, m_info.byteSize);
        std::memcpy(m_saved, m_info.pixels, m_info.byteSize);
    }
    return 0;
}

MRESULT CDrawI::OnRestore()
{
    if (m_saved && m_info.pixels)
        std::memcpy(m_info.pixels, m_saved, m_info.byteSize);
    return 0;
}

// The rectangle is clamped to the device rectangle and to the image, so a device record that
// claims more than the image holds never reaches outside either block.
MRESULT CDrawI::OnSaveRect(void* param, bool save, int32_t grow)
{
    auto* rect = static_cast<const RECT*>(param);
    if (!rect)
        return 0;
    // Edges are inclusive, and the 64-bit sums keep a large grow from wrapping. With grow 2,
    // columns 10 to 19 widen to 8 to 21 if device and image reach that far: 14 pixels, 56 bytes a
    // row.
    int64_t left = std::max<int64_t>({ int64_t(rect->left) - grow, m_devRect.left, 0 });
    int64_t top = std::max<int64_t>({ int64_t(rect->top) - grow, m_devRect.top, 0 });
    int64_t right = std::min<int64_t>({ int64_t(rect->right) + grow, m_devRect.right, Width() - 1 });
    int64_t bottom = std::min<int64_t>({ int64_t(rect->bottom) + grow, m_devRect.bottom, Height() - 1 });
    if (save ? !EnsureSaved() : !m_saved)
        return 0;
    if (left > right || top > bottom)
        return 0;
    size_t bytes = size_t(right - left + 1) * 4;
    if (save) {
        // The rows about to be written, mapped in at once (a window's background is saved whole).
        uint8_t* first = m_saved + (PixelAddress(int32_t(left), int32_t(top)) - m_info.pixels);
        uint8_t* last = m_saved + (PixelAddress(int32_t(left), int32_t(bottom)) - m_info.pixels);
        // The top row need not have the lower address, so the range runs from the smaller pointer
        // to the end of the row at the larger one.
        platform::PrefaultPages(std::min(first, last), size_t(std::max(first, last) - std::min(first, last)) + bytes);
    }
    for (int64_t y = top; y <= bottom; ++y) {
        uint8_t* p = PixelAddress(int32_t(left), int32_t(y));
        uint8_t* k = m_saved + (p - m_info.pixels);
        save ? std::memcpy(k, p, bytes) : std::memcpy(p, k, bytes);
    }
    m_curX = int32_t(left);
    m_curY = int32_t(bottom);
    return 0;
}

void CDrawI::SwapSaved()
{
    if (!m_saved || !m_info.pixels)
        return;
    std::swap_ranges(m_info.pixels, m_info.pixels + m_info.byteSize, m_saved);
}

// Each non-zero call exchanges the two blocks, so two in a row cancel out; zero only drops the
// flag. The result tells whether a saved block exists.
MRESULT CDrawI::OnCompositeMask(void* param)
{
    m_mask = ParamValue(param) != 0;
    if (m_mask)
        SwapSaved();
    return m_saved != nullptr;
}

MRESULT CDrawI::OnDebugDisplay()
{
    if (m_saved) {
        // The saved picture is shown first; the second swap puts the current pixels back before
        // they are shown in turn.
        SwapSaved();
        SendMsg(m_target, IMG_DEBUG_DISPLAY);
        SwapSaved();
    }
    SendMsg(m_target, IMG_DEBUG_DISPLAY);
    return 0;
}

MRESULT CDrawI::OnAlphaClear()
{
    if (m_alphaUse) {
        SendMsg(m_target, IMG_ALPHA_CLEAR);
    } else {
        Msg(DRAW_F_COLOR, MsgParam(0xFFFFFFFFu));
        RECT area = m_devRect;
        Msg(DRAW_F_RECT_P, &area);
    }
    m_mode = DRAWMODE_OVER;
    return 0;
}

MRESULT CDrawI::OnDblBfr()
{
    auto* device = reinterpret_cast<DEVICE*>(SendMsg(m_target, IMG_GET_DEVICE));
    if (!device || !s_bkImageFactory)
        return 0;
    IImage* back = s_bkImageFactory(device);
    if (!back)
        return 0;
    IDraw* context = MakeDraw(back);
    SendMsg(back, IMG_SET_LINK, context);
    RECT rect = device->rect;
    SendMsg(back, IMG_RESIZE, &rect);
    return reinterpret_cast<MRESULT>(context);
}
