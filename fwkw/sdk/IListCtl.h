#pragma once
// Interface 0x4c: the list box (CListCtl, keyword LISTBOX): framed text items with one
// selection, an optional layout in columns and a scroll bar. Items are kept in text order until
// LI_NO_SORT switches the list to the order of adding.

#include "fwkw/sdk/IControl.h"

#include <cstdint>

constexpr unsigned int LI_ADD_ITEM = 0x4c01;         // MSGS_ListAddItem* -> 0
constexpr unsigned int LI_GET_SEL_ITEM = 0x4c02;     // -> index, or -1
constexpr unsigned int LI_GET_ITEM_DATA = 0x4c03;    // index -> data word
constexpr unsigned int LI_GET_ITEM_TEXT = 0x4c04;    // index -> wide text, or 0
constexpr unsigned int LI_FIND_DATA = 0x4c06;        // data word -> index, or -1
constexpr unsigned int LI_FIND_ITEM = 0x4c07;        // wide text -> index, or -1
constexpr unsigned int LI_CLEAR_LIST = 0x4c08;
constexpr unsigned int LI_SET_SEL_ITEM = 0x4c09;     // index; no notification
constexpr unsigned int LI_SET_COLUMN_WIDTH = 0x4c0a; // width; 0 (or less): one column
constexpr unsigned int LI_CLICKED = 0x4c0b;          // notification: MSGS_CtlNotify*, the selection
constexpr unsigned int LI_DOUBLE_CLICKED = 0x4c0c;   // notification: MSGS_CtlNotify*, the selection
constexpr unsigned int LI_SET_ICON = 0x4c0d;         // MSGS_ListSetIcon* -> 1, or 0 past the count
constexpr unsigned int LI_NO_SORT = 0x4c0e;          // items in the order of adding from now on
constexpr unsigned int LI_SET_FLAG = 0x4c0f;         // a drag with the button held reorders
// -> a new insertion-ordered name list with the items (the caller releases it), or 0 while the
// list is sorted.
constexpr unsigned int LI_COPY_LIST = 0x4c10;
// MSGS_DrawnRow*: row n of the last paint -> 1, 0 past the last row painted. The control probe
// prints the rows a user saw with it.
constexpr unsigned int LI_DRAWN_ROW = 0x4cf0;

struct MSGS_ListAddItem {
    const wchar_t* text;
    uint32_t data;
};

struct MSGS_ListSetIcon {
    uint32_t index;
    uint32_t icon;
};

// One painted row of a list or a tree: n in, the rest out.
struct MSGS_DrawnRow {
    uint32_t n;
    int32_t index;          // the item's index (list) or number (tree)
    RECT rect;
    const wchar_t* text;    // valid until the items change
    uint8_t selected;
};

constexpr MRESULT CTLTYPE_LISTBOX = 0x3000e;

IControl* MakeListCtl(IControl* parent, unsigned int id, CTRLLOC* loc);
// Reads "id, location" of a LISTBOX line.
IControl* MakeListCtl(wchar_t** cursor, IControl** parent);
