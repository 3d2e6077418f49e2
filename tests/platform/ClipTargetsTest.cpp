// The general clipboard's items as the desktop's clipboard kinds and back: what is offered for
// images, URLs, file names and text, what is fetched from another program's offer, the items
// made of what came, and URI lists.

#include "platform/ClipTargets.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

using namespace platform;

std::vector<uint8_t> Bytes(const std::string& s)
{
    return std::vector<uint8_t>(s.begin(), s.end());
}

// "name=data" for each target, data as text.
std::vector<std::string> Listed(const std::vector<ClipTarget>& targets)
{
    std::vector<std::string> out;
    for (const ClipTarget& t : targets)
        out.push_back(t.name + "=" + std::string(t.data.begin(), t.data.end()));
    return out;
}

// "type=data" for each flavour of each item, items separated by "|".
std::string Described(const std::vector<PasteItem>& items)
{
    std::string out;
    for (const PasteItem& item : items) {
        if (!out.empty())
            out += "|";
        for (const Flavour& f : item)
            out += f.type + "=" + std::string(f.data.begin(), f.data.end()) + ";";
    }
    return out;
}

TEST(ClipTargets, EachKindOfItemIsOfferedUnderTheDesktopsNames)
{
    PasteItem image { { FLAVOUR_TIFF, Bytes("II*") }, { FLAVOUR_PNG, Bytes("PNG") } };
    EXPECT_EQ(Listed(TargetsForItems({ image })),
        (std::vector<std::string> { "image/png=PNG", "image/tiff=II*" }));
    // A file name and a URL: both in the URI list, and as lines of text.
    PasteItem file { { "org.qolm.file-name-utf16", Bytes("x") }, { FLAVOUR_FILE_URL, Bytes("file:///a%20b") } };
    PasteItem url { { FLAVOUR_URL, Bytes("https://e.org/") } };
    EXPECT_EQ(Listed(TargetsForItems({ file, url })),
        (std::vector<std::string> { "text/uri-list=file:///a%20b\r\nhttps://e.org/\r\n",
            "UTF8_STRING=file:///a%20b\nhttps://e.org/", "text/plain;charset=utf-8=file:///a%20b\nhttps://e.org/" }));
    PasteItem text { { "public.utf16-plain-text", Bytes("G\0") }, { FLAVOUR_UTF8_TEXT, Bytes("Grü") } };
    EXPECT_EQ(Listed(TargetsForItems({ text })),
        (std::vector<std::string> { "UTF8_STRING=Grü", "text/plain;charset=utf-8=Grü" }));
    EXPECT_TRUE(TargetsForItems({}).empty());
}

