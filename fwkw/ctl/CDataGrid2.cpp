/*
 * Takes the grid's messages, answers those about cells, sizes and row groups here, and passes what
 * it does not know to CControl. A cell request names its cell by row and column; Cell turns that
 * into an array entry or null, and with null the request does nothing and gives 0. Numbers become
 * text through the services object on the way in and are scanned from that text on the way out.
 * Changes to sizes, levels or open groups store the value and call Relayout, which only marks the
 * layout as stale.
 */
#include "fwkw/ctl/CDataGrid2.h"

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkw/ctl/CtlLineReader.h"
#include "fwkw/sdk/IDialog.h"
#include "fwkw/sdk/IScrollBar.h"
#include "fwkw/sdk/ITextEditTool.h"
#include "fwkw/sdk/IUIStyleMgr.h"

#include <algorithm>

namespace {

// The text height to build the standard row height on when no style manager answers.
constexpr int32_t FALLBACK_TEXT_HEIGHT = 14;
constexpr int32_t ROW_PADDING = 4;

// The bar's location: the grid places its bars itself, the location only makes them.
CTRLLOC BarLoc()
{
    return CTRLLOC { LOC_ALL, 0, 0, 0, 0, 20 };
}

} // namespace

IControl* MakeDataGrid(IControl* parent, unsigned int id, CTRLLOC* loc)
{
    return (new CDataGrid2(parent, id, loc))->AsControl();
}

IControl* MakeDataGrid(wchar_t** cursor, IControl** parent)
{
    return MakeFromIdLoc(cursor, parent, MakeDataGrid);
}

// Both bars start hidden and report to the grid, so their changes arrive in Msg as SB_CHANGE. The
// standard row height is read once here, and InitItem gives it to each cell made later.
CDataGrid2::CDataGrid2(IMObject* parent, unsigned int id, const CTRLLOC* loc)
    : CControl(parent, id, loc)
{
    CTRLLOC barLoc = BarLoc();
    m_vBar = reinterpret_cast<IMObject*>(MakeScrollBar(AsControl(), 0, &barLoc));
    m_hBar = reinterpret_cast<IMObject*>(MakeScrollBar(AsControl(), 0, &barLoc));
    for (IMObject* bar : { m_vBar, m_hBar }) {
        bar->Msg(CTL_SET_NOTIFY, this);
        bar->Msg(CTL_SHOW, MsgParam(0));
    }
    const auto text = static_cast<int32_t>(GPSend(GP_UISTYLE_MGR, UI_GET_SESSION_ITEM));
    m_stdHeight = (text > 0 ? text : FALLBACK_TEXT_HEIGHT) + ROW_PADDING;
}

CDataGrid2::~CDataGrid2()
{
    // Set before the focus is given up: OnLoseFocus returns early while this is set, so a focus
    // loss heard during destruction neither notifies the owner nor repaints.
    m_closing = true;
    if (GPObj(GP_FOCUS_CTL) == this)
        GPSend(GP_WINMGR, WINMGR_SET_FOCUS, nullptr);
    if (m_tool)
        std::exchange(m_tool, nullptr)->Release();
    FreeCells();
    // The bars are children: the object database releases them with the grid.
}

// DGITEM has no destructor to release its string object, so Free must run before the assignment
// overwrites the pointer. The bottom is inclusive: a height of 18 gives 17, just as the default
// width of 80 goes with a right of 79.
void CDataGrid2::InitItem(DGITEM& cell) const
{
    cell.Free();
    cell = DGITEM {};
    cell.bottom = m_stdHeight - 1;
    cell.height = m_stdHeight;
}

// Clearing the vector alone would leak the string objects. The row and column counts stay as they
// are, so the caller must zero them before anything calls Cell, which checks only against the
// counts.
void CDataGrid2::FreeCells()
{
    for (DGITEM& cell : m_cells)
        cell.Free();
    m_cells.clear();
    m_cells.shrink_to_fit();
}

