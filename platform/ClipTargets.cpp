/*
 * Converts between pasteboard items and the desktop's named targets. Outgoing, TargetsForItems
 * searches the items by flavour and encodes what it finds. Incoming, TargetsToFetch first picks
 * names from another program's offer, then ItemsFromTargets builds items from the data that came
 * back. Both directions walk IMAGE_KINDS, so PNG goes before TIFF either way, and NextUri does all
 * the reading of URI lists. No state is kept between calls.
 */
#include "platform/ClipTargets.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace platform {

namespace {

constexpr const char* TARGET_UTF8 = "UTF8_STRING";
constexpr const char* TARGET_TEXT_PLAIN_UTF8 = "text/plain;charset=utf-8";
constexpr const char* TARGET_LATIN1 = "STRING";
constexpr const char* TARGET_URI_LIST = "text/uri-list";
constexpr const char* TARGET_PNG = "image/png";
constexpr const char* TARGET_TIFF = "image/tiff";

// The image flavours and their targets, the one preferred first.
constexpr std::pair<const char*, const char*> IMAGE_KINDS[] = {
    { FLAVOUR_PNG, TARGET_PNG },
    { FLAVOUR_TIFF, TARGET_TIFF },
};

// Searches in item order, then flavour order. The result points into items, so it holds only while
// they are neither changed nor destroyed.
const Flavour* FirstOf(const std::vector<PasteItem>& items, const char* type)
{
    for (const PasteItem& item : items) {
        for (const Flavour& f : item) {
            if (f.type == type)
                return &f;
        }
    }
    return nullptr;
}

std::string TextOf(const std::vector<uint8_t>& data)
{
    return std::string(data.begin(), data.end());
}

std::vector<uint8_t> BytesOf(std::string_view text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

std::string Latin1ToUtf8(const std::vector<uint8_t>& data)
{
    std::string out;
    for (uint8_t b : data) {
        if (b < 0x80) {
            out.push_back(static_cast<char>(b));
        } else {
            // Latin-1 bytes are the code points themselves, so from 0x80 up two UTF-8 bytes are
            // enough: 0xE9 becomes 0xC3 (0xC0 | 3) and 0xA9 (0x80 | 0x29).
            out.push_back(static_cast<char>(0xC0 | (b >> 6)));
            out.push_back(static_cast<char>(0x80 | (b & 0x3F)));
        }
    }
    return out;
}

bool Offered(const std::vector<std::string>& offered, const char* name)
{
    return std::find(offered.begin(), offered.end(), name) != offered.end();
}

ClipTarget* Fetched(std::vector<ClipTarget>& fetched, const char* name)
{
    for (ClipTarget& t : fetched) {
        if (t.name == name)
            return &t;
    }
    return nullptr;
}

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    // CR is cut at the back only: NextUri splits at LF, which leaves the CR of a CR LF pair at the
    // line's end.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// True, said on standard error, once the paste's time is up: what is left is not made.
bool TimeIsUp(std::chrono::steady_clock::time_point until)
{
    if (std::chrono::steady_clock::now() < until)
        return false;
    std::fprintf(stderr, "Clipboard: the paste's time ran out while its items were made; nothing is pasted\n");
    return true;
}

} // namespace

std::string EncodeUriList(const std::vector<std::string>& uris)
{
    std::string out;
    for (const std::string& uri : uris)
        out += uri + "\r\n";
    return out;
}

bool NextUri(std::string_view& rest, std::string_view& uri)
{
    while (!rest.empty()) {
        size_t end = rest.find('\n');
        // A last line without LF gives npos: substr then takes all that remains, and rest becomes
        // empty, which ends the loop on the next pass.
        std::string_view line = Trim(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        // Tested after trimming, so a "#" behind blanks also starts a comment, and a line of
        // blanks alone counts as empty.
        if (!line.empty() && line.front() != '#') {
            uri = line;
            return true;
        }
    }
    return false;
}

std::vector<std::string> DecodeUriList(std::string_view text)
{
    std::vector<std::string> uris;
    std::string_view uri;
    while (NextUri(text, uri))
        uris.emplace_back(uri);
    return uris;
}

std::vector<ClipTarget> TargetsForItems(const std::vector<PasteItem>& items)
{
    std::vector<ClipTarget> targets;
    for (const auto& [flavour, target] : IMAGE_KINDS) {
        if (const Flavour* f = FirstOf(items, flavour))
            targets.push_back({ target, f->data });
    }
    std::vector<std::string> uris;
    for (const PasteItem& item : items) {
        for (const Flavour& f : item) {
            // An item gives at most one URI, the first with data in its own flavour order; an
            // empty one is passed over for the next.
            if ((f.type == FLAVOUR_FILE_URL || f.type == FLAVOUR_URL) && !f.data.empty()) {
                uris.push_back(TextOf(f.data));
                break;
            }
        }
    }
    if (!uris.empty())
        targets.push_back({ TARGET_URI_LIST, BytesOf(EncodeUriList(uris)) });
    std::vector<uint8_t> text;
    if (const Flavour* f = FirstOf(items, FLAVOUR_UTF8_TEXT)) {
        text = f->data;
    } else if (!uris.empty()) {
        // LF goes between the URIs and none after the last: "a" and "b" give "a\nb", unlike the
        // URI list, which ends every line.
        std::string lines = uris[0];
        for (size_t i = 1; i < uris.size(); ++i)
            lines += "\n" + uris[i];
        text = BytesOf(lines);
    } else {
        return targets;
    }
    // The first push copies text and the second moves it, so this order matters: swapped,
    // UTF8_STRING would be built from a moved-from vector.
    targets.push_back({ TARGET_UTF8, text });
    targets.push_back({ TARGET_TEXT_PLAIN_UTF8, std::move(text) });
    return targets;
}

std::vector<std::string> TargetsToFetch(const std::vector<std::string>& offered)
{
    std::vector<std::string> wanted;
    for (const auto& [flavour, target] : IMAGE_KINDS) {
        if (Offered(offered, target)) {
            wanted.emplace_back(target);
            // One image is enough: with both kinds offered, only PNG is fetched.
            break;
        }
    }
    if (Offered(offered, TARGET_URI_LIST))
        wanted.emplace_back(TARGET_URI_LIST);
    for (const char* text : { TARGET_UTF8, TARGET_TEXT_PLAIN_UTF8, TARGET_LATIN1 }) {
        if (Offered(offered, text)) {
            wanted.emplace_back(text);
            break;
        }
    }
    return wanted;
}

std::vector<PasteItem> ItemsFromTargets(
    std::vector<ClipTarget> fetched, std::chrono::steady_clock::time_point until, size_t mostItems)
{
    std::vector<PasteItem> items;
    if (const ClipTarget* list = Fetched(fetched, TARGET_URI_LIST)) {
        // Read in place: the list may be hundreds of MiB.
        std::string_view rest(reinterpret_cast<const char*>(list->data.data()), list->data.size());
        std::string_view uri;
        while (NextUri(rest, uri)) {
            // Tested once a further URI has been found, so a list of exactly mostItems URIs is
            // kept whole without the message.
            if (items.size() >= mostItems) {
                std::fprintf(stderr,
                    "Clipboard: the pasted URI list holds more than %zu URIs; the paste keeps the first %zu\n",
                    mostItems, mostItems);
                break;
            }
            // Checked for each URI, since a long list can use up the time by itself. The items
            // already made are dropped too, so a paste is never cut short by the clock.
            if (TimeIsUp(until))
                return {};
            bool file = uri.starts_with("file:");
            // BytesOf copies the URI: uri only views the fetched list, which goes when this
            // function returns.
            items.push_back({ Flavour { file ? FLAVOUR_FILE_URL : FLAVOUR_URL, BytesOf(uri) } });
        }
    }
    // Text and image gather here apart from the URIs, so that they join one item whether or not a
    // list came.
    PasteItem first;
    if (ClipTarget* t = Fetched(fetched, TARGET_UTF8))
        first.push_back({ FLAVOUR_UTF8_TEXT, std::move(t->data) });
    else if (ClipTarget* t8 = Fetched(fetched, TARGET_TEXT_PLAIN_UTF8))
        first.push_back({ FLAVOUR_UTF8_TEXT, std::move(t8->data) });
    else if (const ClipTarget* t1 = Fetched(fetched, TARGET_LATIN1))
        first.push_back({ FLAVOUR_UTF8_TEXT, BytesOf(Latin1ToUtf8(t1->data)) });
    for (const auto& [flavour, target] : IMAGE_KINDS) {
        if (ClipTarget* t = Fetched(fetched, target)) {
            first.push_back({ flavour, std::move(t->data) });
            break;
        }
    }
    // Empty data is no data: a program that offered a kind and answered nothing gave none.
    std::erase_if(first, [](const Flavour& f) { return f.data.empty(); });
    // Checked again because converting text and copying take time after the last URI, and a paste
    // without a URI list has not been checked at all.
    if (TimeIsUp(until))
        return {};
    if (first.empty())
        return items;
    // With URIs present, text and image go behind the URI of the first item; the other items hold
    // their URI alone.
    if (items.empty())
        items.push_back(std::move(first));
    else
        items[0].insert(items[0].end(), first.begin(), first.end());
    return items;
}

} // namespace platform
