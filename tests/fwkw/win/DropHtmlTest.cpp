// Dropped HTML: the page's address from the "SourceURL:" header, the first image's address and
// its title (the alt text, or the description span's title). The window manager's requests
// over a drop's pasteboard are tested with the clipboard (ClipboardTest.cpp).

#include "fwkw/win/DropHtml.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

struct Case {
    const wchar_t* html;
    const wchar_t* want; // null: nothing found
};

void Check(std::optional<std::wstring> (*read)(std::wstring_view), std::initializer_list<Case> cases)
{
    for (const Case& c : cases) {
        std::optional<std::wstring> got = read(c.html);
        if (c.want)
            EXPECT_EQ(got.value_or(L"(none)"), c.want) << c.html;
        else
            EXPECT_FALSE(got) << c.html << " gave " << got.value_or(L"");
    }
}

TEST(DropHtml, SourceUrlIsTheRestOfItsHeaderLine)
{
    Check(DropHtml::SourceUrl,
        { { L"Version:0.9\r\nSourceURL: \thttp://example.com/a.html\r\n<p>x</p>", L"http://example.com/a.html" },
            { L"SourceURL:http://example.com/b\r<p>old Mac line ends</p>", L"http://example.com/b" },
            { L"<p>x</p>\nSourceURL:http://example.com/last", L"http://example.com/last" },
            { L"SourceURL:chrome://browser/content/tab.html\n<p>x</p>", nullptr },
            { L"SourceURL: \n<p>x</p>", nullptr }, { L"<p>no header</p>", nullptr } });
}

TEST(DropHtml, ImageSourceIsTheQuotedAddressAfterImgSrc)
{
    Check(DropHtml::ImageSource,
        { { L"<p><img src=\"http://example.com/sea.png\" alt=\"Sea\"></p>", L"http://example.com/sea.png" },
            { L"<img src=\" http://example.com/blank.png\">", L"http://example.com/blank.png" },
            { L"<img class=\"x\" src=\"http://example.com/not-first.png\">", nullptr },
            { L"<img src=\"http://example.com/unclosed.png", nullptr }, { L"<p>no image</p>", nullptr } });
}

TEST(DropHtml, ImageTitleIsTheAltTextUnlessTheDescriptionHoldsAQuotedTitle)
{
    Check(DropHtml::ImageTitle,
        { { L"<img src=\"sea.png\" alt=\"Sunset\">", L"Sunset" },
            { L"<img alt=\"Sunset\"><span class=\"desc\">Sunset at sea\" by Ann</span>", L"Sunset at sea" },
            { L"<img alt=\"Sunset\"><span class=\"desc\">by Ann</span>", L"Sunset" },
            { L"<p><span class=\"desc\">Harbour\" by Bo</span></p>", L"Harbour" },
            // The alt text runs to the first quote that closes the tag.
            { L"<img alt=\"Sunset\" width=\"30\">", L"Sunset\" width=\"30" },
            { L"<img alt=\"\">", nullptr }, { L"<img src=\"sea.png\">", nullptr } });
}

} // namespace
