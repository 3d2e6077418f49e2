// The pieces SDL and the X drag code report for drops become one drop each: SDL's begin, items
// and end, with the HTML that came for the same window just before or while it ran; HTML that no
// drop takes is a drop of its own once it waited long enough.

#include "platform/sdl/DropGather.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;

struct Shown {
    WindowId window;
    std::vector<DropItem> items;
    bool operator==(const Shown&) const = default;
};

std::vector<Shown> Of(const std::vector<DropGather::Drop>& drops)
{
    std::vector<Shown> out;
    for (const DropGather::Drop& d : drops)
        out.push_back({ d.window, d.items });
    return out;
}

const DropItem FILE_A { DROP_FILE, U"/tmp/a" }, FILE_B { DROP_FILE, U"/tmp/b" }, HTML { DROP_HTML, U"<b>x</b>" };

TEST(DropGather, TwoFilesAndTheirHtmlAreOneDropWhenTheHtmlComesBeforeOrWithin)
{
    for (bool htmlFirst : { true, false }) {
        DropGather g;
        std::vector<DropGather::Drop> out;
        if (htmlFirst)
            g.Html(7, HTML.text, 1.0);
        g.Begin(7, out);
        g.Item(7, FILE_A, out);
        if (!htmlFirst)
            g.Html(7, HTML.text, 1.0);
        g.Item(7, FILE_B, out);
        EXPECT_TRUE(out.empty());
        g.Complete(7, out);
        std::vector<DropItem> items = htmlFirst ? std::vector<DropItem> { HTML, FILE_A, FILE_B }
                                                : std::vector<DropItem> { FILE_A, HTML, FILE_B };
        EXPECT_EQ(Of(out), (std::vector<Shown> { { 7, items } })) << htmlFirst;
        // Nothing is left to come later.
        out.clear();
        g.Expire(100.0, out);
        EXPECT_TRUE(out.empty());
    }
}

TEST(DropGather, PiecesWithoutTheirDropStandAlone)
{
    DropGather g;
    std::vector<DropGather::Drop> out;
    // HTML of a window no drop of SDL's comes for: alone, once it waited long enough.
    g.Html(3, HTML.text, 1.0);
    g.Expire(1.0 + DropGather::HTML_WAIT / 2, out);
    EXPECT_TRUE(out.empty());
    g.Expire(1.0 + DropGather::HTML_WAIT, out);
    EXPECT_EQ(Of(out), (std::vector<Shown> { { 3, { HTML } } }));
    // An item outside a begun drop, and one of another window than the drop begun.
    out.clear();
    g.Item(4, FILE_A, out);
    g.Begin(5, out);
    g.Item(6, FILE_B, out);
    EXPECT_EQ(Of(out), (std::vector<Shown> { { 4, { FILE_A } }, { 6, { FILE_B } } }));
    // A drop begun again before it completed gives what it had; an empty one gives nothing.
    out.clear();
    g.Item(5, FILE_A, out);
    g.Begin(5, out);
    g.Complete(5, out);
    EXPECT_EQ(Of(out), (std::vector<Shown> { { 5, { FILE_A } } }));
}

} // namespace
