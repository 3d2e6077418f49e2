#pragma once
// One drop, one event. A drop comes in pieces: SDL_DROPBEGIN, one SDL_DROPFILE or
// SDL_DROPTEXT per item, then SDL_DROPCOMPLETE (from SDL under Wayland; under X11 the drag
// tracker reads the drop's data itself and hands over the same pieces, SdlXdnd.h); the HTML of
// a drag from another X client comes beside them, most often just before the drop's own
// pieces, as it was asked for first. DropGather joins what belongs to one drop on one window into one list of
// items. HTML that finds no drop of SDL's to join (a source that offers nothing SDL takes, or
// answers late) is delivered on its own once it has waited HTML_WAIT seconds.

#include "platform/Window.h"

#include <vector>

namespace platform {

class DropGather {
public:
    static constexpr double HTML_WAIT = 0.5;

    struct Drop {
        WindowId window = 0;
        std::vector<DropItem> items;
    };

    // SDL_DROPBEGIN: the drop takes the HTML that waits for the window.
    void Begin(WindowId window, std::vector<Drop>& out);
    // SDL_DROPFILE, SDL_DROPTEXT: an item of the drop begun on the window; without one (an SDL
    // that does not say when a drop begins) the item is a drop of its own.
    void Item(WindowId window, DropItem item, std::vector<Drop>& out);
    // SDL_DROPCOMPLETE: the drop with everything it gathered.
    void Complete(WindowId window, std::vector<Drop>& out);
    // The HTML of a drop on the window; now on the loop's clock, in seconds.
    void Html(WindowId window, std::u32string html, double now);
    // HTML that waited too long for its drop.
    void Expire(double now, std::vector<Drop>& out);

private:
    struct Waiting {
        WindowId window;
        DropItem item;
        double until;
    };

    WindowId m_open = 0;            // the window whose drop SDL began
    std::vector<DropItem> m_items;  // what that drop gathered so far
    std::vector<Waiting> m_waiting; // HTML not yet part of a drop
};

} // namespace platform
