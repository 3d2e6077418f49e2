// The window manager's clipboard and dropped data over the platform's pasteboards. Every format
// number has a flavour; text goes as UTF-16 (little-endian, surrogate pairs) and UTF-8, file
// names also as file URLs, images as TIFF and PNG (the desktop's clipboard carries PNG; TIFF is
// the image format's own flavour). A PNG alone, as other programs give, stands for format 7.

#include "fwkw/win/CWinMgr.h"

#include "fwkc/image/ImgCodecs.h"
#include "fwkc/object/SysMem.h"
#include "fwkc/sdk/IImage.h"
#include "fwkc/sdk/IStr.h"
#include "fwkc/system/CSystemMac.h"
#include "fwkc/text/WideText.h"
#include "platform/ShellText.h"
#include "platform/Clipboard.h"

#include <string>
#include <string_view>
#include <vector>

namespace {

struct ClipFormat {
    const char* flavour;
    bool text16;
};

// Indexed by format number; the formats without a flavour of their own on other desktops get
// one of this program's, so that every set request reaches the pasteboard.
constexpr ClipFormat FORMATS[] = {
    { nullptr, false },
    { "org.qolm.url-utf16", true },
    { platform::FLAVOUR_URL, false },
    { "org.qolm.file-name-utf16", true },
    { platform::FLAVOUR_FILE_URL, false },
    { "public.utf16-plain-text", true },
    { platform::FLAVOUR_UTF8_TEXT, false },
    { platform::FLAVOUR_TIFF, false },
    { nullptr, false },
    { nullptr, false },
    { "public.html", false },
};
constexpr uint32_t FORMAT_COUNT = 200;

ClipFormat FormatOf(uint32_t format)
{
    return format < std::size(FORMATS) ? FORMATS[format] : ClipFormat { nullptr, false };
}

// Whether a flavour holds data of the format: an image's PNG stands for its TIFF.
bool Conforms(const platform::Flavour& f, const ClipFormat& cf)
{
    if (!cf.flavour)
        return false;
    return f.type == cf.flavour
        || (std::string_view(cf.flavour) == platform::FLAVOUR_TIFF && f.type == platform::FLAVOUR_PNG);
}

IStr* StrArg(void* param)
{
    return static_cast<IStr*>(param);
}

const wchar_t* ClipboardTextOf(IStr* s)
{
    auto* text = s ? reinterpret_cast<const wchar_t*>(s->Msg(STR_GET_TEXT_W, nullptr)) : nullptr;
    return text ? text : L"";
}

std::vector<uint8_t> Utf16Bytes(const wchar_t* text)
{
    size_t n = WideText::Length(text);
    std::vector<unsigned short> units(2 * n);
    units.resize(WideText::Utf16Encode(text, n, units.data()));
    std::vector<uint8_t> bytes;
    bytes.reserve(units.size() * 2);
    for (unsigned short u : units) {
        bytes.push_back(static_cast<uint8_t>(u & 0xff));
        bytes.push_back(static_cast<uint8_t>(u >> 8));
    }
    return bytes;
}

std::vector<uint8_t> Utf8Bytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

IStr* StrFromFlavour(const platform::Flavour& f, bool text16)
{
    if (f.data.empty())
        return nullptr;
    if (!text16)
        return MakeStr(
            reinterpret_cast<const char*>(f.data.data()), static_cast<unsigned int>(f.data.size()));
    std::vector<unsigned short> units(f.data.size() / 2);
    for (size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<unsigned short>(f.data[2 * i] | (f.data[2 * i + 1] << 8));
    if (units.empty())
        return nullptr;
    return MakeStr16(units.data(), static_cast<unsigned int>(units.size()));
}

// A file URL of format 4 is handed out as its path; other text as it is.
IStr* PathFromFileUrl(IStr* s)
{
    if (!s)
        return nullptr;
    std::string path;
    if (!ShellText::FileUrlToPath(SysText::ToOs(ClipboardTextOf(s)), path))
        return s;
    s->Release();
    return MakeStr(path.c_str());
}

// For each item the first flavour of format a, else of format b; the last item's string wins.
// The items are asked from the last, so that only the winning string is made: a paste may hold
// tens of thousands of items.
IStr* ReadStr(const std::vector<platform::PasteItem>& items, uint32_t a, uint32_t b)
{
    for (auto item = items.rbegin(); item != items.rend(); ++item) {
        IStr* found = nullptr;
        for (uint32_t format : { a, b }) {
            ClipFormat cf = FormatOf(format);
            if (!cf.flavour || found)
                continue;
            for (const platform::Flavour& f : *item) {
                if (f.type == cf.flavour) {
                    found = StrFromFlavour(f, cf.text16);
                    if (found && format == CLIPFMT_FILE_URL8)
                        found = PathFromFileUrl(found);
                    break;
                }
            }
        }
        if (found)
            return found;
    }
    return nullptr;
}

IImage* ReadImage(const std::vector<platform::PasteItem>& items)
{
    IImage* result = nullptr;
    for (const platform::PasteItem& item : items) {
        for (const platform::Flavour& f : item) {
            if (!Conforms(f, FORMATS[CLIPFMT_TIFF]))
                continue;
            auto decode = f.type == platform::FLAVOUR_PNG ? LoadPngMem : LoadTiffMem;
            if (IImage* image = decode(f.data.data(), static_cast<unsigned int>(f.data.size()))) {
                if (result)
                    result->Release();
                result = image;
            }
            break;
        }
    }
    return result;
}

// The image encoded in a file format as a flavour; no data when it does not encode.
platform::Flavour EncodedImage(IImage* image, IMGFILETYPE type, const char* flavour)
{
    void* block = nullptr;
    unsigned int size = SaveImgToMem(image, type, &block);
    if (!size)
        return { flavour, {} };
    auto* bytes = static_cast<const uint8_t*>(block);
    platform::Flavour f { flavour, std::vector<uint8_t>(bytes, bytes + size) };
    SysMemFree(block);
    return f;
}

// One item with the text under a 16-bit and an 8-bit format.
void PutText(uint32_t format16, uint32_t format8, const wchar_t* text16, const std::string& text8)
{
    platform::Pasteboard& clip = platform::GeneralClipboard();
    clip.Clear();
    clip.AddItem({ platform::Flavour { FORMATS[format16].flavour, Utf16Bytes(text16) },
        platform::Flavour { FORMATS[format8].flavour, Utf8Bytes(text8) } });
}

platform::Pasteboard* DropBoard(void* param, uint32_t* format)
{
    auto* rec = static_cast<MSGS_WinMgrDropGet*>(param);
    if (!rec || !rec->pasteboard)
        return nullptr;
    *format = rec->format;
    return static_cast<platform::Pasteboard*>(rec->pasteboard);
}

} // namespace

MRESULT CWinMgr::OnClipSetText(void* param)
{
    const wchar_t* text = ClipboardTextOf(StrArg(param));
    PutText(CLIPFMT_TEXT16, CLIPFMT_TEXT8, text, SysText::ToOs(text));
    return 0;
}

MRESULT CWinMgr::OnClipGetText(void*)
{
    return reinterpret_cast<MRESULT>(
        ReadStr(platform::GeneralClipboard().Items(), CLIPFMT_TEXT16, CLIPFMT_TEXT8));
}

MRESULT CWinMgr::OnClipSetFileName(void* param)
{
    const wchar_t* path = ClipboardTextOf(StrArg(param));
    PutText(CLIPFMT_FILE16, CLIPFMT_FILE_URL8, path, ShellText::PathToFileUrl(SysText::ToOs(path)));
    return 0;
}

MRESULT CWinMgr::OnClipGetFileName(void*)
{
    return reinterpret_cast<MRESULT>(
        ReadStr(platform::GeneralClipboard().Items(), CLIPFMT_FILE16, CLIPFMT_FILE_URL8));
}

MRESULT CWinMgr::OnClipSetUrl(void* param)
{
    const wchar_t* url = ClipboardTextOf(StrArg(param));
    PutText(CLIPFMT_URL16, CLIPFMT_URL8, url, SysText::ToOs(url));
    return 0;
}

MRESULT CWinMgr::OnClipGetUrl(void*)
{
    return reinterpret_cast<MRESULT>(
        ReadStr(platform::GeneralClipboard().Items(), CLIPFMT_URL16, CLIPFMT_URL8));
}

MRESULT CWinMgr::OnClipSetImage(void* param)
{
    platform::Pasteboard& clip = platform::GeneralClipboard();
    clip.Clear();
    auto* image = static_cast<IImage*>(param);
    if (!image)
        return 0;
    platform::PasteItem item;
    item.push_back(EncodedImage(image, IMGFILE_TIFF, FORMATS[CLIPFMT_TIFF].flavour));
    item.push_back(EncodedImage(image, IMGFILE_PNG, platform::FLAVOUR_PNG));
    std::erase_if(item, [](const platform::Flavour& f) { return f.data.empty(); });
    if (!item.empty())
        clip.AddItem(std::move(item));
    return 0;
}

MRESULT CWinMgr::OnClipGetImage(void*)
{
    return reinterpret_cast<MRESULT>(ReadImage(platform::GeneralClipboard().Items()));
}

MRESULT CWinMgr::OnClipStrFmtAvail(void* param)
{
    ClipFormat cf = FormatOf(static_cast<uint32_t>(ParamValue(param)));
    if (!cf.flavour)
        return 0;
    for (const platform::PasteItem& item : platform::GeneralClipboard().Items()) {
        for (const platform::Flavour& f : item) {
            if (Conforms(f, cf))
                return 1;
        }
    }
    return 0;
}

MRESULT CWinMgr::OnGetClipFormat(void* param)
{
    uint32_t format = static_cast<uint32_t>(ParamValue(param));
    return format < FORMAT_COUNT ? reinterpret_cast<MRESULT>(FormatOf(format).flavour) : 0;
}

MRESULT CWinMgr::OnGetClipboardDataFormatName(void* param)
{
    auto* rec = static_cast<MSGS_WinMgrClipFormat*>(param);
    if (!rec)
        return 0;
    ClipFormat cf = FormatOf(rec->format);
    if (rec->flavour)
        *rec->flavour = cf.flavour;
    return cf.text16 ? 1 : 0;
}

MRESULT CWinMgr::OnGetDropStr(void* param)
{
    uint32_t format = 0;
    platform::Pasteboard* board = DropBoard(param, &format);
    if (!board || !FormatOf(format).flavour)
        return 0;
    return reinterpret_cast<MRESULT>(ReadStr(board->Items(), format, 0));
}

MRESULT CWinMgr::OnGetDropImage(void* param)
{
    uint32_t format = 0;
    platform::Pasteboard* board = DropBoard(param, &format);
    return board ? reinterpret_cast<MRESULT>(ReadImage(board->Items())) : 0;
}
