#pragma once
// Interface 0x44: the data grid (CDataGrid2), a table of text cells. Row 0 holds the column
// headers (their cells carry the column widths), column 0 the row headers (row heights, nesting
// levels, row flags). Cell-addressed requests start with {row, column}; a cell outside the grid
// is not touched and the request answers 0.

#include "fwkw/sdk/IControl.h"

#include <cstdint>

constexpr unsigned int DG2_GET_ROWS = 0x440a;            // -> rows
constexpr unsigned int DG2_GET_COLS = 0x440b;            // -> columns
constexpr unsigned int DG2_SET_440C = 0x440c;            // flag: Tab moves along the row
constexpr unsigned int DG2_ADD_COLUMNS = 0x4414;         // MSGS_DG2Range* -> at, 0 when refused
constexpr unsigned int DG2_RMV_COLUMNS = 0x4415;         // MSGS_DG2Range*
constexpr unsigned int DG2_SET_COL_WIDTH = 0x4416;       // MSGS_DG2Size*
constexpr unsigned int DG2_SET_4417 = 0x4417;            // flag: frozen headers
constexpr unsigned int DG2_ADD_ROWS = 0x441e;            // MSGS_DG2Range* -> at, 0 when refused
constexpr unsigned int DG2_RMV_ROWS = 0x441f;            // MSGS_DG2Range*
constexpr unsigned int DG2_SET_ROW_HEIGHT = 0x4420;      // MSGS_DG2Size*: the whole row
constexpr unsigned int DG2_SET_ROW_NEST_LEVEL = 0x4421;  // MSGS_DG2Size*: level 0..255; row 0 refused
constexpr unsigned int DG2_SET_ROW_NEST_OPEN = 0x4422;   // MSGS_DG2RowOpen*; row 0 refused
constexpr unsigned int DG2_SET_ITEM_TEXT = 0x4428;       // MSGS_DG2CellText*
constexpr unsigned int DG2_GET_ITEM_TEXT = 0x4429;       // MSGS_DG2Cell* -> the text buffer
constexpr unsigned int DG2_GET_ITEM_STR = 0x442a;        // MSGS_DG2Cell* -> the cell's IStr
constexpr unsigned int DG2_SET_ITEM_INT = 0x443c;        // MSGS_DG2CellI*
constexpr unsigned int DG2_GET_ITEM_INT = 0x443d;        // MSGS_DG2CellOut* (int32_t*, may be null) -> value
constexpr unsigned int DG2_SET_ITEM_UINT = 0x443e;       // MSGS_DG2CellU*
constexpr unsigned int DG2_GET_ITEM_UINT = 0x443f;       // MSGS_DG2CellOut* (uint32_t*) -> value
constexpr unsigned int DG2_SET_ITEM_DBL = 0x4440;        // MSGS_DG2CellDbl*
constexpr unsigned int DG2_GET_ITEM_DBL = 0x4441;        // MSGS_DG2CellOut* (double*)
constexpr unsigned int DG2_GET_ITEM_FLOAT = 0x4442;      // MSGS_DG2CellOut* (float*)
constexpr unsigned int DG2_SET_ITEM_BRNG = 0x4443;       // MSGS_DG2CellDbl*: radians, shown in degrees
constexpr unsigned int DG2_GET_ITEM_BRNG = 0x4444;       // MSGS_DG2CellOut* (double*)
constexpr unsigned int DG2_SET_ITEM_ANGW = 0x4445;       // MSGS_DG2CellDbl*
constexpr unsigned int DG2_GET_ITEM_ANGW = 0x4446;       // MSGS_DG2CellOut* (double*)
constexpr unsigned int DG2_SET_ITEM_HEX = 0x4447;        // MSGS_DG2CellU*
constexpr unsigned int DG2_SET_ITEM_READ_ONLY = 0x4450;  // MSGS_DG2CellFlag*
constexpr unsigned int DG2_SET_ITEM_BOLD = 0x4451;       // MSGS_DG2CellFlag*
constexpr unsigned int DG2_SET_ITEM_GREY_BKGND = 0x4452;    // MSGS_DG2CellFlag*
constexpr unsigned int DG2_SET_ITEM_ALERT_BKGND = 0x4453;   // MSGS_DG2CellU*: colour, 0 clears
constexpr unsigned int DG2_SET_ITEM_RDONLY_BKGND = 0x4454;  // MSGS_DG2CellFlag*
constexpr unsigned int DG2_SET_ITEM_DELONLY_BKGND = 0x4455; // MSGS_DG2CellFlag*
constexpr unsigned int DG2_SET_ITEM_RIGHT_ALIGN = 0x4456;   // MSGS_DG2CellFlag*
constexpr unsigned int DG2_SET_ITEM_NOTIFY_ONLY = 0x4457;   // MSGS_DG2CellFlag*
constexpr unsigned int DG2_SELECT_ITEM = 0x4458;         // MSGS_DG2CellFlag*: flag = select all
constexpr unsigned int DG2_COLOR_SAMPLE = 0x4459;        // MSGS_DG2CellFlag*
constexpr unsigned int DG2_RB_EDIT_ICON = 0x445a;        // MSGS_DG2CellFlag*
constexpr unsigned int DG2_SET_ITEM_DIVIDER = 0x445b;    // MSGS_DG2CellDivider*
constexpr unsigned int DG2_CHANGE_NOTIFY = 0x4464;       // -: DG2_CHANGED when the edited text changed
constexpr unsigned int DG2_EMPTY = 0x4465;               // -: no rows, no columns, no edit
// Notifications to the grid's notification target.
constexpr unsigned int DG2_CHANGED = 0x44c8;             // MSGS_DG2Notify*
constexpr unsigned int DG2_MOUSE_NOTIFY = 0x44c9;        // MSGS_DG2MouseNotify*

