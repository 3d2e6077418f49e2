/*
 * Keeps at most one drop open and holds early HTML aside by window; finished drops are appended to
 * the caller's list, and delivering them is left to the caller.
 */
#include "platform/sdl/DropGather.h"

#include <utility>

namespace platform {

void DropGather::Begin(WindowId window, std::vector<Drop>& out)
{
    // A drop SDL began and never completed ends here: what it carried is not lost.
    Complete(m_open, out);
    // Set after Complete has emptied m_items, so waiting HTML comes first in the new drop.
    m_open = window;
    for (auto it = m_waiting.begin(); it != m_waiting.end();) {
        if (it->window == window) {
            m_items.push_back(std::move(it->item));
            it = m_waiting.erase(it);
        } else {
            ++it;
        }
    }
}

void DropGather::Item(WindowId window, DropItem item, std::vector<Drop>& out)
{
    if (window && window == m_open) {
        m_items.push_back(std::move(item));
        return;
    }
    out.push_back({ window, { std::move(item) } });
}

void DropGather::Complete(WindowId window, std::vector<Drop>& out)
{
    if (!m_open || window != m_open)
        return;
    // A drop that gathered nothing closes without a result; otherwise the exchange leaves m_items
    // empty for the next one.
    m_open = 0;
    if (!m_items.empty())
        out.push_back({ window, std::exchange(m_items, {}) });
}

void DropGather::Html(WindowId window, std::u32string html, double now)
{
    DropItem item { DROP_HTML, std::move(html) };
    // HTML arriving during its drop joins at once; otherwise, arriving at 10.0, it waits until
    // 10.5.
    if (window && window == m_open)
        m_items.push_back(std::move(item));
    else
        m_waiting.push_back({ window, std::move(item), now + HTML_WAIT });
}

void DropGather::Expire(double now, std::vector<Drop>& out)
{
    for (auto it = m_waiting.begin(); it != m_waiting.end();) {
        if (it->until <= now) {
            out.push_back({ it->window, { std::move(it->item) } });
            it = m_waiting.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace platform
