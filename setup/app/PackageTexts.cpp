#include "setup/app/PackageTexts.h"

#include "fwkc/data/PackReader.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IPackMgr.h"
#include "fwkc/sdk/IRscMgr.h"
#include "fwkc/text/WideText.h"

#include <cstring>
#include <set>

namespace PackageTexts {

namespace {

constexpr wchar_t kScriptPattern[] = L"*.RSC";
constexpr wchar_t kBannerName[] = L"setup.png";
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

bool IsScriptName(const wchar_t* name)
{
    return WideText::Match(kScriptPattern, name);
}

bool IsBannerName(const wchar_t* name)
{
    return WideText::Compare(name, kBannerName) == 0;
}

// The script's bytes without a leading byte-order mark.
void SkipByteOrderMark(const unsigned char*& data, uint32_t& size)
{
    if (size >= 3 && std::memcmp(data, kByteOrderMark, 3) == 0) {
        data += 3;
        size -= 3;
    }
}

// The 1-based line of a script's text on which the byte at offset stands (lines end at LF, CR
// or CR LF, as the resource script reads them).
size_t LineAt(const unsigned char* text, size_t offset)
{
    size_t line = 1;
    for (size_t i = 0; i < offset; ++i) {
        if (text[i] == '\r' && i + 1 < offset && text[i + 1] == '\n')
            ++i;
        if (text[i] == '\r' || text[i] == '\n')
            ++line;
    }
    return line;
}

// Reads one script into the resource manager; where its parse stopped short of END, empty when
// it reached END.
std::string ReadScript(const unsigned char* entries, const pack::Entry& item)
{
    // The resource manager skips a compressed script.
    if (item.storedSize != item.unpackedSize)
        return "it is stored compressed";
    const unsigned char* text = item.data;
    uint32_t size = item.storedSize;
    SkipByteOrderMark(text, size);
    MSGS_PbEnumItem read { entries, text, size, size };
    GPSend(GP_RSC_MGR, PB_ENUM_ITEM, &read);
    auto line = static_cast<uint32_t>(GPSend(GP_RSC_MGR, RSCMGR_PARSE_STOP_LINE));
    if (line == 0)
        return {};
    if (line != RSC_PARSE_NO_END)
        return "line " + std::to_string(line) + " does not parse";
    // The text ends at its first NUL byte, or at its end.
    if (const void* nul = std::memchr(text, 0, size)) {
        const size_t at = static_cast<const unsigned char*>(nul) - text;
        return "a NUL byte on line " + std::to_string(LineAt(text, at)) + " ends its text";
    }
    if (size == 0)
        return "it is empty";
    const bool lineEnd = text[size - 1] == '\n' || text[size - 1] == '\r';
    return "it ends on line " + std::to_string(LineAt(text, size) - (lineEnd ? 1 : 0)) + " without END";
}

// The strings that the wizard reads: the fixed ones and the captions of the option boxes that
// the leading items of the script make (data items, A, I, X and Y before the first command).
std::set<uint32_t> StringsRead(const unsigned char* entries, uint32_t packSize)
{
    std::set<uint32_t> ids(std::begin(kWizardStrings), std::end(kWizardStrings));
    pack::Walker walk(entries, packSize - pack::kMagicSize);
    pack::Entry item;
    while (walk.Next(item) && (item.command == 0 || std::strchr("AIXY", item.command))) {
        if (item.command == 'X' || item.command == 'Y')
            ids.insert(kOptionCaption + (item.option & 15u));
    }
    return ids;
}

// True when a script defined the string: an item never defined gives the address of the
// block's first resource, as the item that no script defines (0xFFFF) does; that first
// resource is the installer's own, read before the package's scripts.
bool Defined(uint32_t id)
{
    auto adr = [](uint32_t rid) { return GPSend(GP_RSC_MGR, RSCMGR_RSC_ADR, MsgParam(rid)); };
    return adr(id) != adr((id & 0xFFFF0000u) | 0xFFFF);
}

std::string NotDefined(const std::set<uint32_t>& ids)
{
    size_t missing = 0;
    uint32_t first = 0;
    for (uint32_t id : ids) {
        if (Defined(id))
            continue;
        if (missing++ == 0)
            first = id;
    }
    if (missing == 0)
        return {};
    if (missing == 1)
        return "package string " + std::to_string(first) + " is not defined";
    return "package strings " + std::to_string(first) + " and " + std::to_string(missing - 1)
        + " more are not defined";
}

uint32_t BigEndian32(const unsigned char* p)
{
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16
        | static_cast<uint32_t>(p[2]) << 8 | p[3];
}

// Why a PNG whose header names sides this large is refused before it is decoded; empty when it
// is not (or when it is no PNG, which the decoder then refuses).
std::string BannerSidesFault(const unsigned char* data, uint32_t size)
{
    if (size < 24 || std::memcmp(data, "\x89PNG\r\n\x1a\n", 8) != 0 || std::memcmp(data + 12, "IHDR", 4) != 0)
        return {};
    const uint32_t width = BigEndian32(data + 16), height = BigEndian32(data + 20);
    if (width <= kMaxBannerSide && height <= kMaxBannerSide)
        return {};
    return "it is " + std::to_string(width) + " x " + std::to_string(height)
        + " pixels; the installer decodes at most " + std::to_string(kMaxBannerSide) + " a side";
}

} // namespace

bool ReadsItem(const std::string& utf8Name)
{
    wchar_t name[pack::kNameChars + 1];
    size_t n = WideText::Utf8DecodeReplacing(utf8Name.c_str(), utf8Name.size(), name, pack::kNameChars);
    name[n] = 0;
    return IsScriptName(name) || IsBannerName(name);
}

std::string BannerSizeFault(uint64_t bytes)
{
    if (bytes <= kMaxBannerBytes)
        return {};
    return "it has " + std::to_string(bytes) + " bytes; the installer decodes at most "
        + std::to_string(kMaxBannerBytes >> 20) + " MiB";
}

Report LoadScripts(const unsigned char* entries, uint32_t packSize)
{
    Report report;
    if (!entries || packSize < pack::kMagicSize) {
        report.fault = Fault::NoScript;
        return report;
    }
    // The items that the resource manager takes as scripts, named as it matches them. The
    // first whose parse stopped short is the one to blame for a string that is missing.
    pack::Walker walk(entries, packSize - pack::kMagicSize);
    pack::Entry item;
    wchar_t name[pack::kNameChars];
    bool found = false, blamed = false;
    for (size_t ordinal = 0; walk.Next(item); ++ordinal) {
        if (!pack::DecodeName(item, name) || !IsScriptName(name))
            continue;
        std::string stop = ReadScript(entries, item);
        if (!found || (!blamed && !stop.empty())) {
            report.item = item.name;
            report.ordinal = ordinal;
            report.why = stop;
            blamed = !stop.empty();
        }
        found = true;
    }
    if (!found) {
        report.fault = Fault::NoScript;
        return report;
    }
    std::string missing = NotDefined(StringsRead(entries, packSize));
    if (missing.empty())
        return Report {};
    report.fault = Fault::BadScript;
    report.why = report.why.empty() ? missing : report.why + "; " + missing;
    return report;
}

IImage* LoadBanner(const unsigned char* entries, uint32_t packSize, Report& report)
{
    report = Report {};
    report.fault = Fault::BadBanner;
    report.why = "it is missing";
    if (!entries || packSize < pack::kMagicSize)
        return nullptr;
    // The first item of that name, as the pack manager finds it.
    pack::Walker walk(entries, packSize - pack::kMagicSize);
    pack::Entry item;
    wchar_t name[pack::kNameChars];
    for (size_t ordinal = 0; walk.Next(item); ++ordinal) {
        if (!pack::DecodeName(item, name) || !IsBannerName(name))
            continue;
        report.item = item.name;
        report.ordinal = ordinal;
        report.why = BannerSizeFault(item.storedSize);
        if (report.why.empty())
            report.why = BannerSidesFault(item.data, item.storedSize);
        if (!report.why.empty())
            return nullptr;
        IImage* banner = item.storedSize ? MakeImage(kBannerName, item.data, item.storedSize) : nullptr;
        if (!banner) {
            report.why = "it is not a PNG picture that can be decoded";
            return nullptr;
        }
        report = Report {};
        return banner;
    }
    return nullptr;
}

Report Check(const unsigned char* entries, uint32_t packSize)
{
    Report report = LoadScripts(entries, packSize);
    if (report.fault != Fault::None)
        return report;
    if (IImage* banner = LoadBanner(entries, packSize, report))
        banner->Release();
    return report;
}

} // namespace PackageTexts
