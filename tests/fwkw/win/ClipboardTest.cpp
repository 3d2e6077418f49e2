// The window manager's clipboard and dropped data: text round trips (with characters above
// U+FFFF as real UTF-16 surrogate pairs), file names as file URLs, URLs, images through TIFF
// (and PNG) with identical pixels, format queries, strings and images read from a dropped pasteboard, and
// the page, image and title of dropped HTML.

#include "tests/fwkw/win/WinAppFixture.h"

#include "fwkc/sdk/IImage.h"
#include "fwkc/sdk/IStr.h"
#include "platform/Clipboard.h"

#include <cstring>

namespace {

// Turns a string result into text and uses up the caller's reference to it. A result of 0 becomes
// "(none)", so a missing string shows up as a readable mismatch and not as a crash.
std::wstring Take(MRESULT s)
{
    auto* str = reinterpret_cast<IMObject*>(s);
    if (!str)
        return L"(none)";
    // The characters belong to the string object, so they are copied before the Release below.
    std::wstring text = reinterpret_cast<const wchar_t*>(str->Msg(STR_GET_TEXT_W, nullptr));
    str->Release();
    return text;
}

// Sends the text and at once gives up its own reference, so what the tests read back cannot depend
// on this function keeping the string alive.
void Set(unsigned int msg, const wchar_t* text)
{
    IMObject* s = reinterpret_cast<IMObject*>(MakeStr(text));
    GPSend(GP_WINMGR, msg, s);
    s->Release();
}

// Searches the items in order and returns a copy of the first flavour of that type, which stays
// valid after the clipboard is cleared. A missing flavour and an empty one both give an empty
// vector.
std::vector<uint8_t> FlavourData(const char* type)
{
    for (const platform::PasteItem& item : platform::GeneralClipboard().Items()) {
        for (const platform::Flavour& f : item) {
            if (f.type == type)
                return f.data;
        }
    }
    return {};
}

// The clipboard offers an image (format 7) that pastes as width x height of these pixels.
void ExpectPastedImage(uint32_t width, uint32_t height, const void* pixels)
{
    EXPECT_EQ(GPSend(GP_WINMGR, WINMGR_CLIP_I_STR_FMT_AVAIL, MsgParam(CLIPFMT_TIFF)), 1);
    auto* back = reinterpret_cast<IImage*>(GPSend(GP_WINMGR, WINMGR_CLIP_GET_IMAGE));
    // ASSERT_TRUE leaves this helper alone, not the calling test, and it needs the helper to
    // return void.
    ASSERT_TRUE(back);
    auto* info = reinterpret_cast<const IMGINFO*>(back->Msg(IMG_GET_INFO, nullptr));
    EXPECT_EQ(info->width, width);
    EXPECT_EQ(info->height, height);
    // The pixels are compared when the sizes agree, because memcmp would otherwise read past the
    // end of a smaller image. Each pixel takes 4 bytes.
    if (info->width == width && info->height == height) {
        EXPECT_EQ(std::memcmp(info->pixels, pixels, size_t(width) * height * 4), 0);
    }
    back->Release();
}

} // namespace

class ClipboardTest : public WinAppTest { };

