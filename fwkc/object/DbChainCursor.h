#pragma once
// DbChainCursor: a walk over a run of the database chain whose position is a scan marker in
// the chain itself, so the objects it visits may be moved, deleted or sent messages that
// change the chain while the walk goes on. The database uses it wherever it calls out to the
// objects it walks (sending to children, the root's undo passes).

#include "fwkc/object/CDbObject.h"
#include "fwkc/object/Ref.h"

class DbChainCursor {
public:
    // Visits the objects after start, up to but not including stop (to the chain's end when
    // stop is null). The walk ends early when stop leaves the chain.
    DbChainCursor(CDbObject* start, CDbObject* stop);
    DbChainCursor(const DbChainCursor&) = delete;
    DbChainCursor& operator=(const DbChainCursor&) = delete;

    // The next object to visit, other enumerators' scan markers passed over; null at the end.
    // The cursor stays before it until one of the steps below moves it.
    CDbObject* Peek();
    // Goes on with obj's children (pre-order), or with obj's successor.
    void StepInto(CDbObject* obj) { m_marker->MoveBlock(CDbObject::Place::Next, obj); }
    // Goes on after obj's block: its children are passed over.
    void StepOver(CDbObject* obj) { m_marker->MoveBlock(CDbObject::Place::After, obj); }

private:
    Ref<CDbObject> m_start;  // held: the walk may call out to objects that release it
    Ref<CDbObject> m_stop;
    CDbObject* m_stopAt;     // as m_stop, also when it could not be held
    Ref<CDbObject> m_marker;
};
