#include "platform/sdl/SdlClipboard.h"

#include "platform/sdl/X11Clipboard.h"

#include <mutex>

namespace platform {

namespace {

// Text through SDL. SDL keeps no flavours but text, so the richer copy in this process stays
// current until another program changes the desktop's text.
class SdlTextMirror final : public ClipboardMirror {
public:
    explicit SdlTextMirror(const SdlLib& sdl)
        : m_sdl(sdl)
    {
    }
    void Put(const std::vector<PasteItem>& items) override
    {
        for (const PasteItem& item : items) {
            for (const Flavour& f : item) {
                if (f.type != FLAVOUR_UTF8_TEXT)
                    continue;
                m_mirrored.assign(f.data.begin(), f.data.end());
                m_haveMirrored = true;
                m_sdl.SDL_SetClipboardText(m_mirrored.c_str());
                return;
            }
        }
    }
    bool Take(std::vector<PasteItem>& items) override
    {
        if (!m_sdl.SDL_HasClipboardText())
            return false;
        char* text = m_sdl.SDL_GetClipboardText();
        if (!text)
            return false;
        std::string now = text;
        m_sdl.SDL_free(text);
        if (m_haveMirrored && now == m_mirrored)
            return false;
        m_mirrored = now;
        m_haveMirrored = true;
        items = { { Flavour { FLAVOUR_UTF8_TEXT, std::vector<uint8_t>(now.begin(), now.end()) } } };
        return true;
    }

private:
    const SdlLib& m_sdl;
    std::string m_mirrored; // the text last given to or taken from the desktop's clipboard
    bool m_haveMirrored = false;
};

// The X11 selection when an X server answers at the first use, SDL's text otherwise.
class DesktopClipboard final : public ClipboardMirror {
public:
    explicit DesktopClipboard(const SdlLib& sdl)
        : m_sdl(sdl)
    {
    }
    void Put(const std::vector<PasteItem>& items) override { Chosen().Put(items); }
    bool Take(std::vector<PasteItem>& items) override { return Chosen().Take(items); }

private:
    ClipboardMirror& Chosen()
    {
        std::call_once(m_once, [this] {
            m_x11 = StartX11Clipboard();
            if (!m_x11)
                m_text = std::make_unique<SdlTextMirror>(m_sdl);
        });
        return m_x11 ? static_cast<ClipboardMirror&>(*m_x11) : *m_text;
    }

    const SdlLib& m_sdl;
    std::once_flag m_once;
    std::unique_ptr<ClipboardMirror> m_x11;
    std::unique_ptr<ClipboardMirror> m_text;
};

} // namespace

std::unique_ptr<ClipboardMirror> MakeDesktopClipboard(const SdlLib& sdl)
{
    return std::make_unique<DesktopClipboard>(sdl);
}

} // namespace platform