TEST(ClipTargets, TheBestOfEachKindOfferedIsFetched)
{
    struct Case {
        std::vector<std::string> offered;
        std::vector<std::string> fetched;
    } cases[] = {
        { { "TARGETS", "image/tiff", "image/png", "image/bmp" }, { "image/png" } },
        { { "image/tiff", "STRING" }, { "image/tiff", "STRING" } },
        { { "STRING", "text/plain;charset=utf-8", "UTF8_STRING", "text/uri-list" }, { "text/uri-list", "UTF8_STRING" } },
        { { "STRING", "text/plain;charset=utf-8" }, { "text/plain;charset=utf-8" } },
        { { "TARGETS", "TIMESTAMP", "application/x-other" }, {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(TargetsToFetch(c.offered), c.fetched);
}

TEST(ClipTargets, ItemsAreMadeOfWhatCame)
{
    // One item per URI; the text and the image join the first.
    EXPECT_EQ(Described(ItemsFromTargets({ { "text/uri-list", Bytes("# from a file manager\r\nfile:///a\r\n\r\n  https://e.org/ \nfile:///b") },
                  { "UTF8_STRING", Bytes("/a") }, { "image/png", Bytes("PNG") } })),
        "public.file-url=file:///a;public.utf8-plain-text=/a;public.png=PNG;|public.url=https://e.org/;|"
        "public.file-url=file:///b;");
    // Latin-1 text becomes UTF-8; a TIFF is an image too.
    EXPECT_EQ(Described(ItemsFromTargets({ { "STRING", { 'G', 'r', 0xfc } }, { "image/tiff", Bytes("II*") } })),
        "public.utf8-plain-text=Grü;public.tiff=II*;");
    // A kind offered with no data gives nothing.
    EXPECT_TRUE(ItemsFromTargets({ { "UTF8_STRING", {} } }).empty());
    EXPECT_TRUE(ItemsFromTargets({}).empty());
}

// A URI list of the given number of one-character lines.
std::vector<uint8_t> ShortLines(size_t lines)
{
    std::vector<uint8_t> list;
    list.reserve(lines * 2);
    for (size_t i = 0; i < lines; ++i)
        list.insert(list.end(), { 'a', '\n' });
    return list;
}

TEST(ClipTargets, AUriListMakesAtMostTheItemLimitAndTheCutIsLogged)
{
    // Sixteen million one-character lines are 32 MiB: one item each took gigabytes.
    struct Case {
        size_t lines;
        size_t most;
        size_t items;
        bool cut;
    } cases[] = {
        { 3, 3, 3, false },
        { 4, 3, 3, true },
        { PASTE_ITEM_LIMIT, PASTE_ITEM_LIMIT, PASTE_ITEM_LIMIT, false },
        { PASTE_ITEM_LIMIT + 1, PASTE_ITEM_LIMIT, PASTE_ITEM_LIMIT, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lines) + " lines, at most " + std::to_string(c.most));
        testing::internal::CaptureStderr();
        std::vector<PasteItem> items = ItemsFromTargets(
            { { "text/uri-list", ShortLines(c.lines) }, { "UTF8_STRING", Bytes("t") } },
            std::chrono::steady_clock::time_point::max(), c.most);
        std::string log = testing::internal::GetCapturedStderr();
        ASSERT_EQ(items.size(), c.items);
        EXPECT_EQ(Described({ items.back() }), "public.url=a;");
        // The text still joins the first item.
        EXPECT_EQ(items[0].size(), 2u);
        std::string said = "holds more than " + std::to_string(c.most) + " URIs; the paste keeps the first "
            + std::to_string(c.most) + "\n";
        EXPECT_EQ(log, c.cut ? "Clipboard: the pasted URI list " + said : "");
    }
}

TEST(ClipTargets, NoItemIsMadeOnceThePastesTimeIsUp)
{
    auto past = std::chrono::steady_clock::now() - std::chrono::seconds(1);
    for (const char* kind : { "text/uri-list", "UTF8_STRING" }) {
        SCOPED_TRACE(kind);
        testing::internal::CaptureStderr();
        EXPECT_TRUE(ItemsFromTargets({ { kind, ShortLines(10) } }, past).empty());
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Clipboard: the paste's time ran out while its items were made; nothing is pasted\n");
    }
}

TEST(ClipTargets, FetchedDataAreMovedIntoTheItemsNotCopied)
{
    // A pasted image may be hundreds of MiB: a copy would double the paste's peak.
    std::vector<ClipTarget> fetched { { "image/png", std::vector<uint8_t>(1 << 20, 1) }, { "UTF8_STRING", Bytes("t") } };
    const uint8_t* image = fetched[0].data.data();
    const uint8_t* text = fetched[1].data.data();
    std::vector<PasteItem> items = ItemsFromTargets(std::move(fetched));
    ASSERT_EQ(items.size(), 1u);
    ASSERT_EQ(items[0].size(), 2u);
    EXPECT_EQ(items[0][0].data.data(), text);
    EXPECT_EQ(items[0][1].data.data(), image);
}

TEST(ClipTargets, UriListsRoundTrip)
{
    std::vector<std::string> uris { "file:///a%20b", "https://e.org/?q=1" };
    EXPECT_EQ(EncodeUriList(uris), "file:///a%20b\r\nhttps://e.org/?q=1\r\n");
    EXPECT_EQ(DecodeUriList(EncodeUriList(uris)), uris);
    EXPECT_TRUE(DecodeUriList("").empty());
    EXPECT_TRUE(DecodeUriList("#only a comment\r\n\r\n").empty());
}

} // namespace
