#pragma once
// Pasteboards: the general clipboard and the data of a drop. A pasteboard holds items, each
// with its data under one or more flavours (a type name and bytes), in the order they were put.
// Both backends keep the general clipboard in this process; when a backend can reach the
// desktop's clipboard it mirrors text into it and reads text that other programs put there.

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

struct Flavour {
    std::string type;
    std::vector<uint8_t> data;
};

using PasteItem = std::vector<Flavour>;

// The flavour of UTF-8 text, the one the desktop's clipboard mirror exchanges.
inline constexpr const char* FLAVOUR_UTF8_TEXT = "public.utf8-plain-text";

// The desktop's clipboard as far as a backend reaches it: text only, UTF-8, loop thread only.
class ClipboardMirror {
public:
    virtual ~ClipboardMirror() = default;
    virtual void PutText(const std::string& utf8) = 0;
    // False when the desktop's clipboard holds no text.
    virtual bool GetText(std::string& utf8) = 0;
};

// Any thread: the items are guarded by the pasteboard's own lock.
class Pasteboard {
public:
    explicit Pasteboard(bool general = false)
        : m_general(general)
    {
    }
    void Clear();
    void AddItem(PasteItem item);
    // A copy of the items; the general clipboard first takes text that another program put on
    // the desktop's clipboard since this process last wrote it.
    std::vector<PasteItem> Items();

private:
    void Synchronise();

    bool m_general;
    std::mutex m_lock;
    std::vector<PasteItem> m_items;
    std::string m_mirrored; // the text last given to or taken from the desktop's clipboard
    bool m_haveMirrored = false;
};

// The process's general clipboard.
Pasteboard& GeneralClipboard();
// A backend installs its mirror when it starts and removes it (null) when it ends.
void SetClipboardMirror(ClipboardMirror* mirror);

} // namespace platform
