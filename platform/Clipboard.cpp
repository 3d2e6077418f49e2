/*
 * Keeps each pasteboard's items under its own lock; the general one also hands its changes to the
 * installed mirror and asks it for newer content before a read.
 */
#include "platform/Clipboard.h"

#include <utility>

namespace platform {

namespace {

std::mutex g_mirrorLock;
ClipboardMirror* g_mirror = nullptr;

} // namespace

void SetClipboardMirror(ClipboardMirror* mirror)
{
    // Waits for a Put or Take in progress, so once null is set no call is still inside the old
    // mirror.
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
    if (m_general)
        Mirror();
}

void Pasteboard::AddItem(PasteItem item)
{
    std::lock_guard lock(m_lock);
    m_items.push_back(std::move(item));
    if (m_general)
        Mirror();
}

void Pasteboard::Mirror()
{
    // The caller already holds m_lock; Items takes the two locks in the same order, which avoids a
    // deadlock.
    std::lock_guard mirrorLock(g_mirrorLock);
    if (g_mirror)
        g_mirror->Put(m_items);
}

std::vector<PasteItem> Pasteboard::Items()
{
    std::lock_guard lock(m_lock);
    if (m_general) {
        std::lock_guard mirrorLock(g_mirrorLock);
        std::vector<PasteItem> taken;
        if (g_mirror && g_mirror->Take(taken))
            m_items = std::move(taken);
    }
    return m_items;
}

} // namespace platform
