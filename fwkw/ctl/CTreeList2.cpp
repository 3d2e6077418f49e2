/*
 * Runs a list or tree whose rows the style manager paints and hit-tests. Messages enter through
 * Msg, which handles those this class adds and passes the rest to CTreeBase. A paint settles the
 * row height, the scroll bar and the top row before it draws, then records the item and rectangle
 * of each painted row. Items are known by their place in m_items, with -1 for none, so a deletion
 * has to renumber the hover, tooltip and selection. A left click acts on the release, not on the
 * press.
 */
#include "fwkw/ctl/CTreeList2.h"

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/text/WideText.h"
#include "fwkw/ctl/CtlLineReader.h"
#include "fwkw/ctl/CtlPaint.h"
#include "fwkw/ctl/WheelStep.h"
#include "fwkw/sdk/IDraw.h"
#include "fwkw/sdk/IUIStyleMgr.h"

#include <algorithm>

namespace {

// While the bar shows, the rows give up this width and one pixel more, 21 in all. The
// constructor's -21.0f repeats that sum as a literal, so change them together.
constexpr int32_t TREE2_BAR_SIZE = 20;

MRESULT Style(unsigned int msg, void* param)
{
    return GPSend(GP_UISTYLE_MGR, msg, param);
}

} // namespace

IControl* MakeTreeList2(IControl* parent, unsigned int id, CTRLLOC* loc)
{
    return (new CTreeList2(parent, id, loc))->AsControl();
}

IControl* MakeTreeList2(wchar_t** cursor, IControl** parent)
{
    // The parameter type IdLocMaker picks the three-argument overload. A line that does not scan
    // gives null and leaves the cursor where it was.
    return MakeFromIdLoc(cursor, parent, MakeTreeList2);
}

CTreeList2::CTreeList2(IMObject* parent, unsigned int id, const CTRLLOC* loc)
    : CTreeBase(parent, id, loc, CTRLLOC { LOC_PARENT, -21.0f, 4.0f, -1.0f, -5.0f, TREE2_BAR_SIZE })
{
}

MRESULT CTreeList2::Msg(unsigned int msg, void* param)
{
    switch (msg) {
    case CTL_LOCATE: return OnLocate(param);
    case CTL_TOOLTIP: return OnTooltip(static_cast<const MSGS_CtlTooltip*>(param));
    case TREE_DEL_ITEM: return OnDelItem(static_cast<uint32_t>(ParamValue(param)));
    case TREE_RENAME_ITEM: return OnRenameItem(static_cast<const MSGS_TreeRenameItem*>(param));
    case TREE_FIND_DATA_NR: return OnFindData(static_cast<uint32_t>(ParamValue(param)));
    case TREE_SET_TOOLTIP: return OnSetTooltip(static_cast<const MSGS_TreeSetTooltip*>(param));
    default: return CTreeBase::Msg(msg, param);
    }
}

MRESULT CTreeList2::OnLocate(void* param)
{
    // Kept because OnDraw sends this area again as CTL_RESIZE when the scroll bar appears.
    if (param)
        m_lastArea = *static_cast<const RECT*>(param);
    return CTreeBase::Msg(CTL_LOCATE, param);
}

void CTreeList2::OnCleared()
{
    m_selectedItem = -1;
    m_hasLevels = false;
    m_tooltipItem = -1;
}

void CTreeList2::OnAdded(const Item& item)
{
    if (item.level > 0)
        m_hasLevels = true;
    // Forgets the item last asked about, so the next tooltip request is answered afresh.
    m_tooltipItem = -1;
}

MRESULT CTreeList2::OnSetSelection(uint32_t item)
{
    // A number past the items selects the first; a tree without items selects none.
    const int32_t n = m_items.empty() ? -1 : item < m_items.size() ? static_cast<int32_t>(item) : 0;
    // PaintRows highlights by m_hover alone, so it is set as well to make the selection the
    // highlighted row.
    m_selection = m_selectedItem = m_hover = n;
    UpdateScrollBar();
    if (Parent())
        Repaint();
    return 0;
}

MRESULT CTreeList2::OnFindText(const wchar_t* text)
{
    // The base only names a candidate: it counts when its text compares equal to the text sought.
    // Valid is tested first so that a miss never indexes the items.
    const MRESULT found = CTreeBase::OnFindText(text);
    const bool hit = Valid(static_cast<int32_t>(found)) && text
        && WideText::Compare(m_items[static_cast<size_t>(found)].text.c_str(), text) == 0;
    return hit ? found : -1;
}

MRESULT CTreeList2::OnFindData(uint32_t data) const
{
    // When several items carry the same data word, the lowest number wins.
    for (size_t n = 0; n < m_items.size(); ++n) {
        if (m_items[n].data == data)
            return static_cast<MRESULT>(n);
    }
    return -1;
}

