#pragma once
// Interface 0x23: the string list, a growing packed list of wide strings (each ended by 0, then
// one more 0) with a count of its strings. Positions are 0-based unless marked 1-based.

#include "fwkc/sdk/IMObject.h"
#include <cstdint>

class IStrList : public IMObject { };

constexpr unsigned int STRLIST_IS_STR_LIST = 0x2300; // -> 1
constexpr unsigned int STRLIST_EMPTY = 0x2301; // -> 0
constexpr unsigned int STRLIST_COUNT = 0x2302; // -> count
constexpr unsigned int STRLIST_COPY = 0x2303; // -> a new list
constexpr unsigned int STRLIST_GET_BUFFER = 0x2304; // -> the packed list
constexpr unsigned int STRLIST_GET_STR = 0x2305; // position -> string or 0
constexpr unsigned int STRLIST_FIND_STR = 0x2306; // string -> 1-based position or 0
constexpr unsigned int STRLIST_APPEND = 0x2307; // string -> 1-based position, 0 failed
constexpr unsigned int STRLIST_CONCAT = 0x2308; // string -> strings + 1, 0 failed
constexpr unsigned int STRLIST_DELETE = 0x2309; // position -> 0
constexpr unsigned int STRLIST_NEXT = 0x230a; // string of the list -> the next one
constexpr unsigned int STRLIST_CONTAINS = 0x230b; // MSGS_StrListContains* -> 1-based or 0
constexpr unsigned int STRLIST_INSERT
    = 0x230c; // MSGS_StrListInsert* -> 1-based if appended, else 0
constexpr unsigned int STRLIST_SWAP_ITEMS = 0x230d; // MSGS_StrListPair* {a, b} -> 1 or 0
constexpr unsigned int STRLIST_MOVE_ITEM = 0x230e; // MSGS_StrListPair* {from, to} -> 1 or 0

struct MSGS_StrListContains {
    const wchar_t* str;
    uint8_t evenOnly; // nonzero: test only the strings at 1-based positions 2, 4, ...
};

struct MSGS_StrListInsert {
    const wchar_t* str;
    uint32_t position;
};

struct MSGS_StrListPair {
    uint32_t a; // from
    uint32_t b; // to
};

// An empty list with a buffer of 5200 bytes, or null when the buffer cannot be had.
IStrList* MakeStrList();
