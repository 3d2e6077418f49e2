// The chain itself: navigation, moving and unlinking blocks, and deleting sub-lists.

#include "fwkc/object/CDbObject.h"

#include "fwkc/sdk/GlobalPtrs.h"

#include <cstddef>
#include <utility>

CDbObject* CDbObject::FirstChild()
{
    if (!m_endMarker)
        return nullptr;
    CDbObject* first = SkipScanMarkers(m_next);
    return first == m_endMarker ? nullptr : first;
}

CDbObject* CDbObject::NextMain()
{
    return SkipScanMarkers(BlockLast()->m_next);
}

bool CDbObject::BlockContains(CDbObject* obj)
{
    if (obj == this)
        return true;
    if (!m_endMarker)
        return false;
    for (CDbObject* p = m_next; p; p = p->m_next) {
        if (p == obj)
            return true;
        if (p == m_endMarker)
            break;
    }
    return false;
}

bool CDbObject::IsEndMarker()
{
    // Only an end marker's parent is sure to live: the parent field of anything else may name
    // an object that has gone (a block cut out of the chain keeps its parent field, and so do
    // the scan markers that were inside it), so it is read only after the type code says so.
    if (!m_parent || m_parent == this || m_endMarker || TypeCode(this) != DBTYPE_SL_MARKER)
        return false;
    return m_parent->m_endMarker == this;
}

void CDbObject::UnlinkBlock()
{
    CDbObject* last = BlockLast();
    CDbObject* before = m_prev;
    CDbObject* after = last->m_next;
    if (before)
        before->m_next = after;
    if (after)
        after->m_prev = before;
    m_prev = nullptr;
    last->m_next = nullptr;
}

void CDbObject::MoveBlock(Place where, CDbObject* obj)
{
    // A place inside the own block would tie the block into a ring.
    if (!obj || BlockContains(obj))
        return;

    // The parent is the owner of the list the place lies in: inside obj's sub-list for a place
    // directly after an obj that has one, outside the owner's block after an end marker.
    CDbObject* parent = obj->m_parent;
    if (where == Place::Next && obj->m_endMarker)
        parent = obj;
    else if (where != Place::Before && obj->IsEndMarker())
        parent = obj->m_parent->m_parent;
    m_parent = parent;
    if (m_birthPending && GPObj(GP_DB_ROOT)) {
        m_birth = RootMark();
        m_birthPending = false;
    }

    UnlinkBlock();
    CDbObject* before = obj;
    if (where == Place::After)
        before = obj->BlockLast();
    else if (where == Place::Before)
        before = obj->m_prev;
    CDbObject* after = where == Place::Before ? obj : before->m_next;

    CDbObject* last = BlockLast();
    m_prev = before;
    if (before)
        before->m_next = this;
    last->m_next = after;
    if (after)
        after->m_prev = last;
}

void CDbObject::NeedSubList()
{
    if (m_endMarker)
        return;
    auto* marker = static_cast<CDbObject*>(DbMakeSLMarker());
    marker->MoveBlock(Place::Next, this);
    marker->m_parent = this;
    m_endMarker = marker;
}

void CDbObject::ReleaseFromChain(CDbObject* obj)
{
    obj->AddRef();  // keeps obj readable after the chain's reference is gone
    obj->Release();
    if (obj->RefCount() > 1) {
        obj->UnlinkBlock();
        obj->m_parent = nullptr;
    }
    obj->Release();
}

void CDbObject::DeleteSubList()
{
    if (!m_endMarker)
        return;
    // Always the first child again: releasing one may change what follows it. Scan markers
    // stay where they are, so the enumerators they belong to keep their place.
    while (CDbObject* child = FirstChild())
        ReleaseFromChain(child);
    ReleaseFromChain(std::exchange(m_endMarker, nullptr));
    // The scan markers left behind now stand in this object's own list; a block cut out of the
    // chain (no previous object) has no owner, whatever its parent field still says.
    CDbObject* owner = m_parent == this || !m_prev ? nullptr : m_parent;
    for (CDbObject* p = m_next; p && IsScanMarker(p); p = p->m_next)
        p->m_parent = owner;
}

template <class Match>
CDbObject* CDbObject::FindAncestor(Match match)
{
    // Stale parent fields of detached objects can lead round in a circle; the walk notices
    // when it comes back to a remembered object (Brent's cycle test).
    CDbObject* remembered = this;
    size_t steps = 0;
    size_t limit = 1;
    for (CDbObject* p = m_parent; p && p != remembered; p = p->m_parent) {
        if (TypeCode(p) == DBTYPE_ROOT)
            return nullptr;
        if (match(p))
            return p;
        if (++steps == limit) {
            remembered = p;
            steps = 0;
            limit *= 2;
        }
    }
    return nullptr;
}

