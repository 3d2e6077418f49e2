// CListCtl: creation, the message switch and the item store.

#include "fwkw/ctl/CListCtl.h"

#include "fwkc/sdk/INameTree.h"
#include "fwkw/ctl/CtlLineReader.h"
#include "fwkw/ctl/CtlPaint.h"
#include "fwkw/sdk/IScrollBar.h"

#include <algorithm>

namespace {

constexpr uint32_t COLOR_LIST_BACKGROUND = 48;
constexpr uint32_t NO_ICON = 0xFFFFFFFF;

// The store keeps an object pointer for each name, so the 32-bit data word travels as one. It is
// widened here and narrowed again by LI_GET_ITEM_DATA, and LI_FIND_DATA must use the same cast to
// match.
IMObject* AsData(uint32_t data)
{
    return reinterpret_cast<IMObject*>(static_cast<uintptr_t>(data));
}

} // namespace

IControl* MakeListCtl(IControl* parent, unsigned int id, CTRLLOC* loc)
{
    return (new CListCtl(parent, id, loc))->AsControl();
}

IControl* MakeListCtl(wchar_t** cursor, IControl** parent)
{
    return MakeFromIdLoc(cursor, parent, MakeListCtl);
}

CListCtl::CListCtl(IMObject* parent, unsigned int id, const CTRLLOC* loc)
    : CControl(parent, id, loc)
    , m_store(MakeNameTree())
    , m_rowHeight(CtlPaint::PROMPT_TEXT_HEIGHT + 4)
{
    m_bkColor = COLOR_LIST_BACKGROUND;
    MakeScrollBar();
}

// Only the store is released here; the bar belongs to the chain of the list's children.
CListCtl::~CListCtl()
{
    if (m_store)
        m_store->Release();
}

MRESULT CListCtl::Msg(unsigned int msg, void* param)
{
    switch (msg) {
    case OBJ_TYPE_CODE: return CTLTYPE_LISTBOX;
    case CTL_LOCATE: return OnLocate(param);
    case CTL_MOUSE_EVENT: return OnMouseEvent(static_cast<const MOUSEPKT*>(param));
    // Keys stop here and are not passed to CControl.
    case CTL_KEY: return 0;
    case CTL_DRAW: return OnDraw();
    case CTL_SHOW:
        // Showing the list shows its children; the bar only while it is needed.
        CControl::Msg(CTL_SHOW, param);
        if (param && !m_scrollShown)
            SendMsg(m_scroll, CTL_SHOW, MsgParam(0));
        return 0;
    case SB_CHANGE: return OnScrollChange();
    case LI_ADD_ITEM: return OnAddItem(static_cast<const MSGS_ListAddItem*>(param));
    // The cast turns -1 into 4294967295, so no selection and an index past the end both fail the
    // test and give -1.
    case LI_GET_SEL_ITEM: return static_cast<uint32_t>(m_selection) < m_count ? m_selection : -1;
    case LI_GET_ITEM_DATA:
        return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(
            reinterpret_cast<IMObject*>(m_store->Msg(NL_IX_OBJECT, param))));
    case LI_GET_ITEM_TEXT: return m_store->Msg(NL_IX_NAME, param);
    case LI_FIND_DATA: return m_store->Msg(NL_GET_OBJ_IDX, AsData(static_cast<uint32_t>(ParamValue(param))));
    case LI_FIND_ITEM: return param ? m_store->Msg(NL_GET_NAME_IDX, param) : -1;
    case LI_CLEAR_LIST: return OnClear();
    case LI_SET_SEL_ITEM:
        // Stored unchecked: LI_GET_SEL_ITEM filters an index outside the list, and the painter
        // just finds no matching row.
        m_selection = static_cast<int32_t>(ParamValue(param));
        UpdateScrollBar();
        Msg(CTL_DRAW, nullptr);
        return 0;
    case LI_SET_COLUMN_WIDTH: return OnSetColumnWidth(static_cast<int32_t>(ParamValue(param)));
    case LI_SET_ICON: return OnSetIcon(static_cast<const MSGS_ListSetIcon*>(param));
    case LI_NO_SORT: return OnNoSort();
    case LI_SET_FLAG: m_reorder = true; return 0;
    case LI_COPY_LIST: return OnCopyList();
    case LI_DRAWN_ROW: return OnDrawnRow(static_cast<MSGS_DrawnRow*>(param));
    default: return CControl::Msg(msg, param);
    }
}

