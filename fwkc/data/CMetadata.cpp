// The metadata manager: creation, dispatch, the six client-information strings with the
// flag-data block they come from, and the helpers the handlers share.

#include "fwkc/data/CMetadata.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IDbObject.h"
#include "fwkc/sdk/ILog.h"
#include "fwkc/sdk/IServices.h"
#include "fwkc/sdk/ISessionEntData.h"
#include "fwkc/sdk/IStr.h"

#include <algorithm>
#include <iterator>
#include <new>

IMetadata* MakeMetadataMgr()
{
    auto* mgr = new (std::nothrow) CMetadata();
    pgp[GP_METADATA_MGR] = mgr;
    return mgr;
}

void ScrambleFlagData(wchar_t* block, unsigned int n)
{
    // Each character's low 16 bits are mixed with a key that depends on its position and is
    // never 0, so that the zero-filled rest of a block does not stand out as zeros.
    for (unsigned int i = 0; block && i < n; ++i) {
        auto key = static_cast<uint32_t>(((0x3a5u + i * 0x9du) & 0xffffu) | 1u);
        block[i] = static_cast<wchar_t>(static_cast<uint32_t>(block[i]) ^ key);
    }
}

CMetadata::CMetadata()
{
    pgp[GP_METADATA_MGR] = this;
    LoadClientInfo();
}

CMetadata::~CMetadata()
{
    for (IStr*& s : m_info) {
        if (s)
            s->Release();
        s = nullptr;
    }
    if (GPObj(GP_METADATA_MGR) == this)
        pgp[GP_METADATA_MGR] = nullptr;
}

MRESULT CMetadata::Msg(unsigned int msg, void* param)
{
    switch (msg) {
    case SVC_SET_CLIENT_INFO:
        return OnSetClientInfo(param);
    case SVC_CLIENT_INFO1:
    case SVC_CLIENT_INFO2:
    case SVC_CLIENT_INFO3:
    case SVC_CLIENT_INFO4:
    case SVC_CLIENT_INFO5:
    case SVC_CLIENT_INFO6:
        return OnClientInfo(msg - SVC_CLIENT_INFO1 + 1);
    case MDM_META_DATA:
        return OnMetaData(param);
    case MDM_LOAD_STR:
        return OnLoadStr(param);
    case MDM_SAVE_STR:
        return OnSaveStr(param);
    case MDM_ENUM_METADATA_CB:
        return OnEnumMetadataCb(param);
    case MDM_OBJ_IMPORT:
        return OnObjImport(param);
    case MDM_OBJ_EXPORT:
        return OnObjExport(param);
    case MDM_OBJ_GET_DATA:
        return OnObjGetData(param);
    case MDM_OBJ_SET_DATA:
        return OnObjSetData(param);
    case MDM_OBJ_GET_ENUM_NAME:
        return OnObjGetEnumName(param);
    case MDM_OBJ_SET_ENUM_NAME:
        return OnObjSetEnumName(param);
    case MDM_META_DATA_CB:
        return OnMetaDataCb(param);
    case MDM_META_DATA_EXPAND:
        return OnMetaDataExpand(param);
    case MDM_OBJ_FIND_CB:
        return OnObjFindCb(param);
    case MDM_OBJ_EXPORT_CB:
        return OnObjExportCb(param);
    default:
        return IMetadata::Msg(msg, param);
    }
}

void CMetadata::LoadClientInfo()
{
    // The block stays as main stored it: it is unscrambled in a copy, which is wiped afterwards.
    wchar_t plain[MDM_FLAG_DATA_SIZE] = {};
    const auto* block = static_cast<const wchar_t*>(pgp[GP_METADATA_FLAGS]);
    if (block && block[0] && block[0] != L'.') {
        std::copy(block, block + MDM_FLAG_DATA_SIZE, plain);
        ScrambleFlagData(plain, MDM_FLAG_DATA_SIZE);
    }
    // Six texts separated by 0 characters, for the strings 1, 2, 3, 6, 4 and 5; texts that the
    // block does not hold are empty.
    static constexpr int kOrder[6] = { 0, 1, 2, 5, 3, 4 };
    unsigned int pos = 0;
    for (int index : kOrder) {
        unsigned int start = pos;
        while (pos < MDM_FLAG_DATA_SIZE && plain[pos])
            ++pos;
        m_info[index] = MakeStr(plain + start, pos - start);
        if (pos < MDM_FLAG_DATA_SIZE)
            ++pos;
    }
    std::fill(std::begin(plain), std::end(plain), L'\0');
}

MRESULT CMetadata::OnSetClientInfo(void* param)
{
    auto* rec = static_cast<MSGS_SvcSetClientInfo*>(param);
    if (!rec)
        return 0;
    IStr* const given[6] = { rec->info1, rec->info2, rec->info3, rec->info4, rec->info5, rec->info6 };
    for (int i = 0; i < 6; ++i)
        if (m_info[i])
            m_info[i]->Msg(STR_SET_TEXT, given[i]);
    return 0;
}

MRESULT CMetadata::OnClientInfo(unsigned int n)
{
    return reinterpret_cast<MRESULT>(m_info[n - 1]);
}

MRESULT CMetadata::OnEnumMetadataCb(void* param)
{
    auto* rec = static_cast<MSGS_MdmRecord*>(param);
    if (!rec || !rec->context)
        return 0;
    switch (rec->context->purpose) {
    case MDM_META_DATA:
        return OnMetaDataCb(param);
    case MDM_OBJ_FIND_CB:
        return OnObjFindCb(param);
    case MDM_OBJ_EXPORT_CB:
        return OnObjExportCb(param);
    default:
        return 0;
    }
}

namespace MetadataOps {

void NotifyChanged(IMObject* obj, void* data)
{
    SendMsg(obj, SESSION_ENT_DATA_CHANGED, data);
    SendMsg(obj, DBOBJECT_SET_BIT8, MsgParam(1));
}

void Log(const wchar_t* text1, const wchar_t* text2)
{
    MSGS_LogW rec { text1, text2 ? text2 : L"" };
    GPSend(GP_SYSTEM, LOG_W, &rec);
}

bool EnumValue(const wchar_t* names, uintptr_t values, const wchar_t* valueName, uint32_t* value)
{
    if (!names || !valueName || !GPObj(GP_SERVICES))
        return false;
    MSGS_SvcListFind find { names, valueName };
    auto position = static_cast<uint32_t>(GPSend(GP_SERVICES, SVC_LIST_FIND_STR_NR, &find));
    if (position == 0)
        return false;
    const auto* table = reinterpret_cast<const int32_t*>(values);
    if (!table) {
        *value = position - 1;
        return true;
    }
    // The table ends at its first negative entry: a name beyond its end has no value.
    for (uint32_t k = 0; k < position; ++k)
        if (table[k] < 0)
            return false;
    *value = static_cast<uint32_t>(table[position - 1]);
    return true;
}

const wchar_t* EnumName(const wchar_t* names, uintptr_t values, uint32_t value)
{
    if (!names)
        return nullptr;
    MSGS_SvcListIndexed rec { static_cast<int32_t>(value), reinterpret_cast<const int32_t*>(values),
        names };
    return reinterpret_cast<const wchar_t*>(GPSend(GP_SERVICES, SVC_LIST_FIND_INDEXED_STG, &rec));
}

} // namespace MetadataOps
