#pragma once
// Interface 0x6b: the print manager (gp slot 15). Optional: a caller tests the slot for null.

#include "fwkc/sdk/IMObject.h"

#include <cstdint>

class IStr;

constexpr unsigned int PR_STR_PRINT = 0x6b0d;  // MSGS_PrStrPrint*: prints a text -> 0

struct MSGS_PrStrPrint {
    IStr* text;
    const wchar_t* face;  // font file name
    int32_t size;
};
