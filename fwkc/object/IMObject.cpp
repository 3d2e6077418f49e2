#include "fwkc/sdk/IMObject.h"

MRESULT IMObject::Msg(unsigned int, void*)
{
    return 0;
}

MRESULT IMObject::Release()
{
    m_refCount = static_cast<int16_t>(m_refCount - 1);
    if (m_refCount > 0)
        return m_refCount;
    delete this;
    return 0;
}

IMObject* IMObject::AddRef()
{
    m_refCount = static_cast<int16_t>(m_refCount + 1);
    return this;
}

MRESULT IMObject::RefCount()
{
    return m_refCount;
}
