#include "fwkc/object/CEnumMgr.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/INameTree.h"

IMObject* MakeEnumMgr()
{
    // Start-up makes the registry twice; the one that the second replaces is released.
    return GPInstall(GP_ENUM_MGR, CEnumMgr::Create());
}

CEnumMgr* CEnumMgr::Create()
{
    auto* mgr = new CEnumMgr;
    mgr->m_enums = MakeObjNameTree();
    if (!mgr->m_enums) {
        mgr->Release();
        return nullptr;
    }
    return mgr;
}

CEnumMgr::~CEnumMgr()
{
    if (m_enums)
        m_enums->Release();
    // A registry released by its last holder must not stay in its slot for later readers.
    if (pgp && GPObj(GP_ENUM_MGR) == this)
        pgp[GP_ENUM_MGR] = nullptr;
}

MRESULT CEnumMgr::Msg(unsigned int msg, void* param)
{
    switch (msg) {
    case ENUM_REGISTER:
        return OnEnumRegister(param);
    case ENUM_FIND:
        return OnEnumFind(param);
    default:
        return IMObject::Msg(msg, param);
    }
}

MRESULT CEnumMgr::OnEnumRegister(void* param)
{
    auto* rec = static_cast<MSGS_EnumRegister*>(param);
    IMObject* e = MakeEnum(rec->name, rec->names, rec->values);
    if (!e)
        return 0;
    // The tree takes the reference and releases an enumeration of the same name.
    MSGS_NlDefine define { rec->name, e };
    if (m_enums->Msg(NL_DEFINE, &define) != 0) {
        e->Release();
        return 0;
    }
    return reinterpret_cast<MRESULT>(e);
}

MRESULT CEnumMgr::OnEnumFind(void* param)
{
    return m_enums->Msg(NL_OBJECT, param);
}
