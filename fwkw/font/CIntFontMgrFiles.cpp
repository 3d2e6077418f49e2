// CIntFontMgr: finding the bytes of a font file in the packs, the fonts folder tree and the
// resource folders.

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IPackMgr.h"
#include "fwkc/sdk/IStr.h"
#include "fwkc/sdk/ISystem.h"
#include "fwkw/font/CIntFontMgr.h"

#include <cwchar>
#include <string>

namespace {

// Folders searched after the packs and the fonts folder, in this order.
constexpr const wchar_t* kRscFolders[]
    = { L"%AppData/rsc/", L"~/Quillmoor/rsc/", L"~/qolm/fwkw/rsc/" };

} // namespace

MRESULT CIntFontMgr::OnLoadFontFile(void* param)
{
    auto* request = static_cast<MSGS_IntFontLoadFile*>(param);
    if (!request || !request->load)
        return 0;
    MSGS_IntFontLoadRec& load = *request->load;
    load.data = nullptr;
    load.size = 0;
    load.fromPack = 1;
    auto* name = load.name ? reinterpret_cast<const wchar_t*>(
                     load.name->Msg(STR_GET_TEXT_W, nullptr)) : nullptr;
    if (!name || !name[0])
        return 0;

    // A face in a pack is used in place.
    MSGS_PbFindItemEx item { nullptr, name, &load.size };
    if (MRESULT data = GPSend(GP_PACK_MGR, PB_FIND_ITEM_EX, &item)) {
        load.data = reinterpret_cast<unsigned char*>(data);
        return 1;
    }
    load.size = 0;
    load.fromPack = 0;
    FindInFontsFolder(name);
    if (m_path[0] && LoadFrom(L"", m_path, load))
        return 1;
    for (const wchar_t* folder : kRscFolders) {
        if (LoadFrom(folder, name, load))
            return 1;
    }
    return 0;
}

bool CIntFontMgr::LoadFrom(const wchar_t* folder, const wchar_t* name, MSGS_IntFontLoadRec& load)
{
    std::wstring path = std::wstring(folder) + name;
    if (path.size() >= FWK_MAX_PATH)
        return false;
    MSGS_SvcLoadFile file { path.c_str(), &load.data, &load.size };
    if (GPSend(GP_SERVICES, SVC_LOAD_FILE, &file) && load.data)
        return true;
    load.data = nullptr;
    load.size = 0;
    return false;
}

void CIntFontMgr::FindInFontsFolder(const wchar_t* name)
{
    m_path[0] = 0;
    wchar_t folder[FWK_MAX_PATH] = {};
    MSGS_SysNamedPath fonts { L"%Fonts", folder };
    if (!GPSend(GP_SYSTEM, SYSTEM_GET_NAMED_PATH, &fonts) || !folder[0])
        return;
    MSGS_SysScanDir scan { this, SYSTEM_SCAN_DIR_CB, folder, name, 1, 0 };
    GPSend(GP_SYSTEM, SYSTEM_SCAN_DIR, &scan);
}

MRESULT CIntFontMgr::OnScanDirCb(void* param)
{
    auto* entry = static_cast<const MSGS_SysScanEntry*>(param);
    if (!entry || !(entry->flags & SCAN_FILE))
        return 1;
    // The last file of that name in scan order is the one loaded.
    size_t n = entry->path ? std::wcslen(entry->path) : 0;
    if (n > 0 && n < FWK_MAX_PATH)
        std::wmemcpy(m_path, entry->path, n + 1);
    return 0;
}
