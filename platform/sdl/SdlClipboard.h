#pragma once
// The desktop's clipboard for the SDL backend, which installs it as the general clipboard's
// mirror while it runs. Under X11 (an X server named by DISPLAY, XWayland included) every kind
// the desktop exchanges goes through the X11 selection (platform/sdl/X11Clipboard.h); without
// one (Wayland alone) text goes through SDL, and nothing else leaves the process.

#include "platform/Clipboard.h"
#include "platform/sdl/SdlLib.h"

#include <memory>

namespace platform {

// The mirror; the X server is reached on the first use of the clipboard, not before.
std::unique_ptr<ClipboardMirror> MakeDesktopClipboard(const SdlLib& sdl);

} // namespace platform
