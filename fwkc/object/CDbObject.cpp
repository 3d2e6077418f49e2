/*
 * Constructs and destroys the objects of the chain, leads each message to its handler, and keeps
 * the flag word and the undo marks. An object's birth and death marks are taken from the root's
 * current mark through RootMark. When undo or redo moves that mark, the root goes over the chain
 * and sets or clears the erased flag of undoable objects, so for them the flag follows from the
 * marks. Derived classes handle their own messages first and pass others on to Msg here.
 */
#include "fwkc/object/CDbObject.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IDbMasterList.h"

CDbObject::CDbObject(IMObject* parent, unsigned int id)
    : m_id(id), m_birth(RootMark()), m_birthPending(GPObj(GP_DB_ROOT) == nullptr)
{
    static uint64_t made = 0; // the database lives on the main thread only
    // Numbers start at 1 and are not reused, so 0 can stand for no object, and an object made at a
    // freed address still differs from the earlier one.
    m_serial = ++made;
    // Only the CDbObject part exists at this point. A message sent to the new object while the
    // parent handles APPEND reaches CDbObject::Msg, not the override of a derived class.
    if (parent)
        parent->Msg(DBOBJECT_APPEND, static_cast<IMObject*>(this));
}

CDbObject::~CDbObject()
{
    // The sublist goes first, while this object is still linked, so that the block unlinked next
    // no longer has contents.
    DeleteSubList();
    UnlinkBlock();
}

MRESULT CDbObject::Msg(unsigned int msg, void* param)
{
    switch (msg) {
    // Navigation.
    case DBOBJECT_PREV: return OnPrev();
    case DBOBJECT_NEXT: return OnNext();
    case DBOBJECT_FIRST_SL: return OnFirstSl();
    case DBOBJECT_NEXT_MAIN: return OnNextMain();
    case DBOBJECT_PRIOR_MAIN: return OnPriorMain();
    case DBOBJECT_GET_SL: return OnGetSl();
    case DBOBJECT_PARENT: return OnParent();
    case DBOBJECT_GET_ID: return OnGetId();
    case DBOBJECT_SET_ID: return OnSetId(param);
    case DBOBJECT_GET_ATR_KIND: return OnGetAtrKind();
    case DBOBJECT_GET_ATR_KIND_ALT: return OnGetAtrKind();
    case DBOBJECT_OTIME: return OnOTime(param);
    case DBOBJECT_GET_SL_ENT: return OnGetSlEnt(param);
    case DBOBJECT_LAST_SL: return OnLastSl();
    case DBOBJECT_LAST_MAIN_SL: return OnLastMainSl();
    case DBOBJECT_SL_EMPTY: return OnSlEmpty();
    case DBOBJECT_HAS_SL: return OnHasSl();
    case DBOBJECT_IS_CHILD_OF: return OnIsChildOf(param);
    // Structure changes.
    case DBOBJECT_INS_NEXT: return OnInsNext(param);
    case DBOBJECT_INS_AFTER: return OnInsAfter(param);
    case DBOBJECT_INS_BEFORE: return OnInsBefore(param);
    case DBOBJECT_NEED_SL: return OnNeedSl();
    case DBOBJECT_APPEND: return OnAppend(param);
    case DBOBJECT_UNLINK: return OnUnlink();
    case DBOBJECT_DEL_SL: return OnDelSl();
    case DBOBJECT_APPEND_SL: return OnAppendSl(param);
    case DBOBJECT_MOVE_TO_FIRST: return OnMoveToFirst();
    case DBOBJECT_MOVE_TO_LAST: return OnMoveToLast();
    case DBOBJECT_DROP_SEND: return OnDropSend(param);
    case DBOBJECT_DROP_RCV_OK: return OnDropRcvOk(param);
    // Undo state.
    case DBOBJECT_ERASE: return OnErase(param);
    case DBMASTERLIST_PURGE: return OnPurge();
    // Search and sending over children.
    case DBOBJECT_FIND_CHILD_ID: return OnFindChildId(param);
    case DBOBJECT_FIND_CHILD: return OnFindChild(param);
    case DBOBJECT_FIND_PARENT: return OnFindParent(param);
    case DBOBJECT_SEND_ALL: return OnSendAll(param);
    case DBOBJECT_SEND_IMMEDIATE: return OnSendImmediate(param);
    case DBOBJECT_SELECT_SL: return OnSelectSl(param);
    case DBOBJECT_GET_ENUM: return OnGetEnum();
    case DBOBJECT_ASK_HAS_CONTENTS: return OnAskHasContents();
    case DBOBJECT_DEBUG_SCAN: return OnDebugScan();
    // Attributes.
    case DBOBJECT_FIND_ATTRIBUTE: return OnFindAttribute(param);
    case DBOBJECT_DEL_ATTRIBUTE: return OnDelAttribute(param);
    case DBOBJECT_SEND_ATR_MSG: return OnSendAtrMsg(param);
    case DBOBJECT_FIND_EVENT: return OnFindEvent(param);
    case DBOBJECT_FIND_EVENT_ID: return OnFindEventId(param);
    case DBOBJECT_FIND_TAG: return OnFindTag(param);
    case DBOBJECT_FIND_TOOLBAR: return OnFindToolbar(param);
    // Flag word.
    case DBOBJECT_IS_ERASED: return OnGetFlag(DBFLAG_ERASED);
    // Changes the flag alone. DBOBJECT_ERASE also sets the death mark; without that, the root's
    // next pass over an undoable object sets the flag again from its marks.
    case DBOBJECT_SET_ERASED: return OnSetFlag(DBFLAG_ERASED, param);
    case DBOBJECT_IS_SELECTED: return OnGetFlag(DBFLAG_SELECTED);
    case DBOBJECT_SET_SELECTED: return OnSetFlag(DBFLAG_SELECTED, param);
    case DBOBJECT_GET_BIT2: return OnGetFlag(1u << 2);
    case DBOBJECT_SET_BIT2: return OnSetFlag(1u << 2, param);
    case DBOBJECT_IS_UNDOABLE: return OnGetFlag(DBFLAG_UNDOABLE);
    case DBOBJECT_SET_UNDOABLE: return OnSetFlag(DBFLAG_UNDOABLE, param);
    case DBOBJECT_IS_NO_UNDO_NOTIFY: return OnGetFlag(DBFLAG_NO_UNDO_NOTIFY);
    case DBOBJECT_SET_NO_UNDO_NOTIFY: return OnSetFlag(DBFLAG_NO_UNDO_NOTIFY, param);
    case DBOBJECT_GET_BIT5: return OnGetFlag(1u << 5);
    case DBOBJECT_SET_BIT5: return OnSetFlag(1u << 5, param);
    case DBOBJECT_GET_BIT6: return OnGetFlag(1u << 6);
    // Bits 6 and 7 have separate messages for set and clear, so the caller's parameter is ignored
    // and a fixed one is passed.
    case DBOBJECT_SET_BIT6: return OnSetFlag(1u << 6, MsgParam(1));
    case DBOBJECT_CLEAR_BIT6: return OnSetFlag(1u << 6, nullptr);
    case DBOBJECT_GET_BIT7: return OnGetFlag(1u << 7);
    case DBOBJECT_SET_BIT7: return OnSetFlag(1u << 7, MsgParam(1));
    case DBOBJECT_CLEAR_BIT7: return OnSetFlag(1u << 7, nullptr);
    case DBOBJECT_GET_BIT8: return OnGetFlag(1u << 8);
    case DBOBJECT_SET_BIT8: return OnSetBit8(param);
    case DBOBJECT_GET_BIT9: return OnGetFlag(1u << 9);
    case DBOBJECT_SET_BIT9: return OnSetFlag(1u << 9, param);
    case DBOBJECT_GET_BIT10: return OnGetFlag(1u << 10);
    case DBOBJECT_SET_BIT10: return OnSetFlag(1u << 10, param);
    case DBOBJECT_GET_BIT11: return OnGetFlag(1u << 11);
    case DBOBJECT_SET_BIT11: return OnSetFlag(1u << 11, param);
    case DBOBJECT_GET_BIT12: return OnGetFlag(1u << 12);
    case DBOBJECT_SET_BIT12: return OnSetFlag(1u << 12, param);
    case DBOBJECT_FLAGS_PTR: return OnFlagsPtr();
    default: return IDbObject::Msg(msg, param);
    }
}

