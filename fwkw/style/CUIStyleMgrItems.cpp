// Composite painting: group boxes, tree and list rows and scroll bars, with the scroll bar's
// geometry and hit test.

#include "fwkw/style/CUIStyleMgr.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IRscMgr.h"
#include "fwkw/sdk/IControl.h"
#include "fwkw/sdk/IDraw.h"
#include "fwkw/sdk/IWinMgr.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr uint32_t RSC_STYLE_NEST_PLUS = 28;   // "nestp.png"
constexpr uint32_t RSC_STYLE_NEST_MINUS = 29;  // "nestm.png"

IMObject* ItemRscImage(uint32_t item)
{
    return reinterpret_cast<IMObject*>(GPSend(GP_RSC_MGR, RSCMGR_RSC_OBJ, MsgParam(item)));
}

// Exchanges the x and y axes. Applied twice it gives the first rectangle back, so the same
// function turns a vertical bar into a horizontal one and its parts back again.
RECT Swap(const RECT& r)
{
    return { r.top, r.left, r.bottom, r.right };
}

// The pixels a control covers: its rectangle leaves out its right and bottom edges, the
// scroll bar's parts are worked out on pixels that are drawn.
RECT Covered(const RECT& r)
{
    return { r.left, r.top, r.right - 1, r.bottom - 1 };
}

} // namespace

// Points on the edges do not count: for a rectangle from 0 to 100, x is inside from 1 to 99. A
// null rectangle or packet gives false.
bool CUIStyleMgr::Inside(const RECT* rect, const MOUSEPKT* pkt)
{
    return rect && pkt && pkt->x > rect->left && pkt->x < rect->right && pkt->y > rect->top && pkt->y < rect->bottom;
}

// Draws the frame straight through the caption's place, puts back the saved pixels there to open a
// gap, then writes the caption into it. With a text height of 14 the frame's upper line runs at
// top + 9, the saved box reaches from top to top + 19, and the text is placed at top + 15.
MRESULT CUIStyleMgr::OnGroupBox(void* param)
{
    auto* rec = static_cast<const MSGS_UIGroupBox*>(param);
    if (!rec || !rec->control)
        return 0;
    MSGS_UISetup setup { rec->control, UIS_LABEL };
    OnSetupStyle(&setup);
    const UISDATA* e = Entry(CTRL_BACKGROUND);
    const RECT r = m_ctx.rect;
    const wchar_t* caption = rec->caption ? rec->caption : L"";
    int32_t size[2] = { 0, 0 };
    MSGS_DrawTextSize measure { caption, size };
    Draw(DRAW_TEXT_SIZE, &measure);
    const int32_t w = size[0], h = size[1];
    RECT captionBox { r.left + 6, r.top, r.left + w + 14, r.top + h + 5 };
    // Has to be saved before the frame is drawn, or the restore below would bring the line back
    // with it.
    Draw(DRAW_SAVE_RECT, &captionBox);
    const int32_t top = r.top + h / 2 + 2;
    // The frame takes the caption's colour: the entry's outline colour is also the colour a
    // plain container fills its page with, and a frame in it would not show on such a page.
    const uint32_t colour = TextColour(e, RECT { r.left + 9, r.top + 1, r.left + 9 + w, r.top + h + 1 });
    Draw(DRAW_L_COLOR, MsgParam(colour));
    if (e->flags & UIS_FLAG_SQUARE_BOX) {
        RECT frame { r.left, top, r.right, r.bottom };
        Draw(DRAW_D_RECT_P, &frame);
    } else {
        MSGS_DrawRndRect frame { r.left, top, r.right, r.bottom, 8 };
        Draw(DRAW_DR_RECT, &frame);
    }
    // The frame line is cut behind the caption.
    Draw(DRAW_RESTORE_RECT, &captionBox);
    Draw(DRAW_T_COLOR, MsgParam(colour));
    MSGS_DrawText text { r.left + 9, r.top + h + 1, caption };
    Draw(DRAW_TEXT, &text);
    return 0;
}

// Moves the left cursor in by level, then places the expander or leaves room for it. At level 2
// the cursor grows by 48 and a 16 pixel icon adds 24, making 72; a childless item grows by 50 and
// 20, making 70. The cursor is added to, not set, so the row's OnItemStart has to run first.
MRESULT CUIStyleMgr::OnTreeItem(void* param)
{
    auto* rec = static_cast<const MSGS_UITreeItem*>(param);
    if (!rec)
        return 0;
    const int32_t indent = 20 * int32_t(rec->level);
    m_ctx.left += indent + (!rec->hasChildren && rec->level > 0 ? 10 : 8);
    if (rec->hasChildren) {
        MSGS_UIIcon icon { rec->state, ItemRscImage(rec->expanded ? RSC_STYLE_NEST_MINUS : RSC_STYLE_NEST_PLUS), UI_ALIGN_LEFT };
        OnIcon(&icon);
    } else {
        m_ctx.left += 20;
    }
    // An item without text becomes a horizontal separator line through the middle of the row.
    if (rec->text && rec->text[0]) {
        MSGS_UIText text { rec->state, rec->text, UI_ALIGN_LEFT };
        return OnText(&text);
    }
    MSGS_UILine line { rec->state, 0 };
    return OnLine(&line);
}

