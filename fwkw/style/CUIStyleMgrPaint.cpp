// The painting primitives of styled controls: fill, trim, outline, text, icon, selection mark
// and line with the entries of the selected set, and the item protocol that defers texts and
// icons until the item's background is painted.

#include "fwkw/style/CUIStyleMgr.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IImage.h"
#include "fwkc/sdk/IRscMgr.h"
#include "fwkw/sdk/IControl.h"
#include "fwkw/sdk/IDraw.h"
#include "fwkw/sdk/IWinMgr.h"
#include "fwkw/style/TextContrast.h"

#include <algorithm>

namespace {

constexpr uint32_t MARK_COLOR = 0xFFA8C0FF;
constexpr uint32_t RSC_STYLE_MARK_ITEM = 44;  // "markitem.png"
// Word-wrapped text sits this far inside its rectangle.
constexpr int32_t WRAP_OFFSET = 4;

} // namespace

// Looks the state up under the group the context holds at this moment. Code that switches groups
// must therefore finish painting before it switches back, as OnItemEnd does.
const UISDATA* CUIStyleMgr::Entry(uint32_t state)
{
    return GetUISData(m_ctx.group, state);
}

// Margins are stored as left, top, right, bottom. With 2 for all four, 0, 0, 99, 19 becomes 2, 2,
// 97, 17.
RECT CUIStyleMgr::Inner(const UISDATA* e) const
{
    const RECT& r = m_ctx.rect;
    return { r.left + e->margin[0], r.top + e->margin[1], r.right - e->margin[2], r.bottom - e->margin[3] };
}

void CUIStyleMgr::Draw(unsigned int msg, const void* param)
{
    SendMsg(m_ctx.draw, msg, const_cast<void*>(param));
}

// Prepares the context for one control and clears its area back to the saved background, so fill,
// text and icon calls can follow. The returned 8 is the left cursor's start.
MRESULT CUIStyleMgr::OnSetupStyle(void* param)
{
    auto* rec = static_cast<const MSGS_UISetup*>(param);
    if (!rec || !rec->control)
        return 0;
    m_ctx.control = rec->control;
    m_ctx.draw = reinterpret_cast<IMObject*>(rec->control->Msg(CTL_GET_DRAW, nullptr));
    // The rectangle is copied, because painting changes m_ctx.rect. If the control gives none, the
    // former one stays.
    if (auto* r = reinterpret_cast<const RECT*>(rec->control->Msg(CTL_GET_RECT, nullptr)))
        m_ctx.rect = *r;
    m_ctx.group = rec->group;
    // Needs the new group in the context, which is why the group is set first.
    const UISDATA* bk = Entry(CTRL_BACKGROUND);
    Draw(bk->outline == 1 || bk->trim == 1 ? DRAW_RESTORE_RECT_EX : DRAW_RESTORE_RECT, &m_ctx.rect);
    m_ctx.left = 8;
    m_ctx.right = 0;
    GPSend(GP_WINMGR, WINMGR_USE_PROMPT_TEXT, m_ctx.control);
    return 8;
}

// Paints the background the entry asks for. Values 1 and 2 differ in the order of the two colours,
// as do 9 and 10, which keep to the inner rectangle. Value 8 brings back the saved background, and
// a value not listed paints nothing before the pressed step.
MRESULT CUIStyleMgr::OnFill(void* param)
{
    const uint32_t state = uint32_t(ParamValue(param));
    const UISDATA* e = Entry(state);
    const RECT r = m_ctx.rect, i = Inner(e);
    const uint32_t g = e->gradient, c1 = e->color1, c2 = e->color2;
    switch (e->fill) {
    case 1: { MSGS_DrawGradient d { g, c1, c2, &r }; Draw(DRAW_GRADIENT_RECT, &d); break; }
    case 2: { MSGS_DrawGradient d { g, c2, c1, &r }; Draw(DRAW_GRADIENT_RECT, &d); break; }
    case 7:
        Draw(DRAW_F_COLOR, MsgParam(c1));
        Draw(DRAW_F_RECT_P, &r);
        break;
    case 8: Draw(DRAW_RESTORE_RECT, &r); break;
    case 9: { MSGS_DrawGradient d { g, c1, c2, &i }; Draw(DRAW_GRADIENT_RECT, &d); break; }
    case 10: { MSGS_DrawGradient d { g, c2, c1, &i }; Draw(DRAW_GRADIENT_RECT, &d); break; }
    case 11: Draw(DRAW_ALPHA_CLEAR, nullptr); break;
    default: break;
    }
    // The pressed look is added over the normal fill: the inner area gets the gradient with its
    // colours exchanged.
    if (e->flags & UIS_FLAG_PRESSED) {
        Draw(DRAW_SAVE_RECT, &i);
        MSGS_DrawGradient d { g, c2, c1, &i };
        Draw(DRAW_GRADIENT_RECT, &d);
        const RECT outer = m_ctx.rect;
        // OnTrim takes its area from the context, so the inner rectangle stands in for the
        // control's during this call and is taken out again afterwards.
        m_ctx.rect = i;
        OnTrim(param);
        m_ctx.rect = outer;
    }
    return 0;
}

