// The toolbox's packed-list operations: thin wrappers over PackedList, which does the work.

#include "fwkc/system/CServices.h"

#include "fwkc/text/PackedList.h"

#include <cstdint>

namespace {

// The records carry no capacity: the caller sizes the list buffer.
constexpr size_t kCallerSized = SIZE_MAX / sizeof(wchar_t);

// For the operations whose param is the list itself rather than a record: next, count and length.
const wchar_t* List(const void* param)
{
    return static_cast<const wchar_t*>(param);
}

// Carries a pointer result through the integer MRESULT; the caller casts it back.
template <class T> MRESULT Ptr(const T* p)
{
    return reinterpret_cast<MRESULT>(p);
}

} // namespace

// The result is 0 whether or not anything was copied, so it tells the caller nothing. The
// destination must have room for the whole source list, since kCallerSized sets no practical
// limit.
MRESULT CServices::OnListCopy(void* param)
{
    auto* rec = static_cast<MSGS_SvcListCopy*>(param);
    if (rec)
        PackedList::Copy(rec->destination, kCallerSized, rec->source);
    return 0;
}

MRESULT CServices::OnListGetStr(void* param)
{
    auto* rec = static_cast<MSGS_SvcListGetStr*>(param);
    return rec ? Ptr(PackedList::GetStr(rec->list, rec->position)) : 0;
}

MRESULT CServices::OnListFindStrNr(void* param)
{
    auto* rec = static_cast<MSGS_SvcListFind*>(param);
    return rec ? PackedList::Find(rec->list, rec->str) : 0;
}

MRESULT CServices::OnListAppendStr(void* param)
{
    auto* rec = static_cast<MSGS_SvcListAppend*>(param);
    return rec ? PackedList::Append(rec->list, kCallerSized, rec->str) : 0;
}

// Takes the same record as OnListAppendStr, but Concat decides how str joins the list.
MRESULT CServices::OnListConcatStr(void* param)
{
    auto* rec = static_cast<MSGS_SvcListAppend*>(param);
    return rec ? PackedList::Concat(rec->list, kCallerSized, rec->str) : 0;
}

MRESULT CServices::OnListNextStr(void* param)
{
    return Ptr(PackedList::Next(List(param)));
}

MRESULT CServices::OnListCount(void* param)
{
    return PackedList::Count(List(param));
}

// A missing record answers 0, the same as not found. Any evenOnly value other than 0 turns the
// restriction on.
MRESULT CServices::OnListContains(void* param)
{
    auto* rec = static_cast<MSGS_SvcListContains*>(param);
    return rec ? PackedList::Contains(rec->list, rec->str, rec->evenOnly != 0) : 0;
}

MRESULT CServices::OnListLength(void* param)
{
    return static_cast<MRESULT>(PackedList::Length(List(param)));
}

// Unlike OnListFindStrNr, which hands back Find's number, this returns a pointer.
MRESULT CServices::OnListFindIndexedStg(void* param)
{
    auto* rec = static_cast<MSGS_SvcListIndexed*>(param);
    return rec ? Ptr(PackedList::FindIndexed(rec->key, rec->table, rec->list)) : 0;
}
