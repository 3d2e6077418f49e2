// CTreeBase: the item store, the visibility pass, rows, scrolling and the messages both tree
// lists answer alike.

#include "fwkw/ctl/CTreeBase.h"

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/text/WideText.h"
#include "fwkw/ctl/CtlPaint.h"
#include "fwkw/sdk/IDraw.h"
#include "fwkw/sdk/IScrollBar.h"

#include <algorithm>

namespace {

constexpr uint32_t COLOR_TREE_BACKGROUND = 118;

} // namespace

// The bar takes the id after the tree's own, starts hidden and reports to the tree, which answers
// its SB_CHANGE in OnScrollChange.
CTreeBase::CTreeBase(IMObject* parent, unsigned int id, const CTRLLOC* loc, const CTRLLOC& barLoc)
    : CControl(parent, id, loc)
    , m_rowHeight(CtlPaint::PROMPT_TEXT_HEIGHT + 4)
{
    m_bkColor = COLOR_TREE_BACKGROUND;
    CTRLLOC bar = barLoc;
    m_scroll = reinterpret_cast<IMObject*>(MakeScrollBar(AsControl(), id + 1, &bar));
    if (m_scroll) {
        m_scroll->Msg(CTL_SHOW, MsgParam(0));
        m_scroll->Msg(CTL_SET_NOTIFY, this);
    }
}

CTreeBase::~CTreeBase()
{
    // A tree that is told nothing (no target) sends nothing.
    if (m_notify) {
        const auto id = CDbObject::Msg(DBOBJECT_GET_ID, nullptr);
        m_notify->Msg(TREE_DROP_CLOSED, MsgParam(static_cast<uintptr_t>(id)));
    }
    // Item holds its tooltip as a plain pointer, so clearing the array would not release it;
    // OnClear needs the same loop. The icons are not owned and are left alone.
    for (Item& item : m_items) {
        if (item.tooltip)
            item.tooltip->Release();
    }
}

MRESULT CTreeBase::Msg(unsigned int msg, void* param)
{
    if ((msg & 0xff00) == 0x0100)
        return CDbObject::Msg(msg, param);
    switch (msg) {
    case OBJ_TYPE_CODE: return CTLTYPE_TREELIST;
    case CTL_LOCATE: return OnLocate(param);
    case CTL_MOUSE_EVENT: return OnMouseEvent(static_cast<const MOUSEPKT*>(param));
    case CTL_DRAW: return OnDraw();
    case CTL_SHOW:
        // Showing the tree shows its children; the bar only while it is needed.
        CControl::Msg(CTL_SHOW, param);
        if (param && !m_scrollNeeded)
            SendMsg(m_scroll, CTL_SHOW, MsgParam(0));
        return 0;
    case TREE_CLEAR: return OnClear();
    case TREE_ADD_ITEM: return OnAddItem(static_cast<const MSGS_TreeAddItem*>(param));
    case TREE_SET_SEL_ITEM_NR: return OnSetSelection(static_cast<uint32_t>(ParamValue(param)));
    // The stored number is checked when it is read, since OnSetSelection takes any value. Setting
    // 0xFFFFFFFF stores -1, which means no selection.
    case TREE_GET_SEL_ITEM_NR: return Valid(m_selection) ? m_selection : -1;
    case TREE_FIND_ITEM_NR: return OnFindText(static_cast<const wchar_t*>(param));
    // The pointer leads into the item array, so it holds only until items are added or cleared.
    case TREE_GET_ITEM_TEXT: {
        const uintptr_t n = ParamValue(param);
        return n < m_items.size() ? reinterpret_cast<MRESULT>(m_items[n].text.c_str()) : 0;
    }
    case TREE_GET_ITEM_DATA: {
        const uintptr_t n = ParamValue(param);
        return n < m_items.size() ? m_items[n].data : 0;
    }
    case TREE_DRAWN_ROW: return OnDrawnRow(static_cast<MSGS_DrawnRow*>(param));
    case SB_CHANGE: return OnScrollChange();
    default: return MsgInterface(msg) == 0x41 ? CControl::Msg(msg, param) : 0;
    }
}

// The two-pixel margin is taken off after the base class has handled the message.
MRESULT CTreeBase::OnLocate(void* param)
{
    CControl::Msg(CTL_LOCATE, param);
    m_layout.left += 2;
    m_layout.top += 2;
    m_layout.right -= 2;
    m_layout.bottom -= 2;
    MeasureRowHeight();
    return 0;
}

// Item numbers kept from before would name other items once the tree is filled again, so
// selection, hover and top row go too. The pass state returns to showing, or the first new items
// could be hidden by a closed item that is gone.
MRESULT CTreeBase::OnClear()
{
    for (Item& item : m_items) {
        if (item.tooltip)
            item.tooltip->Release();
    }
    m_items.clear();
    m_shown.clear();
    m_drawn.clear();
    m_selection = -1;
    m_topRow = 0;
    m_hover = -1;
    m_passShowing = true;
    m_passHideLevel = 0;
    OnCleared();
    UpdateScrollBar();
    return 0;
}

// The bar is only marked as out of date, so a long fill does not update it for each item. The pass
// step runs before OnAdded, which therefore gets an item whose visibility is settled.
MRESULT CTreeBase::OnAddItem(const MSGS_TreeAddItem* rec)
{
    if (!rec)
        return 0;
    Item item;
    item.text = rec->text ? rec->text : L"";
    item.data = rec->data;
    item.icon = rec->icon;
    item.level = rec->level;
    item.open = rec->open != 0;
    m_items.push_back(std::move(item));
    m_scrollPending = true;
    PassStep(static_cast<uint32_t>(m_items.size() - 1));
    OnAdded(m_items.back());
    return 0;
}