MRESULT CDbObject::OnSetFlag(uint16_t bit, void* param)
{
    // The parameter is a truth value and is not read through: null clears the bit, anything else
    // sets it.
    if (param)
        m_flags |= bit;
    else
        m_flags &= static_cast<uint16_t>(~bit);
    return 0;
}

// Bit 10 is set even when bit 8 is cleared. Starting from flags of 0, a non-null param gives
// 0x0500 and a null one gives 0x0400.
MRESULT CDbObject::OnSetBit8(void* param)
{
    OnSetFlag(1u << 8, param);
    m_flags |= 1u << 10;  // bit 10 records that bit 8 has been given a value
    return 0;
}

MRESULT CDbObject::OnSetId(void* param)
{
    m_id = static_cast<uint32_t>(ParamValue(param));
    return 0;
}

MRESULT CDbObject::OnOTime(void* param)
{
    if (auto* rec = static_cast<MSGS_DbOTime*>(param)) {
        rec->birthMark = m_birth;
        rec->zero = 0;
    }
    return 0;
}

// Erasing only marks the object: it stays in the chain and is sent no notification. For example,
// an undoable object erased at mark 6 gets death mark 6. If undo goes back to 5 and a new step is
// marked there, MarkUndo finds 6 > 5 and makes the object alive again.
MRESULT CDbObject::OnErase(void* param)
{
    if (param) {
        m_flags |= DBFLAG_ERASED;
        m_death = RootMark();
    } else {
        m_flags &= static_cast<uint16_t>(~DBFLAG_ERASED);
        m_death = DBMARK_ALIVE;
    }
    return 0;
}

MRESULT CDbObject::OnPurge()
{
    if (m_endMarker)
        PurgeRun(m_endMarker, RootMark());
    // Sent after the run, which needs the old mark, and even when there is no sublist. The root
    // then starts a new history: from mark 7, its current mark, floor and ceiling all become 8, so
    // undo cannot go back across the purge.
    GPSend(GP_DB_ROOT, DBMASTERLIST_MARK_LIMIT);
    return 0;
}

// The void pointer must have been made from an IMObject pointer, as the constructor does for
// APPEND, because the first cast cannot adjust or check it. Null, or an object of another class,
// gives null.
CDbObject* CDbObject::AsDb(void* param)
{
    return dynamic_cast<CDbObject*>(static_cast<IMObject*>(param));
}

// Tests obj itself first, so an object that is no marker comes straight back; null means that only
// markers were left.
CDbObject* CDbObject::SkipScanMarkers(CDbObject* obj)
{
    while (obj && IsScanMarker(obj))
        obj = obj->m_next;
    return obj;
}

uint16_t CDbObject::RootMark()
{
    return static_cast<uint16_t>(GPSend(GP_DB_ROOT, DBMASTERLIST_GET_MARK));
}
