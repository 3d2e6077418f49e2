#pragma once
// The control characters the text controls take as commands when typed with Control (or
// Command): Control+A selects all, +C copies, +P prints, +V pastes, +X cuts. A line feed arrives
// as Control+J or from a paste, and the single-line controls take it as Return.

#include <cstdint>

constexpr uint32_t KEY_SELECT_ALL = 1;
constexpr uint32_t KEY_COPY = 3;
constexpr uint32_t KEY_LINE_FEED = 10;
constexpr uint32_t KEY_PRINT = 16;
constexpr uint32_t KEY_PASTE = 22;
constexpr uint32_t KEY_CUT = 24;