// Value 4 trims along the inner rectangle, 1, 3 and 5 along the whole one; other values draw
// nothing.
MRESULT CUIStyleMgr::OnTrim(void* param)
{
    const UISDATA* e = Entry(uint32_t(ParamValue(param)));
    const RECT r = m_ctx.rect, i = Inner(e);
    switch (e->trim) {
    case 1: { MSGS_DrawTrim t { &r, 6, 0 }; Draw(DRAW_R_RECT_TRIM, &t); break; }
    case 3: { MSGS_DrawTrim t { &r, 10, 3 }; Draw(DRAW_WIN_ROUND_TRIM, &t); break; }
    case 4: { MSGS_DrawTrim t { &i, 6, 0 }; Draw(DRAW_R_RECT_TRIM, &t); break; }
    case 5: { MSGS_DrawTrim t { &r, 3, 0 }; Draw(DRAW_R_RECT_TRIM, &t); break; }
    default: break;
    }
    return 0;
}

MRESULT CUIStyleMgr::OnOutline(void* param)
{
    const uint32_t state = uint32_t(ParamValue(param));
    const UISDATA* e = Entry(state);
    const RECT r = m_ctx.rect, i = Inner(e);
    const uint32_t o = e->outlineColor;
    switch (e->outline) {
    case 1: { MSGS_DrawRndFrame f { &r, o, 0xFF000000, 6, 1 }; Draw(DRAW_F_RND_FRAME, &f); break; }
    case 2: { Draw(DRAW_L_COLOR, MsgParam(o)); MSGS_DrawWideRect w { &r, 1 }; Draw(DRAW_DW_RECT_P, &w); break; }
    case 3: { Draw(DRAW_L_COLOR, MsgParam(o)); MSGS_DrawWideRndRect w { r.left, r.top, r.right, r.bottom, 8, 0 }; Draw(DRAW_DWR_RECT, &w); break; }
    case 4: { Draw(DRAW_L_COLOR, MsgParam(o)); MSGS_DrawWideRect w { &r, 3 }; Draw(DRAW_DW_RECT_P, &w); break; }
    case 5: { MSGS_DrawFrame f { e->frame, &r }; Draw(DRAW_FRAME_P, &f); break; }
    case 6: { Draw(DRAW_L_COLOR, MsgParam(o)); MSGS_DrawWideRect w { &i, 1 }; Draw(DRAW_DW_RECT_P, &w); break; }
    case 7: { MSGS_DrawRndFrame f { &i, o, 0xFF000000, 6, 2 }; Draw(DRAW_F_RND_FRAME, &f); break; }
    // During recording the line is neither drawn nor deferred. OnItemEnd clears the flag before it
    // outlines the item, so the line appears then.
    case 8: PlaceLine(state, 3, !m_ctx.recording); break;
    case 9: { MSGS_DrawRndFrame f { &r, o, 0xFF000000, 3, 1 }; Draw(DRAW_F_RND_FRAME, &f); break; }
    default: break;
    }
    return 0;
}

void CUIStyleMgr::Defer(Deferred op)
{
    // Callers put at most ten elements into one item; more would have nowhere to wait.
    if (m_ctx.deferred.size() < MAX_DEFERRED)
        m_ctx.deferred.push_back(std::move(op));
}