MRESULT CDataGrid2::Msg(unsigned int msg, void* param)
{
    switch (msg) {
    case OBJ_TYPE_CODE: return CTLTYPE_DATAGRID;
    case CTL_RESIZE: return OnResize(param);
    case CTL_SHOW: {
        // Showing the grid shows its children: a bar the content does not need goes again.
        const MRESULT r = CControl::Msg(msg, param);
        m_hBar->Msg(CTL_SHOW, MsgParam(m_visible && m_needsH ? 1 : 0));
        m_vBar->Msg(CTL_SHOW, MsgParam(m_visible && m_needsV ? 1 : 0));
        return r;
    }
    case CTL_MOUSE_EVENT: return OnMouseEvent(param);
    case CTL_KEY: return OnKey(param);
    case CTL_DRAW: return OnDraw(param);
    case CTL_LOSE_FOCUS: return OnLoseFocus(param);
    // Only remembered here; EndEditing, OnChangeNotify and OnDlgEnd read it to decide whether the
    // owner hears DG2_CHANGED.
    case CTL_TEXT_EDITED: m_textChanged = true; return 0;
    case CTL_TOOL_END: return OnToolEnd(param);
    case CTL_ASK_CLOSING: return m_closing ? 1 : 0;
    case DLG_END: return OnDlgEnd(param);
    case SB_CHANGE: return OnScrollBar(param);
    case DG2_GET_ROWS: return m_rows;
    case DG2_GET_COLS: return m_cols;
    case DG2_SET_440C: m_tabAlongRow = param != nullptr; return 0;
    case DG2_SET_4417: m_frozen = param != nullptr; Relayout(); return 0;
    case DG2_ADD_COLUMNS: return OnAddColumns(param);
    case DG2_RMV_COLUMNS: return OnRmvColumns(param);
    case DG2_ADD_ROWS: return OnAddRows(param);
    case DG2_RMV_ROWS: return OnRmvRows(param);
    case DG2_SET_COL_WIDTH: return OnSetColWidth(param);
    case DG2_SET_ROW_HEIGHT:
    case DG2_SET_ROW_NEST_LEVEL:
    case DG2_SET_ROW_NEST_OPEN: return OnRowRequest(msg, param);
    case DG2_SET_ITEM_TEXT: return OnSetText(param);
    case DG2_GET_ITEM_TEXT: {
        DGITEM* cell = Cell(param);
        return cell ? reinterpret_cast<MRESULT>(cell->Text()) : 0;
    }
    // Asking for the object converts a plain cell to one that holds a string object. The cell
    // keeps ownership, and no reference is added for the asker.
    case DG2_GET_ITEM_STR: {
        DGITEM* cell = Cell(param);
        return cell ? reinterpret_cast<MRESULT>(cell->Str()) : 0;
    }
    case DG2_SET_ITEM_INT:
    case DG2_SET_ITEM_UINT:
    case DG2_SET_ITEM_DBL:
    case DG2_SET_ITEM_BRNG:
    case DG2_SET_ITEM_ANGW:
    case DG2_SET_ITEM_HEX: return OnSetValue(msg, param);
    case DG2_GET_ITEM_INT:
    case DG2_GET_ITEM_UINT:
    case DG2_GET_ITEM_DBL:
    case DG2_GET_ITEM_FLOAT:
    case DG2_GET_ITEM_BRNG:
    case DG2_GET_ITEM_ANGW: return OnGetValue(msg, param);
    case DG2_SET_ITEM_READ_ONLY: return OnSetFlag(param, DG2F_READ_ONLY);
    case DG2_SET_ITEM_BOLD: return OnSetFlag(param, DG2F_BOLD);
    case DG2_SET_ITEM_GREY_BKGND: return OnSetFlag(param, DG2F_GREY);
    case DG2_SET_ITEM_RDONLY_BKGND: return OnSetFlag(param, DG2F_RDONLY_BKGND);
    case DG2_SET_ITEM_DELONLY_BKGND: return OnSetFlag(param, DG2F_DELONLY_BKGND);
    case DG2_SET_ITEM_RIGHT_ALIGN: return OnSetFlag(param, DG2F_RIGHT_ALIGN);
    case DG2_SET_ITEM_NOTIFY_ONLY: return OnSetFlag(param, DG2F_NOTIFY_ONLY);
    case DG2_COLOR_SAMPLE: return OnSetFlag(param, DG2F_COLOR_SAMPLE);
    case DG2_RB_EDIT_ICON: return OnSetFlag(param, DG2F_EDIT_ICON);
    case DG2_SET_ITEM_ALERT_BKGND: {
        DGITEM* cell = Cell(param);
        if (cell)
            cell->alert = static_cast<const MSGS_DG2CellU*>(param)->value;
        return 0;
    }
    case DG2_SET_ITEM_DIVIDER: return OnSetDivider(param);
    case DG2_SELECT_ITEM: return OnSelectItem(param);
    case DG2_CHANGE_NOTIFY: return OnChangeNotify();
    case DG2_EMPTY: return OnEmpty();
    default: return CControl::Msg(msg, param);
    }
}