MRESULT CUIStyleMgr::OnTreeItemHitTest(void* param)
{
    auto* rec = static_cast<const MSGS_UITreeHitTest*>(param);
    if (!rec || !rec->rect || !rec->hasChildren)
        return 1;
    // Must match the drawing: OnItemStart sets the cursor to 2 for an item with its own rectangle
    // and OnTreeItem adds 8 plus 20 per level, which makes 10. For level 1 in a row starting at 0,
    // x from 30 to 45 hits the expander and gives 6. The y coordinate is not looked at, so the
    // caller must already have found the row.
    const int32_t start = rec->rect->left + 20 * int32_t(rec->level) + 10;
    return rec->x >= start && rec->x < start + 16 ? 6 : 1;
}

MRESULT CUIStyleMgr::OnListItem(void* param)
{
    auto* rec = static_cast<const MSGS_UIListItem*>(param);
    if (!rec)
        return 0;
    m_ctx.left += 8;
    if (rec->iconColumn) {
        // The image takes precedence: a selected row that has one shows it instead of the
        // selection mark.
        if (rec->image) {
            MSGS_UIIcon icon { rec->state, rec->image, UI_ALIGN_LEFT };
            OnIcon(&icon);
        } else if (rec->selected) {
            OnMarkSelected(MsgParam(rec->state));
        }
    }
    if (rec->text && rec->text[0]) {
        MSGS_UIText text { rec->state, rec->text, UI_ALIGN_LEFT };
        return OnText(&text);
    }
    MSGS_UILine line { rec->state, 0 };
    return OnLine(&line);
}

// Splits a bar into two square buttons, a square thumb of fixed size and the paging areas between
// them. With zero margins, a rectangle of 0, 0, 199, 16 and position 0.5, s is 17, L is 12 and x0
// is 19 + trunc(149 * 0.5) = 93. The buttons cover x 0 to 16 and 183 to 199, the thumb 93 to 105,
// and the paging areas 17 to 92 and 106 to 182. A null rectangle leaves the parts reset.
void CUIStyleMgr::CalcScrollBarParts(const RECT* rect, double position, UISBPARTS& p)
{
    p = {};
    if (!rect)
        return;
    const UISDATA* bk = GetUISData(UIS_SCROLL_BAR, CTRL_BACKGROUND);
    const RECT shrunk { rect->left + bk->margin[0], rect->top + bk->margin[1], rect->right - bk->margin[2],
        rect->bottom - bk->margin[3] };
    p.bar = shrunk;
    // A bar with equal sides counts as horizontal.
    p.vertical = shrunk.right - shrunk.left < shrunk.bottom - shrunk.top;
    // Worked out for a horizontal bar; a vertical one swaps the axes in and out.
    const RECT a = p.vertical ? Swap(shrunk) : shrunk;
    const int32_t l = a.left, t = a.top, r = a.right, b = a.bottom;
    const int32_t s = std::min(r - l + 1, b - t + 1);
    const int32_t L = b - t - 4;
    // std::clamp lets a NaN through, and converting one to an integer is undefined, so it is
    // turned into 0 first.
    const double pos = std::clamp(std::isnan(position) ? 0.0 : position, 0.0, 1.0);
    const int32_t x0 = l + s + 2 + int32_t(std::trunc(double(r - l - 2 * s - L - 4) * pos));
    const int32_t h = (L + 1) / 2;
    auto out = [&](RECT v) { return p.vertical ? Swap(v) : v; };
    p.first = out({ l, t, l + s - 1, b });
    p.second = out({ r - s + 1, t, r, b });
    p.track = out({ l + s - 2, t, r - s + 2, b });
    p.thumb = out({ x0, t + 2, x0 + L, b - 2 });
    p.pageBefore = out({ l + s, t, x0 - 1, b });
    p.pageAfter = out({ x0 + L + 1, t, r - s, b });
    p.firstSep = out({ l + s - 1, t + 2, l + s - 1, b - 1 });
    p.secondSep = out({ r - s + 1, t + 2, r - s + 1, b - 1 });
    // Pointer coordinates along the bar at which a drag gives the start and the end of the range,
    // taken near the thumb's centre. In the case above they are 25 and 173. They are plain numbers
    // on the long axis and need no swap.
    p.lowest = l + s + 2 + h;
    p.highest = r - s - L - 3 + h;
}

