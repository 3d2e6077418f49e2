#pragma once
// The platform layer: everything the framework needs from the machine it runs on, in plain C++.
// Nothing here knows the framework's objects or messages; the layers above reach the platform
// only through this header.
//
// Run loop: the main thread's loop with repeating timers, sources that any thread may signal,
// nested runs, and a fake clock for tests (platform/Clock.h, platform/RunLoop.h).
//
// Windows, input events, clipboard, shell services and machine facts join here with the
// window backends.

#include "platform/Clock.h"
#include "platform/RunLoop.h"