// Cell reads the row and column through MSGS_DG2Cell, so the record must start with those two
// fields. Nothing is marked for layout or repainted here.
MRESULT CDataGrid2::OnSetFlag(void* param, uint32_t flag)
{
    DGITEM* cell = Cell(param);
    if (!cell)
        return 0;
    if (static_cast<const MSGS_DG2CellFlag*>(param)->on)
        cell->flags |= flag;
    else
        cell->flags &= ~flag;
    return 0;
}

MRESULT CDataGrid2::OnSetDivider(void* param)
{
    DGITEM* cell = Cell(param);
    if (!cell)
        return 0;
    // The low byte asks for the line above and the high byte for the line below: 1 gives above,
    // 256 below, 257 both and 0 neither.
    const uint16_t v = static_cast<const MSGS_DG2CellDivider*>(param)->value;
    cell->flags &= ~(DG2F_DIVIDER_ABOVE | DG2F_DIVIDER_BELOW);
    if (v & 0xff)
        cell->flags |= DG2F_DIVIDER_ABOVE;
    if (v >= 256)
        cell->flags |= DG2F_DIVIDER_BELOW;
    return 0;
}

MRESULT CDataGrid2::OnSetText(void* param)
{
    if (DGITEM* cell = Cell(param))
        cell->SetText(static_cast<const MSGS_DG2CellText*>(param)->text);
    return 0;
}

MRESULT CDataGrid2::OnSetValue(unsigned int msg, void* param)
{
    DGITEM* cell = Cell(param);
    if (!cell)
        return 0;
    // Zeroed so that the cell ends up empty if the service writes nothing.
    wchar_t buffer[SVC_FMT_MAX + 1] = {};
    wchar_t* cursor = buffer;
    switch (msg) {
    case DG2_SET_ITEM_INT: {
        MSGS_SvcFmtInt f { &cursor, static_cast<const MSGS_DG2CellI*>(param)->value };
        GPSend(GP_SERVICES, SVC_FMT_INT, &f);
        break;
    }
    case DG2_SET_ITEM_UINT: {
        MSGS_SvcFmtUInt f { &cursor, static_cast<const MSGS_DG2CellU*>(param)->value };
        GPSend(GP_SERVICES, SVC_FMT_U_INT, &f);
        break;
    }
    case DG2_SET_ITEM_HEX: {
        MSGS_SvcFmtHex f { &cursor, static_cast<const MSGS_DG2CellU*>(param)->value, 0 };
        GPSend(GP_SERVICES, SVC_FMT_HEX, &f);
        break;
    }
    default: {
        MSGS_SvcFmtDbl f { &cursor, static_cast<const MSGS_DG2CellDbl*>(param)->value };
        const unsigned int fmt = msg == DG2_SET_ITEM_DBL ? SVC_FMT_DBL : msg == DG2_SET_ITEM_BRNG ? SVC_FMT_BRNG : SVC_FMT_BRNG2;
        GPSend(GP_SERVICES, fmt, &f);
        break;
    }
    }
    cell->SetText(buffer);
    return 0;
}

