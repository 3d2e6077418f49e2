#pragma once
// Interface 0x0a: the notice that the metadata manager sends to an object whose property it
// changed. The session manager and the style manager answer it; the rest of the session
// manager's interface is in fwkw/sdk/ISessionMgr.h.

// Sent by the metadata manager to an object after it changed one of the object's properties:
// param the address of the changed value, which the object applies; answers 0.
constexpr unsigned int SESSION_ENT_DATA_CHANGED = 0x0a25;
