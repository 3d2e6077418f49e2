// Dragged HTML comes as UTF-8 or UTF-16 (either byte order, with or without a byte order mark)
// and always leaves as UTF-8: a surrogate without its partner becomes U+FFFD.

#include "platform/sdl/DraggedHtml.h"

#include <gtest/gtest.h>

namespace {

using platform::DraggedHtmlAsUtf8;

TEST(DraggedHtml, EveryEncodingBecomesUtf8)
{
    struct Case {
        std::vector<uint8_t> bytes;
        std::string utf8;
    } cases[] = {
        { { 'a', '<', 'b' }, "a<b" },
        { { 0xFF, 0xFE, 'a', 0, 0xE9, 0 }, "a\xC3\xA9" },                    // little-endian, marked
        { { 0xFE, 0xFF, 0, 'a', 0x20, 0xAC }, "a\xE2\x82\xAC" },             // big-endian
        { { 'a', 0, 0x3D, 0xD8, 0x00, 0xDE }, "a\xF0\x9F\x98\x80" },          // a pair, unmarked
        { { 'a', 0, 0x3D, 0xD8, 'b', 0 }, "a\xEF\xBF\xBD" "b" },              // a high one alone
        { { 'a', 0, 0x00, 0xDE, 'b', 0 }, "a\xEF\xBF\xBD" "b" },              // a low one alone
        { { 0xFF, 0xFE, 'a', 0, 0x3D, 0xD8 }, "a\xEF\xBF\xBD" },              // a high one at the end
    };
    for (const Case& c : cases)
        EXPECT_EQ(DraggedHtmlAsUtf8(c.bytes.data(), c.bytes.size()), c.utf8) << c.utf8;
}

} // namespace