// Parses the cell's text anew on each call; text the service cannot scan reads as zero. Without a
// cell the caller's variable is not written at all.
MRESULT CDataGrid2::OnGetValue(unsigned int msg, void* param)
{
    DGITEM* cell = Cell(param);
    if (!cell)
        return 0;
    void* out = static_cast<const MSGS_DG2CellOut*>(param)->out;
    const wchar_t* at = cell->Text();
    uint32_t delimiter = 0;
    if (msg == DG2_GET_ITEM_INT || msg == DG2_GET_ITEM_UINT) {
        int32_t value = 0;
        MSGS_SvcScanInt scan { &at, &value, &delimiter };
        if (!GPSend(GP_SERVICES, SVC_SCAN_INT, &scan))
            value = 0;
        // The unsigned getter gives the same bits as the signed one.
        if (out)
            *static_cast<int32_t*>(out) = value;
        // The int is sign-extended and the unsigned one zero-extended: with a 64-bit result, text
        // of -1 gives -1 from the first and 4294967295 from the second.
        return msg == DG2_GET_ITEM_INT ? MRESULT(intptr_t(value)) : MRESULT(uint32_t(value));
    }
    double value = 0.0;
    MSGS_SvcScanDbl scan { &at, &value, &delimiter };
    const unsigned int how = msg == DG2_GET_ITEM_BRNG ? SVC_SCAN_BRNG : msg == DG2_GET_ITEM_ANGW ? SVC_SCAN_BRNG2 : SVC_SCAN_DBL;
    if (!GPSend(GP_SERVICES, how, &scan))
        value = 0.0;
    if (!out)
        return 0;
    // The message decides how many bytes are written, so DG2_GET_ITEM_FLOAT needs a float behind
    // the pointer and the others a double.
    if (msg == DG2_GET_ITEM_FLOAT)
        *static_cast<float*>(out) = static_cast<float>(value);
    else
        *static_cast<double*>(out) = value;
    return 0;
}

MRESULT CDataGrid2::OnSetColWidth(void* param)
{
    auto* p = static_cast<const MSGS_DG2Size*>(param);
    // Widths live in row 0, so a grid with columns but no rows has nowhere to keep one and the
    // request is dropped.
    DGITEM* cell = p ? Cell(0, p->index) : nullptr;
    if (!cell)
        return 0;
    // Zero and negative sizes become 1. This may go below the 16 pixels that dragging an edge
    // stops at.
    cell->width = std::clamp(p->size, int32_t(1), DG2_MAX_SIZE);
    Relayout(false);
    return 0;
}

MRESULT CDataGrid2::OnRowRequest(unsigned int msg, void* param)
{
    // All three address the row by its first word.
    auto* p = static_cast<const MSGS_DG2Size*>(param);
    DGITEM* head = p ? Cell(p->index, 0) : nullptr;
    if (!head)
        return 0;
    if (msg == DG2_SET_ROW_HEIGHT) {
        head->height = std::clamp(p->size, int32_t(1), DG2_MAX_SIZE);
    } else if (p->index == 0) {
        return 0;  // the header row has no level and no group
    } else if (msg == DG2_SET_ROW_NEST_LEVEL) {
        // The unsigned cast lets one test refuse both ends: -1 turns into 4294967295 and fails it.
        // A level out of range is ignored, where a height is clamped.
        const auto level = static_cast<uint32_t>(p->size);
        if (level > DG2_MAX_LEVEL)
            return 0;
        head->level = level;
    } else if (static_cast<const MSGS_DG2RowOpen*>(param)->open) {
        head->flags |= DG2F_OPEN;
    } else {
        head->flags &= ~DG2F_OPEN;
    }
    Relayout();
    return 0;
}

// Drops an edit in progress without sending DG2_CHANGED, unlike the requests that add or remove
// rows and columns, which call EndEditing.
MRESULT CDataGrid2::OnEmpty()
{
    // The tool edits a cell's string: it goes before the cells do.
    if (m_tool)
        std::exchange(m_tool, nullptr)->Release();
    FreeCells();
    // Zeroed straight after the cells go, so that Cell gives null instead of indexing the empty
    // array.
    m_rows = m_cols = 0;
    m_hOffset = m_vOffset = 0;
    m_hPos = m_vPos = 0;
    Relayout();
    m_editRow = m_editCol = -1;
    m_curRow = m_curCol = -1;
    m_dragCol = -1;
    m_textChanged = false;
    m_closing = false;
    return 0;
}
