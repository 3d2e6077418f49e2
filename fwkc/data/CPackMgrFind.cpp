// The pack manager's lookups: packs by name and wildcard, items by name in one pack or across
// packs, and item enumeration. Names compare with the letters a to z folded; wildcards take '*'
// and '?'. Item names are decoded from UTF-8 before they are compared or matched.

#include "fwkc/data/CPackMgr.h"

#include "fwkc/sdk/IImage.h"
#include "fwkc/sdk/SysLog.h"
#include "fwkc/system/MappedFile.h"
#include "fwkc/text/WideText.h"

#include <new>

namespace {

// A wildcard that is null matches every name.
bool NameMatches(const wchar_t* wildcard, const wchar_t* name)
{
    return !wildcard || WideText::Match(wildcard, name);
}

void SetSize(uint32_t* out, uint32_t value)
{
    if (out)
        *out = value;
}

// The span of a record's entries: the pack's size less its magic.
pack::Walker WalkOf(const PackRecord& rec)
{
    return pack::Walker(rec.entries, rec.size - pack::kMagicSize);
}

} // namespace

const unsigned char* CPackMgr::FindInPack(
    const PackRecord& rec, const wchar_t* name, uint32_t* size) const
{
    pack::Walker walk = WalkOf(rec);
    pack::Entry entry;
    wchar_t itemName[pack::kNameChars];
    while (walk.Next(entry)) {
        if (pack::DecodeName(entry, itemName) && WideText::Compare(itemName, name) == 0) {
            const unsigned char* data = ItemData(rec, entry);
            SetSize(size, data ? entry.storedSize : 0);
            return data;
        }
    }
    return nullptr;
}

const unsigned char* CPackMgr::ItemData(const PackRecord& rec, const pack::Entry& entry) const
{
    if (rec.inMemory)
        return entry.data;
    std::lock_guard<std::mutex> hold(m_copiesLock);
    auto found = m_copies.find(entry.data);
    if (found != m_copies.end())
        return found->second.get();
    std::unique_ptr<unsigned char[]> copy(new (std::nothrow) unsigned char[entry.storedSize + 1]);
    if (!copy)
        return nullptr;
    std::string why = ReadMappedBytes(entry.data, entry.storedSize, copy.get());
    if (!why.empty()) {
        wchar_t name[pack::kNameChars];
        pack::DecodeName(entry, name);
        std::wstring what = std::wstring(rec.name) + L": " + name + L" (";
        what.append(why.begin(), why.end()); // English text of ASCII letters
        SysLogW(L"Pack item could not be read: ", (what + L")").c_str());
        return nullptr;
    }
    copy[entry.storedSize] = 0;
    return m_copies.emplace(entry.data, std::move(copy)).first->second.get();
}

MRESULT CPackMgr::OnFind(void* param)
{
    auto* rec = static_cast<const MSGS_PbFind*>(param);
    if (!rec || !rec->name)
        return 0;
    for (uint32_t i = 0, n = PackCount(); i < n; ++i) {
        const PackRecord* pack = RecordAt(i);
        if (pack && WideText::Compare(pack->name, rec->name) == 0) {
            SetSize(rec->size, pack->size);
            return reinterpret_cast<MRESULT>(pack->entries);
        }
    }
    return 0;
}

MRESULT CPackMgr::OnEnum(void* param)
{
    auto* rec = static_cast<const MSGS_PbEnum*>(param);
    if (!rec || !rec->target)
        return 0;
    // A target may register packs while it is called, which can move the records: each record
    // is fetched again by its index, and the packs added meanwhile are not visited.
    for (uint32_t i = 0, n = PackCount(); i < n; ++i) {
        const PackRecord* pack = RecordAt(i);
        if (!pack || !NameMatches(rec->wildcard, pack->name))
            continue;
        const unsigned char* handle = pack->entries;
        rec->target->Msg(rec->msg, const_cast<unsigned char*>(handle));
    }
    return 0;
}

MRESULT CPackMgr::OnFindItem(void* param)
{
    auto* rec = static_cast<const MSGS_PbFindItem*>(param);
    if (!rec)
        return 0;
    SetSize(rec->size, 0);
    const PackRecord* pack = RecordOf(rec->pack);
    if (!pack || !rec->name)
        return 0;
    return reinterpret_cast<MRESULT>(FindInPack(*pack, rec->name, rec->size));
}

MRESULT CPackMgr::OnEnumItems(void* param)
{
    auto* rec = static_cast<const MSGS_PbEnumItems*>(param);
    if (!rec || !rec->target)
        return 0;
    const PackRecord* pack = RecordOf(rec->pack);
    if (!pack)
        return 0;
    // The walk keeps its own copy of the span: a pack's bytes never move, its record may.
    pack::Walker walk = WalkOf(*pack);
    pack::Entry entry;
    wchar_t itemName[pack::kNameChars];
    while (walk.Next(entry)) {
        if (!pack::DecodeName(entry, itemName) || !NameMatches(rec->wildcard, itemName))
            continue;
        const unsigned char* data = ItemData(*pack, entry);
        if (!data)
            continue;
        MSGS_PbEnumItem item { rec->pack, data, entry.storedSize, entry.unpackedSize };
        rec->target->Msg(PB_ENUM_ITEM, &item);
    }
    return 0;
}

MRESULT CPackMgr::OnFindItemEx(void* param)
{
    auto* rec = static_cast<const MSGS_PbFindItemEx*>(param);
    if (!rec)
        return 0;
    SetSize(rec->size, 0);
    if (!rec->name)
        return 0;
    for (uint32_t i = 0, n = PackCount(); i < n; ++i) {
        const PackRecord* pack = RecordAt(i);
        if (!pack || !NameMatches(rec->wildcard, pack->name))
            continue;
        if (const unsigned char* data = FindInPack(*pack, rec->name, rec->size))
            return reinterpret_cast<MRESULT>(data);
    }
    return 0;
}

MRESULT CPackMgr::OnFindBlockImage(void* param)
{
    auto* rec = static_cast<const MSGS_PbFindBlockImage*>(param);
    if (!rec)
        return 0;
    uint32_t size = 0;
    MSGS_PbFindItemEx find { rec->wildcard, rec->name, &size };
    auto* data = reinterpret_cast<const void*>(OnFindItemEx(&find));
    if (!data)
        return 0;
    // The decoder is chosen by the item's name and reads no more than its stored size.
    return reinterpret_cast<MRESULT>(MakeImage(rec->name, data, size));
}
