/*
 * Keeps values in a flat table indexed directly by id, so a lookup is one bounds check and one
 * read. Msg routes each IDX message to its handler; set and new may extend the table through Grow,
 * while change, remove, move and swap accept only ids already inside m_capacity. Those four and
 * set call Notify after touching the table, whereas new, copy and empty tell nobody. Stored values
 * are plain numbers here, neither referenced nor released, and only IDX_MSG treats one as an
 * object.
 */
#include "fwkc/object/CIndex.h"

#include "fwkc/object/SysMem.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IArray.h"
#include "fwkc/sdk/IMsgQueue.h"

#include <algorithm>
#include <cstring>

namespace {

// The highest 32-bit id is reserved: m_capacity is itself 32 bits wide, so this id can never lie
// below it.
constexpr uint32_t kNoId = 0xFFFFFFFF;

// One watch on one id. Target and id together identify it; mask selects the change codes it hears.
struct Subscriber {
    IMObject* target;
    uint32_t id;
    uint32_t mask;
};

// The pointer serves only until the array next changes, because an append may move the storage.
Subscriber* Subscribers(IArray* ary, uint32_t* count)
{
    *count = static_cast<uint32_t>(ary->Msg(ARY_COUNT, nullptr));
    return reinterpret_cast<Subscriber*>(ary->Msg(ARY_DATA_PTR, nullptr));
}

} // namespace

IMObject* MakeIndex(unsigned int size, unsigned int grow)
{
    return CIndex::Create(size, grow);
}

CIndex* CIndex::Create(uint32_t size, uint32_t grow)
{
    if (grow == 0)
        return nullptr;
    auto* index = new CIndex(grow);
    index->m_subscribers = MakeArray(sizeof(Subscriber), 16, alignof(Subscriber));
    index->m_table
        = static_cast<uintptr_t*>(SysMemAlloc(static_cast<size_t>(size) * sizeof(uintptr_t)));
    // Both allocations are checked together, and m_capacity is still 0 here, so a half-built index
    // never claims slots it lacks.
    if (!index->m_subscribers || !index->m_table) {
        index->Release();
        return nullptr;
    }
    index->m_capacity = size;
    std::memset(index->m_table, 0, static_cast<size_t>(size) * sizeof(uintptr_t));
    return index;
}

CIndex::~CIndex()
{
    SysMemFree(m_table);
    if (m_subscribers)
        m_subscribers->Release();
}

MRESULT CIndex::Msg(unsigned int msg, void* param)
{
    switch (msg) {
    case IDX_QUERY:
        return OnIdxQuery(param);
    case IDX_DATA_PTR:
        return OnIdxDataPtr(param);
    case IDX_GET_ITEM:
        return OnIdxGetItem(param);
    case IDX_SET_ITEM:
        return OnIdxSetItem(param);
    case IDX_FIND:
        return OnIdxFind(param);
    case IDX_REMOVE:
        return OnIdxRemove(param);
    case IDX_COPY:
        return OnIdxCopy(param);
    case IDX_EMPTY:
        return OnIdxEmpty(param);
    case IDX_NEW:
        return OnIdxNew(param);
    case IDX_CHANGE:
        return OnIdxChange(param);
    case IDX_MSG:
        return OnIdxMsg(param);
    case IDX_SET_CHANGE_NOTIFY:
        return OnIdxSetChangeNotify(param);
    case IDX_CLEAR_CHANGE_NOTIFY:
        return OnIdxClearChangeNotify(param);
    case IDX_MOVE_ITEM:
        return OnIdxMoveItem(param);
    case IDX_SWAP_ITEMS:
        return OnIdxSwapItems(param);
    default:
        return IMObject::Msg(msg, param);
    }
}

bool CIndex::Grow(uint32_t id)
{
    if (m_capacity > id)
        return true;
    // With a grow step of 16, id 14 gives 15 / 16 * 16 + 16 = 16 slots, while id 15 already gives
    // 32. The sum is done in 64 bits so that a high id cannot wrap round to a small capacity.
    uint64_t capacity = (static_cast<uint64_t>(id) + 1) / m_grow * m_grow + m_grow;
    if (capacity > UINT32_MAX)
        return false;
    auto* table = static_cast<uintptr_t*>(SysMemResize(m_table, capacity * sizeof(uintptr_t)));
    if (!table)
        return false;
    // Only the added tail is cleared, since 0 must mean free there too; the slots below m_capacity
    // keep their values.
    std::memset(table + m_capacity, 0, (capacity - m_capacity) * sizeof(uintptr_t));
    m_table = table;
    m_capacity = static_cast<uint32_t>(capacity);
    return true;
}

