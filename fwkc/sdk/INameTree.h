#pragma once
// Interface 0x24: name dictionaries from wide names to objects. The name tree keeps its entries
// sorted by name; the name list keeps them in definition order. Names compare with only the
// letters a to z folded. Positions are 0-based; -1 (0xFFFFFFFF in 32 bits) means no position.

#include "fwkc/sdk/IMObject.h"
#include <cstdint>

class INameTree : public IMObject { };

constexpr unsigned int NL_QUERY = 0x2400; // -> 1
constexpr unsigned int NL_COPY = 0x2401; // -> a new dictionary (also OBJ_COPY)
constexpr unsigned int NL_EMPTY = 0x2402; // -> 0
constexpr unsigned int NL_COUNT = 0x2403; // -> number of entries
constexpr unsigned int NL_REMOVE = 0x2404; // name -> see the classes
constexpr unsigned int NL_IX_REMOVE = 0x2405; // position -> the object (0 when owned)
constexpr unsigned int NL_DEFINE = 0x2406; // MSGS_NlDefine* -> the replaced object or 0
constexpr unsigned int NL_OBJECT = 0x2407; // name -> object, 0 when absent
constexpr unsigned int NL_NAME = 0x2408; // object -> its name, 0 when absent
constexpr unsigned int NL_IX_OBJECT = 0x2409; // position -> object, 0 past the end
constexpr unsigned int NL_IX_NAME = 0x240a; // position -> name, 0 past the end
constexpr unsigned int NL_GET_NAME_IDX = 0x240b; // name -> position or -1
constexpr unsigned int NL_GET_OBJ_IDX = 0x240c; // object -> position or -1
constexpr unsigned int NL_IX_REPLACE_OBJ = 0x240d; // MSGS_NlIxReplaceObj* -> old object, -1
constexpr unsigned int NL_IX_MOVE_ITEM = 0x240e; // MSGS_NlMoveItem* -> 1 or 0 (name list)
constexpr unsigned int NL_GET_INDEX = 0x240f; // -> the name list's index, no reference

struct MSGS_NlDefine {
    const wchar_t* name;
    IMObject* obj;
};

struct MSGS_NlIxReplaceObj {
    uint32_t index;
    IMObject* obj;
};

struct MSGS_NlMoveItem {
    uint32_t from;
    uint32_t to;
};

// A sorted tree that holds its objects without references.
INameTree* MakeNameTree();
// A sorted tree that owns its objects: it takes the reference given with NL_DEFINE, releases an
// object that leaves it and copies the objects when it is copied.
INameTree* MakeObjNameTree();
// An insertion-ordered list of names with an id index of objects; it holds no references.
INameTree* MakeNameList();