// Measures the text, moves the cursor of the side it is aligned to and returns the x where it
// ends. With draw false nothing is painted but the cursors move just the same, which lets an item
// be laid out first and painted later. A null text changes nothing and returns the previous end.
int32_t CUIStyleMgr::PlaceText(uint32_t state, const wchar_t* text, uint32_t align, bool draw)
{
    if (!text)
        return m_ctx.textEnd;
    // Sent before measuring so that the size and the later drawing are worked out under the same
    // setting.
    GPSend(GP_WINMGR, WINMGR_USE_PROMPT_TEXT, m_ctx.control);
    int32_t size[2] = { 0, 0 };
    MSGS_DrawTextSize measure { text, size };
    Draw(DRAW_TEXT_SIZE, &measure);
    const int32_t w = size[0], h = size[1];
    const RECT& r = m_ctx.rect;
    // The y handed on is the lower edge of the text, centred in the rectangle. For top 0, bottom
    // 19 and height 14 it is 19 - 6 / 2 = 16, so the text takes up 2 to 16.
    const int32_t y = r.bottom - (r.bottom + 1 - r.top - h) / 2;
    int32_t x = 0;
    switch (align) {
    case UI_ALIGN_LEFT:
        x = r.left + m_ctx.left;
        m_ctx.left += w + 10;
        // Left-aligned text counts the gap of 10 in its end, unlike the other alignments.
        // OnItemEnd takes 5 off again, which leaves the highlight 5 pixels past the text.
        m_ctx.textEnd = x + w + 10;
        break;
    case UI_ALIGN_CENTER:
        x = r.left + (r.right + 1 - r.left - w) / 2;
        m_ctx.textEnd = x + w;
        break;
    case UI_ALIGN_RIGHT:
        x = r.right - m_ctx.right - w;
        m_ctx.right += w + 10;
        m_ctx.textEnd = x + w;
        break;
    case UI_ALIGN_WRAP:
        m_ctx.textEnd = 0;
        break;
    default:
        // Starts 8 pixels before the cursor, which cancels the inset from OnSetupStyle and puts
        // the first text at the control's edge.
        x = r.left + m_ctx.left - 8;
        m_ctx.left += w + 5;
        m_ctx.textEnd = x + w;
        break;
    }
    if (!draw)
        return m_ctx.textEnd;
    // The box TextColour samples for the background. For wrapped text it is also the area the
    // lines are laid out in.
    const RECT box = align == UI_ALIGN_WRAP
        ? RECT { r.left + WRAP_OFFSET, r.top + WRAP_OFFSET, r.right - WRAP_OFFSET, r.bottom - WRAP_OFFSET }
        : RECT { x, y - h, x + w, y };
    Draw(DRAW_T_COLOR, MsgParam(TextColour(Entry(state), box)));
    if (align == UI_ALIGN_WRAP) {
        MSGS_DrawWrapText wrap { &box, text };
        Draw(DRAW_WRAP_TEXT, &wrap);
    } else {
        MSGS_DrawText t { x, y, text };
        Draw(DRAW_TEXT, &t);
    }
    return m_ctx.textEnd;
}

// Picks the colour in three steps: a nonzero paintColor wins, then an entry that fills its own
// background keeps its text colour, and otherwise the colour is adjusted to what is already
// painted behind the box. The background must therefore be painted before this is called.
uint32_t CUIStyleMgr::TextColour(const UISDATA* e, const RECT& box)
{
    // A colour the control asked for is its own choice.
    if (m_ctx.paintColor)
        return m_ctx.paintColor;
    // An entry that fills its own background was made to read on it. One that leaves the
    // background to what lies behind (nothing, or the window's saved background) may stand on
    // anything: a first-generation dialog's white, a container's colour, another set's window.
    const bool ownBackground = e->fill == 1 || e->fill == 2 || e->fill == 7 || e->fill == 9 || e->fill == 10;
    uint32_t behind = 0;
    // The pixels are not read for an entry with its own background. If they cannot be read, the
    // entry's colour is used unchanged.
    if (ownBackground || !MeanColour(box, behind))
        return e->text;
    return TextContrast::Readable(e->text, behind);
}

