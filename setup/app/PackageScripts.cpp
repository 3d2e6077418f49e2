#include "setup/app/PackageScripts.h"

#include "fwkc/data/PackReader.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IPackMgr.h"
#include "fwkc/sdk/IRscMgr.h"
#include "fwkc/text/WideText.h"
#include "setup/app/SetupTexts.h"

#include <cstring>

namespace {

// Why one script item cannot be read whole, or empty.
std::wstring ScriptFault(const unsigned char* entries, const pack::Entry& item)
{
    // The resource manager skips a compressed script.
    if (item.storedSize != item.unpackedSize)
        return L"it is stored compressed";
    // Its text ends at the first 0 byte: what follows would be lost.
    if (const void* nul = std::memchr(item.data, 0, item.storedSize))
        return L"a NUL byte at offset "
            + std::to_wstring(static_cast<const unsigned char*>(nul) - item.data);
    MSGS_PbEnumItem read { entries, item.data, item.storedSize, item.unpackedSize };
    GPSend(GP_RSC_MGR, PB_ENUM_ITEM, &read);
    auto line = static_cast<uint32_t>(GPSend(GP_RSC_MGR, RSCMGR_PARSE_STOP_LINE));
    if (line == RSC_PARSE_NO_END)
        return L"it has no END line";
    if (line)
        return L"at line " + std::to_wstring(line);
    return {};
}

} // namespace

std::wstring LoadPackageScripts(const unsigned char* entries, uint32_t packSize)
{
    if (!entries || packSize < pack::kMagicSize)
        return SetupTexts::kNoPackageTexts;
    // The items that the resource manager takes as scripts, named as it matches them.
    pack::Walker walk(entries, packSize - pack::kMagicSize);
    pack::Entry item;
    wchar_t name[pack::kNameChars];
    bool found = false;
    while (walk.Next(item)) {
        if (!pack::DecodeName(item, name) || !WideText::Match(L"*.RSC", name))
            continue;
        found = true;
        std::wstring why = ScriptFault(entries, item);
        if (!why.empty())
            return SetupTexts::kBadPackageTexts + std::wstring(name) + L"\" cannot be read (" + why + L").";
    }
    return found ? std::wstring() : SetupTexts::kNoPackageTexts;
}
