/*
 * Trades pointers for small integer handles and back. REF_ADD searches onward from m_next and
 * calls Reach when the slot lies past the room held; get and delete need only compare with m_room,
 * because slots beyond it were never filled. The pointers are neither referenced nor released, not
 * even when the table is destroyed.
 */
#include "fwkc/object/CRefList.h"

#include "fwkc/object/SysMem.h"

#include <algorithm>
#include <cstring>

namespace {
// Slots held when a table is made; the room doubles from there.
constexpr uint32_t kFirstRoom = 256;
}

IMObject* MakeRefList(unsigned int slots)
{
    return CRefList::Create(slots);
}

CRefList* CRefList::Create(uint32_t slots)
{
    uint32_t room = std::min(slots, kFirstRoom);
    // At least one slot is allocated even for a capacity of 0.
    size_t bytes = static_cast<size_t>(std::max(room, 1u)) * sizeof(uintptr_t);
    auto* table = static_cast<uintptr_t*>(SysMemAlloc(bytes));
    if (!table)
        return nullptr;
    std::memset(table, 0, bytes);
    auto* list = new CRefList;
    list->m_slots = table;
    list->m_capacity = slots;
    list->m_room = room;
    return list;
}

bool CRefList::Reach(uint32_t slot)
{
    if (slot < m_room)
        return true;
    // With 256 slots held and a capacity of 1000, slot 256 brings the room to 512, and slot 512
    // brings it to 1000 instead of 1024. The caller keeps slot below m_capacity, so the cap never
    // cuts it off.
    uint64_t want = std::max<uint64_t>(uint64_t(slot) + 1, uint64_t(m_room) * 2);
    auto room = static_cast<uint32_t>(std::min<uint64_t>(want, m_capacity));
    auto* grown = static_cast<uintptr_t*>(SysMemResize(m_slots, size_t(room) * sizeof(uintptr_t)));
    if (!grown)
        return false;
    std::memset(grown + m_room, 0, size_t(room - m_room) * sizeof(uintptr_t));
    m_slots = grown;
    m_room = room;
    return true;
}

CRefList::~CRefList()
{
    SysMemFree(m_slots);
}

MRESULT CRefList::Msg(unsigned int msg, void* param)
{
    switch (msg) {
    case REF_ADD:
        return OnRefAdd(param);
    case REF_GET:
        return OnRefGet(param);
    case REF_DEL:
        return OnRefDel(param);
    default:
        return IMObject::Msg(msg, param);
    }
}

MRESULT CRefList::OnRefAdd(void* param)
{
    uintptr_t ptr = ParamValue(param);
    // A null pointer would leave its slot reading as free: it gets no handle.
    if (!ptr || m_capacity < 2)
        return 0;
    uint32_t slot = m_next;
    // One look more than there are slots covers a full round plus the wrap. The 64-bit counter
    // lets the loop end even at the largest 32-bit capacity.
    for (uint64_t looks = 0; looks <= m_capacity; ++looks, ++slot) {
        if (slot >= m_capacity)
            slot = 1;
        if (slot >= m_room || m_slots[slot] == 0) {
            if (!Reach(slot))
                return 0;
            m_slots[slot] = ptr;
            m_next = slot + 1;
            return slot;
        }
    }
    return 0;
}

MRESULT CRefList::OnRefGet(void* param)
{
    uintptr_t handle = ParamValue(param);
    return handle < m_room ? static_cast<MRESULT>(m_slots[handle]) : 0;
}

MRESULT CRefList::OnRefDel(void* param)
{
    uintptr_t handle = ParamValue(param);
    if (handle < m_room)
        m_slots[handle] = 0;
    return 0;
}
