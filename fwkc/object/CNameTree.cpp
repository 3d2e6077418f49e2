/*
 * Answers name lookups by binary search over the entry array, whose order alone is sorted; the
 * name pool stays in the order the names were added. Name-based messages go through Search, whose
 * result is either an index or an encoded insertion point, and index-based ones are checked
 * against m_count. Define and RemoveAt change both arrays and m_count together, so each entry's
 * position keeps pointing at its own name. A replaced or removed object goes through Leave, which
 * settles who holds its reference.
 */
#include "fwkc/object/CNameTree.h"

#include "fwkc/sdk/IArray.h"
#include "fwkc/text/WideText.h"

namespace {

// Marks failure where 0 is already a real answer, such as index 0 or a successful define.
constexpr MRESULT kNone = -1;

} // namespace

INameTree* MakeNameTree()
{
    return CNameTree::Create(false);
}

INameTree* MakeObjNameTree()
{
    return CNameTree::Create(true);
}

CNameTree* CNameTree::Create(bool owns)
{
    auto* tree = new CNameTree(owns);
    tree->m_pool = MakeArray(sizeof(wchar_t), 2048, alignof(wchar_t));
    tree->m_entries = MakeArray(sizeof(Entry), 256, alignof(Entry));
    if (!tree->m_pool || !tree->m_entries) {
        tree->Release();
        return nullptr;
    }
    return tree;
}

CNameTree::~CNameTree()
{
    // A tree whose arrays could not be made still comes through here, hence the null checks.
    if (m_owns && m_entries)
        for (uint32_t i = 0; i < m_count; ++i)
            if (IMObject* obj = Entries()[i].obj)
                obj->Release();
    if (m_pool)
        m_pool->Release();
    if (m_entries)
        m_entries->Release();
}

MRESULT CNameTree::Msg(unsigned int msg, void* param)
{
    switch (msg) {
    // OBJ_COPY shares the handler of NL_COPY, so a tree held as an object in an owning tree is
    // copied along with it.
    case OBJ_COPY:
        return OnNlCopy(param);
    case NL_QUERY:
        return OnNlQuery(param);
    case NL_COPY:
        return OnNlCopy(param);
    case NL_EMPTY:
        return OnNlEmpty(param);
    case NL_COUNT:
        return OnNlCount(param);
    case NL_REMOVE:
        return OnNlRemove(param);
    case NL_IX_REMOVE:
        return OnNlIxRemove(param);
    case NL_DEFINE:
        return OnNlDefine(param);
    case NL_OBJECT:
        return OnNlObject(param);
    case NL_NAME:
        return OnNlName(param);
    case NL_IX_OBJECT:
        return OnNlIxObject(param);
    case NL_IX_NAME:
        return OnNlIxName(param);
    case NL_GET_NAME_IDX:
        return OnNlGetNameIdx(param);
    case NL_GET_OBJ_IDX:
        return OnNlGetObjIdx(param);
    case NL_IX_REPLACE_OBJ:
        return OnNlIxReplaceObj(param);
    default:
        return INameTree::Msg(msg, param);
    }
}

CNameTree::Entry* CNameTree::Entries() const
{
    return reinterpret_cast<Entry*>(m_entries->Msg(ARY_DATA_PTR, nullptr));
}

const wchar_t* CNameTree::Pool() const
{
    return reinterpret_cast<const wchar_t*>(m_pool->Msg(ARY_DATA_PTR, nullptr));
}

