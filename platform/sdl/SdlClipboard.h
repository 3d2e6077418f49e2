#pragma once
// The desktop's clipboard through SDL2: text only. The SDL backend installs it as the general
// clipboard's mirror while it runs.

#include "platform/Clipboard.h"

namespace platform {

ClipboardMirror& SdlClipboardMirror();

} // namespace platform
