/*
 * Runs a sheet of pages chosen from a tree at its left. OnRegister adds a record to m_pages and a
 * row to the tree in the same step, and OnDelete removes both, so an item number in the tree is
 * also an index into m_pages. Drawing is held from construction until OnReady, which the first
 * draw triggers; it asks for the start page and hands it to OnSwitch, which keeps one page at a
 * time linked as the sheet's child. The sheet releases a registered page when that page is deleted
 * or the sheet itself goes.
 */
#include "fwkw/ctl/CPropSheetCtl.h"

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkw/ctl/CtlLineReader.h"
#include "fwkw/ctl/CtlPaint.h"
#include "fwkw/sdk/IDividerBar.h"
#include "fwkw/sdk/ITreeCtl.h"
#include "fwkw/sdk/IWindow.h"

#include <algorithm>

namespace {

constexpr uint32_t COLOR_SHEET = 61;
constexpr uint32_t COLOR_TREE = 49;
constexpr uint32_t DIVIDER_SIZE = 3;
constexpr uint32_t ALL_BITS = 0xFFFFFFFF;

CTRLLOC LeftStrip(uint32_t size)
{
    return CTRLLOC { LOC_LEFT, 0, 0, 0, 0, size };
}

} // namespace

IControl* MakePropSheetCtl(IControl* parent, unsigned int id, CTRLLOC* loc, unsigned int menuWidth, unsigned int flags)
{
    return (new CPropSheetCtl(parent, id, loc, menuWidth, flags))->AsControl();
}

IControl* MakePropSheetCtl(wchar_t** cursor, IControl** parent)
{
    CtlLineReader line(cursor, parent);
    int32_t id = 0, width = 0;
    CTRLLOC loc {};
    line.IdLoc(id, loc);
    line.Int(width);
    const bool flagsRead = line.Flags();
    uint32_t flags = 0;
    if (flagsRead) {
        flags |= line.Flag(L"LEFT") ? PS_LEFT : 0;
        flags |= line.Flag(L"TOP") ? PS_TOP : 0;
    }
    if (!line.Commit())
        return nullptr;
    return MakePropSheetCtl(line.Parent(), static_cast<unsigned int>(id), &loc, static_cast<unsigned int>(std::max(width, 0)), flags);
}

CPropSheetCtl::CPropSheetCtl(IMObject* parent, unsigned int id, const CTRLLOC* loc, unsigned int menuWidth, unsigned int flags)
    : CControl(parent, id, loc)
    , m_flags(flags)
{
    m_bkColor = COLOR_SHEET;
    m_frameStyle = 1;
    // The cap at INT32_MAX keeps a huge unsigned width from turning negative in the cast.
    m_menuWidth = Limited(int32_t(std::min<unsigned int>(menuWidth, INT32_MAX)));
    HoldDrawing(true);
    CTRLLOC treeLoc = LeftStrip(uint32_t(m_menuWidth));
    m_tree = reinterpret_cast<IMObject*>(MakeTreeList2(AsControl(), id + 1, &treeLoc));
    if (m_tree) {
        m_tree->Msg(TREE_CLEAR, nullptr);
        MSGS_CtlSetColor bk { COLOR_TREE, CTL_COLOR_BK };
        m_tree->Msg(CTL_SET_COLOR, &bk);
        m_tree->Msg(CTL_SET_412C, MsgParam(1));
        m_tree->Msg(CTL_SET_NOTIFY, this);
    }
    CTRLLOC dividerLoc = LeftStrip(DIVIDER_SIZE);
    m_divider = reinterpret_cast<IMObject*>(MakeDividerBar(AsControl(), id + 2, &dividerLoc));
    if (m_divider)
        m_divider->Msg(CTL_SET_NOTIFY, this);
}