MRESULT CUIStyleMgr::OnScrollBar(void* param)
{
    auto* rec = static_cast<const MSGS_UIScrollBar*>(param);
    if (!rec || !rec->control)
        return 0;
    auto* cr = reinterpret_cast<const RECT*>(rec->control->Msg(CTL_GET_RECT, nullptr));
    if (!cr)
        return 0;
    const RECT whole = *cr;
    UISBPARTS p;
    // OnScrollBarHitTest reduces the rectangle in the same way, which keeps the drawn parts and
    // the clickable ones together.
    const RECT covered = Covered(whole);
    CalcScrollBarParts(&covered, rec->position, p);
    SendMsg(reinterpret_cast<IMObject*>(rec->control->Msg(CTL_GET_DRAW, nullptr)), DRAW_RESTORE_RECT_EX, const_cast<RECT*>(&whole));
    MSGS_UISetup setup { rec->control, UIS_SCROLL_BAR };
    OnSetupStyle(&setup);
    // OnSetupStyle has put the control's full rectangle into the context. The primitives below
    // paint whatever m_ctx.rect holds, so it is replaced for the bar, then for the thumb, then for
    // the bar again.
    m_ctx.rect = covered;
    OnFill(MsgParam(CTRL_BACKGROUND));
    // The pressed look goes to the thumb alone; with another part pressed the thumb is painted as
    // normal.
    const uint32_t thumbState = rec->pressedPart == SB_THUMB ? rec->state : CTRL_NORMAL;
    m_ctx.rect = p.thumb;
    OnFill(MsgParam(thumbState));
    OnOutline(MsgParam(thumbState));
    OnTrim(MsgParam(thumbState));
    const uint32_t lineColor = Entry(CTRL_NORMAL)->line;
    auto arrow = [&](uint32_t icon, const RECT& button, const RECT& sep) {
        MSGS_DrawImgRect centre { reinterpret_cast<IMObject*>(Msg(UI_GET_ICON, MsgParam(icon))), &button };
        Draw(DRAW_CENTER_IN, &centre);
        Draw(DRAW_L_COLOR, MsgParam(lineColor));
        MSGS_DrawLine line { sep.left, sep.top, sep.right, sep.bottom };
        Draw(DRAW_D_LINE_P, &line);
    };
    arrow(p.vertical ? 1 : 3, p.first, p.firstSep);
    arrow(p.vertical ? 2 : 4, p.second, p.secondSep);
    // The bar's own outline and trim come after thumb and arrows so that these cannot cover them.
    m_ctx.rect = covered;
    OnOutline(MsgParam(CTRL_BACKGROUND));
    OnTrim(MsgParam(CTRL_BACKGROUND));
    return 0;
}

MRESULT CUIStyleMgr::OnScrollBarHitTest(void* param)
{
    auto* rec = static_cast<const MSGS_UIScrollBarHitTest*>(param);
    if (!rec || !rec->control || !rec->pkt)
        return 0;
    auto* cr = reinterpret_cast<const RECT*>(rec->control->Msg(CTL_GET_RECT, nullptr));
    if (!cr)
        return 0;
    const double value = rec->value ? *rec->value : 0.0;
    UISBPARTS p;
    const RECT covered = Covered(*cr);
    // A range of 0 would divide by zero, so the thumb is taken to be at the start.
    CalcScrollBarParts(&covered, rec->range != 0 ? value / rec->range : 0.0, p);
    if (rec->dragging) {
        const int32_t c = p.vertical ? rec->pkt->y : rec->pkt->x;
        // A bar too short to move its thumb keeps the value at its start.
        const int32_t span = p.highest - p.lowest;
        // Inverse of the thumb's placement. With limits 25 and 173 and a range of 100, a pointer
        // at 99 gives 100 * 74 / 148 = 50; beyond the limits the value stays at 0 or 100. The
        // inside test comes later, so a drag goes on when the pointer leaves the bar.
        const double v = span > 0 ? rec->range * double(std::clamp(c, p.lowest, p.highest) - p.lowest) / span : 0.0;
        if (rec->value)
            *rec->value = v;
        return SB_THUMB;
    }
    if (!Inside(cr, rec->pkt))
        return SB_OUTSIDE;
    auto in = [&](const RECT& r) { return rec->pkt->x >= r.left && rec->pkt->x <= r.right && rec->pkt->y >= r.top && rec->pkt->y <= r.bottom; };
    // The order matters on a bar so short that the thumb overlaps a button: the thumb wins.
    if (in(p.thumb))
        return SB_THUMB;
    if (in(p.first))
        return SB_FIRST_BUTTON;
    if (in(p.second))
        return SB_SECOND_BUTTON;
    if (in(p.pageBefore))
        return SB_PAGE_BEFORE;
    if (in(p.pageAfter))
        return SB_PAGE_AFTER;
    // Reached in the margins and in the narrow strips beside the thumb, which is two pixels
    // smaller than the bar on both long sides.
    return SB_NONE;
}
