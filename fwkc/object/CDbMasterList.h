#pragma once
// CDbMasterList: the root of the object database (gp slot 70). It numbers the user's editing
// steps with 16-bit undo marks; undo and redo move the current mark, and the root then hides
// or shows every undoable object according to it and tells the object so.

#include "fwkc/object/CDbObject.h"

class CDbMasterList : public CDbObject {
public:
    // Stores itself in slot 70.
    CDbMasterList();
    // Releases every object of the chain: an object that others still hold survives, detached.
    ~CDbMasterList() override;

    MRESULT Msg(unsigned int msg, void* param) override;

    // Makes the global lists under the root and stores them in their slots.
    void MakeGlobalLists();

private:
    MRESULT OnGetMark() { return m_current; }
    MRESULT OnMarkUndo();
    MRESULT OnUndo();
    MRESULT OnUndoAndMark();
    MRESULT OnRedo();
    MRESULT OnRedoAll();
    MRESULT OnFlip();
    MRESULT OnPurge();
    MRESULT OnMarkLimit();

    void Revalidate();
    void MarkUndo();
    void StartNewHistory(uint16_t mark);
    static void TellErased(CDbObject* obj);
    static void TellRevived(CDbObject* obj);

    uint16_t m_floor = 0;             // lowest mark that undo may reach
    uint16_t m_ceiling = DBMARK_ALIVE; // highest mark that redo may reach; 0xFFFF: no redo
    uint16_t m_current = 0;
    bool m_lastWasUndo = false;       // chooses the direction of a flip
    IDbObject* m_lists[8] = {};       // the global lists, to clear their slots when the root goes
};
