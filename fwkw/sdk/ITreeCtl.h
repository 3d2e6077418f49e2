#pragma once
// Interface 0x46: tree lists (CTreeList, keyword TREELIST; CTreeList2, keyword TREELIST2) and
// the combo box that holds one (CComboCtl, keyword COMBOBOX). Items are appended in display
// order; an item's level nests it under the items before it. The style manager fills one with
// the names of its style sets.

#include "fwkw/sdk/IListCtl.h"

#include <cstdint>

constexpr unsigned int TREE_CLEAR = 0x4601;
constexpr unsigned int TREE_ADD_ITEM = 0x4602;         // MSGS_TreeAddItem*
constexpr unsigned int TREE_DEL_ITEM = 0x4603;         // item number (CTreeList2)
constexpr unsigned int TREE_RENAME_ITEM = 0x4604;      // MSGS_TreeRenameItem* (CTreeList2)
constexpr unsigned int TREE_SET_SEL_ITEM_NR = 0x4605;  // item number; no notification
constexpr unsigned int TREE_GET_SEL_ITEM_NR = 0x4606;  // -> item number, or -1
constexpr unsigned int TREE_FIND_ITEM_NR = 0x4607;     // wide text -> item number
constexpr unsigned int TREE_SELECTED = 0x4608;         // notification: MSGS_CtlNotify*, the item number
constexpr unsigned int TREE_GET_ITEM_TEXT = 0x4609;    // item number -> wide text, or 0
constexpr unsigned int TREE_GET_ITEM_DATA = 0x460a;    // item number -> data word, or 0
constexpr unsigned int TREE_DROP_CLOSED = 0x460b;      // notification from the destructor: the tree's id
constexpr unsigned int TREE_460C = 0x460c;             // notification: the combo's list, before it opens or closes
constexpr unsigned int TREE_FIND_DATA_NR = 0x460d;     // data word -> item number, or -1 (CTreeList2)
constexpr unsigned int TREE_ITEM_CLICKED = 0x460e;     // notification: MSGS_TreeClicked* (CTreeList2)
constexpr unsigned int TREE_SET_TOOLTIP = 0x460f;      // MSGS_TreeSetTooltip* (CTreeList2)
// MSGS_DrawnRow*: row n of the last paint -> 1, 0 past the last row painted (see LI_DRAWN_ROW).
constexpr unsigned int TREE_DRAWN_ROW = 0x46f0;

struct MSGS_TreeAddItem {
    const wchar_t* text;
    uint32_t data;
    uint32_t icon;
    uint32_t level;
    uint8_t open;
};

struct MSGS_TreeRenameItem {
    const wchar_t* text;
    uint32_t item;
};

// The tooltip passes to the tree.
struct MSGS_TreeSetTooltip {
    uint32_t item;
    IStr* tooltip;
};

// TREE_ITEM_CLICKED: the notification packet and the mouse event (5 right up, 14, 15 double).
struct MSGS_TreeClicked {
    uint32_t id;
    IControl* tree;
    uint32_t item;
    uint32_t event;
};

constexpr MRESULT CTLTYPE_TREELIST = 0x3001f;
constexpr MRESULT CTLTYPE_COMBO = 0x30013;

IControl* MakeTreeList(IControl* parent, unsigned int id, CTRLLOC* loc);
IControl* MakeTreeList2(IControl* parent, unsigned int id, CTRLLOC* loc);
// Read "id, location" of a TREELIST or TREELIST2 line.
IControl* MakeTreeList(wchar_t** cursor, IControl** parent);
IControl* MakeTreeList2(wchar_t** cursor, IControl** parent);
IControl* MakeComboCtl(IControl* parent, unsigned int id, CTRLLOC* loc, unsigned int popupHeight);
// Reads "id, location, pop-up height" of a COMBOBOX line.
IControl* MakeComboCtl(wchar_t** cursor, IControl** parent);
