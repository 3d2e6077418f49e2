#pragma once
// The general clipboard's items as the desktop's clipboard carries them: named kinds of data
// (X11 selection targets, which are MIME types or the old names such as UTF8_STRING), and back.
// Plain data, no display: the X11 selection code (platform/sdl/X11Clipboard.h) moves the bytes.
//
//   UTF8_STRING, text/plain;charset=utf-8   the items' text, or else their URLs one a line
//   text/uri-list                           every URL and file URL, one an item, CR LF after each
//   image/png, image/tiff                   the items' image
// Read back, STRING (Latin-1) is taken too when no UTF-8 text is offered.

#include "platform/Clipboard.h"

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct ClipTarget {
    std::string name;
    std::vector<uint8_t> data;
};

// What this process offers for its items, best kinds first (without the protocol's own
// targets TARGETS and TIMESTAMP).
std::vector<ClipTarget> TargetsForItems(const std::vector<PasteItem>& items);

// Of the targets another program offers, those worth fetching, in the order to fetch them:
// one image (PNG before TIFF), the URI list, one text (UTF-8 before Latin-1).
std::vector<std::string> TargetsToFetch(const std::vector<std::string>& offered);

// The most items one paste makes. A URI list of short lines holds millions of URIs in a few
// MiB, and each item costs a hundred bytes or more beside its data; the first ones are kept.
inline constexpr size_t PASTE_ITEM_LIMIT = 65536;

// Items from the fetched targets: one item per URI (a file URL or another URL), at most
// mostItems of them, the cut said in one line on standard error; the first item also holds
// the text and the image. No items when nothing usable came, nor when the clock passes until
// while they are made (that too is said in one line). The data are moved out of fetched: an
// image may be a few hundred MiB.
std::vector<PasteItem> ItemsFromTargets(std::vector<ClipTarget> fetched,
    std::chrono::steady_clock::time_point until = std::chrono::steady_clock::time_point::max(),
    size_t mostItems = PASTE_ITEM_LIMIT);

// text/uri-list: one URI a line, each line ended by CR LF.
std::string EncodeUriList(const std::vector<std::string>& uris);
// Lines ended by CR LF or LF alone; "#" lines are comments; blank lines and blanks around a
// URI are left out.
std::vector<std::string> DecodeUriList(std::string_view text);
// The same in place: the next URI, from the front of rest, which moves past its line; false at
// the end.
bool NextUri(std::string_view& rest, std::string_view& uri);

} // namespace platform