const wchar_t* CListCtl::TextAt(int32_t index) const
{
    auto* text = reinterpret_cast<const wchar_t*>(m_store->Msg(NL_IX_NAME, MsgParam(static_cast<uint32_t>(index))));
    return text ? text : L"";
}

MRESULT CListCtl::OnLocate(void* param)
{
    // The base must set m_layout first. The inset of 2 has to agree with LAYOUT_INSET in the
    // painting code, which works out the bar's place from it.
    CControl::Msg(CTL_LOCATE, param);
    m_layout.left += 2;
    m_layout.top += 2;
    m_layout.right -= 2;
    m_layout.bottom -= 2;
    MeasureRowHeight();
    return 0;
}

MRESULT CListCtl::OnAddItem(const MSGS_ListAddItem* item)
{
    if (!item || !item->text)
        return 0;
    MSGS_NlDefine define { item->text, AsData(item->data) };
    m_store->Msg(NL_DEFINE, &define);
    m_icons.push_back(NO_ICON);
    // Read back from the store, so the count holds whatever a define does with a name already
    // there.
    m_count = static_cast<uint32_t>(m_store->Msg(NL_COUNT, nullptr));
    UpdateScrollBar();
    return 0;
}

MRESULT CListCtl::OnClear()
{
    m_store->Msg(NL_EMPTY, nullptr);
    m_icons.clear();
    m_selection = -1;
    m_topRow = 0;
    // The count must be 0 before UpdateScrollBar, which derives the range from it.
    m_count = 0;
    UpdateScrollBar();
    Repaint();
    return 0;
}

MRESULT CListCtl::OnSetColumnWidth(int32_t width)
{
    // A width of 0 or less is one column: a column that does not move right would be painted
    // without end.
    const bool wasColumns = Columns();
    m_columnWidth = std::max(0, width);
    // The bar's side is fixed when it is made, so it is rebuilt only when the mode changes: going
    // from 80 to 120 keeps it, from 0 to 80 does not.
    if (Columns() != wasColumns) {
        MakeScrollBar();
        m_topRow = 0;
    }
    // Leaves the bar's range and position to the next paint, which works from the geometry then in
    // force.
    m_scrollPending = true;
    if (m_count)
        Repaint();
    return 0;
}

MRESULT CListCtl::OnSetIcon(const MSGS_ListSetIcon* rec)
{
    if (!rec || rec->index >= m_count || rec->index >= m_icons.size())
        return 0;
    m_icons[rec->index] = rec->icon;
    return 1;
}

MRESULT CListCtl::OnNoSort()
{
    // The new list is made first, so a failure leaves the sorted store in use. Items are not
    // carried over, so this belongs before adding.
    INameTree* list = MakeNameList();
    if (!list)
        return 0;
    m_store->Release();
    m_store = list;
    m_sorted = false;
    m_icons.clear();
    m_count = 0;
    m_topRow = 0;
    UpdateScrollBar();
    return 0;
}

MRESULT CListCtl::OnCopyList()
{
    // A copy the caller owns and releases; the sorted store is not handed out.
    return m_sorted ? 0 : m_store->Msg(NL_COPY, nullptr);
}

MRESULT CListCtl::OnDrawnRow(MSGS_DrawnRow* row) const
{
    if (!row || row->n >= m_drawn.size())
        return 0;
    // n counts painted rows, not items: in a list scrolled to row 10, n = 0 gives index 10. The
    // rectangle dates from the last paint, while the text is fetched now.
    const Row& r = m_drawn[row->n];
    row->index = r.index;
    row->rect = r.rect;
    row->text = TextAt(r.index);
    row->selected = r.index == m_selection;
    return 1;
}
