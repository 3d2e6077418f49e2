// Attributes: direct children with a nonzero attribute kind (events, tags), found by asking
// the attribute objects themselves the registry's questions.

#include "fwkc/object/CDbObject.h"

#include "fwkc/object/DbChainCursor.h"
#include "fwkc/sdk/IAtrMgr.h"

namespace {

// Event types and ids are 32-bit values carried in the pointer-sized answer.
uint32_t AskU32(IMObject* obj, unsigned int question)
{
    return static_cast<uint32_t>(obj->Msg(question, nullptr));
}

} // namespace

// A null after starts the search at the first child; otherwise it resumes behind after's whole
// block. Passing the last answer back as after therefore steps through the matches one by one,
// without looking at grandchildren.
template <class Match>
CDbObject* CDbObject::FindDirectChildAfter(IMObject* after, Match match)
{
    CDbObject* from = AsDb(after);
    // UnlinkBlock clears m_prev but keeps m_parent, so the parent test alone would accept a child
    // that has since been cut out of the chain.
    if (after && (!from || from->m_parent != this || !from->m_prev))
        return nullptr;  // "after" is not one of the children: nothing follows it here
    CDbObject* p = from ? from->NextMain() : FirstChild();
    for (; p && p != m_endMarker; p = p->NextMain()) {
        if (match(p))
            return p;
    }
    return nullptr;
}

MRESULT CDbObject::OnFindAttribute(void* param)
{
    auto* rec = static_cast<MSGS_DbFindAtr*>(param);
    if (!rec)
        return 0;
    uint32_t kind = rec->kind;
    // Kind 0 is compared like any other value here and finds ordinary children.
    return reinterpret_cast<MRESULT>(
        FindDirectChildAfter(rec->after, [kind](CDbObject* p) { return p->m_atrKind == kind; }));
}

MRESULT CDbObject::OnDelAttribute(void* param)
{
    if (!m_endMarker)
        return 0;
    auto kind = static_cast<uint32_t>(ParamValue(param));
    DbChainCursor cursor(this, m_endMarker);
    while (CDbObject* p = cursor.Peek()) {
        // The cursor must leave p's block first: ReleaseFromChain may destroy p or cut it out, and
        // the walk could not go on from there.
        cursor.StepOver(p);
        if (p->m_atrKind == kind)
            ReleaseFromChain(p);
    }
    return 0;
}

MRESULT CDbObject::OnSendAtrMsg(void* param)
{
    auto* rec = static_cast<MSGS_DbSendAtrMsg*>(param);
    if (!rec || !m_endMarker)
        return 0;
    DbChainCursor cursor(this, m_endMarker);
    while (CDbObject* p = cursor.Peek()) {
        cursor.StepOver(p);
        // Unlike in OnFindAttribute, kind 0 is a wildcard here: the message then goes to ordinary
        // children and attributes alike.
        if (rec->kind != 0 && p->m_atrKind != rec->kind)
            continue;
        // The first nonzero answer ends the walk, so the children behind it don't get the message.
        if (MRESULT answer = p->Msg(rec->msg, rec->param))
            return answer;
    }
    return 0;
}

MRESULT CDbObject::OnFindEvent(void* param)
{
    auto* rec = static_cast<MSGS_DbFindEvent*>(param);
    if (!rec)
        return 0;
    uint32_t type = rec->eventType;
    return reinterpret_cast<MRESULT>(FindDirectChildAfter(rec->after, [type](CDbObject* p) {
        // The kind is tested first, so that objects other than events are not asked for an event
        // type.
        return p->m_atrKind == DBATR_EVENT && AskU32(p, ATRMGR_GET_EVENT_TYPE) == type;
    }));
}

MRESULT CDbObject::OnFindEventId(void* param)
{
    auto* rec = static_cast<MSGS_DbFindEventId*>(param);
    if (!rec)
        return 0;
    uint32_t type = rec->eventType;
    uint32_t id = rec->id;
    return reinterpret_cast<MRESULT>(FindDirectChildAfter(rec->after, [type, id](CDbObject* p) {
        return p->m_atrKind == DBATR_EVENT && AskU32(p, ATRMGR_GET_EVENT_TYPE) == type
            && AskU32(p, ATRMGR_GET_EVENT_ID) == id;
    }));
}

MRESULT CDbObject::OnFindTag(void* param)
{
    auto* rec = static_cast<MSGS_DbFindTag*>(param);
    if (!rec)
        return 0;
    MSGS_AtrMatchTag question{rec->tag, rec->name};
    return reinterpret_cast<MRESULT>(FindDirectChildAfter(rec->after, [&question](CDbObject* p) {
        // Either tag kind qualifies, and the tag object itself decides whether tag and name match.
        // The question can live on the stack because the search ends before this method returns.
        return (p->m_atrKind == DBATR_TAG || p->m_atrKind == DBATR_TAG_ALT)
            && p->Msg(ATRMGR_MATCH_TAG, &question) != 0;
    }));
}

MRESULT CDbObject::OnFindToolbar(void* param)
{
    // With after left null, the answer is the first matching tag.
    MSGS_DbFindTag rec{L"toolbar", static_cast<const wchar_t*>(param), nullptr};
    return OnFindTag(&rec);
}
