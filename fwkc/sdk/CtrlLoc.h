#pragma once
// CTRLLOC: where a control sits in its parent, given to every control factory and read from a
// dialog description by the services toolbox (SVC_SCAN_CTL_LOC). The text form is a location
// keyword, then x1, y1, x2, y2 and the size; an x2 or y2 of 0 or more is a width or height.

#include <cstdint>

// Location types.
constexpr uint32_t LOC_ALL = 0;
constexpr uint32_t LOC_LEFT = 1;
constexpr uint32_t LOC_TOP = 2;
constexpr uint32_t LOC_RIGHT = 3;
constexpr uint32_t LOC_BOTTOM = 4;
constexpr uint32_t LOC_CENTERED = 5;
constexpr uint32_t LOC_PARENT = 0x10;
constexpr uint32_t LOC_SCALED = 0x11;
constexpr uint32_t LOC_ABSOLUTE = 0x12; // no keyword
constexpr uint32_t LOC_ARECT = 0x13;

struct CTRLLOC {
    uint32_t type; // LOC_*
    float x1;
    float y1;
    float x2;
    float y2;
    uint32_t size;
};
