#pragma once
// Pasteboards: the general clipboard and the data of a drop. A pasteboard holds items, each
// with its data under one or more flavours (a type name and bytes), in the order they were put.
// Both backends keep the general clipboard in this process; when a backend can reach the
// desktop's clipboard it mirrors the items there and reads what other programs put there.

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

// The flavours that the desktop's clipboard exchanges (platform/ClipTargets.h maps them).
inline constexpr const char* FLAVOUR_UTF8_TEXT = "public.utf8-plain-text";
inline constexpr const char* FLAVOUR_URL = "public.url";           // UTF-8
inline constexpr const char* FLAVOUR_FILE_URL = "public.file-url"; // UTF-8 "file:" URL
inline constexpr const char* FLAVOUR_TIFF = "public.tiff";
inline constexpr const char* FLAVOUR_PNG = "public.png";

// The desktop's clipboard as far as a backend reaches it. Called under the mirror lock
// (SetClipboardMirror), from any thread that uses the general clipboard.
class ClipboardMirror {
public:
    virtual ~ClipboardMirror() = default;
    // The general clipboard now holds these items: the desktop's clipboard is taken for them
    // (what of them the desktop can carry).
    virtual void Put(const std::vector<PasteItem>& items) = 0;
    // True, with the items, when another program has put something on the desktop's clipboard
    // since this process last put or took: its content replaces this process's. False while
    // this process's items are current.
    virtual bool Take(std::vector<PasteItem>& items) = 0;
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
    // A copy of the items; the general clipboard first takes what another program put on the
    // desktop's clipboard since this process last wrote it.
    std::vector<PasteItem> Items();

private:
    void Mirror();

    bool m_general;
    std::mutex m_lock;
    std::vector<PasteItem> m_items;
};

// The process's general clipboard.
Pasteboard& GeneralClipboard();
// A backend installs its mirror when it starts and removes it (null) when it ends.
void SetClipboardMirror(ClipboardMirror* mirror);

} // namespace platform
