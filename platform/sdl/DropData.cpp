/*
 * Cuts the data into URIs or lines and makes one decoded file or text item of each piece it can
 * use.
 */
#include "platform/sdl/DropData.h"

#include "platform/ClipTargets.h"
#include "platform/ShellText.h"
#include "platform/Utf8.h"

#include <cstdio>
#include <string>

namespace platform {

namespace {

// The next line of text that is not empty, without its CR LF or LF; false at the end.
bool NextLine(std::string_view& rest, std::string_view& line)
{
    while (!rest.empty()) {
        size_t end = rest.find('\n');
        line = rest.substr(0, end);
        // Without a further newline the rest becomes empty, so a last unended line is still given.
        // A line holding only CR counts as empty: "a", CR LF, CR LF, "b" gives a and b.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (!line.empty())
            return true;
    }
    return false;
}

} // namespace

std::vector<DropItem> DropItemsFromData(std::string_view data, bool uriList, size_t mostItems)
{
    std::vector<DropItem> items;
    std::string_view piece;
    std::string path;
    while (uriList ? NextUri(data, piece) : NextLine(data, piece)) {
        if (uriList && !ShellText::FileUrlToPath(piece, path))
            continue;
        // Tested only once another usable piece is found, so data with exactly mostItems pieces is
        // not reported as cut.
        if (items.size() >= mostItems) {
            std::fprintf(stderr, "Drop: the dropped %s holds more than %zu items; the drop keeps the first %zu\n",
                uriList ? "URI list" : "text", mostItems, mostItems);
            break;
        }
        items.push_back({ uriList ? DROP_FILE : DROP_TEXT, DecodeUtf8(uriList ? std::string_view(path) : piece) });
    }
    return items;
}

} // namespace platform
