#pragma once
// CStrList: a packed list of wide strings in one buffer from the system allocator, with a count
// of the strings appended or inserted and not deleted. The buffer grows in steps of 512 bytes
// and never shrinks.

#include "fwkc/sdk/IStrList.h"

#include <cstddef>
#include <cstdint>
#include <string>

class CStrList : public IStrList {
public:
    static constexpr uint32_t kStartCapacity = 5200; // bytes

    // Null when the buffer cannot be had.
    static CStrList* Create(uint32_t capacity = kStartCapacity);
    ~CStrList() override;
    MRESULT Msg(unsigned int msg, void* param) override;

private:
    CStrList() = default;

    MRESULT OnStrListIsStrList(void* param);
    MRESULT OnStrListEmpty(void* param);
    MRESULT OnStrListCount(void* param);
    MRESULT OnStrListCopy(void* param);
    MRESULT OnStrListGetBuffer(void* param);
    MRESULT OnStrListGetStr(void* param);
    MRESULT OnStrListFindStr(void* param);
    MRESULT OnStrListAppend(void* param);
    MRESULT OnStrListConcat(void* param);
    MRESULT OnStrListDelete(void* param);
    MRESULT OnStrListNext(void* param);
    MRESULT OnStrListContains(void* param);
    MRESULT OnStrListInsert(void* param);
    MRESULT OnStrListSwapItems(void* param);
    MRESULT OnStrListMoveItem(void* param);

    size_t CapacityChars() const { return m_capacity / sizeof(wchar_t); }
    // Room for a string of n characters more: used grows by n * 4 + 4 bytes, and the buffer to
    // that rounded up to a multiple of 512 bytes. False (nothing changed) when it cannot grow.
    bool Grow(size_t n);
    // Inserts str before the string at position, or appends it when the list has no string
    // there; the count rises by 1. Returns 0 for an insertion, the 1-based position for an
    // append, and -1 (nothing changed) when the buffer cannot grow.
    MRESULT Insert(const wchar_t* str, uint32_t position);
    // Deletes the string at position; false (nothing changed) when there is none.
    bool Delete(uint32_t position);
    // A string that lies in the buffer (one of the list's own) moves when the buffer grows and
    // shifts when strings are inserted: it is copied into keep, and the copy is returned.
    const wchar_t* Outside(const wchar_t* str, std::wstring& keep) const;

    wchar_t* m_buffer = nullptr;
    uint32_t m_capacity = 0; // bytes
    // Bytes counted as used: 2 for an empty list, plus n * 4 + 4 for each string of length n.
    // It stays at least 2 below the capacity, which leaves room for the list's final end.
    uint32_t m_used = 2;
    uint32_t m_count = 0;
};