// Narrows lo to hi until one entry decides. With B, D, F: looking for E compares D, then F, and
// gives kBefore + 2; looking for G ends at F with kAfter + 2. kAfter arises only for the last
// entry, since hi drops only to an entry that sorts after the name.
uint32_t CNameTree::Search(const wchar_t* name) const
{
    if (m_count == 0)
        return kBefore;
    uint32_t lo = 0, hi = m_count - 1;
    while (true) {
        uint32_t mid = lo + (hi - lo) / 2;
        int cmp = WideText::Compare(NameAt(mid), name);
        if (cmp == 0)
            return mid;
        if (cmp < 0) { // the entry sorts first: the name lies above mid
            if (mid == hi)
                return kAfter + hi;
            // When mid is just below hi, lo must step past it: mid rounds down, so keeping lo at
            // mid would repeat the same comparison forever.
            lo = mid == hi - 1 ? mid + 1 : mid;
        } else {
            if (hi - lo < 2)
                return kBefore + mid;
            hi = mid;
        }
    }
}

MRESULT CNameTree::Leave(IMObject* obj)
{
    if (!m_owns)
        return reinterpret_cast<MRESULT>(obj);
    if (obj)
        obj->Release();
    return 0;
}

MRESULT CNameTree::RemoveAt(uint32_t index)
{
    // Taken by value, because the deletions below shift the array. The name's length must also be
    // read before its characters go.
    Entry removed = Entries()[index];
    uint32_t span = static_cast<uint32_t>(WideText::Length(Pool() + removed.pos)) + 1;
    MSGS_AryRange names { span, removed.pos };
    MSGS_AryRange entry { 1, index };
    m_pool->Msg(ARY_DELETE, &names);
    m_entries->Msg(ARY_DELETE, &entry);
    --m_count;
    Entry* entries = Entries();
    // Names behind the deleted one slide down by its length plus the terminator. With AB, C, DEF
    // at 0, 3, 5, removing C deletes 2 characters and moves DEF to 3. All entries are checked, as
    // pool order is not sort order.
    for (uint32_t i = 0; i < m_count; ++i)
        if (entries[i].pos > removed.pos)
            entries[i].pos -= span;
    // Last, so that a destructor run by the release finds both arrays and the count in agreement.
    return Leave(removed.obj);
}

MRESULT CNameTree::OnNlQuery(void*)
{
    return 1;
}

MRESULT CNameTree::OnNlCopy(void*)
{
    CNameTree* copy = Create(m_owns);
    if (!copy)
        return 0;
    if (m_count) {
        // The pool is copied whole, so the positions in the copied entries stay valid without
        // adjustment.
        MSGS_AryAppend pool { Pool(), static_cast<uint32_t>(m_pool->Msg(ARY_COUNT, nullptr)) };
        MSGS_AryAppend entries { Entries(), m_count };
        if (!copy->m_pool->Msg(ARY_APPEND, &pool) || !copy->m_entries->Msg(ARY_APPEND, &entries)) {
            copy->Release(); // its count is still 0: it releases no object
            return 0;
        }
    }
    copy->m_count = m_count;
    // Until this loop replaces them, the copied entries hold the source's pointers without a
    // reference of their own. Entries with no object keep their name and stay empty.
    if (m_owns) {
        Entry* entries = copy->Entries();
        for (uint32_t i = 0; i < m_count; ++i)
            if (entries[i].obj)
                entries[i].obj
                    = reinterpret_cast<IMObject*>(entries[i].obj->Msg(OBJ_COPY, nullptr));
    }
    return reinterpret_cast<MRESULT>(copy);
}

MRESULT CNameTree::OnNlEmpty(void*)
{
    if (m_owns) {
        Entry* entries = Entries();
        for (uint32_t i = 0; i < m_count; ++i)
            if (IMObject* obj = entries[i].obj) {
                // Cleared before the release, so that a lookup made while the object goes away
                // does not find it.
                entries[i].obj = nullptr;
                obj->Release();
            }
    }
    m_pool->Msg(ARY_EMPTY, nullptr);
    m_entries->Msg(ARY_EMPTY, nullptr);
    m_count = 0;
    return 0;
}

MRESULT CNameTree::OnNlCount(void*)
{
    return m_count;
}