MRESULT CTreeList2::OnDelItem(uint32_t item)
{
    if (item >= m_items.size())
        return 0;
    // Released before the erase, which drops the list's pointer to it.
    if (IStr* tip = m_items[item].tooltip)
        tip->Release();
    m_items.erase(m_items.begin() + item);
    // The items after it move up one number; what pointed at them follows.
    auto follow = [item](int32_t& n) {
        if (n == static_cast<int32_t>(item))
            n = -1;
        else if (n > static_cast<int32_t>(item))
            --n;
    };
    follow(m_hover);
    follow(m_tooltipItem);
    // Deleting the selected item keeps its number, so its successor is selected: with five items
    // and 2 selected, deleting 2 selects the old 3. Deleting a selected 4 leaves 4 past the four
    // remaining items, and OnSetSelection falls back to 0. A selection of -1 turns into a huge
    // unsigned number and also ends at 0.
    const int32_t selection = m_selection > static_cast<int32_t>(item) ? m_selection - 1 : m_selection;
    // Its children stay: the pass works out again what shows and what has children.
    VisibilityPass();
    m_topRow = std::min(m_topRow, MaxTop());
    return OnSetSelection(static_cast<uint32_t>(selection));
}

MRESULT CTreeList2::OnRenameItem(const MSGS_TreeRenameItem* rec)
{
    if (!rec || rec->item >= m_items.size())
        return 0;
    m_items[rec->item].text = rec->text ? rec->text : L"";
    return 0;
}

MRESULT CTreeList2::OnSetTooltip(const MSGS_TreeSetTooltip* rec)
{
    if (!rec)
        return 0;
    if (rec->item >= m_items.size()) {
        // The tooltip was handed over: with no item to keep it, it is let go.
        if (rec->tooltip)
            rec->tooltip->Release();
        return 0;
    }
    IStr*& slot = m_items[rec->item].tooltip;
    // Setting the same object again must not release the reference that the slot goes on holding.
    if (slot && slot != rec->tooltip)
        slot->Release();
    slot = rec->tooltip;
    return 0;
}

MRESULT CTreeList2::OnTooltip(const MSGS_CtlTooltip* tip)
{
    const int32_t item = tip ? ItemAt(tip->x, tip->y) : -1;
    if (item < 0) {
        m_tooltipItem = -1;
        return 0;
    }
    // Repeated requests over one item make no second tooltip; a request or mouse event off the
    // items resets this.
    if (item == m_tooltipItem)
        return 0;
    m_tooltipItem = item;
    IStr* text = m_items[static_cast<size_t>(item)].tooltip;
    if (!text || !Window())
        return 0;
    auto* wide = reinterpret_cast<const wchar_t*>(text->Msg(STR_GET_TEXT_W, nullptr));
    return reinterpret_cast<MRESULT>(MakeTooltip(AsControl(), tip->x + 12, tip->y + 23, wide));
}

void CTreeList2::PaintRows(const RECT& first)
{
    RECT row = first;
    // Only whole rows are painted, ending at least 4 pixels above the control's bottom. With that
    // bottom at 100 and 20-pixel rows starting at 4, the rows ending at 24, 44, 64 and 84 appear;
    // the one ending at 104 does not.
    for (int32_t k = m_topRow; k < VisibleCount() && row.bottom <= m_rect.bottom - 4; ++k) {
        const int32_t n = Shown(k);
        const Item& item = m_items[static_cast<size_t>(n)];
        const uint32_t state = n == m_hover ? CTRL_HOVER : CTRL_NORMAL;
        MSGS_UIItemStart start { UIS_TREE, state, &row };
        Style(UI_ITEM_START, &start);
        if (m_hasLevels) {
            MSGS_UITreeItem rec { this, state, item.level, item.hasChildren, item.open, item.text.c_str() };
            Style(UI_TREE_ITEM, &rec);
        } else {
            // An item with an icon gets no selection mark, even when it is selected.
            const bool selected = !item.icon && n == m_selection;
            MSGS_UIListItem rec { this, state, 1, item.icon, selected, item.text.c_str() };
            Style(UI_LIST_ITEM, &rec);
        }
        // 0 means no special colour. A colour is set just before UI_ITEM_END and cleared right
        // after, so that it cannot carry over to the next row.
        const uint32_t colour = RowTextColour(state);
        if (colour)
            Style(UI_SET_PAINT_PARAM, MsgParam(colour));
        Style(UI_ITEM_END, MsgParam(state));
        if (colour)
            Style(UI_SET_PAINT_PARAM, nullptr);
        // OnDraw empties this list before each pass, so it describes the latest paint only.
        m_drawn.push_back({ n, row });
        row.top += m_rowHeight;
        row.bottom += m_rowHeight;
    }
}

