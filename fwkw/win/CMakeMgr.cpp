#include "fwkw/win/CMakeMgr.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IIndex.h"
#include "fwkc/sdk/INameTree.h"

namespace {

// The tables store pointer-sized values; a factory travels as one.
IMObject* AsEntry(CtlTextFactory factory)
{
    return reinterpret_cast<IMObject*>(reinterpret_cast<void*>(factory));
}

CtlTextFactory AsFactory(uintptr_t entry)
{
    return reinterpret_cast<CtlTextFactory>(reinterpret_cast<void*>(entry));
}

} // namespace

IMObject* MakeMakeMgr()
{
    auto* mgr = new CMakeMgr;
    RegisterBuiltInFactories(mgr);
    return mgr;
}

CMakeMgr::CMakeMgr()
    : m_keywords(MakeNameTree())
    , m_ids(MakeIndex(256, 256))
{
    if (pgp)
        pgp[GP_CTL_FACTORY] = this;
}

CMakeMgr::~CMakeMgr()
{
    if (m_keywords)
        m_keywords->Release();
    if (m_ids)
        m_ids->Release();
    if (GPObj(GP_CTL_FACTORY) == this)
        pgp[GP_CTL_FACTORY] = nullptr;
}

MRESULT CMakeMgr::Msg(unsigned int msg, void* param)
{
    switch (msg) {
    case MAKE_BUILD: return OnBuild(param);
    case MAKE_REG_FACTORY: return OnRegFactory(param);
    // Nothing sends it; entering a number as a keyword and a factory would make the next
    // build or make-by-id call through a number, so it is answered and ignored.
    case MAKE_REGISTER: return 0;
    default:
        if (msg >= MAKE_ID_FIRST && msg <= MAKE_ID_LAST)
            return OnMakeById(msg, param);
        return IMObject::Msg(msg, param);
    }
}

CtlTextFactory CMakeMgr::Lookup(const wchar_t* keyword)
{
    if (!m_keywords || !keyword)
        return nullptr;
    return AsFactory(static_cast<uintptr_t>(m_keywords->Msg(NL_OBJECT, const_cast<wchar_t*>(keyword))));
}

MRESULT CMakeMgr::OnRegFactory(void* param)
{
    auto* rec = static_cast<const MSGS_MakeRegFactory*>(param);
    if (!rec || !rec->keyword || !*rec->keyword || !rec->factory || !m_keywords || !m_ids)
        return 0;
    uint32_t id = rec->id ? rec->id : m_nextId++;
    MSGS_NlDefine define { rec->keyword, AsEntry(rec->factory) };
    m_keywords->Msg(NL_DEFINE, &define);
    // Ids below the first make id have no place in the id table; the keyword still counts.
    if (id >= MAKE_ID_FIRST) {
        MSGS_IdxItem item { id - MAKE_ID_FIRST, reinterpret_cast<uintptr_t>(AsEntry(rec->factory)) };
        m_ids->Msg(IDX_SET_ITEM, &item);
    }
    return 0;
}

MRESULT CMakeMgr::OnMakeById(unsigned int msg, void* param)
{
    if (!m_ids)
        return 0;
    CtlTextFactory factory = AsFactory(static_cast<uintptr_t>(m_ids->Msg(IDX_GET_ITEM, MsgParam(msg - MAKE_ID_FIRST))));
    if (!factory || !param)
        return 0;
    return reinterpret_cast<MRESULT>(factory(static_cast<wchar_t**>(param), nullptr));
}
