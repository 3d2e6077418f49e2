// Dropped HTML: the page's address from the "SourceURL:" header, the first image's address and
// its title (the alt text, or the description span's title), read by the window manager from
// the HTML flavour of a drop.

#include "tests/fwkw/win/WinAppFixture.h"

#include "fwkc/sdk/IStr.h"
#include "fwkw/win/DropHtml.h"
#include "platform/Clipboard.h"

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

class DropHtmlWinMgrTest : public WinAppTest { };

std::wstring TakeHtmlPart(MRESULT s)
{
    auto* str = reinterpret_cast<IMObject*>(s);
    if (!str)
        return L"(none)";
    std::wstring text = reinterpret_cast<const wchar_t*>(str->Msg(STR_GET_TEXT_W, nullptr));
    str->Release();
    return text;
}

TEST_F(DropHtmlWinMgrTest, TheWindowManagerReadsTheHtmlFlavourOfADrop)
{
    const std::string html = "SourceURL:http://example.com/gallery\r\n"
                             "<img src=\"http://example.com/s\xc3\xa9.png\" alt=\"Gr\xc3\xbc\xc3\x9f" "e\">";
    platform::Pasteboard drop;
    drop.AddItem({ { "public.html", std::vector<uint8_t>(html.begin(), html.end()) } });
    EXPECT_EQ(TakeHtmlPart(GPSend(GP_WINMGR, WINMGR_GET_DROP_SOURCE, &drop)), L"http://example.com/gallery");
    EXPECT_EQ(TakeHtmlPart(GPSend(GP_WINMGR, WINMGR_GET_DROP_IMAGE_SOURCE, &drop)), L"http://example.com/s\u00e9.png");
    EXPECT_EQ(TakeHtmlPart(GPSend(GP_WINMGR, WINMGR_GET_DROP_IMAGE_TITLE, &drop)), L"Gr\u00fc\u00dfe");

    platform::Pasteboard text;
    text.AddItem({ { platform::FLAVOUR_UTF8_TEXT, std::vector<uint8_t>(html.begin(), html.end()) } });
    for (unsigned int msg : { WINMGR_GET_DROP_SOURCE, WINMGR_GET_DROP_IMAGE_SOURCE, WINMGR_GET_DROP_IMAGE_TITLE }) {
        EXPECT_EQ(GPSend(GP_WINMGR, msg, &text), 0) << std::hex << msg;
        EXPECT_EQ(GPSend(GP_WINMGR, msg, nullptr), 0) << std::hex << msg;
    }
}

} // namespace