MRESULT CDbObject::OnPriorMain()
{
    CDbObject* p = m_prev;
    while (p && IsScanMarker(p))
        p = p->m_prev;
    if (!p || p == m_parent)
        return 0;
    if (p->IsEndMarker())
        p = p->m_parent;
    return reinterpret_cast<MRESULT>(p);
}

MRESULT CDbObject::OnGetSlEnt(void* param)
{
    if (!m_endMarker)
        return 0;
    CDbObject* p = this;
    for (uintptr_t i = ParamValue(param) + 1; i > 0; --i) {
        p = SkipScanMarkers(p->m_next);
        if (!p || p == m_endMarker)
            return 0;
    }
    return reinterpret_cast<MRESULT>(p);
}

MRESULT CDbObject::OnLastSl()
{
    if (!m_endMarker)
        return 0;
    CDbObject* p = m_endMarker->m_prev;
    while (p && IsScanMarker(p))
        p = p->m_prev;
    return p == this ? 0 : reinterpret_cast<MRESULT>(p);
}

MRESULT CDbObject::OnLastMainSl()
{
    auto* p = reinterpret_cast<CDbObject*>(OnLastSl());
    if (p && p->IsEndMarker())
        p = p->m_parent;
    return reinterpret_cast<MRESULT>(p);
}

MRESULT CDbObject::OnIsChildOf(void* param)
{
    IMObject* obj = static_cast<IMObject*>(param);
    return FindAncestor([obj](CDbObject* p) { return static_cast<IMObject*>(p) == obj; }) ? 1 : 0;
}

MRESULT CDbObject::OnFindParent(void* param)
{
    auto* rec = static_cast<MSGS_DbFindType*>(param);
    if (!rec)
        return 0;
    return reinterpret_cast<MRESULT>(FindAncestor([rec](CDbObject* p) {
        return ((static_cast<uint32_t>(TypeCode(p)) ^ rec->value) & rec->mask) == 0;
    }));
}

MRESULT CDbObject::OnInsNext(void* param)
{
    MoveBlock(Place::Next, AsDb(param));
    return 0;
}

MRESULT CDbObject::OnInsAfter(void* param)
{
    MoveBlock(Place::After, AsDb(param));
    return 0;
}

MRESULT CDbObject::OnInsBefore(void* param)
{
    MoveBlock(Place::Before, AsDb(param));
    return 0;
}

MRESULT CDbObject::OnNeedSl()
{
    NeedSubList();
    return 0;
}

MRESULT CDbObject::OnAppend(void* param)
{
    CDbObject* obj = AsDb(param);
    if (obj && obj->BlockContains(this))
        return 0;  // an ancestor (or this object) cannot become its own child
    NeedSubList();
    if (param)
        static_cast<IMObject*>(param)->Msg(DBOBJECT_INS_BEFORE, static_cast<IMObject*>(m_endMarker));
    return 0;
}

MRESULT CDbObject::OnUnlink()
{
    UnlinkBlock();
    return 0;
}

MRESULT CDbObject::OnDelSl()
{
    DeleteSubList();
    return 0;
}

MRESULT CDbObject::OnAppendSl(void* param)
{
    NeedSubList();
    CDbObject* from = AsDb(param);
    if (!from || from == this)
        return 0;
    while (CDbObject* child = from->FirstChild()) {
        child->Msg(DBOBJECT_INS_BEFORE, static_cast<IMObject*>(m_endMarker));
        if (from->FirstChild() == child)
            break;  // refused: this object lies inside the child's block
    }
    return 0;
}

MRESULT CDbObject::OnMoveToFirst()
{
    if (!m_parent || m_parent == this)
        return 0;
    m_parent->NeedSubList();
    MoveBlock(Place::Next, m_parent);
    return 0;
}

MRESULT CDbObject::OnMoveToLast()
{
    if (!m_parent || m_parent == this)
        return 0;
    m_parent->NeedSubList();
    MoveBlock(Place::Before, m_parent->m_endMarker);
    return 0;
}

MRESULT CDbObject::OnDropSend(void* param)
{
    return SendMsg(static_cast<IMObject*>(param), DBOBJECT_DROP_RCV_OK, static_cast<IMObject*>(this));
}

MRESULT CDbObject::OnDropRcvOk(void* param)
{
    OnAppend(param);
    return 1;
}
