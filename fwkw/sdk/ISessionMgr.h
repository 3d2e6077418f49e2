#pragma once
// Interfaces 0x0a and 0x15: the session manager (gp slot 18) and the providers of properties.
// The core sends the ids below; the window system adds the rest of the interface.

// Sent by the metadata manager to an object after it changed one of the object's properties:
// param the address of the changed value, which the object applies; answers 0.
constexpr unsigned int SESSION_ENT_DATA_CHANGED = 0x0a25;

constexpr unsigned int SESSION_GET_DATA = 0x1500;       // -> the session record
constexpr unsigned int SESSION_FONT_MGR_INIT = 0x1507;  // the integer font manager is ready -> 0
