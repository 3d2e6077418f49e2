#pragma once
// CDbEnumObj: walks a range first..end of the database chain. Its position is its own scan
// marker in the chain, so objects may be added, moved or deleted while it walks. It holds the
// range's end (as a rule an end marker), and keeps a second scan marker where the range began,
// so that neither a deleted first object nor a deleted end leaves it a dangling pointer.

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
    bool m_done = false;
    bool m_allLevels = false;
    bool m_inclErased = false;
    bool m_selectedOnly = false;
    bool m_opt4 = false;
    bool m_opt5 = false;
};
