// The peer of the installer's start-up benchmark: a bare SDL2 program that opens one window of
// the wizard's size, fills it and shows that one frame, then ends; with --stay it keeps the
// window until it is ended, so that a watcher can see the frame.

#include <SDL.h>

#include <cstring>

int main(int argc, char** argv)
{
    // As the installer's SDL2 backend does: the window's own framebuffer, no renderer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return 1;
    SDL_Window* w = SDL_CreateWindow("Setup", 100, 100, 702, 473, SDL_WINDOW_SHOWN);
    if (!w)
        return 1;
    SDL_Surface* s = SDL_GetWindowSurface(w);
    auto draw = [&] {
        SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 255, 255, 255));
        SDL_UpdateWindowSurface(w);
    };
    if (s)
        draw();
    if (s && argc > 1 && std::strcmp(argv[1], "--stay") == 0) {
        // A frame shown before the window was mapped is lost on X11: draw again when exposed.
        SDL_Event e;
        while (SDL_WaitEvent(&e) && e.type != SDL_QUIT) {
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED)
                draw();
        }
    }
    SDL_DestroyWindow(w);
    SDL_Quit();
    return s ? 0 : 1;
}