TEST_F(ClipboardTest, TextRoundTripsAsRealUtf16AndUtf8)
{
    // An umlaut, a character above U+FFFF and a CR LF line end: the last must come back without
    // being turned into a single line feed.
    for (const wchar_t* text : { L"Grüße", L"😀 ok", L"a\r\nb" }) {
        Set(WINMGR_CLIP_SET_TEXT, text);
        EXPECT_EQ(Take(GPSend(GP_WINMGR, WINMGR_CLIP_GET_TEXT)), text);
    }
    Set(WINMGR_CLIP_SET_TEXT, L"😀");
    // U+1F600 less 0x10000 is 0xF600. Its upper ten bits, 0x3D, give 0xD83D and its lower ten,
    // 0x200, give 0xDE00. The bytes are stored low byte first, with no byte order mark in front.
    EXPECT_EQ(
        FlavourData("public.utf16-plain-text"), (std::vector<uint8_t> { 0x3d, 0xd8, 0x00, 0xde }));
    EXPECT_EQ(
        FlavourData("public.utf8-plain-text"), (std::vector<uint8_t> { 0xf0, 0x9f, 0x98, 0x80 }));
    EXPECT_EQ(GPSend(GP_WINMGR, WINMGR_CLIP_I_STR_FMT_AVAIL, MsgParam(CLIPFMT_TEXT16)), 1);
    EXPECT_EQ(GPSend(GP_WINMGR, WINMGR_CLIP_I_STR_FMT_AVAIL, MsgParam(CLIPFMT_TIFF)), 0);
    // Text put by another program as UTF-8 only is read as well.
    platform::GeneralClipboard().Clear();
    platform::GeneralClipboard().AddItem(
        { { "public.utf8-plain-text", { 'G', 'r', 0xc3, 0xbc } } });
    EXPECT_EQ(Take(GPSend(GP_WINMGR, WINMGR_CLIP_GET_TEXT)), L"Grü");
    platform::GeneralClipboard().Clear();
    // An empty clipboard gives 0 and no string object, so there is nothing to release.
    EXPECT_EQ(GPSend(GP_WINMGR, WINMGR_CLIP_GET_TEXT), 0);
}

TEST_F(ClipboardTest, FileNamesTravelAsFileUrlsAndUrlsAsThemselves)
{
    Set(WINMGR_CLIP_SET_FILE_NAME, L"/tmp/a b/Grüße.txt");
    std::vector<uint8_t> url = FlavourData("public.file-url");
    // Each UTF-8 byte outside ASCII is escaped on its own, so ü becomes %C3%BC and ß %C3%9F; the
    // blank becomes %20 and the slashes stay.
    EXPECT_EQ(std::string(url.begin(), url.end()), "file:///tmp/a%20b/Gr%C3%BC%C3%9Fe.txt");
    EXPECT_EQ(Take(GPSend(GP_WINMGR, WINMGR_CLIP_GET_FILE_NAME)), L"/tmp/a b/Grüße.txt");
    // Another program's file URL alone comes back as its path.
    platform::GeneralClipboard().Clear();
    // The host "localhost" is dropped from the path. %25 is decoded once to a percent sign, and
    // the "%z" this leaves must not be read as a further escape.
    std::string other = "file://localhost/x/y%25z";
    platform::GeneralClipboard().AddItem(
        { { "public.file-url", std::vector<uint8_t>(other.begin(), other.end()) } });
    EXPECT_EQ(Take(GPSend(GP_WINMGR, WINMGR_CLIP_GET_FILE_NAME)), L"/x/y%z");
    Set(WINMGR_CLIP_SET_URL, L"https://example.org/ü");
    EXPECT_EQ(Take(GPSend(GP_WINMGR, WINMGR_CLIP_GET_URL)), L"https://example.org/ü");
    // A copied URL is not offered as text: the request gives 0, which Take shows as "(none)".
    EXPECT_EQ(Take(GPSend(GP_WINMGR, WINMGR_CLIP_GET_TEXT)), L"(none)");
}

TEST_F(ClipboardTest, AnImageThroughTiffKeepsEveryPixel)
{
    IImage* image = MakeImage(7u, 5u);
    auto* info = reinterpret_cast<const IMGINFO*>(image->Msg(IMG_GET_INFO, nullptr));
    auto* px = reinterpret_cast<uint32_t*>(info->pixels);
    // Opaque pixels that all differ: the largest value, 34 * 7919 = 269246, stays below the
    // modulus, so no two coincide. With different odd sides, swapped dimensions or a wrong row
    // length would show.
    for (uint32_t i = 0; i < 35; ++i)
        px[i] = 0xFF000000u | (i * 7919u % 0xFFFFFFu);
    GPSend(GP_WINMGR, WINMGR_CLIP_SET_IMAGE, image);
    ExpectPastedImage(7, 5, info->pixels);
    // The expected pixels are the image's own memory, so it is released after the comparison.
    image->Release();
}