MRESULT CNameTree::OnNlRemove(void* param)
{
    uint32_t found = Search(static_cast<const wchar_t*>(param));
    return found < kBefore ? RemoveAt(found) : 0;
}

MRESULT CNameTree::OnNlIxRemove(void* param)
{
    uintptr_t index = ParamValue(param);
    return index < m_count ? RemoveAt(static_cast<uint32_t>(index)) : 0;
}

MRESULT CNameTree::OnNlDefine(void* param)
{
    auto* rec = static_cast<MSGS_NlDefine*>(param);
    if (!rec->name)
        return kNone;
    uint32_t found = Search(rec->name);
    if (found < kBefore) {
        // Only the object changes: the name keeps the spelling it was first defined with, even if
        // the new one differs in case. A tree that does not own returns the previous object, so a
        // nonzero result other than kNone is no failure there.
        Entry& entry = Entries()[found];
        IMObject* old = entry.obj;
        entry.obj = rec->obj;
        return Leave(old);
    }
    // kBefore + 2 inserts at 2, ahead of that entry; kAfter + 2 inserts at 3, behind it.
    uint32_t at = found >= kAfter ? found - kAfter + 1 : found - kBefore;
    uint32_t pos = static_cast<uint32_t>(m_pool->Msg(ARY_COUNT, nullptr));
    Entry entry { rec->obj, pos };
    MSGS_AryInsert insert { &entry, 1, at };
    MSGS_AryAppend name { rec->name, static_cast<uint32_t>(WideText::Length(rec->name)) + 1 };
    if (!m_entries->Msg(ARY_INSERT, &insert))
        return kNone; // the object stays with the caller
    // The entry already points at characters that were not added, so it is taken out again to keep
    // the arrays in step.
    if (!m_pool->Msg(ARY_APPEND, &name)) {
        MSGS_AryRange undo { 1, at };
        m_entries->Msg(ARY_DELETE, &undo);
        return kNone;
    }
    ++m_count;
    return 0;
}

MRESULT CNameTree::OnNlObject(void* param)
{
    uint32_t found = Search(static_cast<const wchar_t*>(param));
    return found < kBefore ? reinterpret_cast<MRESULT>(Entries()[found].obj) : 0;
}

MRESULT CNameTree::OnNlName(void* param)
{
    MRESULT index = OnNlGetObjIdx(param);
    // The pointer leads into the pool and holds only until names are added or removed. An object
    // stored under several names gives the first in sort order.
    return index == kNone ? 0 : reinterpret_cast<MRESULT>(NameAt(static_cast<uint32_t>(index)));
}

MRESULT CNameTree::OnNlIxObject(void* param)
{
    uintptr_t index = ParamValue(param);
    return index < m_count ? reinterpret_cast<MRESULT>(Entries()[index].obj) : 0;
}

MRESULT CNameTree::OnNlIxName(void* param)
{
    uintptr_t index = ParamValue(param);
    return index < m_count ? reinterpret_cast<MRESULT>(NameAt(static_cast<uint32_t>(index))) : 0;
}

MRESULT CNameTree::OnNlGetNameIdx(void* param)
{
    uint32_t found = Search(static_cast<const wchar_t*>(param));
    return found < kBefore ? found : kNone;
}

MRESULT CNameTree::OnNlGetObjIdx(void* param)
{
    auto* obj = static_cast<IMObject*>(param);
    Entry* entries = Entries();
    for (uint32_t i = 0; i < m_count; ++i)
        if (entries[i].obj == obj)
            return i;
    return kNone;
}

MRESULT CNameTree::OnNlIxReplaceObj(void* param)
{
    auto* rec = static_cast<MSGS_NlIxReplaceObj*>(param);
    if (rec->index >= m_count)
        return kNone;
    // The name is untouched, so the entry keeps its place in the order.
    Entry& entry = Entries()[rec->index];
    IMObject* old = entry.obj;
    entry.obj = rec->obj;
    return Leave(old);
}
