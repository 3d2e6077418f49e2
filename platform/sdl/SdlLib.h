/*
 * Keeps one list of SDL2 function names and builds from it both the table of pointers and the code
 * that fills it, so the two cannot drift apart. The list takes a macro X and applies it to each
 * name: the struct passes FWK_LIB_POINTER to declare its members, while LoadSdl hands the list
 * itself to FWK_LIB_BINDER. A caller must test LoadSdl's result for null before using it;
 * OpenSdlDisplay and PointerOnScreen take a reference, so that test comes before them. A function
 * left out of the list has no member, and a call to it through the table does not compile.
 */
#pragma once
// The SDL2 functions that the SDL backend calls, loaded with the library when that backend is
// chosen (platform/SharedLib.h says why): Debian's SDL2 brings some forty more libraries (sound,
// Wayland, D-Bus...) into a process, which a headless run never uses. Typed from SDL's own
// headers.

#include "platform/SharedLib.h"

#include <SDL.h>
#include <SDL_syswm.h>

// SDL_BlitSurface is a macro naming SDL_UpperBlit, the function the library exports.
#define FWK_SDL_FUNCTIONS(X)                                                                       \
    X(SDL_AddEventWatch)                                                                           \
    X(SDL_CaptureMouse)                                                                            \
    X(SDL_CreateRGBSurfaceWithFormatFrom)                                                          \
    X(SDL_CreateSystemCursor)                                                                      \
    X(SDL_CreateWindow)                                                                            \
    X(SDL_DelEventWatch)                                                                           \
    X(SDL_DestroyWindow)                                                                           \
    X(SDL_EventState)                                                                              \
    X(SDL_FreeCursor)                                                                              \
    X(SDL_FreeSurface)                                                                             \
    X(SDL_GetClipboardText)                                                                        \
    X(SDL_GetCurrentVideoDriver)                                                                   \
    X(SDL_GetDisplayBounds)                                                                        \
    X(SDL_GetDisplayUsableBounds)                                                                  \
    X(SDL_GetError)                                                                                \
    X(SDL_GetGlobalMouseState)                                                                     \
    X(SDL_GetModState)                                                                             \
    X(SDL_GetMouseState)                                                                           \
    X(SDL_GetNumVideoDisplays)                                                                     \
    X(SDL_GetWindowFlags)                                                                          \
    X(SDL_GetWindowID)                                                                             \
    X(SDL_GetWindowPosition)                                                                       \
    X(SDL_GetWindowSize)                                                                           \
    X(SDL_GetWindowSurface)                                                                        \
    X(SDL_GetWindowWMInfo)                                                                         \
    X(SDL_HasClipboardText)                                                                        \
    X(SDL_HideWindow)                                                                              \
    X(SDL_Init)                                                                                    \
    X(SDL_LockSurface)                                                                             \
    X(SDL_PollEvent)                                                                               \
    X(SDL_PushEvent)                                                                               \
    X(SDL_Quit)                                                                                    \
    X(SDL_RaiseWindow)                                                                             \
    X(SDL_RegisterEvents)                                                                          \
    X(SDL_SetClipboardText)                                                                        \
    X(SDL_SetCursor)                                                                               \
    X(SDL_SetHint)                                                                                 \
    X(SDL_SetSurfaceBlendMode)                                                                     \
    X(SDL_SetWindowOpacity)                                                                        \
    X(SDL_SetWindowPosition)                                                                       \
    X(SDL_SetWindowResizable)                                                                      \
    X(SDL_SetWindowSize)                                                                           \
    X(SDL_SetWindowTitle)                                                                          \
    X(SDL_ShowWindow)                                                                              \
    X(SDL_StartTextInput)                                                                          \
    X(SDL_TLSCleanup)                                                                              \
    X(SDL_UnlockSurface)                                                                           \
    X(SDL_UpdateWindowSurfaceRects)                                                                \
    X(SDL_UpperBlit)                                                                               \
    X(SDL_free)

namespace platform {

// Members carry SDL's own names, so a call reads as it would with SDL linked in: X(SDL_Init) gives
// the member behind sdl->SDL_Init(SDL_INIT_VIDEO). This is also why the list must say
// SDL_UpperBlit: the preprocessor turns sdl.SDL_BlitSurface(...) into sdl.SDL_UpperBlit(...), and
// a member has to exist under that name. SDL's types, constants and pure macros, such as
// SDL_VERSION, come from the headers and need no entry. SDL_free is here because text from
// SDL_GetClipboardText must go back to SDL's allocator, which need not be the program's.
struct SdlLib {
    // Nothing separates the entries of the list, and no semicolon follows here, so each expansion
    // of FWK_LIB_POINTER has to be a complete member declaration. To add a function, add one
    // X(...) line above, with a backslash on each line but the last; member and binding both
    // follow from it. One name that the installed SDL2 does not export makes the whole load fail,
    // not just calls to that function, so a newly listed function raises the oldest SDL2 the
    // backend can start with.
    FWK_SDL_FUNCTIONS(FWK_LIB_POINTER)
};

// The table, loaded on the first call (from any thread); null when SDL2 or one of its functions
// cannot be loaded, which is reported once on standard error. The SDL backend then cannot start.
const SdlLib* LoadSdl();

} // namespace platform