CPropSheetCtl::~CPropSheetCtl()
{
    if (m_current)
        m_current->Msg(PS_PAGE_DEACTIVATE, nullptr);
    m_current = nullptr;
    // Each page once, out of the chain first: the shown page is also the sheet's child, and a
    // sheet never painted still has every page there.
    std::vector<PSPAGEINFO*> pages;
    // The list is emptied before any page is released, so a PS_PAGE_DELETE sent back from a page
    // finds no record and does nothing.
    pages.swap(m_pages);
    for (PSPAGEINFO* info : pages) {
        auto* page = info ? reinterpret_cast<IMObject*>(info->page) : nullptr;
        if (!page)
            continue;
        page->Msg(DBOBJECT_UNLINK, nullptr);
        page->Release();
    }
    // The window must not stay without drawing because a sheet went before its first paint.
    if (m_drawHeld)
        HoldDrawing(false);
}

MRESULT CPropSheetCtl::Msg(unsigned int msg, void* param)
{
    switch (msg) {
    case OBJ_TYPE_CODE: return CTLTYPE_PROPSHEET;
    case CTL_LOCATE: return OnLocate(param);
    case CTL_DRAW: return OnDraw(param);
    case CTL_DIVIDER_CHG: return OnDividerChg(param);
    case TREE_RENAME_ITEM:
    case TREE_GET_SEL_ITEM_NR:
    case TREE_FIND_ITEM_NR:
    case TREE_GET_ITEM_TEXT: return SendMsg(m_tree, msg, param);
    // The sheet keeps the records the tree's narrow data words cannot hold.
    case TREE_GET_ITEM_DATA: return reinterpret_cast<MRESULT>(RecordOf(int64_t(ParamValue(param))));
    case TREE_FIND_DATA_NR: return MRESULT(intptr_t(ItemOf(static_cast<const PSPAGEINFO*>(param))));
    case TREE_SELECTED: return OnTreeSelected(param);
    case TREE_ITEM_CLICKED: return OnTreeClicked(param);
    case PS_PAGE_CTL_REGISTER: return OnRegister(param);
    case PS_READY: return OnReady();
    case PS_SWITCH_PAGE: return OnSwitch(static_cast<PSPAGEINFO*>(param));
    case PS_GET_MENU_WIDTH: return m_menuWidth;
    case PS_SET_MENU_WIDTH: return OnSetMenuWidth(int32_t(intptr_t(ParamValue(param))));
    case PS_PAGE_DELETE: return OnDelete(static_cast<PSPAGEINFO*>(param));
    case PS_PAGE_ENUM_PAGES: return OnEnumPages(param);
    case PS_SET_TOOLTIP: return OnSetTooltip(param);
    default: return CControl::Msg(msg, param);
    }
}

int32_t CPropSheetCtl::ItemOf(const PSPAGEINFO* info) const
{
    if (!info)
        return -1;
    auto it = std::find(m_pages.begin(), m_pages.end(), info);
    return it == m_pages.end() ? -1 : int32_t(it - m_pages.begin());
}

// Answers null for a number outside the list; callers lean on this for a failed search (-1) and
// for the neighbour of an only page. The 64-bit parameter keeps an unsigned 32-bit number such as
// 0xFFFFFFFF large instead of letting it turn into -1.
PSPAGEINFO* CPropSheetCtl::RecordOf(int64_t item) const
{
    return item >= 0 && item < int64_t(m_pages.size()) ? m_pages[size_t(item)] : nullptr;
}

int32_t CPropSheetCtl::Limited(int32_t width) const
{
    // The minimum is applied first and half the sheet caps the result: at 400 pixels wide a
    // request for 260 becomes 200, provided the minimum is no more than 200.
    width = std::max(width, PS_MIN_MENU_WIDTH);
    const int32_t half = (m_rect.right - m_rect.left) / 2;
    // Before its first layout the sheet has no width to take half of.
    if (half >= PS_MIN_MENU_WIDTH)
        width = std::min(width, half);
    return width;
}

