#include "fwkc/object/DbChainCursor.h"

namespace {

// An object whose count has already reached 0 is being destroyed (a destructor that walks its
// own children): a reference taken now would destroy it a second time when given back.
Ref<CDbObject> Hold(CDbObject* obj)
{
    return obj && obj->RefCount() > 0 ? Ref<CDbObject>::Retain(obj) : Ref<CDbObject>();
}

} // namespace

DbChainCursor::DbChainCursor(CDbObject* start, CDbObject* stop)
    : m_start(Hold(start))
    , m_stop(Hold(stop))
    , m_stopAt(stop)
    , m_marker(static_cast<CDbObject*>(DbMakeScanMarker()))
{
    m_marker->MoveBlock(CDbObject::Place::Next, start);
}

CDbObject* DbChainCursor::Peek()
{
    CDbObject* obj = CDbObject::SkipScanMarkers(m_marker->m_next);
    if (!obj || obj == m_stopAt)
        return nullptr;
    if (m_stopAt && !m_stopAt->m_prev)
        return nullptr;  // the run's end left the chain: what follows is not part of the run
    return obj;
}
