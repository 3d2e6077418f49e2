#pragma once
// Interface 0x22: the id index, a table from small unsigned ids to pointer-sized values (object
// pointers, function pointers, offsets), where 0 marks a free id. It grows on demand and tells
// subscribers through the main message queue (gp slot 11) when the value at an id changes.

#include "fwkc/sdk/IMObject.h"
#include <cstdint>

constexpr unsigned int IDX_QUERY = 0x2200; // -> 1
constexpr unsigned int IDX_DATA_PTR = 0x2201; // -> the table (uintptr_t values)
constexpr unsigned int IDX_GET_ITEM = 0x2202; // id -> value, 0 beyond the table
constexpr unsigned int IDX_SET_ITEM = 0x2203; // MSGS_IdxItem* -> 1 stored, 0 failed
constexpr unsigned int IDX_FIND = 0x2204; // value -> lowest id holding it, or 0
constexpr unsigned int IDX_REMOVE = 0x2205; // id -> 0; the id becomes free
constexpr unsigned int IDX_COPY = 0x2206; // -> new index, without subscribers
constexpr unsigned int IDX_EMPTY = 0x2207; // -> 0
constexpr unsigned int IDX_NEW = 0x2208; // MSGS_IdxItem* -> 1, or 0 when taken
constexpr unsigned int IDX_CHANGE = 0x2209; // MSGS_IdxItem* -> 1 changed, else 0
constexpr unsigned int IDX_MSG = 0x220a; // MSGS_IdxMsg* -> the object's answer
constexpr unsigned int IDX_SET_CHANGE_NOTIFY = 0x220b; // MSGS_IdxNotify* -> 1 added, 0 there
constexpr unsigned int IDX_CLEAR_CHANGE_NOTIFY = 0x220c; // MSGS_IdxClearNotify* -> 0
constexpr unsigned int IDX_CHANGED = 0x220d; // posted to subscribers: MSGS_IdxChanged*
constexpr unsigned int IDX_MOVE_ITEM = 0x220f; // MSGS_IdxPair* {from, to} -> 1 or 0
constexpr unsigned int IDX_SWAP_ITEMS = 0x2210; // MSGS_IdxPair* {a, b} -> 1 or 0

// Codes of change notices; a subscriber hears a notice when its mask shares a bit with the code.
constexpr uint32_t IDX_NOTIFY_SET = 1; // IDX_SET_ITEM, IDX_MOVE_ITEM, IDX_SWAP_ITEMS
constexpr uint32_t IDX_NOTIFY_CHANGE = 2; // IDX_CHANGE
constexpr uint32_t IDX_NOTIFY_REMOVE = 4; // IDX_REMOVE

struct MSGS_IdxItem {
    uint32_t id;
    uintptr_t value;
};

struct MSGS_IdxMsg {
    uint32_t id;
    uint32_t msg;
    void* param;
};

// The target is not referenced: it clears its record before it goes.
struct MSGS_IdxNotify {
    IMObject* target;
    uint32_t id;
    uint32_t mask;
};

struct MSGS_IdxClearNotify {
    IMObject* target;
    uint32_t id;
};

// Payload of IDX_CHANGED: the id and the subscriber's own mask.
struct MSGS_IdxChanged {
    uint32_t id;
    uint32_t mask;
};

struct MSGS_IdxPair {
    uint32_t a; // from
    uint32_t b; // to
};

// An index of size free ids that grows in multiples of grow; null when grow is 0 or the table
// cannot be had.
IMObject* MakeIndex(unsigned int size, unsigned int grow);
