/*
 * Steps a scan marker through the database chain and returns the objects that pass the options set
 * by message. The marker is moved past or into an object before that object is returned, so the
 * next call resumes from there. Options can only be switched on, and RESTART resets the position
 * and the done state but leaves them set. With m_opt4 the walk stays on one level; otherwise,
 * without m_allLevels, StepContainer decides whether a container is opened or passed over.
 */
#include "fwkc/object/CDbEnumObj.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IDbEnumObj.h"

CDbEnumObj::CDbEnumObj(CDbObject* first, CDbObject* end)
    : m_end(Ref<CDbObject>::Retain(end))
    , m_start(static_cast<CDbObject*>(DbMakeScanMarker()))
    , m_scan(static_cast<CDbObject*>(DbMakeScanMarker()))
    , m_firstAddress(reinterpret_cast<uintptr_t>(first))
    , m_firstSerial(first ? first->m_serial : 0)
{
    if (first) {
        m_start->MoveBlock(CDbObject::Place::Before, first);
        m_scan->MoveBlock(CDbObject::Place::Before, first);
    }
}

MRESULT CDbEnumObj::Msg(unsigned int msg, void* param)
{
    switch (msg) {
    case DBENUMOBJ_NEXT: return OnNext();
    case DBENUMOBJ_ALL_LEVELS: return OnAllLevels();
    case DBENUMOBJ_INCL_ERASED: return OnInclErased();
    case DBENUMOBJ_SELECTED_ONLY: return OnSelectedOnly();
    case DBENUMOBJ_RESTART: return OnRestart();
    case DBENUMOBJ_OPT_4: return OnOpt4();
    case DBENUMOBJ_OPT_5: return OnOpt5();
    default: return IMObject::Msg(msg, param);
    }
}

MRESULT CDbEnumObj::OnRestart()
{
    m_done = false;
    if (CDbObject* first = FirstInChain())
        m_scan->MoveBlock(CDbObject::Place::Before, first);
    else
        MoveInto(m_start.get()); // first was deleted: where it stood
    return 0;
}

// The stored address is only compared, not dereferenced, since the object may be gone; the serial
// is read from an object found in the chain. Both directions are searched because the first object
// may have been moved to either side of the start marker.
CDbObject* CDbEnumObj::FirstInChain() const
{
    if (!m_firstAddress)
        return nullptr;
    auto isFirst = [this](CDbObject* p) {
        return reinterpret_cast<uintptr_t>(p) == m_firstAddress && p->m_serial == m_firstSerial;
    };
    for (CDbObject* p = m_start->m_prev; p; p = p->m_prev)
        if (isFirst(p))
            return p;
    for (CDbObject* p = m_start->m_next; p; p = p->m_next)
        if (isFirst(p))
            return p;
    return nullptr;
}

// On false the marker is already past cur, and OnNext goes on to test cur itself. On true cur is a
// container, and OnNext continues with whatever now follows the marker: its contents after
// MoveInto, or what comes after its block after MoveOver.
bool CDbEnumObj::StepContainer(CDbObject* cur)
{
    if (!cur->Msg(DBOBJECT_ENUM_CHECK, nullptr)) {
        MoveOver(cur);  // not a container: its children are passed over
        return false;
    }
    cur->NeedSubList();
    if (m_opt5 && !cur->Msg(DBOBJECT_ENUM_ALLOW_DESCENT, nullptr))
        MoveOver(cur);
    else if (cur->Msg(DBOBJECT_ENUM_DESCEND, nullptr))
        MoveInto(cur);
    else
        MoveOver(cur);
    return true;
}

MRESULT CDbEnumObj::OnNext()
{
    for (;;) {
        if (m_done)
            return 0;
        // The Ref keeps the end object alive, so its link can be read even after it was taken out
        // of the chain.
        if (m_end && !m_end->m_prev) {
            m_done = true;  // the range's end left the chain: the range is gone
            return 0;
        }
        CDbObject* cur = m_scan->m_next;
        if (!cur)
            return 0;
        // Set before cur is tested, so the end object itself can still be returned by this call;
        // the next pass or call then stops.
        if (cur == m_end.get())
            m_done = true;

        if (m_opt4) {
            MoveOver(cur);
            if (cur->Msg(DBOBJECT_ENUM_CHECK, nullptr))
                return reinterpret_cast<MRESULT>(cur);
            continue;
        }
        if (!m_allLevels) {
            if (StepContainer(cur))
                continue;  // a container is never returned itself
        } else {
            MoveInto(cur);
        }

        if (static_cast<uintptr_t>(CDbObject::TypeCode(cur)) < DBTYPE_ENUMERABLE)
            continue;  // markers, lists, the root and plain nodes
        if (!m_inclErased && cur->Msg(DBOBJECT_IS_ERASED, nullptr))
            continue;
        if (!m_selectedOnly || cur->Msg(DBOBJECT_IS_SELECTED, nullptr))
            return reinterpret_cast<MRESULT>(cur);
        // Unselected: look among its children for selected ones.
        if (cur->m_endMarker)
            MoveInto(cur);
    }
}

IMObject* DbMakeEnumObj(IMObject* first, IMObject* end)
{
    CDbObject* from = dynamic_cast<CDbObject*>(first);
    CDbObject* to = dynamic_cast<CDbObject*>(end);
    // Without a first object the range is the end object alone: it is examined once, which also
    // sets m_done.
    return new CDbEnumObj(from ? from : to, to);
}

IMObject* DbMakeEnumObjAll()
{
    IMObject* root = GPObj(GP_DB_ROOT);
    auto* first = reinterpret_cast<IMObject*>(SendMsg(root, DBOBJECT_FIRST_SL));
    auto* end = reinterpret_cast<IMObject*>(SendMsg(root, DBOBJECT_GET_SL));
    return DbMakeEnumObj(first, end);
}
