// A drop's data from another program becomes the drop's items as SDL made them: a file for each
// file URL of this machine in a URI list, a text for each line of text; no more than the limit.

#include "platform/sdl/DropData.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace platform;

TEST(DropData, FileUrlsOfThisMachineAreFilesAndEachLineOfTextIsAText)
{
    struct Case {
        const char* data;
        bool uriList;
        std::vector<DropItem> items;
    } cases[] = {
        { "file:///tmp/a%20b\r\nfile://localhost/tmp/%C3%A9\r\n", true,
            { { DROP_FILE, U"/tmp/a b" }, { DROP_FILE, U"/tmp/\u00e9" } } },
        // Comments, other URLs, other hosts, bad escapes and lines that are no URL drop nothing.
        { "# from a browser\nhttp://example.com/x\nfile://elsewhere/tmp/x\nfile:///tmp/%zz\na\n\nfile:/tmp/short\n",
            true, { { DROP_FILE, U"/tmp/short" } } },
        { "one\r\n\r\ntwo words\nthree", false,
            { { DROP_TEXT, U"one" }, { DROP_TEXT, U"two words" }, { DROP_TEXT, U"three" } } },
        { "", false, {} },
        // A text cut in the middle of a character keeps what came.
        { "caf\xc3", false, { { DROP_TEXT, U"caf\u00c3" } } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(DropItemsFromData(c.data, c.uriList), c.items) << c.data;
}

TEST(DropData, ADropOfMoreItemsThanTheLimitKeepsTheFirstAndSaysSo)
{
    std::string list;
    for (int i = 0; i < 5; ++i)
        list += "file:///tmp/" + std::to_string(i) + "\r\n";
    testing::internal::CaptureStderr();
    std::vector<DropItem> items = DropItemsFromData(list, true, 3);
    std::string said = testing::internal::GetCapturedStderr();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[2].text, U"/tmp/2");
    EXPECT_NE(said.find("keeps the first 3"), std::string::npos) << said;

    testing::internal::CaptureStderr();
    EXPECT_EQ(DropItemsFromData(list, true, 5).size(), 5u);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

} // namespace
