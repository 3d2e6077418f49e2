#pragma once
// The platform layer: everything the framework needs from the machine it runs on, in plain C++.
// Nothing here knows the framework's objects or messages; the layers above reach the platform
// only through this header.
//
// Run loop: the main thread's loop with repeating timers, sources that any thread may signal,
// nested runs, and a fake clock for tests (platform/Clock.h, platform/RunLoop.h).
//
// Windows: one interface over the desktop's windows and input, with a headless backend (memory
// surfaces, a driver for tests) and an SDL2 one (platform/Window.h). The headless driver itself
// is in platform/headless/HeadlessBackend.h. Clipboard, shell services and machine facts join
// here later.

#include "platform/Clock.h"
#include "platform/RunLoop.h"
#include "platform/Window.h"
