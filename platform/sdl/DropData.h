#pragma once
// The data of a drop from another X client, of the kind SDL asks for when the drag comes in: a
// URI list (text/uri-list), in which each file URL on this machine is a file dropped, as its
// path; or text (text/plain), in which each line that is not empty is a text dropped. Other
// URLs are not dropped. This is what SDL made of a drop; the data is read here instead, within
// limits, since it comes from another program (platform/sdl/XdndHold.h).

#include "platform/Window.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace platform {

// The most bytes of a drop's data that are read: a URI list of 16 MiB names some hundred
// thousand files. A drop offering more drops nothing.
inline constexpr size_t DROP_DATA_LIMIT = size_t { 16 } << 20;
// The most items one drop makes: a list of short lines holds millions in a few MiB, and each
// item costs a hundred bytes or more beside its text. The first ones are kept.
inline constexpr size_t DROP_ITEM_LIMIT = 65536;

// The items of data, made in place; a cut is said in one line on standard error.
std::vector<DropItem> DropItemsFromData(std::string_view data, bool uriList, size_t mostItems = DROP_ITEM_LIMIT);

} // namespace platform
