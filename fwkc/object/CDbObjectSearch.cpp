// Searching the sub-list, sending messages over it, and purging it.

#include "fwkc/object/CDbObject.h"

#include "fwkc/object/DbChainCursor.h"
#include "fwkc/object/Ref.h"
#include "fwkc/sdk/IDbEnumObj.h"

// Follows m_next link by link, so it descends into grandchildren in pre-order. With children A
// (holding B) and C, match sees A, B, A's end marker and then C.
template <class Match>
CDbObject* CDbObject::FindInSubList(Match match)
{
    // An erased object answers as if its sub-list were empty, even while the children are still
    // linked.
    if (!m_endMarker || (m_flags & DBFLAG_ERASED))
        return nullptr;
    for (CDbObject* p = SkipScanMarkers(m_next); p && p != m_endMarker;
         p = SkipScanMarkers(p->m_next)) {
        if (match(p))
            return p;
    }
    return nullptr;
}

MRESULT CDbObject::OnFindChildId(void* param)
{
    auto id = static_cast<uint32_t>(ParamValue(param));
    return reinterpret_cast<MRESULT>(FindInSubList([id](CDbObject* p) { return p->m_id == id; }));
}

MRESULT CDbObject::OnFindChild(void* param)
{
    auto* rec = static_cast<MSGS_DbFindType*>(param);
    if (!rec)
        return 0;
    return reinterpret_cast<MRESULT>(FindInSubList([rec](CDbObject* p) {
        // The XOR leaves the bits in which the two codes differ, and the mask keeps those that
        // count. With value 0x12 and mask 0xF0, type 0x15 gives 0x07 & 0xF0 = 0 and matches; a
        // mask of 0 accepts the first object.
        return ((static_cast<uint32_t>(TypeCode(p)) ^ rec->value) & rec->mask) == 0;
    }));
}

MRESULT CDbObject::OnSendAll(void* param)
{
    auto* rec = static_cast<MSGS_DbSendMsg*>(param);
    if (!rec || !m_endMarker)
        return 0;
    DbChainCursor cursor(this, m_endMarker);
    while (CDbObject* p = cursor.Peek()) {
        // The cursor moves on before the message goes out, because the handler may unlink or
        // delete p.
        cursor.StepInto(p);
        p->Msg(rec->msg, rec->param);
    }
    return 0;
}

MRESULT CDbObject::OnSendImmediate(void* param)
{
    auto* rec = static_cast<MSGS_DbSendMsg*>(param);
    if (!rec || !m_endMarker)
        return 0;
    // Read once, so that every child is judged by the same mark even if a handler changes the
    // root's.
    uint16_t mark = RootMark();
    DbChainCursor cursor(this, m_endMarker);
    while (CDbObject* p = cursor.Peek()) {
        cursor.StepOver(p);
        if (p->VisibleAt(mark))
            p->Msg(rec->msg, rec->param);
    }
    return 0;
}

MRESULT CDbObject::OnSelectSl(void* param)
{
    if (!m_endMarker)
        return 0;
    Ref<IMObject> walk(DbMakeEnumObj(m_next, m_endMarker));
    walk->Msg(DBENUMOBJ_ALL_LEVELS, nullptr);
    while (auto* p = reinterpret_cast<IMObject*>(walk->Msg(DBENUMOBJ_NEXT, nullptr)))
        p->Msg(DBOBJECT_SET_SELECTED, param);
    return 0;
}

MRESULT CDbObject::OnGetEnum()
{
    if (!m_endMarker || !m_next)
        return 0;
    // An empty sub-list still yields an enumerator, since m_next is then the end marker; 0 comes
    // back when there is no sub-list.
    return reinterpret_cast<MRESULT>(DbMakeEnumObj(m_next, m_endMarker));
}

MRESULT CDbObject::OnAskHasContents()
{
    for (CDbObject* p = FirstChild(); p && p != m_endMarker; p = p->NextMain()) {
        // Attributes and erased children don't count: an object holding nothing but events answers
        // 0.
        if (p->m_atrKind == 0 && !(p->m_flags & DBFLAG_ERASED))
            return 1;
    }
    return 0;
}

MRESULT CDbObject::OnDebugScan()
{
    if (m_endMarker) {
        for (CDbObject* p = m_next; p && p != m_endMarker; p = p->m_next) {
        }
    }
    return 0;
}

void CDbObject::PurgeRun(CDbObject* stop, uint16_t mark)
{
    DbChainCursor cursor(this, stop);
    while (CDbObject* p = cursor.Peek()) {
        // The death mark is exclusive: at mark 4, an undoable object with birth 2 and death 4
        // goes, and so does one with birth 5.
        if ((p->m_flags & DBFLAG_UNDOABLE) && !p->VisibleAt(mark)) {
            // Set before the release, because an object that someone else holds outlives it and
            // must then answer child searches with nothing.
            p->m_flags |= DBFLAG_ERASED;
            cursor.StepOver(p);
            ReleaseFromChain(p);
        } else {
            // A kept object may still have children to purge, so the walk goes into its block
            // instead of past it.
            cursor.StepInto(p);
        }
    }
}