// The grid's type code, answered to OBJ_TYPE_CODE.
constexpr MRESULT CTLTYPE_DATAGRID = 0x3001c;

// Cell flags.
constexpr uint32_t DG2F_READ_ONLY = 0x1;
constexpr uint32_t DG2F_BOLD = 0x2;
constexpr uint32_t DG2F_OPEN = 0x4;              // nested group open (column-0 cell)
constexpr uint32_t DG2F_GREY = 0x8;
constexpr uint32_t DG2F_RIGHT_ALIGN = 0x10;
constexpr uint32_t DG2F_HAS_NESTED = 0x20;       // the next row is deeper
constexpr uint32_t DG2F_VISIBLE = 0x40;          // not inside a closed group
constexpr uint32_t DG2F_NOTIFY_ONLY = 0x80;
constexpr uint32_t DG2F_OPEN_LINE = 0x100;       // group line above the row
constexpr uint32_t DG2F_LEVEL_END = 0x200;       // group line below the row
constexpr uint32_t DG2F_RDONLY_BKGND = 0x400;
constexpr uint32_t DG2F_DELONLY_BKGND = 0x800;
constexpr uint32_t DG2F_COLOR_SAMPLE = 0x1000;
constexpr uint32_t DG2F_EDIT_ICON = 0x2000;
constexpr uint32_t DG2F_EDITING = 0x8000;
constexpr uint32_t DG2F_DIVIDER_ABOVE = 0x10000;
constexpr uint32_t DG2F_DIVIDER_BELOW = 0x20000;

// Limits: a grid holds at most DG2_MAX_CELLS cells (a larger insertion is refused), widths and
// heights are 1..DG2_MAX_SIZE pixels, nest levels 0..DG2_MAX_LEVEL. Those allow more widths and
// heights than 32 bits can add up: the layout sums them in 64 bits and lays out the first
// DG2_MAX_EXTENT pixels across and down; cells beyond have no room and are not shown.
constexpr uint64_t DG2_MAX_CELLS = 1u << 22;
constexpr int32_t DG2_MAX_SIZE = 32767;
constexpr int64_t DG2_MAX_EXTENT = int64_t(1) << 30;
constexpr uint32_t DG2_MAX_LEVEL = 255;

struct MSGS_DG2Cell {
    uint32_t row;
    uint32_t col;
};
struct MSGS_DG2CellText {
    uint32_t row;
    uint32_t col;
    const wchar_t* text;
};
struct MSGS_DG2CellI {
    uint32_t row;
    uint32_t col;
    int32_t value;
};
struct MSGS_DG2CellU {
    uint32_t row;
    uint32_t col;
    uint32_t value;
};
struct MSGS_DG2CellDbl {
    uint32_t row;
    uint32_t col;
    double value;
};
struct MSGS_DG2CellOut {
    uint32_t row;
    uint32_t col;
    void* out;
};
struct MSGS_DG2CellFlag {
    uint32_t row;
    uint32_t col;
    uint8_t on;
};
struct MSGS_DG2CellDivider {
    uint32_t row;
    uint32_t col;
    uint16_t value;  // low byte: line above; 256 or more: line below
};
// DG2_ADD_/RMV_COLUMNS and _ROWS.
struct MSGS_DG2Range {
    uint32_t at;
    uint32_t count;
};
// DG2_SET_COL_WIDTH (column, width), DG2_SET_ROW_HEIGHT (row, height) and
// DG2_SET_ROW_NEST_LEVEL (row, level).
struct MSGS_DG2Size {
    uint32_t index;
    int32_t size;
};
struct MSGS_DG2RowOpen {
    uint32_t row;
    uint8_t open;
};
struct MSGS_DG2Notify {
    IControl* grid;
    uint32_t row;
    uint32_t col;
};
struct MSGS_DG2MouseNotify {
    IControl* grid;
    uint32_t row;
    uint32_t col;
    int32_t x;
    int32_t y;
};

IControl* MakeDataGrid(IControl* parent, unsigned int id, CTRLLOC* loc);
IControl* MakeDataGrid(wchar_t** cursor, IControl** parent);
