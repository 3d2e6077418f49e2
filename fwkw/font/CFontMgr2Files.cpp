// Font files of the second font system: from the packs, the fonts folder or the resource folder.

#include "fwkw/font/CFontMgr2.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IPackMgr.h"
#include "fwkc/sdk/IStr.h"

namespace {

const wchar_t* TextOf(IStr* str)
{
    return str ? reinterpret_cast<const wchar_t*>(str->Msg(STR_GET_TEXT_W, nullptr)) : nullptr;
}

// Loads folder + name into the buffer; a path too long for a path buffer is not tried.
bool LoadFrom(const std::wstring& folder, const wchar_t* name, FONTBFR2* buffer)
{
    std::wstring path = folder + name;
    if (folder.empty() || path.size() >= FWK_MAX_PATH)
        return false;
    unsigned char* block = nullptr;
    uint32_t size = 0;
    MSGS_SvcLoadFile load { path.c_str(), &block, &size };
    if (!GPSend(GP_SERVICES, SVC_LOAD_FILE, &load) || !block)
        return false;
    buffer->data = block;
    buffer->size = size;
    return true;
}

} // namespace

MRESULT CFontMgr2::OnLoadFontFile(void* param)
{
    auto* rec = static_cast<const MSGS_FmLoadFontFile*>(param);
    if (!rec || !rec->buffer)
        return 0;
    FONTBFR2* buffer = rec->buffer;
    *buffer = { nullptr, 0, 1 };
    const wchar_t* name = TextOf(rec->name);
    if (!name || !*name)
        return 0;

    // Pack items are used in place and never freed.
    uint32_t size = 0;
    MSGS_PbFindItemEx find { nullptr, name, &size };
    if (auto* data = reinterpret_cast<unsigned char*>(GPSend(GP_PACK_MGR, PB_FIND_ITEM_EX, &find))) {
        *buffer = { data, size, 1 };
        return 1;
    }
    buffer->fromPack = 0;
    if (const wchar_t* folder = TextOf(rec->folder); folder && LoadFrom(folder, name, buffer))
        return 1;
    wchar_t rscFolder[FWK_MAX_PATH] = {};
    MSGS_SvcFullFileName expand { rscFolder, L"%AppData/rsc/" };
    GPSend(GP_SERVICES, SVC_FULL_FILE_NAME, &expand);
    return LoadFrom(rscFolder, name, buffer) ? 1 : 0;
}
