#pragma once
// CDbEnumObj: walks a range first..end of the database chain. Its position is its own scan
// marker in the chain, so objects may be added, moved or deleted while it walks. It holds the
// range's end (as a rule an end marker).
//
// It keeps a second scan marker where the range began, for its whole life: the enumerator does
// not hold its first object (deleting that object must destroy it, as it does without an
// enumerator), so after the first object was deleted the marker is the only safe place to start
// again. RESTART starts before the first object wherever it now stands (moved to the end of the
// list, say) when that object is still in the chain, and at the marker otherwise. The first
// object is known by its address and its serial number, both compared with the chain's objects:
// an object made later at the freed address is not taken for it. Walks over the chain
// (DbChainCursor: revalidation, purge, searches) and this enumerator pass over both markers,
// since no scan marker is ever returned; a raw DBOBJECT_NEXT steps onto each, as onto any
// object of the chain.

#include "fwkc/object/CDbObject.h"
#include "fwkc/object/Ref.h"

class CDbEnumObj : public IMObject {
public:
    CDbEnumObj(CDbObject* first, CDbObject* end);
    MRESULT Msg(unsigned int msg, void* param) override;

private:
    MRESULT OnNext();
    MRESULT OnAllLevels() { return SetOption(m_allLevels); }
    MRESULT OnInclErased() { return SetOption(m_inclErased); }
    MRESULT OnSelectedOnly() { return SetOption(m_selectedOnly); }
    MRESULT OnRestart();
    // The range's first object when it is still in the chain of the start marker, else null.
    CDbObject* FirstInChain() const;
    MRESULT OnOpt4() { return SetOption(m_opt4); }
    MRESULT OnOpt5() { return SetOption(m_opt5); }

    static MRESULT SetOption(bool& option)
    {
        option = true;
        return 0;
    }
    // Where the walk goes after examining cur; false when cur is settled (skipped).
    bool StepContainer(CDbObject* cur);
    void MoveInto(CDbObject* obj) { m_scan->MoveBlock(CDbObject::Place::Next, obj); }
    void MoveOver(CDbObject* obj) { m_scan->MoveBlock(CDbObject::Place::After, obj); }

    Ref<CDbObject> m_end;
    Ref<CDbObject> m_start;  // scan marker where the range began: RESTART goes back there
    Ref<CDbObject> m_scan;   // the position: the next object examined follows it
    uintptr_t m_firstAddress = 0; // the range's first object, by address only
    uint64_t m_firstSerial = 0;   // and its number, since a new object may take that address
    bool m_done = false;
    bool m_allLevels = false;
    bool m_inclErased = false;
    bool m_selectedOnly = false;
    bool m_opt4 = false;
    bool m_opt5 = false;
};
