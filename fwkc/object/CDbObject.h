#pragma once
// CDbObject: the node of the object database and the base of every control, window, global
// list and font. The tree lives in one doubly linked chain in pre-order; an object's block is
// the object itself, or the run from the object to its end marker when it has one, and every
// move takes a whole block. The sub-list owns its children: deleting it releases each of them.

#include "fwkc/sdk/IDbObject.h"
#include <cstdint>

class IStr;

class CDbObject : public IDbObject {
public:
    // With a parent, the new object becomes the parent's last child at once.
    CDbObject(IMObject* parent, unsigned int id);
    ~CDbObject() override;

    MRESULT Msg(unsigned int msg, void* param) override;

    // A string stored as 16-bit units followed by a 16-bit 0, little-endian.
    static unsigned int SizeText(IStr* s);
    static void SaveText(unsigned char** pos, IStr* s);
    static void LoadText(unsigned char** pos, IStr* s);

protected:
    enum class Place { Next, After, Before };

    // Navigation that passes over scan markers: they are enumerators' positions, not children.
    CDbObject* BlockLast() { return m_endMarker ? m_endMarker : this; }
    CDbObject* FirstChild();
    CDbObject* NextMain();
    bool IsEndMarker();
    // True for this object and everything up to its end marker.
    bool BlockContains(CDbObject* obj);
    bool VisibleAt(uint16_t mark) const { return m_birth <= mark && mark < m_death; }

    // Chain surgery on the own block. MoveBlock refuses a place inside the own block.
    void MoveBlock(Place where, CDbObject* obj);
    void UnlinkBlock();
    void NeedSubList();
    void DeleteSubList();
    // Gives up the chain's reference to an object of the chain: it is destroyed in place when
    // nobody else holds it, otherwise cut out (with its sub-list) and left detached.
    static void ReleaseFromChain(CDbObject* obj);
    // Releases every undoable object after this one up to stop (the chain's end when null)
    // that is not visible at mark.
    void PurgeRun(CDbObject* stop, uint16_t mark);

    static CDbObject* AsDb(void* param);
    static MRESULT TypeCode(CDbObject* obj) { return obj->Msg(OBJ_TYPE_CODE, nullptr); }
    static bool IsScanMarker(CDbObject* obj) { return TypeCode(obj) == DBTYPE_SCAN_MARKER; }
    static CDbObject* SkipScanMarkers(CDbObject* obj);
    static uint16_t RootMark();

    CDbObject* m_prev = nullptr;
    CDbObject* m_next = nullptr;       // first child, next sibling or the parent's end marker
    CDbObject* m_endMarker = nullptr;  // closes the sub-list; null when it never had one
    CDbObject* m_parent = nullptr;     // null when detached; the root is its own parent
    uint32_t m_atrKind = 0;            // 0 for an ordinary child
    uint32_t m_id;
    uint16_t m_birth;
    uint16_t m_death = DBMARK_ALIVE;
    // Made before the root existed: the birth mark is stamped when the object is first placed
    // while there is a root. (Birth mark 0 alone cannot tell: objects made at mark 0 have it.)
    bool m_birthPending;
    // Numbers objects in the order they are made, never again the same in one run: an object
    // found at a remembered address is the remembered one only when its number matches too.
    uint64_t m_serial;

private:
    friend class CDbMasterList;
    friend class CDbEnumObj;
    friend class DbChainCursor;

    // Flag word.
    MRESULT OnGetFlag(uint16_t bit) const { return (m_flags & bit) ? 1 : 0; }
    MRESULT OnSetFlag(uint16_t bit, void* param);
    MRESULT OnSetBit8(void* param);
    MRESULT OnFlagsPtr() { return reinterpret_cast<MRESULT>(&m_flags); }

    // Navigation.
    MRESULT OnPrev() { return reinterpret_cast<MRESULT>(m_prev); }
    MRESULT OnNext() { return reinterpret_cast<MRESULT>(m_next); }
    MRESULT OnFirstSl() { return reinterpret_cast<MRESULT>(FirstChild()); }
    MRESULT OnNextMain() { return reinterpret_cast<MRESULT>(NextMain()); }
    MRESULT OnPriorMain();
    MRESULT OnGetSl() { return reinterpret_cast<MRESULT>(m_endMarker); }
    MRESULT OnParent() { return reinterpret_cast<MRESULT>(m_parent); }
    MRESULT OnGetId() { return m_id; }
    MRESULT OnSetId(void* param);
    MRESULT OnGetAtrKind() { return m_atrKind; }
    MRESULT OnOTime(void* param);
    MRESULT OnGetSlEnt(void* param);
    MRESULT OnLastSl();
    MRESULT OnLastMainSl();
    MRESULT OnSlEmpty() { return FirstChild() ? 0 : 1; }
    MRESULT OnHasSl() { return FirstChild() ? 1 : 0; }
    MRESULT OnIsChildOf(void* param);

    // Structure changes.
    MRESULT OnInsNext(void* param);
    MRESULT OnInsAfter(void* param);
    MRESULT OnInsBefore(void* param);
    MRESULT OnNeedSl();
    MRESULT OnAppend(void* param);
    MRESULT OnUnlink();
    MRESULT OnDelSl();
    MRESULT OnAppendSl(void* param);
    MRESULT OnMoveToFirst();
    MRESULT OnMoveToLast();
    MRESULT OnDropSend(void* param);
    MRESULT OnDropRcvOk(void* param);

    // Undo state.
    MRESULT OnErase(void* param);
    MRESULT OnPurge();

    // Search and sending over children.
    MRESULT OnFindChildId(void* param);
    MRESULT OnFindChild(void* param);
    MRESULT OnFindParent(void* param);
    MRESULT OnSendAll(void* param);
    MRESULT OnSendImmediate(void* param);
    MRESULT OnSelectSl(void* param);
    MRESULT OnGetEnum();
    MRESULT OnAskHasContents();
    MRESULT OnDebugScan();

    // Attributes.
    MRESULT OnFindAttribute(void* param);
    MRESULT OnDelAttribute(void* param);
    MRESULT OnSendAtrMsg(void* param);
    MRESULT OnFindEvent(void* param);
    MRESULT OnFindEventId(void* param);
    MRESULT OnFindTag(void* param);
    MRESULT OnFindToolbar(void* param);

    template <class Match>
    CDbObject* FindAncestor(Match match);
    template <class Match>
    CDbObject* FindInSubList(Match match);
    template <class Match>
    CDbObject* FindDirectChildAfter(IMObject* after, Match match);
};