// A closed item hides what follows until an item of its level or a lower one. With levels 0
// (closed), 1, 2, 0, the first item sets the hide level to 0, the next two fail 1 <= 0 and 2 <= 0,
// and the last is visible again, so m_shown holds 0 and 3. The steps have to run in item order, as
// each starts from the state the one before left.
void CTreeBase::PassStep(uint32_t n)
{
    Item& item = m_items[n];
    // Whether an item has children is known only when its successor arrives, so the last item
    // counts as having none.
    if (n > 0)
        m_items[n - 1].hasChildren = item.level > m_items[n - 1].level;
    item.hasChildren = false;
    if (m_passShowing) {
        item.visible = true;
    } else {
        item.visible = item.level <= m_passHideLevel;
        if (item.visible)
            m_passShowing = item.open;
    }
    if (item.visible) {
        m_shown.push_back(n);
        if (!item.open) {
            m_passShowing = false;
            m_passHideLevel = item.level;
        }
    }
}

void CTreeBase::VisibilityPass()
{
    m_shown.clear();
    m_passShowing = true;
    m_passHideLevel = 0;
    for (uint32_t n = 0; n < m_items.size(); ++n)
        PassStep(n);
}

MRESULT CTreeBase::OnSetSelection(uint32_t item)
{
    m_selection = static_cast<int32_t>(item);
    UpdateScrollBar();
    if (Parent())
        Repaint();
    return 0;
}

// The first match in item order wins, even one hidden under a closed item. Null or unmatched text
// gives 0.
MRESULT CTreeBase::OnFindText(const wchar_t* text)
{
    for (size_t n = 0; text && n < m_items.size(); ++n) {
        if (WideText::Compare(m_items[n].text.c_str(), text) == 0)
            return static_cast<MRESULT>(n);
    }
    return 0;
}

// Without a drawing context or a positive height the old row height stays, so a measured 0 cannot
// become the divisor in RowsThatFit or ItemAt.
void CTreeBase::MeasureRowHeight()
{
    IMObject* draw = Draw();
    if (!draw)
        return;
    CtlPaint::UsePromptText(this);
    const auto height = static_cast<int32_t>(draw->Msg(DRAW_TEXT_HEIGHT, nullptr));
    if (height > 0)
        m_rowHeight = height + 4;
}

// With a control 104 high and rows of 20, (104 - 4) / 20 gives 5.
int32_t CTreeBase::RowsThatFit() const
{
    return std::max(1, (m_rect.bottom - 4 - m_rect.top) / m_rowHeight);
}

int32_t CTreeBase::ItemAt(int32_t x, int32_t y) const
{
    // A pointer held outside the rows (the mouse is captured) names no item.
    if (x < m_rect.left || y < m_rect.top || x > m_rect.right || y > m_rect.bottom)
        return -1;
    // With rows of 20 and a top row of 3, a point 45 below the top is in row 2 of the view, so
    // visible row 5. Below the last item Shown gives -1.
    return Shown((y - m_rect.top) / m_rowHeight + m_topRow);
}

// While the tree cannot be drawn the update is put off through m_scrollPending. The range goes
// before the position, so the position is set against the new range.
void CTreeBase::UpdateScrollBar()
{
    if (!m_scroll || !Drawable()) {
        m_scrollPending = true;
        return;
    }
    m_scrollPending = false;
    double range = std::max(1, MaxTop());
    double pos = std::max(0, m_topRow);
    m_scroll->Msg(SB_SET_RANGE, &range);
    m_scroll->Msg(SB_SET_POS, &pos);
}

MRESULT CTreeBase::OnScrollChange()
{
    double pos = 0;
    SendMsg(m_scroll, SB_GET_POS, &pos);
    const int32_t top = std::clamp(static_cast<int32_t>(pos), 0, MaxTop());
    // The bar also reports moves of less than a row; those cause no repaint.
    if (top != m_topRow) {
        m_topRow = top;
        Repaint();
    }
    return 0;
}

// The bar itself is not moved here; the pending flag leaves that to the next paint.
void CTreeBase::Scroll(int32_t rows)
{
    const int32_t top = std::clamp(m_topRow + rows, 0, MaxTop());
    if (top == m_topRow)
        return;
    m_topRow = top;
    m_scrollPending = true;
    Repaint();
}

// The item has to be valid. Closing can shorten the list below the top row: if 50 visible rows
// become 30 and 10 fit, a top row of 40 goes back to 20.
void CTreeBase::Toggle(int32_t item)
{
    m_items[static_cast<size_t>(item)].open = !m_items[static_cast<size_t>(item)].open;
    VisibilityPass();
    m_topRow = std::min(m_topRow, MaxTop());
    m_scrollPending = true;
    Repaint();
}

void CTreeBase::SetCursorArrow()
{
    GPSend(GP_WINMGR, WINMGR_SET_CURSOR, MsgParam(WINMGR_CURSOR_ARROW));
}

void CTreeBase::NotifyItem(unsigned int msg, int32_t item)
{
    Ref<IMObject> hold = Ref<IMObject>::Retain(this);
    Notify(msg, static_cast<uint32_t>(item));
}

// row->n counts the rows of the last paint, not the visible items. The items may have changed
// since, so the recorded number is checked again.
MRESULT CTreeBase::OnDrawnRow(MSGS_DrawnRow* row) const
{
    if (!row || row->n >= m_drawn.size() || !Valid(m_drawn[row->n].item))
        return 0;
    const Row& r = m_drawn[row->n];
    row->index = r.item;
    row->rect = r.rect;
    row->text = m_items[static_cast<size_t>(r.item)].text.c_str();
    row->selected = r.item == m_selection;
    return 1;
}