void CPropSheetCtl::PlaceTree()
{
    CTRLLOC loc = LeftStrip(uint32_t(m_menuWidth));
    SendMsg(m_tree, CTL_SET_LOC, &loc);
}

void CPropSheetCtl::SendTree(unsigned int msg, void* param)
{
    SendMsg(m_tree, msg, param);
}

void CPropSheetCtl::HoldDrawing(bool hold)
{
    // m_drawHeld remembers a hold not yet lifted, so either OnReady or the destructor lifts it,
    // not both. The pair in OnSwitch sends CTL_CAN_DRAW directly and leaves this flag alone.
    m_drawHeld = hold;
    Msg(CTL_CAN_DRAW, MsgParam(hold ? 0 : 1));
}

MRESULT CPropSheetCtl::OnLocate(void* param)
{
    CControl::Msg(CTL_LOCATE, param);
    m_pageArea = m_rect;
    // A sheet made narrower keeps its tree within half of it.
    const int32_t limited = Limited(m_menuWidth);
    if (limited != m_menuWidth) {
        m_menuWidth = limited;
        PlaceTree();
    }
    return 0;
}

MRESULT CPropSheetCtl::OnDraw(void*)
{
    if (!Drawable() || !m_notify)
        return 0;
    Ref<IMObject> hold = Ref<IMObject>::Retain(this);
    if (m_readyPending) {
        // Cleared before the message, because switching to the start page can itself cause a draw,
        // which must not start PS_READY again.
        m_readyPending = false;
        Msg(PS_READY, nullptr);
    }
    if (IMObject* draw = PaintContext()) {
        // The page area shows the sheet's colour where no page covers it.
        CtlPaint::ImageLock lock(draw);
        CtlPaint::Fill(draw, m_bkColor, m_pageArea);
    }
    SendMsg(m_tree, CTL_DRAW);
    SendMsg(m_divider, CTL_DRAW);
    SendMsg(m_current, CTL_DRAW);
    return 0;
}

MRESULT CPropSheetCtl::OnDividerChg(void* param)
{
    auto* change = static_cast<const MSGS_CtlDividerChg*>(param);
    if (!change)
        return 0;
    // In a sheet 400 wide a tree of 150 dragged by 100 wants 250 and is held to 200; the answer 0
    // then says that the move was not taken as asked.
    const int32_t wanted = m_menuWidth + change->dx;
    m_menuWidth = Limited(wanted);
    if (m_menuWidth == wanted)
        return 1;
    // Refused: the divider leaves the tree's location alone, so the sheet puts the limit there.
    PlaceTree();
    return 0;
}

MRESULT CPropSheetCtl::OnSetMenuWidth(int32_t width)
{
    m_menuWidth = Limited(width);
    PlaceTree();
    SendMsg(Window(), WIN_CTRLS_CHANGED);
    return 0;
}

MRESULT CPropSheetCtl::OnRegister(void* param)
{
    auto* info = static_cast<PSPAGEINFO*>(param);
    // A record registered twice would get a second row, and ItemOf would find only the first.
    if (!info || ItemOf(info) >= 0)
        return 0;
    MSGS_TreeAddItem item { info->title ? info->title : L"", uint32_t(m_pages.size() + 1), 0,
        info->subPage ? 1u : 0u, 1 };
    // Only the pointer is kept, so the record must stay valid until it is deleted from the sheet.
    // Stored before the row is added, it can already be found if the tree reports a selection
    // during the add.
    m_pages.push_back(info);
    SendTree(TREE_ADD_ITEM, &item);
    return 0;
}