// Averages 64 samples of the draw object's pixels and returns false, leaving mean alone, if there
// is no 4-byte pixel data or the box lies outside the image.
bool CUIStyleMgr::MeanColour(const RECT& box, uint32_t& mean) const
{
    auto* info = reinterpret_cast<const DRAW_PIXEL_INFO*>(SendMsg(m_ctx.draw, DRAW_GET_PIXEL_INFO));
    if (!info || !info->pixels || info->bytesPerPixel != 4)
        return false;
    const int32_t left = std::max(box.left, int32_t(0)), top = std::max(box.top, int32_t(0));
    const auto right = static_cast<int32_t>(std::min<int64_t>(box.right, info->width));
    const auto bottom = static_cast<int32_t>(std::min<int64_t>(box.bottom, info->height));
    if (left >= right || top >= bottom)
        return false;
    // A grid of samples is enough for a background: gradients and frames average out.
    constexpr int32_t COLUMNS = 16, ROWS = 4;
    uint64_t sum[3] = {};
    uint32_t n = 0;
    for (int32_t j = 0; j < ROWS; ++j) {
        // Takes the middle of each of four equal bands: a box 16 rows high starting at 0 is read
        // at rows 2, 6, 10 and 14. The 64-bit product cannot overflow, and in a small box the same
        // pixel may be read more than once.
        const int32_t y = top + int32_t(int64_t(bottom - top) * (2 * j + 1) / (2 * ROWS));
        // Rows are stored bottom up: in an image 100 high, y = 0 is row 99 in memory. The clipping
        // above keeps y below the height, so the subtraction cannot wrap.
        const uint8_t* row = info->pixels + size_t(info->height - 1 - uint32_t(y)) * info->stride;
        for (int32_t i = 0; i < COLUMNS; ++i) {
            const int32_t x = left + int32_t(int64_t(right - left) * (2 * i + 1) / (2 * COLUMNS));
            const uint8_t* px = row + size_t(x) * 4; // B, G, R, A
            sum[0] += px[2];
            sum[1] += px[1];
            sum[2] += px[0];
            ++n;
        }
    }
    mean = 0xFF000000u | uint32_t(sum[0] / n) << 16 | uint32_t(sum[1] / n) << 8 | uint32_t(sum[2] / n);
    return true;
}

MRESULT CUIStyleMgr::OnText(void* param)
{
    auto* rec = static_cast<const MSGS_UIText*>(param);
    if (!rec)
        return 0;
    if (m_ctx.recording) {
        // The cursors are noted before PlaceText moves them, so that OnItemEnd can place the text
        // at the same spot again.
        Deferred op { Op::Text, rec->state, rec->text ? rec->text : L"", nullptr, rec->align, m_ctx.left, m_ctx.right };
        int32_t end = PlaceText(rec->state, rec->text, rec->align, false);
        Defer(std::move(op));
        return end;
    }
    return PlaceText(rec->state, rec->text, rec->align, true);
}

// Places an icon by the same cursor rules as PlaceText and returns its right edge. For placement
// the size counts as at most 16 by 16.
int32_t CUIStyleMgr::PlaceIcon(uint32_t, IMObject* image, uint32_t align, bool draw)
{
    const RECT& r = m_ctx.rect;
    auto* info = image ? reinterpret_cast<const IMGINFO*>(image->Msg(IMG_GET_INFO, nullptr)) : nullptr;
    if (!info) {
        // Without a usable image the room of a 16 pixel icon and its gap of 8 is still taken from
        // the left, so what follows stays in line.
        m_ctx.left += 24;
        return 0;
    }
    const int32_t s = std::min<int32_t>(int32_t(info->width), 16);
    int32_t y = r.top + (r.bottom - std::min<int32_t>(int32_t(info->height), 16) + 2 - r.top) / 2;
    int32_t x = 0;
    switch (align) {
    case UI_ALIGN_LEFT:
        x = r.left + m_ctx.left;
        m_ctx.left += s + 8;
        break;
    case UI_ALIGN_CENTER:
        x = r.left + (r.right + 1 - r.left - s) / 2;
        break;
    case UI_ALIGN_RIGHT:
        x = r.right - m_ctx.right - s;
        m_ctx.right += s + 8;
        break;
    default:
        x = r.left + m_ctx.left - 8;
        m_ctx.left += s + 4;
        y += 1;
        break;
    }
    if (draw) {
        MSGS_DrawCopy copy { image, x, y };
        Draw(DRAW_COPY, &copy);
    }
    return x + s;
}

