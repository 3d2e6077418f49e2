#include "platform/Clipboard.h"

#include <utility>

namespace platform {

namespace {

std::mutex g_mirrorLock;
ClipboardMirror* g_mirror = nullptr;

} // namespace

void SetClipboardMirror(ClipboardMirror* mirror)
{
    std::lock_guard lock(g_mirrorLock);
    g_mirror = mirror;
}

Pasteboard& GeneralClipboard()
{
    static Pasteboard clipboard(true);
    return clipboard;
}

void Pasteboard::Clear()
{
    std::lock_guard lock(m_lock);
    m_items.clear();
}

void Pasteboard::AddItem(PasteItem item)
{
    std::lock_guard lock(m_lock);
    if (m_general) {
        for (const Flavour& f : item) {
            if (f.type != FLAVOUR_UTF8_TEXT)
                continue;
            std::lock_guard mirrorLock(g_mirrorLock);
            m_mirrored.assign(f.data.begin(), f.data.end());
            m_haveMirrored = true;
            if (g_mirror)
                g_mirror->PutText(m_mirrored);
        }
    }
    m_items.push_back(std::move(item));
}

std::vector<PasteItem> Pasteboard::Items()
{
    std::lock_guard lock(m_lock);
    if (m_general)
        Synchronise();
    return m_items;
}

void Pasteboard::Synchronise()
{
    std::lock_guard mirrorLock(g_mirrorLock);
    std::string text;
    if (!g_mirror || !g_mirror->GetText(text))
        return;
    // Only a change made by another program replaces what this process put: the desktop keeps
    // no flavours but text, and the richer copy here must win while it is current.
    if (m_haveMirrored && text == m_mirrored)
        return;
    m_mirrored = text;
    m_haveMirrored = true;
    m_items.clear();
    m_items.push_back(
        { Flavour { FLAVOUR_UTF8_TEXT, std::vector<uint8_t>(text.begin(), text.end()) } });
}

} // namespace platform