void CPropSheetCtl::FindKeeper()
{
    MSGS_DbFindType findWindow { uint32_t(CTLTYPE_WINDOW), ALL_BITS };
    auto* window = reinterpret_cast<IMObject*>(Msg(DBOBJECT_FIND_PARENT, &findWindow));
    MSGS_DbFindType findDialog { uint32_t(CTLTYPE_DIALOG), ALL_BITS };
    auto* dialog = window ? reinterpret_cast<IMObject*>(window->Msg(DBOBJECT_FIND_CHILD, &findDialog)) : nullptr;
    // With a dialog under the window, its notification target is asked about start pages and may
    // be null, which the callers test; without one the application object takes both parts.
    if (dialog) {
        m_keeper = dialog;
        m_asked = reinterpret_cast<IMObject*>(dialog->Msg(CTL_GET_NOTIFY, nullptr));
    } else {
        m_keeper = m_asked = GPObj(GP_APP);
    }
}

MRESULT CPropSheetCtl::OnReady()
{
    Ref<IMObject> hold = Ref<IMObject>::Retain(this);
    FindKeeper();
    int32_t start = 0;
    if (m_asked) {
        const auto id = static_cast<uintptr_t>(Msg(DBOBJECT_GET_ID, nullptr));
        auto* title = reinterpret_cast<const wchar_t*>(m_asked->Msg(PS_ASK_START_PAGE, MsgParam(id)));
        if (title) {
            start = int32_t(intptr_t(SendMsg(m_tree, TREE_FIND_ITEM_NR, const_cast<wchar_t*>(title))));
        } else {
            auto* info = reinterpret_cast<PSPAGEINFO*>(m_asked->Msg(PS_ASK_START_PAGE_DATA, MsgParam(id)));
            start = info ? ItemOf(info) : 0;
        }
    }
    // A title or record the sheet does not know shows the first page.
    if (!RecordOf(start))
        start = 0;
    // Pages still linked to the sheet are all taken off it; OnSwitch links the chosen one again.
    // Leaving them would keep several pages as children at once.
    for (PSPAGEINFO* info : m_pages) {
        if (info && info->page)
            reinterpret_cast<IMObject*>(info->page)->Msg(DBOBJECT_UNLINK, nullptr);
    }
    m_current = nullptr;
    if (m_drawHeld)
        HoldDrawing(false);
    OnSwitch(RecordOf(start));
    return 0;
}

MRESULT CPropSheetCtl::OnSwitch(PSPAGEINFO* info)
{
    Ref<IMObject> hold = Ref<IMObject>::Retain(this);
    // m_current is cleared before the old page hears of it, so a switch or draw that its handler
    // sets off does not meet the page halfway out.
    if (IMObject* old = std::exchange(m_current, nullptr)) {
        old->Msg(PS_PAGE_DEACTIVATE, nullptr);
        old->Msg(DBOBJECT_UNLINK, nullptr);
    }
    if (!info)
        return 0;
    // Drawing stays off until the page is linked, activated, sized and selected in the tree, so no
    // half-made state is painted.
    Msg(CTL_CAN_DRAW, MsgParam(0));
    m_current = reinterpret_cast<IMObject*>(info->page);
    const wchar_t* title = info->title;
    if (m_current) {
        Msg(DBOBJECT_APPEND, m_current);
        m_current->Msg(PS_PAGE_ACTIVATE, Draw());
        m_layout = m_rect;
        RECT area = m_rect;
        Msg(CTL_RESIZE, &area);
        if (auto* own = reinterpret_cast<PSPAGEINFO*>(m_current->Msg(PS_PAGE_GET_INFO, nullptr)))
            title = own->title;
        // The page's own title is looked up in the tree; when that gives no item, the record's
        // index serves, and 0 stands in for a record that is not registered.
        const auto found = title ? int32_t(intptr_t(SendMsg(m_tree, TREE_FIND_ITEM_NR, const_cast<wchar_t*>(title)))) : -1;
        m_selected = found >= 0 ? found : std::max(ItemOf(info), 0);
    } else {
        m_selected = 0;
    }
    SendTree(TREE_SET_SEL_ITEM_NR, MsgParam(uintptr_t(m_selected)));
    Msg(CTL_CAN_DRAW, MsgParam(1));
    SendMsg(Parent(), CTL_CHANGED, MsgParam(1));
    if (m_current) {
        if (m_asked)
            m_asked->Msg(PS_PAGE_SHOWN, const_cast<wchar_t*>(title));
        if (m_notify)
            m_notify->Msg(PS_PAGE_SWITCHED, info);
    }
    return 1;
}

