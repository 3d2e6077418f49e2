#pragma once
// The ids of interface 0x6e that the second font system shares with the integer font system.
// They belong to the integer font system's header; this file stands in for it until that
// header is in the tree, and then includes it instead.

#include "fwkc/sdk/IMObject.h"

constexpr unsigned int INTFONT_MAKE_FONT = 0x6e01;
constexpr unsigned int FTFONT_GET_FACE_NAME = 0x6e15;
constexpr unsigned int FTFONT_SET_TEXT_STYLE = 0x6e16;
constexpr unsigned int FTFONT_SET_TEXT_POS = 0x6e17;
constexpr unsigned int FTFONT_GET_TEXT_POS = 0x6e18;
constexpr unsigned int FTFONT_GET_METRIC1 = 0x6e19;
constexpr unsigned int FTFONT_GET_METRIC2 = 0x6e1a;
constexpr unsigned int FTFONT_LIMITED_SPAN_WIDTH = 0x6e29;
constexpr unsigned int FTFONT_DRAW_SPAN = 0x6e2a;
constexpr unsigned int INTFONT_GET_FONT_FACE = 0x6ec8;
constexpr unsigned int INTFONT_LOAD_FONT_FILE = 0x6ec9;