void CIndex::Notify(uint32_t id, uint32_t code)
{
    // Without a main queue the notices are dropped, and the change to the table stands.
    IMObject* queue = GPObj(GP_MAIN_QUEUE);
    if (!queue)
        return;
    // Each record is read afresh: nothing the queue does may leave a stale pointer behind.
    for (uint32_t i = 0;; ++i) {
        auto* sub = reinterpret_cast<Subscriber*>(m_subscribers->Msg(ARY_ITEM_PTR, MsgParam(i)));
        if (!sub)
            break;
        if (sub->id != id || (sub->mask & code) == 0)
            continue;
        // The notice carries the subscriber's whole mask, not the single code that caused it.
        MSGS_IdxChanged payload { id, sub->mask };
        MSGS_MsgQueuePost post { sub->target, IDX_CHANGED, sizeof payload, &payload };
        queue->Msg(MSGQUEUE_POST, &post);
    }
}

MRESULT CIndex::OnIdxQuery(void*)
{
    return 1;
}

MRESULT CIndex::OnIdxDataPtr(void*)
{
    // The pointer goes stale when Grow or IDX_EMPTY resizes the table, so it must be fetched again
    // after either.
    return reinterpret_cast<MRESULT>(m_table);
}

MRESULT CIndex::OnIdxGetItem(void* param)
{
    uintptr_t id = ParamValue(param);
    return id < m_capacity ? static_cast<MRESULT>(m_table[id]) : 0;
}

MRESULT CIndex::OnIdxSetItem(void* param)
{
    auto* rec = static_cast<MSGS_IdxItem*>(param);
    // Refused before Notify, so no subscriber ever hears of the reserved id.
    if (rec->id == kNoId)
        return 0;
    bool stored = Grow(rec->id);
    if (stored)
        m_table[rec->id] = rec->value;
    Notify(rec->id, IDX_NOTIFY_SET);
    return stored ? 1 : 0;
}

MRESULT CIndex::OnIdxFind(void* param)
{
    uintptr_t value = ParamValue(param);
    // A linear scan that gives the lowest matching id. The result 0 stands both for a match at id
    // 0 and for no match, and searching for 0 finds the first free id.
    for (uint32_t id = 0; id < m_capacity; ++id)
        if (m_table[id] == value)
            return id;
    return 0;
}

MRESULT CIndex::OnIdxRemove(void* param)
{
    uintptr_t id = ParamValue(param);
    if (id < m_capacity) {
        m_table[id] = 0;
        Notify(static_cast<uint32_t>(id), IDX_NOTIFY_REMOVE);
    }
    return 0;
}

MRESULT CIndex::OnIdxCopy(void*)
{
    // The copy gets the same capacity, grow step and values but starts with no subscribers.
    // Objects behind the values are shared, not duplicated.
    CIndex* copy = Create(m_capacity, m_grow);
    if (copy)
        std::memcpy(copy->m_table, m_table, static_cast<size_t>(m_capacity) * sizeof(uintptr_t));
    return reinterpret_cast<MRESULT>(copy);
}

MRESULT CIndex::OnIdxEmpty(void*)
{
    // Emptying brings the table to exactly one grow step, which can also enlarge an index made
    // with a smaller size. Subscriptions survive, and no notices are posted.
    auto* table = static_cast<uintptr_t*>(
        SysMemResize(m_table, static_cast<size_t>(m_grow) * sizeof(uintptr_t)));
    if (table) {
        m_table = table;
        m_capacity = m_grow;
    } else {
        m_capacity = std::min(m_capacity, m_grow); // the old, larger-or-equal table serves
    }
    std::memset(m_table, 0, static_cast<size_t>(m_capacity) * sizeof(uintptr_t));
    return 0;
}

