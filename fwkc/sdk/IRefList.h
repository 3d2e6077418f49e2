#pragma once
// Interface 0x2f: the handle table (gp slot 90). It hands out small integer handles for
// pointers, so that code which can only carry an integer can refer to an object. Handle 0 means
// no handle.

#include "fwkc/sdk/IMObject.h"

constexpr unsigned int REF_ADD = 0x2f00; // pointer -> new handle, 0 when the table is full
constexpr unsigned int REF_GET = 0x2f01; // handle -> pointer, 0 when free or out of range
constexpr unsigned int REF_DEL = 0x2f02; // handle -> 0; the handle becomes free

// A table of that many slots (usable handles 1 to slots - 1), or null when the slots cannot be
// had. The caller stores it in gp slot 90.
IMObject* MakeRefList(unsigned int slots);
