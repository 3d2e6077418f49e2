#include "setup/app/PackageTexts.h"

#include "fwkc/data/PackReader.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IPackMgr.h"
#include "fwkc/system/MappedFile.h"
#include "fwkc/text/WideText.h"
#include "setup/engine/ScriptRules.h"

#include <cstring>

namespace PackageTexts {

namespace {

constexpr wchar_t kScriptPattern[] = L"*.RSC";
constexpr wchar_t kBannerName[] = L"setup.png";
constexpr wchar_t kAgreementName[] = L"EULA.TXT";
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

// The role of a data item named so (a name decoded as the pack manager decodes it).
Role RoleOfName(const wchar_t* name)
{
    if (WideText::Compare(name, kBannerName) == 0)
        return Role::Banner;
    if (WideText::Compare(name, kAgreementName) == 0)
        return Role::Agreement;
    if (WideText::Match(kScriptPattern, name))
        return Role::Script;
    return Role::None;
}

Role RoleOfEntry(const pack::Entry& item)
{
    wchar_t name[pack::kNameChars];
    if (item.command != 0 || !pack::DecodeName(item, name))
        return Role::None;
    return RoleOfName(name);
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

// Copies an item's stored bytes. A pack file's are read through the file (ReadMappedBytes), as
// another program may cut or rewrite it while it is mapped; empty on success, else why not
// (bytes then empty).
std::string ItemBytes(const pack::Entry& item, std::string& bytes)
{
    bytes.resize(item.storedSize);
    std::string why = ReadMappedBytes(item.data, item.storedSize, reinterpret_cast<unsigned char*>(bytes.data()));
    if (!why.empty())
        bytes.clear();
    return why;
}

// Reads one script, of these stored bytes, into the resource manager; where its parse stopped
// short of END, empty when it reached END.
std::string ReadScript(const unsigned char* entries, const pack::Entry& item, const std::string& bytes)
{
    // The resource manager skips a compressed script.
    if (item.storedSize != item.unpackedSize)
        return "it is stored compressed";
    const size_t mark = ByteOrderMarkLength(bytes.data(), bytes.size());
    const auto* text = reinterpret_cast<const unsigned char*>(bytes.data()) + mark;
    const auto size = static_cast<uint32_t>(bytes.size() - mark);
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

// Why a PNG whose header names this many pixels is refused before it is decoded; empty when it
// is not (or when it is no PNG, which the decoder then refuses).
std::string BannerPixelsFault(const unsigned char* data, uint32_t size)
{
    if (size < 24 || std::memcmp(data, "\x89PNG\r\n\x1a\n", 8) != 0 || std::memcmp(data + 12, "IHDR", 4) != 0)
        return {};
    const uint32_t width = BigEndian32(data + 16), height = BigEndian32(data + 20);
    if (static_cast<uint64_t>(width) * height <= kMaxBannerPixels)
        return {};
    return "it is " + std::to_string(width) + " x " + std::to_string(height)
        + " pixels; the installer decodes at most " + std::to_string(kMaxBannerPixels) + " pixels";
}

} // namespace

Role RoleOf(unsigned int command, const std::string& utf8Name)
{
    if (command != 0)
        return Role::None;
    wchar_t name[pack::kNameChars + 1];
    size_t n = WideText::Utf8DecodeReplacing(utf8Name.c_str(), utf8Name.size(), name, pack::kNameChars);
    name[n] = 0;
    return RoleOfName(name);
}

size_t ByteOrderMarkLength(const void* text, size_t size)
{
    return text && size >= 3 && std::memcmp(text, kByteOrderMark, 3) == 0 ? 3 : 0;
}

std::string SizeFault(Role role, uint64_t bytes)
{
    const uint64_t most = role == Role::Banner ? kMaxBannerBytes : role == Role::Script ? kMaxScriptBytes : 0;
    if (!most || bytes <= most)
        return {};
    return "it has " + std::to_string(bytes) + " bytes; the installer reads at most "
        + std::to_string(most >> 20) + " MiB of " + (role == Role::Banner ? "a banner" : "a script");
}

bool FindItem(const unsigned char* entries, uint32_t packSize, Role role, std::string& bytes)
{
    bytes.clear();
    if (!entries || packSize < pack::kMagicSize)
        return false;
    pack::Walker walk(entries, packSize - pack::kMagicSize);
    pack::Entry item;
    while (walk.Next(item)) {
        if (RoleOfEntry(item) == role)
            return ItemBytes(item, bytes).empty();
    }
    return false;
}

bool Defined(uint32_t id)
{
    return GPSend(GP_RSC_MGR, RSCMGR_RSC_DEFINED, MsgParam(id)) != 0;
}

std::set<uint32_t> StringsShown(const unsigned char* entries, uint32_t packSize)
{
    std::set<uint32_t> ids;
    if (!entries || packSize < pack::kMagicSize)
        return ids;
    // The leading items, as the prescan reads them: data items, A, I, X and Y before the first
    // command. The last A item's text is the password; an empty one shows no password page.
    pack::Walker walk(entries, packSize - pack::kMagicSize);
    pack::Entry item;
    bool password = false, command = false;
    std::set<uint32_t> captions;
    while (!command && walk.Next(item)) {
        if (item.command == 'A')
            password = item.name[0] != 0;
        else if (item.command == 'X' || item.command == 'Y')
            captions.insert(kOptionCaption + (item.option & 15u));
        else
            command = item.command != 0 && item.command != 'I';
    }
    if (!command)
        return std::set<uint32_t>(std::begin(kNoCommandStrings), std::end(kNoCommandStrings));
    ids.insert(std::begin(kWizardStrings), std::end(kWizardStrings));
    ids.insert(captions.begin(), captions.end());
    if (password)
        ids.insert(std::begin(kPasswordStrings), std::end(kPasswordStrings));
    // The commands, from the first: the run ends at E, fails at a letter it does not know, and
    // fails at the end of the script when no E came.
    for (bool more = true; more; more = walk.Next(item)) {
        if (item.command == 'E')
            return ids;
        if (item.command != 0 && !ScriptRules::IsRunCommand(item.command)) {
            ids.insert(kBadCommandString);
            return ids;
        }
    }
    ids.insert(kNoEndString);
    return ids;
}

Report LoadScripts(const unsigned char* entries, uint32_t packSize)
{
    Report report;
    if (!entries || packSize < pack::kMagicSize) {
        report.fault = Fault::NoScript;
        return report;
    }
    // The items that are the package's scripts. The first whose parse stopped short is the one
    // to blame for a string that is missing; one too large to read is refused whole.
    pack::Walker walk(entries, packSize - pack::kMagicSize);
    pack::Entry item;
    bool found = false, blamed = false;
    for (size_t ordinal = 0; walk.Next(item); ++ordinal) {
        if (RoleOfEntry(item) != Role::Script)
            continue;
        if (std::string tooLarge = SizeFault(Role::Script, item.storedSize); !tooLarge.empty())
            return Report { Fault::BadScript, item.name, ordinal, tooLarge };
        std::string bytes;
        if (std::string unread = ItemBytes(item, bytes); !unread.empty())
            return Report { Fault::BadScript, item.name, ordinal, unread };
        std::string stop = ReadScript(entries, item, bytes);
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
    std::string missing = NotDefined(StringsShown(entries, packSize));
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
    pack::Walker walk(entries, packSize - pack::kMagicSize);
    pack::Entry item;
    for (size_t ordinal = 0; walk.Next(item); ++ordinal) {
        if (RoleOfEntry(item) != Role::Banner)
            continue;
        report.item = item.name;
        report.ordinal = ordinal;
        report.why = SizeFault(Role::Banner, item.storedSize);
        std::string bytes;
        if (report.why.empty())
            report.why = ItemBytes(item, bytes);
        const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
        if (report.why.empty())
            report.why = BannerPixelsFault(data, item.storedSize);
        if (!report.why.empty())
            return nullptr;
        IImage* banner = item.storedSize ? MakeImage(kBannerName, data, item.storedSize) : nullptr;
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