MRESULT CIndex::OnIdxNew(void* param)
{
    auto* rec = static_cast<MSGS_IdxItem*>(param);
    if (rec->id == kNoId)
        return 0;
    // An id in use is never overwritten here; that is what sets this message apart from
    // IDX_SET_ITEM. An id past the end is free by definition and only needs room.
    if (rec->id < m_capacity) {
        if (m_table[rec->id] != 0)
            return 0;
    } else if (!Grow(rec->id)) {
        return 0;
    }
    m_table[rec->id] = rec->value;
    return 1;
}

MRESULT CIndex::OnIdxChange(void* param)
{
    auto* rec = static_cast<MSGS_IdxItem*>(param);
    // The reserved id always fails the range test and is answered with 1 although nothing is
    // stored; other ids that are out of range or free give 0.
    if (rec->id >= m_capacity || m_table[rec->id] == 0)
        return rec->id == kNoId ? 1 : 0;
    m_table[rec->id] = rec->value;
    Notify(rec->id, IDX_NOTIFY_CHANGE);
    return 1;
}

MRESULT CIndex::OnIdxMsg(void* param)
{
    auto* rec = static_cast<MSGS_IdxMsg*>(param);
    if (rec->id >= m_capacity || m_table[rec->id] == 0)
        return 0;
    // The value is called as an object, so this message fits only ids that hold IMObject pointers.
    return reinterpret_cast<IMObject*>(m_table[rec->id])->Msg(rec->msg, rec->param);
}

MRESULT CIndex::OnIdxSetChangeNotify(void* param)
{
    auto* rec = static_cast<MSGS_IdxNotify*>(param);
    uint32_t count;
    Subscriber* subs = Subscribers(m_subscribers, &count);
    // A second subscription of the same target to the same id is refused and the first mask stays;
    // to change the mask, clear the subscription first.
    for (uint32_t i = 0; i < count; ++i)
        if (subs[i].target == rec->target && subs[i].id == rec->id)
            return 0;
    Subscriber sub { rec->target, rec->id, rec->mask };
    MSGS_AryAppend append { &sub, 1 };
    return m_subscribers->Msg(ARY_APPEND, &append) ? 1 : 0;
}

MRESULT CIndex::OnIdxClearChangeNotify(void* param)
{
    auto* rec = static_cast<MSGS_IdxClearNotify*>(param);
    uint32_t count;
    Subscriber* subs = Subscribers(m_subscribers, &count);
    for (uint32_t i = 0; i < count; ++i) {
        if (subs[i].target == rec->target && subs[i].id == rec->id) {
            MSGS_AryRange range { 1, i };
            m_subscribers->Msg(ARY_DELETE, &range);
            // One deletion is enough, as subscribing never admits the same target and id twice.
            break;
        }
    }
    return 0;
}

MRESULT CIndex::OnIdxMoveItem(void* param)
{
    auto* rec = static_cast<MSGS_IdxPair*>(param);
    uint32_t from = rec->a, to = rec->b;
    if (from >= m_capacity || to >= m_capacity)
        return 0;
    if (from == to)
        return 1;
    // The moved value is saved first because the shift overwrites its slot. With values A B C D,
    // moving 0 to 2 slides B and C down and gives B C A D; moving 2 to 0 slides A and B up and
    // gives C A B D. Either way ids 0 to 2 are notified.
    uintptr_t value = m_table[from];
    if (from < to)
        std::memmove(m_table + from, m_table + from + 1, size_t { to - from } * sizeof(uintptr_t));
    else
        std::memmove(m_table + to + 1, m_table + to, size_t { from - to } * sizeof(uintptr_t));
    m_table[to] = value;
    // Every id from the lower to the higher one, both included, now holds another value.
    for (uint32_t id = std::min(from, to);; ++id) {
        Notify(id, IDX_NOTIFY_SET);
        if (id == std::max(from, to))
            break;
    }
    return 1;
}

MRESULT CIndex::OnIdxSwapItems(void* param)
{
    auto* rec = static_cast<MSGS_IdxPair*>(param);
    if (rec->a >= m_capacity || rec->b >= m_capacity)
        return 0;
    std::swap(m_table[rec->a], m_table[rec->b]);
    Notify(rec->a, IDX_NOTIFY_SET);
    // Swapping an id with itself succeeds and posts one round of notices instead of two.
    if (rec->b != rec->a)
        Notify(rec->b, IDX_NOTIFY_SET);
    return 1;
}
