#pragma once
// Interface 0x2e: the enumeration registry (gp slot 48) and its named enumerations, which turn
// value names (packed lists of wide strings) into numbers and back.

#include "fwkc/sdk/IMObject.h"
#include <cstdint>

constexpr unsigned int ENUM_REGISTER = 0x2e00; // MSGS_EnumRegister* -> the enumeration or 0
constexpr unsigned int ENUM_FIND = 0x2e01; // name -> enumeration or 0 (a-z folded)

constexpr unsigned int ENUM_GET_TABLES = 0x2e0a; // MSGS_EnumGetTables* -> 0
constexpr unsigned int ENUM_SET_TABLES = 0x2e0b; // MSGS_EnumTables* -> 0
constexpr unsigned int ENUM_GET_NAME = 0x2e14; // -> the name's text
constexpr unsigned int ENUM_NAME2VALUE = 0x2e15; // text -> value, -1 when absent
constexpr unsigned int ENUM_VALUE2NAME = 0x2e16; // value -> name, 0 when none
constexpr unsigned int ENUM_GET_LABEL = 0x2e1e; // -> the label's text
constexpr unsigned int ENUM_LABEL2VALUE = 0x2e1f; // text -> value, -1 when absent
constexpr unsigned int ENUM_VALUE2LABEL = 0x2e20; // value -> label, 0 when none

// The lists and the values table belong to the registering code and must outlive the
// enumeration. values: numbers ended by a negative one, or null (a value is then the 0-based
// position of its name).
struct MSGS_EnumRegister {
    const wchar_t* name;
    const wchar_t* names;
    const int32_t* values;
};

struct MSGS_EnumTables {
    const wchar_t* names;
    const wchar_t* labels;
    const int32_t* values;
};

// Where ENUM_GET_TABLES stores the three pointers; a null field is skipped.
struct MSGS_EnumGetTables {
    const wchar_t** names;
    const wchar_t** labels;
    const int32_t** values;
};

// Makes the registry and stores it in gp slot 48; a registry already there is released.
IMObject* MakeEnumMgr();
// An enumeration whose name and label are both name and whose labels are the names; null when
// name is null.
IMObject* MakeEnum(const wchar_t* name, const wchar_t* names, const int32_t* values);
