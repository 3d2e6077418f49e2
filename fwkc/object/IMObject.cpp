/*
 * Counts references and has a dying object leave the held slots; unhandled messages answer 0.
 */
#include "fwkc/sdk/IMObject.h"

#include "fwkc/sdk/GlobalPtrs.h"

IMObject::~IMObject()
{
    if (m_heldInSlot)
        GPForget(this);
}

MRESULT IMObject::Msg(unsigned int, void*)
{
    return 0;
}

MRESULT IMObject::Release()
{
    // Uses the fetched value: re-reading m_refCount could let two threads both see 0.
    int16_t left = static_cast<int16_t>(m_refCount.fetch_sub(1, std::memory_order_acq_rel) - 1);
    if (left > 0)
        return left;
    delete this;
    return 0;
}

IMObject* IMObject::AddRef()
{
    m_refCount.fetch_add(1, std::memory_order_relaxed);
    return this;
}

MRESULT IMObject::RefCount()
{
    return m_refCount;
}
