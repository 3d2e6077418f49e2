#include "platform/sdl/SdlClipboard.h"

#include <SDL.h>

namespace platform {

namespace {

class SdlMirror final : public ClipboardMirror {
public:
    void PutText(const std::string& utf8) override { SDL_SetClipboardText(utf8.c_str()); }
    bool GetText(std::string& utf8) override
    {
        if (!SDL_HasClipboardText())
            return false;
        char* text = SDL_GetClipboardText();
        if (!text)
            return false;
        utf8 = text;
        SDL_free(text);
        return true;
    }
};

} // namespace

ClipboardMirror& SdlClipboardMirror()
{
    static SdlMirror mirror;
    return mirror;
}

} // namespace platform
