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

// True for a key code that is a character of text: not a control character (C0, DEL, C1),
// not one of the framework's own key codes (arrows, pages and the like, 0xF000 on) and within
// Unicode. A typed code that is none of these is a command or nothing, never text: an Escape
// or a stray Control+key must not end up in a name or a document.
constexpr bool IsTextChar(uint32_t key)
{
    if (key < 0x20 || (key >= 0x7F && key < 0xA0))
        return false;
    return !(key >= 0xF000 && key <= 0xF8FF) && key <= 0x10FFFF;
}
