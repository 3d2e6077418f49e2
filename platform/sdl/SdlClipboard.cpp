#include "platform/sdl/SdlClipboard.h"

namespace platform {

namespace {

class SdlMirror final : public ClipboardMirror {
public:
    explicit SdlMirror(const SdlLib& sdl)
        : m_sdl(sdl)
    {
    }
    void PutText(const std::string& utf8) override { m_sdl.SDL_SetClipboardText(utf8.c_str()); }
    bool GetText(std::string& utf8) override
    {
        if (!m_sdl.SDL_HasClipboardText())
            return false;
        char* text = m_sdl.SDL_GetClipboardText();
        if (!text)
            return false;
        utf8 = text;
        m_sdl.SDL_free(text);
        return true;
    }

private:
    const SdlLib& m_sdl;
};

} // namespace

ClipboardMirror& SdlClipboardMirror(const SdlLib& sdl)
{
    static SdlMirror mirror(sdl);
    return mirror;
}

} // namespace platform
