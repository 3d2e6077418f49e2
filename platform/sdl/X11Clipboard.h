#pragma once
// The desktop's clipboard on X11: the CLIPBOARD selection, owned from a hidden window of a
// connection of our own that a thread of its own serves, so that other programs get what this
// process copied whatever its main thread is doing. It answers TARGETS, TIMESTAMP and every
// kind platform/ClipTargets.h makes of the general clipboard's items, sending large data in
// pieces (INCR); and it reads those kinds back from the program that owns the selection, in
// pieces too. The thread alone makes calls on the connection; the clipboard's callers wait for
// it under a lock of this object's own.

#include "platform/Clipboard.h"

#include <memory>

namespace platform {

// The mirror, with its connection and thread started; null when no X server answers (DISPLAY
// unset, as under Wayland without XWayland) or libX11 cannot be loaded. Its destruction stops
// the thread and closes the connection, which gives up the selection.
std::unique_ptr<ClipboardMirror> StartX11Clipboard();

} // namespace platform