MRESULT CTreeList2::OnDraw()
{
    IMObject* draw = PaintContext();
    if (!draw)
        return 0;
    CtlPaint::ImageLock lock(draw);
    MSGS_UISetup setup { this, UIS_TREE };
    Style(UI_SETUP_STYLE, &setup);
    Style(UI_FILL, MsgParam(CTRL_BACKGROUND));
    MeasureRowHeight();
    if (m_scrollPending)
        UpdateScrollBar();
    m_scrollNeeded = NeedsScrollBar();
    // The bar is told only when the need for it changes. When it appears, the control is resized
    // to a copy of its last area, so m_lastArea itself stays out of the receiver's reach.
    if (m_scrollNeeded != m_barShown) {
        m_barShown = m_scrollNeeded;
        SendMsg(m_scroll, CTL_SHOW, MsgParam(m_barShown ? 1 : 0));
        if (m_barShown) {
            RECT area = m_lastArea;
            Msg(CTL_RESIZE, &area);
        }
    }
    // Runs after the row height and the bar are settled; a list that needs no bar starts at its
    // first row.
    m_topRow = m_scrollNeeded ? std::clamp(m_topRow, 0, MaxTop()) : 0;
    RECT first { m_client.left, m_client.top, m_client.right, m_client.top + m_rowHeight };
    if (m_scrollNeeded)
        first.right -= TREE2_BAR_SIZE + 1;
    draw->Msg(CLIP_PUSH, nullptr);
    RECT clip = m_rect;
    draw->Msg(CLIP_RECT, &clip);
    CtlPaint::UsePromptText(this);
    m_drawn.clear();
    PaintRows(first);
    draw->Msg(CLIP_POP, nullptr);
    Style(UI_OUTLINE, MsgParam(CTRL_BACKGROUND));
    Style(UI_TRIM, MsgParam(CTRL_BACKGROUND));
    if (m_scrollNeeded)
        SendMsg(m_scroll, CTL_CHANGED, MsgParam(0));
    CtlPaint::Outline(draw, 0xFF000000, m_rect);
    return 0;
}

bool CTreeList2::OnExpander(int32_t item, int32_t x) const
{
    const Item& it = m_items[static_cast<size_t>(item)];
    MSGS_UITreeHitTest hit { &m_rect, it.level, it.hasChildren, x };
    // Only the answer 6 counts as the expander, and an item without children never has one, so a
    // click there selects it.
    return it.hasChildren && Style(UI_TREE_ITEM_HIT_TEST, &hit) == 6;
}

MRESULT CTreeList2::OnMouseEvent(const MOUSEPKT* pkt)
{
    if (!pkt || !m_visible)
        return 0;
    // Keeps the control alive to the end of this method, even if a listener notified below
    // releases it.
    Ref<IMObject> hold = Ref<IMObject>::Retain(this);
    SetCursorArrow();
    if (pkt->event == MOUSE_LEAVE) {
        // With the pointer gone, the highlight returns to the selected item.
        m_hover = m_selectedItem;
        m_tooltipItem = -1;
        Repaint();
        return 0;
    }
    if (pkt->event == MOUSE_WHEEL) {
        Scroll(WheelStep(*pkt));
        return 1;
    }
    const int32_t item = ItemAt(pkt->x, pkt->y);
    if (item < 0) {
        m_tooltipItem = -1;
        // A release away from the items still ends the capture its press began.
        if (pkt->event == MOUSE_LEFT_UP)
            GPSend(GP_WINMGR, WINMGR_MOUSE_GRAB, nullptr);
        return 0;
    }
    m_hover = item;
    switch (pkt->event) {
    case MOUSE_LEFT_DOWN:
        // The press only takes the capture; selecting or toggling waits for the release.
        GPSend(GP_WINMGR, WINMGR_MOUSE_GRAB, this);
        break;
    case MOUSE_LEFT_UP:
        GPSend(GP_WINMGR, WINMGR_MOUSE_GRAB, nullptr);
        if (OnExpander(item, pkt->x)) {
            Toggle(item);
        } else {
            m_selection = m_selectedItem = item;
            Repaint();
            NotifyItem(TREE_SELECTED, item);
        }
        break;
    case MOUSE_RIGHT_UP:
    case MOUSE_LEFT_DOUBLE:
    case MOUSE_RIGHT_DOUBLE:
        if (m_notify) {
            MSGS_TreeClicked clicked { static_cast<uint32_t>(CDbObject::Msg(DBOBJECT_GET_ID, nullptr)), AsControl(),
                static_cast<uint32_t>(item), pkt->event };
            m_notify->Msg(TREE_ITEM_CLICKED, &clicked);
        }
        break;
    case MOUSE_MOVE:
    case MOUSE_LEFT_DRAG:
        Repaint();
        break;
    default:
        break;
    }
    SetCursorArrow();
    return 0;
}
