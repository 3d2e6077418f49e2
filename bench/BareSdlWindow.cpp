// The peer of the installer's start-up benchmark: a bare SDL2 program that opens one window of
// the wizard's size, fills it and shows that one frame, then ends.

#include <SDL.h>

int main(int, char**)
{
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return 1;
    SDL_Window* w = SDL_CreateWindow("Setup", 100, 100, 702, 473, SDL_WINDOW_SHOWN);
    if (!w)
        return 1;
    SDL_Surface* s = SDL_GetWindowSurface(w);
    if (s) {
        SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 255, 255, 255));
        SDL_UpdateWindowSurface(w);
    }
    SDL_DestroyWindow(w);
    SDL_Quit();
    return s ? 0 : 1;
}
