/*
 * Passes a publisher's messages on to its subscribers. SUB_CHECK delivers the inner message
 * wrapped in a SUB_NOTIFY that names the owner, while an id without a case in Msg is broadcast as
 * it came. Subscribing and unsubscribing edit the records that Deliver walks by index.
 */
#include "fwkc/object/CSubscribe.h"

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/IArray.h"

IMObject* MakeSubscribe(IMObject* owner)
{
    return CSubscribe::Create(owner);
}

CSubscribe* CSubscribe::Create(IMObject* owner)
{
    auto* list = new CSubscribe(owner);
    list->m_records = MakeArray(sizeof(Record), 64, alignof(Record));
    if (!list->m_records) {
        list->Release();
        return nullptr;
    }
    return list;
}

CSubscribe::~CSubscribe()
{
    if (m_records)
        m_records->Release();
}

MRESULT CSubscribe::Msg(unsigned int msg, void* param)
{
    switch (msg) {
    case SUB_CHECK:
        return OnSubCheck(param);
    case SUB_SUBSCRIBE:
        return OnSubSubscribe(param);
    case SUB_UNSUBSCRIBE:
        return OnSubUnsubscribe(param);
    default:
        return OnForward(msg, param);
    }
}

void CSubscribe::Deliver(uint32_t match, unsigned int msg, void* param)
{
    // A subscriber may subscribe, unsubscribe or release this list while it hears the message:
    // the list keeps itself alive, and each record is read afresh from the array, whose storage
    // may move when it grows.
    Ref<CSubscribe> self = Ref<CSubscribe>::Retain(this);
    // Unsubscribing only blanks records, so indexes stay put and nobody is skipped. A record
    // appended during the walk is still reached by it.
    for (uint32_t i = 0;; ++i) {
        auto* rec = reinterpret_cast<Record*>(m_records->Msg(ARY_ITEM_PTR, MsgParam(i)));
        if (!rec)
            break;
        // The answer is dropped. A subscriber with one record for this message and another for
        // SUB_ALL hears it twice.
        if (rec->subscriber && (rec->msg == match || rec->msg == SUB_ALL))
            rec->subscriber->Msg(msg, param);
    }
}

MRESULT CSubscribe::OnSubCheck(void* param)
{
    auto* rec = static_cast<MSGS_SubCheck*>(param);
    // A publisher can thus hand over its messages unsorted: these two edit the list and are not
    // announced.
    if (rec->msg == SUB_SUBSCRIBE)
        return OnSubSubscribe(rec->param);
    if (rec->msg == SUB_UNSUBSCRIBE)
        return OnSubUnsubscribe(rec->param);
    MSGS_SubNotify notice { m_owner, rec->msg, rec->param };
    Deliver(rec->msg, SUB_NOTIFY, &notice);
    return 0;
}

MRESULT CSubscribe::OnSubSubscribe(void* param)
{
    auto* sub = static_cast<MSGS_SubSubscribe*>(param);
    if (!sub || !sub->subscriber)
        return 0;
    Record fresh { sub->msg, sub->subscriber };
    // Looks for a free record before appending. Existing subscriptions are not compared, so
    // subscribing twice to one message means two deliveries.
    for (uint32_t i = 0;; ++i) {
        auto* rec = reinterpret_cast<Record*>(m_records->Msg(ARY_ITEM_PTR, MsgParam(i)));
        if (!rec)
            break;
        if (!rec->subscriber) {
            *rec = fresh;
            return 0;
        }
    }
    MSGS_AryAppend append { &fresh, 1 };
    m_records->Msg(ARY_APPEND, &append);
    return 0;
}

MRESULT CSubscribe::OnSubUnsubscribe(void* param)
{
    auto* subscriber = static_cast<IMObject*>(param);
    if (!subscriber)
        return 0;
    for (uint32_t i = 0;; ++i) {
        auto* rec = reinterpret_cast<Record*>(m_records->Msg(ARY_ITEM_PTR, MsgParam(i)));
        if (!rec)
            break;
        // The loop goes on after a match, since one subscriber may hold several records; all of
        // them are freed, whatever message they were for.
        if (rec->subscriber == subscriber)
            *rec = Record { 0, nullptr };
    }
    return 0;
}

MRESULT CSubscribe::OnForward(unsigned int msg, void* param)
{
    // The id serves both as the filter and as the message sent.
    Deliver(msg, msg, param);
    return 0;
}