MRESULT CPropSheetCtl::OnDelete(PSPAGEINFO* info)
{
    const int32_t item = ItemOf(info);
    if (item < 0)
        return 0;  // not a page of this sheet
    Ref<IMObject> hold = Ref<IMObject>::Retain(this);
    auto* page = reinterpret_cast<IMObject*>(info->page);
    PSPAGEINFO* shown = m_current ? reinterpret_cast<PSPAGEINFO*>(m_current->Msg(PS_PAGE_GET_INFO, nullptr)) : nullptr;
    SendMsg(page, PS_PAGE_DELETE, info);
    const bool wasShown = page && page == m_current;
    // The page shown next: the one before, or the second when the first goes.
    PSPAGEINFO* next = wasShown ? RecordOf(item == 0 ? 1 : item - 1) : shown;
    // Its own handler may have deleted the page already.
    const int32_t now = ItemOf(info);
    // The index is looked up again because the handler may also have removed others: item 3
    // becomes 2 when item 1 went meanwhile.
    if (now < 0)
        return 0;
    SendTree(TREE_DEL_ITEM, MsgParam(uintptr_t(now)));
    m_pages.erase(m_pages.begin() + now);
    // The switch also runs when another page was deleted, because the shown page's row may have
    // moved: with page 3 shown, deleting 1 makes its row 2 and OnSwitch selects that.
    if (next && ItemOf(next) >= 0) {
        OnSwitch(next);
    } else if (wasShown) {
        m_current = nullptr;
        page->Msg(DBOBJECT_UNLINK, nullptr);
        SendMsg(Window(), CTL_CHANGED, MsgParam(1));
    }
    // The release comes last: until OnSwitch or the branch above has let go, m_current may still
    // point at this page.
    if (page) {
        page->Msg(DBOBJECT_UNLINK, nullptr);
        page->Release();
    }
    return 0;
}

MRESULT CPropSheetCtl::OnTreeSelected(void* param)
{
    auto* n = static_cast<const MSGS_CtlNotify*>(param);
    if (!n)
        return 0;
    return OnSwitch(RecordOf(int64_t(n->value)));
}

MRESULT CPropSheetCtl::OnTreeClicked(void* param)
{
    auto* n = static_cast<const MSGS_TreeClicked*>(param);
    if (!n || !m_notify)
        return 0;
    MSGS_PSPageClicked clicked { RecordOf(int64_t(n->item)), n->event };
    m_notify->Msg(PS_PAGE_CLICKED, &clicked);
    return 0;
}

MRESULT CPropSheetCtl::OnEnumPages(void* param)
{
    auto* index = static_cast<uint32_t*>(param);
    if (!index)
        return 0;
    PSPAGEINFO* info = RecordOf(*index);
    if (!info)
        return 0;
    // The caller starts at 0 and repeats with the same variable: three pages answer for 0, 1 and
    // 2, and the fourth call answers 0 with the index left at 3.
    ++*index;
    return reinterpret_cast<MRESULT>(info);
}

MRESULT CPropSheetCtl::OnSetTooltip(void* param)
{
    auto* rec = static_cast<const MSGS_PSSetTooltip*>(param);
    const int32_t item = rec ? ItemOf(rec->info) : -1;
    if (item < 0)
        return 0;
    MSGS_TreeSetTooltip tip { uint32_t(item), rec->text };
    SendTree(TREE_SET_TOOLTIP, &tip);
    return 0;
}
