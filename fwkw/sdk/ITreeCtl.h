#pragma once
// Interface 0x46: tree lists. The style manager fills one with the names of its style sets.

#include <cstdint>

constexpr unsigned int TREE_CLEAR = 0x4601;
constexpr unsigned int TREE_ADD_ITEM = 0x4602;         // MSGS_TreeAddItem*
constexpr unsigned int TREE_SET_SEL_ITEM_NR = 0x4605;  // item number
constexpr unsigned int TREE_FIND_ITEM_NR = 0x4607;     // wide text -> item number

struct MSGS_TreeAddItem {
    const wchar_t* text;
    uint32_t data;
    uint32_t icon;
    uint32_t level;
    uint8_t open;
};
