#pragma once
// Interface 0x29: the attribute registry (gp slot 34) maps attribute ids to factory functions;
// the same family names the questions that the object database asks of attribute objects.

#include "fwkc/sdk/IMObject.h"
#include <cstdint>

// Makes a new attribute object from one pointer-sized parameter; null on failure.
using AtrFactory = IMObject* (*)(void* param);

constexpr unsigned int ATRMGR_REG_FACTORY = 0x2901; // MSGS_AtrRegFactory* -> 0
constexpr unsigned int ATRMGR_MAKE_ATR = 0x2902; // MSGS_AtrMakeAtr* -> new object or 0

// Asked of attribute objects by the database; the attribute classes answer them.
constexpr unsigned int ATRMGR_GET_EVENT_ID = 0x2944; // event attribute (kind 4) -> event id
constexpr unsigned int ATRMGR_GET_EVENT_TYPE = 0x29ca; // event attribute (kind 4) -> event type
constexpr unsigned int ATRMGR_MATCH_TAG = 0x29cd; // MSGS_AtrMatchTag* -> nonzero on match

struct MSGS_AtrRegFactory {
    AtrFactory factory;
    uint32_t id;
};

struct MSGS_AtrMakeAtr {
    uint32_t id;
    void* param;
};

struct MSGS_AtrMatchTag {
    const wchar_t* tag;
    const wchar_t* name;
};

// Makes the registry and stores it in gp slot 34 (a registry already there is released).
IMObject* MakeAtrMgr();
