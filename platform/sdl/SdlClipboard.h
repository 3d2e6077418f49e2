#pragma once
// The desktop's clipboard through SDL2: text only. The SDL backend installs it as the general
// clipboard's mirror while it runs.

#include "platform/Clipboard.h"
#include "platform/sdl/SdlLib.h"

namespace platform {

// The mirror; it calls SDL through SDL, the program's one table of SDL's functions.
ClipboardMirror& SdlClipboardMirror(const SdlLib& sdl);

} // namespace platform
