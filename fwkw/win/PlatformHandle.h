#pragma once
// Platform windows travel in the framework's records (DEVICE, image refresh) as pointer-sized
// handles: the platform's window id.

#include "platform/Platform.h"

#include <cstdint>

inline void* WindowHandle(platform::WindowId id)
{
    return reinterpret_cast<void*>(static_cast<uintptr_t>(id));
}

inline platform::WindowId WindowIdOf(const void* handle)
{
    return static_cast<platform::WindowId>(reinterpret_cast<uintptr_t>(handle));
}
