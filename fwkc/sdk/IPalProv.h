#pragma once
// Interface 0x39: an outside palette provider. The palette manager hands it every reference to
// a palette id of 16 or more, as the reference minus 0x1000.

#include "fwkc/sdk/IMObject.h"
#include <cstdint>

constexpr unsigned int PALPROV_IS_READY = 0x3900; // none -> non-zero when it can answer
constexpr unsigned int PALPROV_LOOKUP = 0x3901; // reference - 0x1000 -> colour value
constexpr unsigned int PALPROV_SET_COLOR = 0x3902; // MSGS_PalSetColor* -> non-zero when stored