// The desktop's programs exchange images as PNG: a copied image carries one with the same
// pixels, and a PNG alone, as another program puts it, is an image of format 7.
TEST_F(ClipboardTest, AnImageGoesAsPngTooAndAPngAloneIsAnImage)
{
    IImage* image = MakeImage(3u, 2u);
    auto* info = reinterpret_cast<const IMGINFO*>(image->Msg(IMG_GET_INFO, nullptr));
    // Two colours are translucent (alpha 0x80 and 0x40) and must also return bit for bit. The
    // array serves as the expected value because the image is released before the paste.
    const uint32_t colours[6] = { 0xFF102030, 0x80FF0000, 0xFF00FF00, 0x400000FF, 0xFFFFFFFF, 0xFF000000 };
    std::memcpy(info->pixels, colours, sizeof colours);
    GPSend(GP_WINMGR, WINMGR_CLIP_SET_IMAGE, image);
    std::vector<uint8_t> png = FlavourData("public.png");
    image->Release();
    ASSERT_FALSE(png.empty());
    // Clearing first takes away the TIFF, so the image pasted below can come from the PNG alone.
    platform::GeneralClipboard().Clear();
    platform::GeneralClipboard().AddItem({ { "public.png", png } });
    ExpectPastedImage(3, 2, colours);
    platform::GeneralClipboard().Clear();
}

TEST_F(ClipboardTest, DroppedStringsAndFormats)
{
    platform::Pasteboard drop;
    std::string url = "file:///home/u/My%20File.txt";
    drop.AddItem({ { "public.file-url", std::vector<uint8_t>(url.begin(), url.end()) } });
    MSGS_WinMgrDropGet get { &drop, CLIPFMT_FILE_URL8 };
    EXPECT_EQ(Take(GPSend(GP_WINMGR, WINMGR_GET_DROP_STR, &get)), L"/home/u/My File.txt");
    // The same pasteboard asked for a format it does not hold answers 0 and does not turn the file
    // URL into text.
    get.format = CLIPFMT_TEXT8;
    EXPECT_EQ(GPSend(GP_WINMGR, WINMGR_GET_DROP_STR, &get), 0);
    EXPECT_EQ(GPSend(GP_WINMGR, WINMGR_GET_DROP_IMAGE, &get), 0);
    const char* flavour = nullptr;
    MSGS_WinMgrClipFormat name { CLIPFMT_TEXT16, &flavour };
    // This request returns 1 and writes the flavour's name through the pointer in the message,
    // while WINMGR_GET_CLIP_FORMAT below returns the name itself, or 0 for a format without one.
    EXPECT_EQ(GPSend(GP_WINMGR, WINMGR_GET_CLIPBOARD_DATA_FORMAT_NAME, &name), 1);
    EXPECT_STREQ(flavour, "public.utf16-plain-text");
    EXPECT_STREQ(reinterpret_cast<const char*>(
                     GPSend(GP_WINMGR, WINMGR_GET_CLIP_FORMAT, MsgParam(CLIPFMT_TIFF))),
        "public.tiff");
    EXPECT_EQ(GPSend(GP_WINMGR, WINMGR_GET_CLIP_FORMAT, MsgParam(9)), 0);
}

TEST_F(ClipboardTest, TheLastItemThatGivesAStringIsTheOneRead)
{
    // Items after it without the format, or with it empty, give none.
    platform::Pasteboard drop;
    for (std::string url : { "https://a/", "https://b/", "" })
        drop.AddItem({ { platform::FLAVOUR_URL, std::vector<uint8_t>(url.begin(), url.end()) } });
    drop.AddItem({ { platform::FLAVOUR_UTF8_TEXT, { 't' } } });
    MSGS_WinMgrDropGet get { &drop, CLIPFMT_URL8 };
    EXPECT_EQ(Take(GPSend(GP_WINMGR, WINMGR_GET_DROP_STR, &get)), L"https://b/");
    get.format = CLIPFMT_TEXT8;
    EXPECT_EQ(Take(GPSend(GP_WINMGR, WINMGR_GET_DROP_STR, &get)), L"t");
}

