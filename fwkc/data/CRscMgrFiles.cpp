// Where scripts and the files they name come from: script files, UTF-8 text, the "*.RSC" items
// of packs, and the sources of IMAGE and DATA lines.

#include "fwkc/data/CRscMgr.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IImage.h"
#include "fwkc/sdk/IPackMgr.h"
#include "fwkc/sdk/IStr.h"
#include "fwkc/sdk/SysLog.h"

#include <cstring>
#include <cwchar>
#include <string>

namespace {

// Copies text into a path buffer; text that does not fit leaves it empty.
void CopyPath(wchar_t (&dest)[FWK_MAX_PATH], const wchar_t* text)
{
    size_t n = text ? std::wcslen(text) : 0;
    if (n >= FWK_MAX_PATH)
        n = 0;
    std::wmemcpy(dest, text, n);
    dest[n] = 0;
}

// The whole file as an array that adopts the bytes, or null.
IArray* LoadFileArray(const wchar_t* name)
{
    unsigned char* block = nullptr;
    uint32_t size = 0;
    MSGS_SvcLoadFile load { name, &block, &size };
    if (!GPSend(GP_SERVICES, SVC_LOAD_FILE, &load) || !block)
        return nullptr;
    return MakeArray(block, size); // frees the block when it cannot adopt it
}

} // namespace

MRESULT CRscMgr::OnLoadRscFile(void* param)
{
    auto* rec = static_cast<const MSGS_RscLoadFile*>(param);
    if (!rec || !rec->name)
        return 0;
    wchar_t full[FWK_MAX_PATH] = {};
    MSGS_SvcFullFileName expand { full, rec->name };
    GPSend(GP_SERVICES, SVC_FULL_FILE_NAME, &expand);
    SysLogW(L"Loading .rsc file: ", full);
    m_stopLine = RSC_PARSE_NO_END;
    Ref<IStr> text(reinterpret_cast<IStr*>(
        GPSend(GP_SERVICES, SVC_LOAD_TEXT_FILE, const_cast<wchar_t*>(rec->name))));
    if (!text)
        return 0;
    CopyPath(m_scriptFolder, rec->name);
    GPSend(GP_SERVICES, SVC_TRUNCATE_PATH, m_scriptFolder);
    return Parse(reinterpret_cast<const wchar_t*>(text->Msg(STR_GET_TEXT_W, nullptr))) ? 1 : 0;
}

MRESULT CRscMgr::OnLoadRscMem(void* param)
{
    auto* bytes = static_cast<const char*>(param);
    if (!bytes)
        return 0;
    return ParseUtf8(bytes, std::strlen(bytes));
}

MRESULT CRscMgr::ParseUtf8(const char* bytes, size_t n)
{
    // A text that cannot be decoded is a parse that found no END; so is one too large to read.
    m_stopLine = RSC_PARSE_NO_END;
    if (n > RSC_MAX_SCRIPT_BYTES) {
        SysLogW(L"Resource script refused: ", L"larger than 16 MiB");
        return 0;
    }
    MSGS_SvcUtf8N decode { bytes, static_cast<uint32_t>(n) };
    Ref<IStr> text(reinterpret_cast<IStr*>(GPSend(GP_SERVICES, SVC_UTF8_TO_STR_N, &decode)));
    if (!text)
        return 0;
    m_scriptFolder[0] = 0;
    return Parse(reinterpret_cast<const wchar_t*>(text->Msg(STR_GET_TEXT_W, nullptr))) ? 1 : 0;
}

MRESULT CRscMgr::OnEnumPack(void* param)
{
    MSGS_PbEnumItems items { static_cast<const unsigned char*>(param), L"*.RSC", this };
    GPSend(GP_PACK_MGR, PB_ENUM_ITEMS, &items);
    return 0;
}

MRESULT CRscMgr::OnEnumItem(void* param)
{
    auto* item = static_cast<const MSGS_PbEnumItem*>(param);
    // A compressed script is skipped.
    if (!item || !item->data || item->storedSize != item->unpackedSize)
        return 0;
    const unsigned char* outer = m_curPack;
    m_curPack = item->pack;
    // The stored size bounds the text, whatever bytes follow it in the pack.
    ParseUtf8(reinterpret_cast<const char*>(item->data), item->storedSize);
    m_curPack = outer;
    return 0;
}

IMObject* CRscMgr::MakeLineImage(const wchar_t* name)
{
    if (m_curPack) {
        // A package's script takes its images from that package only.
        uint32_t size = 0;
        MSGS_PbFindItem find { m_curPack, name, &size };
        const void* data = reinterpret_cast<const void*>(GPSend(GP_PACK_MGR, PB_FIND_ITEM, &find));
        return data ? MakeImage(name, data, size) : nullptr;
    }
    // From disk: the script's folder first, then the name as the toolbox expands it.
    std::wstring inFolder = std::wstring(m_scriptFolder) + name;
    if (inFolder.size() < FWK_MAX_PATH) {
        if (IImage* image = MakeImage(inFolder.c_str()))
            return image;
    }
    return MakeImage(name);
}

IArray* CRscMgr::MakeLineData(const wchar_t* name)
{
    if (m_curPack) {
        // A package's script takes its data from that package only, never from a disk path
        // that the package names.
        uint32_t size = 0;
        MSGS_PbFindItem find { m_curPack, name, &size };
        auto* data
            = reinterpret_cast<const unsigned char*>(GPSend(GP_PACK_MGR, PB_FIND_ITEM, &find));
        if (!data)
            return nullptr;
        Ref<IArray> array(MakeArray(1, 16384, 1));
        MSGS_AryAppend copy { data, size };
        if (!array || (size && !array->Msg(ARY_APPEND, &copy)))
            return nullptr;
        array->Msg(ARY_EXACT_FIT, nullptr);
        return array.leak();
    }
    // From disk: the script's folder first, then the name as the toolbox expands it.
    std::wstring inFolder = std::wstring(m_scriptFolder) + name;
    if (inFolder.size() < FWK_MAX_PATH) {
        if (IArray* array = LoadFileArray(inFolder.c_str()))
            return array;
    }
    return LoadFileArray(name);
}