MRESULT CUIStyleMgr::OnIcon(void* param)
{
    auto* rec = static_cast<const MSGS_UIIcon*>(param);
    if (!rec)
        return 0;
    if (m_ctx.recording) {
        Deferred op { Op::Icon, rec->state, {}, rec->image, rec->align, m_ctx.left, m_ctx.right };
        MRESULT end = PlaceIcon(rec->state, rec->image, rec->align, false);
        Defer(std::move(op));
        return end;
    }
    return PlaceIcon(rec->state, rec->image, rec->align, true);
}

// Paints the selection mark at the left cursor and moves the cursor on by 24, the same as a 16
// pixel icon with its gap, so marked rows and rows with such an icon start their text at the same
// x.
int32_t CUIStyleMgr::PlaceMark(uint32_t, bool draw)
{
    const RECT& r = m_ctx.rect;
    const int32_t old = m_ctx.left;
    m_ctx.left += 24;
    if (draw) {
        // The mode belongs to the draw object and would affect later painting, so it is read here
        // and put back after the copy; the use of the saved image is switched off there too.
        const MRESULT mode = SendMsg(m_ctx.draw, DRAW_GET_MODE);
        Draw(DRAW_SET_MODE, MsgParam(DRAWMODE_OVER));
        MSGS_DrawAuxColors aux { MARK_COLOR, MARK_COLOR };
        Draw(DRAW_SET_AUX_COLORS, &aux);
        Draw(DRAW_USE_SAVED, MsgParam(1));
        auto* mark = reinterpret_cast<IMObject*>(GPSend(GP_RSC_MGR, RSCMGR_RSC_OBJ, MsgParam(RSC_STYLE_MARK_ITEM)));
        MSGS_DrawCopy copy { mark, r.left + old + 8, r.top + (r.bottom - 14 - r.top) / 2 + 5 };
        Draw(DRAW_COPY, &copy);
        Draw(DRAW_SET_MODE, MsgParam(mode));
        Draw(DRAW_USE_SAVED, MsgParam(0));
    }
    return r.left + old + 24;
}

MRESULT CUIStyleMgr::OnMarkSelected(void* param)
{
    const uint32_t state = uint32_t(ParamValue(param));
    if (m_ctx.recording) {
        Deferred op { Op::Mark, state, {}, nullptr, 0, m_ctx.left, m_ctx.right };
        int32_t end = PlaceMark(state, false);
        Defer(std::move(op));
        return end;
    }
    return PlaceMark(state, true);
}

// Works out a line by mode: 0 runs across the middle, 1 down, 2 along the bottom, and other values
// along one side of the control. The cursors are not moved; mode 1 returns the inner height so
// that the caller can allow for the line.
MRESULT CUIStyleMgr::PlaceLine(uint32_t state, uint32_t mode, bool draw)
{
    const UISDATA* e = Entry(state);
    const RECT i = Inner(e);
    const int32_t m = (i.bottom - i.top) / 2;
    MSGS_DrawLine line {};
    MRESULT result = 0;
    switch (mode) {
    case 0: line = { i.left + 2, i.top + m, i.right - 1, i.top + m }; break;
    case 1:
        // The line stands half the inner height from the left. For a height of 20 it is at 10 and
        // the result is 20, which puts it in the middle of a square cell.
        line = { i.left + m, i.top + 2, i.left + m, i.bottom - 1 };
        result = MRESULT(i.bottom - i.top);
        break;
    case 2: line = { i.left, i.bottom, i.right + 1, i.bottom }; break;
    default: {
        // The side of the control that faces its parent's centre.
        const RECT& r = m_ctx.rect;
        IMObject* parent = m_ctx.control ? reinterpret_cast<IMObject*>(m_ctx.control->Msg(DBOBJECT_PARENT, nullptr)) : nullptr;
        auto* pr = parent ? reinterpret_cast<const RECT*>(parent->Msg(CTL_GET_RECT, nullptr)) : nullptr;
        // Without a parent the control's own rectangle is used. Its lower edge is not above its
        // own centre, so the top or left side is chosen.
        const RECT p = pr ? *pr : r;
        // In a parent from 0 to 400, a wide control from 10 to 40 lies above the centre at 200 and
        // gets its line at 40, the lower edge.
        if (r.right - r.left > r.bottom - r.top) {
            int32_t y = r.bottom < (p.top + p.bottom) / 2 ? r.bottom : r.top;
            line = { r.left, y, r.right + 1, y };
        } else {
            int32_t x = r.right < (p.left + p.right) / 2 ? r.right : r.left;
            line = { x, r.top, x, r.bottom + 1 };
        }
        break;
    }
    }
    if (draw) {
        Draw(DRAW_L_COLOR, MsgParam(e->line));
        Draw(DRAW_D_LINE_P, &line);
    }
    return result;
}

