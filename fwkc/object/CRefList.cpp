#include "fwkc/object/CRefList.h"

#include "fwkc/object/SysMem.h"

#include <cstring>

IMObject* MakeRefList(unsigned int slots)
{
    return CRefList::Create(slots);
}

CRefList* CRefList::Create(uint32_t slots)
{
    size_t bytes = static_cast<size_t>(slots) * sizeof(uintptr_t);
    auto* table = static_cast<uintptr_t*>(SysMemAlloc(bytes));
    if (!table)
        return nullptr;
    std::memset(table, 0, bytes);
    auto* list = new CRefList;
    list->m_slots = table;
    list->m_capacity = slots;
    return list;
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
    for (uint64_t looks = 0; looks <= m_capacity; ++looks, ++slot) {
        if (slot >= m_capacity)
            slot = 1;
        if (m_slots[slot] == 0) {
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
    return handle < m_capacity ? static_cast<MRESULT>(m_slots[handle]) : 0;
}

MRESULT CRefList::OnRefDel(void* param)
{
    uintptr_t handle = ParamValue(param);
    if (handle < m_capacity)
        m_slots[handle] = 0;
    return 0;
}
