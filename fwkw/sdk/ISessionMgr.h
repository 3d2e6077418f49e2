#pragma once
// Interfaces 0x0a and 0x15: the session manager (gp slot 18) and the providers of properties.
// The core sends the ids below; the window system adds the rest of the interface.

// Sent by the metadata manager to an object after it changed one of the object's properties:
// param the address of the changed value, which the object applies; answers 0.
constexpr unsigned int SESSION_ENT_DATA_CHANGED = 0x0a25;

// Returns a pointer to the session settings record (32-bit words); the drawing context reads
// word 25: not 0 means anti-aliased one-pixel lines are allowed.
constexpr unsigned int SESSION_GET_DATA = 0x1500;
constexpr unsigned int SESSION_DATA_AA_WORD = 25;

// Asked by the fonts: the session's default font file name (wide text, an entry of the integer
// font manager's preferred list), used for every null or empty face name.
constexpr unsigned int SESSION_GET_DFLT_FONT_NAME = 0x1506;
// Sent once by the integer font manager when it is made: the session looks its default font up
// in the manager's preferred list and keeps its index. Answers 0.
constexpr unsigned int SESSION_FONT_MGR_INIT = 0x1507;
