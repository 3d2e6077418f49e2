#pragma once
// Interface 0x6d: the pack manager (gp slot 23). It keeps the pack archives that were
// registered, in load order, and finds packs and their items by name or wildcard. Items are
// used in place: every item pointer it hands out points into a pack's bytes, which stay where
// they are for the manager's whole life. A pack's handle is the address of its first entry,
// 4 bytes past its magic. Records passed with a message belong to the sender.

#include "fwkc/sdk/IMObject.h"
#include <cstdint>

class IArray;

constexpr unsigned int PB_GET_LIST = 0x6d00;          // -> the pack list (IArray* of PackRecord)
constexpr unsigned int PB_LOAD = 0x6d01;              // wide file name -> 1 registered, 0 not
constexpr unsigned int PB_LOAD_MEM = 0x6d02;          // MSGS_PbLoadMem* -> 1 registered, 0 not
constexpr unsigned int PB_FIND = 0x6d03;              // MSGS_PbFind* -> pack handle or 0
constexpr unsigned int PB_ENUM = 0x6d04;              // MSGS_PbEnum* -> 0
constexpr unsigned int PB_ENUM_PACK = 0x6d05;         // answered by PB_ENUM targets: pack handle
constexpr unsigned int PB_FIND_ITEM = 0x6d06;         // MSGS_PbFindItem* -> item data or 0
constexpr unsigned int PB_ENUM_ITEMS = 0x6d07;        // MSGS_PbEnumItems* -> 0
constexpr unsigned int PB_ENUM_ITEM = 0x6d08;         // to PB_ENUM_ITEMS targets: MSGS_PbEnumItem*
constexpr unsigned int PB_FIND_ITEM_EX = 0x6d09;      // MSGS_PbFindItemEx* -> item data or 0
constexpr unsigned int PB_FIND_BLOCK_IMAGE = 0x6d0a;  // MSGS_PbFindBlockImage* -> new IImage* or 0

// The name of every pack registered from memory.
constexpr const wchar_t* PB_MEM_PACK_NAME = L"packrsc";
// Characters of a pack name, terminator included.
constexpr unsigned int PB_NAME_CHARS = 260;

// One registered pack; PB_GET_LIST answers an array of these, in load order.
struct PackRecord {
    const unsigned char* entries;  // the pack's handle: its first entry
    uint32_t inMemory;             // 0: a file the manager mapped and owns; 1: the caller's block
    uint32_t size;                 // bytes of the whole pack, magic included
    wchar_t name[PB_NAME_CHARS];   // file name without folder and type, or "packrsc"
};

struct MSGS_PbLoadMem {
    const unsigned char* block;  // a pack, magic first; the caller keeps it alive
    uint32_t size;
};

struct MSGS_PbFind {
    const wchar_t* name;  // compared with letters a to z folded
    uint32_t* size;       // or null; receives the pack's size only when it is found
};

struct MSGS_PbEnum {
    const wchar_t* wildcard;  // or null for every pack
    IMObject* target;         // sent (msg, pack handle) for each pack that matches
    uint32_t msg;
};

struct MSGS_PbFindItem {
    const unsigned char* pack;  // a pack handle
    const wchar_t* name;
    uint32_t* size;  // or null; receives the stored size, 0 when not found
};

struct MSGS_PbEnumItems {
    const unsigned char* pack;  // a pack handle
    const wchar_t* wildcard;    // or null for every item
    IMObject* target;           // sent PB_ENUM_ITEM for each item that matches
};

struct MSGS_PbEnumItem {
    const unsigned char* pack;
    const unsigned char* data;  // the item's data as stored
    uint32_t storedSize;
    uint32_t unpackedSize;  // differs from the stored size when the data is a zlib stream
};

struct MSGS_PbFindItemEx {
    const wchar_t* wildcard;  // pack names to search, or null for every pack
    const wchar_t* name;
    uint32_t* size;  // or null; receives the stored size, 0 when not found
};

struct MSGS_PbFindBlockImage {
    const wchar_t* wildcard;  // pack names to search, or null for every pack
    const wchar_t* name;
};

class IPackMgr : public IMObject {};

// Makes the pack manager and stores it in gp slot 23.
IPackMgr* MakePackMgr();

// Registers the built-in pack with the manager in slot 23 and tells the window manager (slot 3),
// which lets the resource and menu managers read their scripts from every pack. Defined in the
// library fwkrsc, which holds the built-in pack; a program that calls it links that library.
void LoadDefaultResources();