TEST_F(ClipboardTest, ThePageImageAndTitleOfDroppedHtmlComeFromItsHtmlFlavour)
{
    // The literal is split before the last e because a hex escape takes in every hex digit that
    // follows: "\x9fe" would be read as one character.
    const std::string html = "SourceURL:http://example.com/gallery\r\n"
                             "<img src=\"http://example.com/s\xc3\xa9.png\" alt=\"Gr\xc3\xbc\xc3\x9f" "e\">";
    platform::Pasteboard drop;
    drop.AddItem({ { "public.html", std::vector<uint8_t>(html.begin(), html.end()) } });
    EXPECT_EQ(Take(GPSend(GP_WINMGR, WINMGR_GET_DROP_SOURCE, &drop)), L"http://example.com/gallery");
    EXPECT_EQ(Take(GPSend(GP_WINMGR, WINMGR_GET_DROP_IMAGE_SOURCE, &drop)), L"http://example.com/s\u00e9.png");
    EXPECT_EQ(Take(GPSend(GP_WINMGR, WINMGR_GET_DROP_IMAGE_TITLE, &drop)), L"Gr\u00fc\u00dfe");

    platform::Pasteboard text;
    // The same bytes as plain text must give nothing: the flavour decides, not what the text looks
    // like. A null pasteboard gives 0 too.
    text.AddItem({ { platform::FLAVOUR_UTF8_TEXT, std::vector<uint8_t>(html.begin(), html.end()) } });
    for (unsigned int msg : { WINMGR_GET_DROP_SOURCE, WINMGR_GET_DROP_IMAGE_SOURCE, WINMGR_GET_DROP_IMAGE_TITLE }) {
        EXPECT_EQ(GPSend(GP_WINMGR, msg, &text), 0) << std::hex << msg;
        EXPECT_EQ(GPSend(GP_WINMGR, msg, nullptr), 0) << std::hex << msg;
    }
}

namespace {

// The application's side of a drop: where it landed and the file it carried.
class DropTaker : public IMObject {
public:
    // Answers 1 for a drop it has taken and 0 for every other message. The path is read and copied
    // while the message is handled, so no pointer to the pasteboard is kept.
    MRESULT Msg(unsigned int msg, void* param) override
    {
        if (msg != WIN_DROP_DATA)
            return 0;
        auto* drop = static_cast<MSGS_WinDropData*>(param);
        MSGS_WinMgrDropGet get { drop->pasteboard, CLIPFMT_FILE_URL8 };
        got.push_back(std::to_wstring(drop->x) + L"," + std::to_wstring(drop->y) + L" "
            + Take(GPSend(GP_WINMGR, WINMGR_GET_DROP_STR, &get)));
        return 1;
    }
    std::vector<std::wstring> got;
};

} // namespace

TEST_F(ClipboardTest, AFileDroppedOnAWindowReachesTheApplicationAsItsPath)
{
    DropTaker app;
    SetSlot(GP_APP, &app);
    CWindowMac* w = Open();
    platform::Event e = platform::MakeEvent(platform::EventKind::Drop, 0);
    e.x = 20;
    e.y = 30;
    // The drop starts as a plain path, which DropTaker asks for as a file URL; blank and umlauts
    // must survive the encoding and decoding between the two.
    e.drops = { { platform::DROP_FILE, U"/tmp/a b/Grüße.txt" } };
    Inject(w, e);
    EXPECT_EQ(app.got, std::vector<std::wstring> { L"20,30 /tmp/a b/Grüße.txt" });
    ClearSlot(GP_APP);
}