MRESULT CUIStyleMgr::OnLine(void* param)
{
    auto* rec = static_cast<const MSGS_UILine*>(param);
    if (!rec)
        return 0;
    if (m_ctx.recording) {
        // A line has no alignment, so its mode travels in that field, and OnItemEnd reads it back
        // from there.
        Defer({ Op::Line, rec->state, {}, nullptr, rec->mode, m_ctx.left, m_ctx.right });
        return PlaceLine(rec->state, rec->mode, false);
    }
    return PlaceLine(rec->state, rec->mode, true);
}

// Begins an item whose background depends on the size of its contents. Elements sent until
// OnItemEnd are measured and kept back, then painted over the finished background. There is one
// place for the saved group, cursors and rectangle, so items must not be nested.
MRESULT CUIStyleMgr::OnItemStart(void* param)
{
    auto* rec = static_cast<const MSGS_UIItemStart*>(param);
    if (!rec)
        return 0;
    m_ctx.savedGroup = m_ctx.group;
    m_ctx.group = rec->group;
    m_ctx.recording = true;
    m_ctx.deferred.clear();
    m_ctx.itemHasRect = rec->rect != nullptr;
    m_ctx.itemSavedRect = m_ctx.rect;
    if (rec->rect) {
        m_ctx.rect = *rec->rect;
        m_ctx.left = 2;
        m_ctx.right = 0;
        m_ctx.itemStart = m_ctx.rect.left;
    } else {
        // An item without a rectangle carries on in the current row at the left cursor, behind
        // what was placed before it.
        m_ctx.itemStart = m_ctx.rect.left + m_ctx.left;
    }
    // Until a text is placed the item ends where it starts.
    m_ctx.textEnd = m_ctx.itemStart;
    // Saved after the branch above, so with a rectangle this is the fresh 2 and 0, not the cursors
    // from before the item.
    m_ctx.savedLeft = m_ctx.left;
    m_ctx.savedRight = m_ctx.right;
    return m_ctx.itemStart;
}

// Paints the item's background for the given state, then the elements kept back. An end without a
// start does nothing.
MRESULT CUIStyleMgr::OnItemEnd(void* param)
{
    if (!m_ctx.recording)
        return 0;
    // Cleared before painting, because OnOutline holds back its side line while the flag is set.
    m_ctx.recording = false;
    const RECT whole = m_ctx.rect;
    if (!m_ctx.itemHasRect) {
        // The highlight covers the item's own elements, not the rest of the row.
        m_ctx.rect.left = m_ctx.itemStart - 5;
        m_ctx.rect.right = m_ctx.textEnd - 5;
    }
    OnFill(param);
    OnOutline(param);
    OnTrim(param);
    m_ctx.rect = whole;
    m_ctx.left = m_ctx.savedLeft;
    m_ctx.right = m_ctx.savedRight;
    std::vector<Deferred> ops;
    // Leaves the context's list empty before the elements are painted from the local one.
    ops.swap(m_ctx.deferred);
    for (const Deferred& op : ops) {
        // Going back to the noted cursors repeats the layout of the first pass. The last element
        // leaves the cursors behind it, so another item without a rectangle follows on from there.
        m_ctx.left = op.left;
        m_ctx.right = op.right;
        switch (op.kind) {
        // The text colour is chosen now and not while recording, since it may depend on the
        // highlight just painted.
        case Op::Text: PlaceText(op.state, op.text.c_str(), op.align, true); break;
        case Op::Icon: PlaceIcon(op.state, op.image, op.align, true); break;
        case Op::Line: PlaceLine(op.state, op.align, true); break;
        case Op::Mark: PlaceMark(op.state, true); break;
        }
    }
    // Put back after the loop, because the elements look up their entries under the item's group.
    m_ctx.group = m_ctx.savedGroup;
    if (m_ctx.itemHasRect)
        m_ctx.rect = m_ctx.itemSavedRect;
    return 0;
}
