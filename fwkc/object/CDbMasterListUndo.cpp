// The root's undo marks: closing a step, undo, redo, flip and purge, and the passes over the
// chain that hide, show and release undoable objects.

#include "fwkc/object/CDbMasterList.h"

#include "fwkc/object/DbChainCursor.h"
#include "fwkc/sdk/IDbMasterList.h"

namespace {

// 0xFFFF is the death mark of living objects and may never become current: past 65,534
// steps the marks stop rising, and further steps merge into the last one.
constexpr uint16_t kLastMark = DBMARK_ALIVE - 1;

uint16_t NextMark(uint16_t mark)
{
    return mark < kLastMark ? static_cast<uint16_t>(mark + 1) : mark;
}

} // namespace

void CDbMasterList::TellErased(CDbObject* obj)
{
    obj->m_flags |= DBFLAG_ERASED;
    if (!(obj->m_flags & DBFLAG_NO_UNDO_NOTIFY))
        obj->Msg(DBMASTERLIST_NOTIFY_ERASED, nullptr);
}

void CDbMasterList::TellRevived(CDbObject* obj)
{
    obj->m_flags &= static_cast<uint16_t>(~DBFLAG_ERASED);
    obj->Msg(DBMASTERLIST_NOTIFY_REVIVED, nullptr);
}

void CDbMasterList::Revalidate()
{
    DbChainCursor cursor(this, nullptr);
    while (CDbObject* obj = cursor.Peek()) {
        cursor.StepInto(obj);
        if (!(obj->m_flags & DBFLAG_UNDOABLE))
            continue;
        if (obj->VisibleAt(m_current))
            TellRevived(obj);
        else
            TellErased(obj);
    }
}

void CDbMasterList::MarkUndo()
{
    uint16_t mark = m_current;
    DbChainCursor cursor(this, nullptr);
    while (CDbObject* obj = cursor.Peek()) {
        if (!(obj->m_flags & DBFLAG_UNDOABLE)) {
            cursor.StepInto(obj);
        } else if (obj->m_birth > mark) {
            // Made in a future that undo took back: it goes for good.
            cursor.StepOver(obj);
            TellErased(obj);
            ReleaseFromChain(obj);
        } else {
            cursor.StepInto(obj);
            if (obj->m_death > mark) {
                obj->m_death = DBMARK_ALIVE;
                TellRevived(obj);
            }
        }
    }
    m_current = NextMark(mark);
    m_ceiling = m_current;
    m_lastWasUndo = false;
}

void CDbMasterList::StartNewHistory(uint16_t mark)
{
    m_current = NextMark(mark);
    m_floor = m_ceiling = m_current;
    m_lastWasUndo = false;
}

MRESULT CDbMasterList::OnMarkUndo()
{
    MarkUndo();
    return 0;
}

MRESULT CDbMasterList::OnUndo()
{
    m_lastWasUndo = true;
    if (m_current > m_floor) {
        --m_current;
        Revalidate();
    }
    return 0;
}

MRESULT CDbMasterList::OnUndoAndMark()
{
    OnUndo();
    MarkUndo();
    --m_current;
    m_ceiling = m_current;
    return 0;
}

MRESULT CDbMasterList::OnRedo()
{
    m_lastWasUndo = false;
    if (m_ceiling != DBMARK_ALIVE && m_current < m_ceiling) {
        ++m_current;
        Revalidate();
    }
    return 0;
}

MRESULT CDbMasterList::OnRedoAll()
{
    m_lastWasUndo = false;
    if (m_ceiling != DBMARK_ALIVE && m_current < m_ceiling) {
        m_current = m_ceiling;
        Revalidate();
    }
    return 0;
}

MRESULT CDbMasterList::OnFlip()
{
    return m_lastWasUndo ? OnRedo() : OnUndo();
}

MRESULT CDbMasterList::OnPurge()
{
    uint16_t mark = m_current;
    PurgeRun(nullptr, mark);
    StartNewHistory(mark);
    return 0;
}

MRESULT CDbMasterList::OnMarkLimit()
{
    StartNewHistory(m_current);
    return 0;
}
