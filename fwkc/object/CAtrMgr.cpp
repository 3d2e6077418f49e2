/*
 * Makes attribute objects by id through two messages. One stores a factory's address under an id
 * in an index; the other looks the address up and calls it with the caller's parameter. When the
 * lookup yields 0, nothing is made and the answer is 0.
 */
#include "fwkc/object/CAtrMgr.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IIndex.h"

IMObject* MakeAtrMgr()
{
    return GPInstall(GP_ATR_MGR, CAtrMgr::Create());
}

CAtrMgr* CAtrMgr::Create()
{
    auto* mgr = new CAtrMgr;
    mgr->m_factories = MakeIndex(16, 64);
    if (!mgr->m_factories) {
        mgr->Release();
        return nullptr;
    }
    return mgr;
}

CAtrMgr::~CAtrMgr()
{
    // Create also releases a manager whose index could not be made, so the index may be null here.
    if (m_factories)
        m_factories->Release();
    if (GPObj(GP_ATR_MGR) == this)
        pgp[GP_ATR_MGR] = nullptr;
}

MRESULT CAtrMgr::Msg(unsigned int msg, void* param)
{
    switch (msg) {
    case ATRMGR_REG_FACTORY:
        return OnAtrMgrRegFactory(param);
    case ATRMGR_MAKE_ATR:
        return OnAtrMgrMakeAtr(param);
    default:
        return IMObject::Msg(msg, param);
    }
}

MRESULT CAtrMgr::OnAtrMgrRegFactory(void* param)
{
    auto* rec = static_cast<MSGS_AtrRegFactory*>(param);
    MSGS_IdxItem item { rec->id, reinterpret_cast<uintptr_t>(rec->factory) };
    m_factories->Msg(IDX_NEW, &item);
    return 0;
}

MRESULT CAtrMgr::OnAtrMgrMakeAtr(void* param)
{
    auto* rec = static_cast<MSGS_AtrMakeAtr*>(param);
    auto factory = reinterpret_cast<AtrFactory>(m_factories->Msg(IDX_GET_ITEM, MsgParam(rec->id)));
    return factory ? reinterpret_cast<MRESULT>(factory(rec->param)) : 0;
}
