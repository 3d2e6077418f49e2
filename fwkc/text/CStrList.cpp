/*
 * Keeps an ordered list of strings packed in one growing buffer: each string is followed by its
 * zero, and one more zero closes the list. Msg routes requests to handlers; the PackedList
 * functions work on the packed text, while the class owns the memory and keeps the string count
 * and the count of bytes charged. Adding text follows a fixed order: set aside an argument that
 * lies in the buffer, reserve room with Grow, then write, and restore the byte count if writing
 * fails. Pointers handed out lead into the buffer itself, so a later change to the list can make
 * them stale.
 */
#include "fwkc/text/CStrList.h"

#include "fwkc/object/SysMem.h"
#include "fwkc/text/PackedList.h"
#include "fwkc/text/WideText.h"

#include <algorithm>
#include <cstring>
#include <string>

// Null when the buffer cannot be allocated.
IStrList* MakeStrList()
{
    return CStrList::Create();
}

CStrList* CStrList::Create(uint32_t capacity)
{
    // The capacity is in bytes. An empty list already needs two zero characters, so a smaller
    // request is raised to that.
    capacity = std::max(capacity, uint32_t { 2 * sizeof(wchar_t) });
    auto* buffer = static_cast<wchar_t*>(SysMemAlloc(capacity));
    if (!buffer)
        return nullptr;
    buffer[0] = buffer[1] = 0;
    auto* list = new CStrList;
    list->m_buffer = buffer;
    list->m_capacity = capacity;
    return list;
}

CStrList::~CStrList()
{
    SysMemFree(m_buffer);
}

MRESULT CStrList::Msg(unsigned int msg, void* param)
{
    switch (msg) {
    case STRLIST_IS_STR_LIST:
        return OnStrListIsStrList(param);
    case STRLIST_EMPTY:
        return OnStrListEmpty(param);
    case STRLIST_COUNT:
        return OnStrListCount(param);
    case STRLIST_COPY:
        return OnStrListCopy(param);
    case STRLIST_GET_BUFFER:
        return OnStrListGetBuffer(param);
    case STRLIST_GET_STR:
        return OnStrListGetStr(param);
    case STRLIST_FIND_STR:
        return OnStrListFindStr(param);
    case STRLIST_APPEND:
        return OnStrListAppend(param);
    case STRLIST_CONCAT:
        return OnStrListConcat(param);
    case STRLIST_DELETE:
        return OnStrListDelete(param);
    case STRLIST_NEXT:
        return OnStrListNext(param);
    case STRLIST_CONTAINS:
        return OnStrListContains(param);
    case STRLIST_INSERT:
        return OnStrListInsert(param);
    case STRLIST_SWAP_ITEMS:
        return OnStrListSwapItems(param);
    case STRLIST_MOVE_ITEM:
        return OnStrListMoveItem(param);
    default:
        return IStrList::Msg(msg, param);
    }
}

// Reserves room for a string of n characters plus its zero and charges it to m_used at once,
// before anything is written. A caller whose write then fails must put the old m_used back. On
// failure here, the buffer and m_used stay unchanged.
bool CStrList::Grow(size_t n)
{
    uint64_t used = static_cast<uint64_t>(m_used) + static_cast<uint64_t>(n) * sizeof(wchar_t)
        + sizeof(wchar_t);
    // Rounds up to a multiple of 512 so that short additions seldom resize: 10 bytes used gives
    // 512, and 513 gives 1024. The sum is made in 64 bits, so the check below sees an oversized
    // total before it is cut to 32.
    uint64_t needed = (used + 511) & ~uint64_t { 511 };
    if (needed > UINT32_MAX)
        return false;
    if (needed > m_capacity) {
        auto* buffer = static_cast<wchar_t*>(SysMemResize(m_buffer, needed));
        if (!buffer)
            return false;
        m_buffer = buffer;
        m_capacity = static_cast<uint32_t>(needed);
    }
    m_used = static_cast<uint32_t>(used);
    return true;
}

// Returns -1 on failure, 0 when str went in before an existing string, and the result of
// PackedList::Append when no string stands at position. str must not lie in m_buffer, since Grow
// may move it and the shift below overwrites it.
MRESULT CStrList::Insert(const wchar_t* str, uint32_t position)
{
    size_t n = WideText::Length(str);
    uint32_t usedBefore = m_used;
    if (!Grow(n))
        return -1;
    // Looked up after Grow, which may have moved the buffer.
    auto* at = const_cast<wchar_t*>(PackedList::GetStr(m_buffer, position));
    if (!at) {
        uint32_t appended = PackedList::Append(m_buffer, CapacityChars(), str);
        if (!appended) {
            m_used = usedBefore;
            return -1;
        }
        ++m_count;
        return appended;
    }
    size_t offset = static_cast<size_t>(at - m_buffer);
    size_t tail = PackedList::Length(m_buffer) - offset; // from the string through the end
    if (offset + n + 1 + tail > CapacityChars()) {
        m_used = usedBefore;
        return -1;
    }
    // The ranges can overlap, hence memmove. With "ab" and "cd" stored, inserting "x" at 1 has
    // offset 3 and tail 4 ("cd", its zero and the closing zero), so four characters move from
    // index 3 to 5 and "x" with its zero fills the gap.
    std::memmove(at + n + 1, at, tail * sizeof(wchar_t));
    std::memcpy(at, str, n * sizeof(wchar_t));
    at[n] = 0;
    ++m_count;
    return 0;
}

bool CStrList::Delete(uint32_t position)
{
    auto* at = const_cast<wchar_t*>(PackedList::GetStr(m_buffer, position));
    if (!at)
        return false;
    size_t n = WideText::Length(at);
    size_t rest = PackedList::Length(at + n + 1); // the later strings and the end
    std::memmove(at, at + n + 1, rest * sizeof(wchar_t));
    if (m_count)
        --m_count;
    // The bytes go back to the used count, so that churn does not grow the buffer for ever.
    uint64_t freed = static_cast<uint64_t>(n) * sizeof(wchar_t) + sizeof(wchar_t);
    // The floor of 2 is what an empty list is charged; testing before subtracting keeps the
    // unsigned count from wrapping.
    m_used = m_used - 2 >= freed ? static_cast<uint32_t>(m_used - freed) : 2;
    return true;
}

// Returns str itself unless it points into the buffer, as a pointer from STRLIST_GET_STR does;
// then it returns a copy held in keep, which must outlive the use of the result. Null passes
// through.
const wchar_t* CStrList::Outside(const wchar_t* str, std::wstring& keep) const
{
    auto at = reinterpret_cast<uintptr_t>(str);
    auto base = reinterpret_cast<uintptr_t>(m_buffer);
    if (!str || at < base || at - base >= m_capacity)
        return str;
    keep = str;
    return keep.c_str();
}

MRESULT CStrList::OnStrListIsStrList(void*)
{
    return 1;
}

MRESULT CStrList::OnStrListEmpty(void*)
{
    // The memory and its capacity are kept for reuse.
    m_buffer[0] = m_buffer[1] = 0;
    m_used = 2;
    m_count = 0;
    return 0;
}

MRESULT CStrList::OnStrListCount(void*)
{
    return m_count;
}

MRESULT CStrList::OnStrListCopy(void*)
{
    CStrList* copy = Create(m_capacity);
    if (!copy)
        return 0;
    // At least two characters are copied, so that an empty list brings both its zeros along.
    size_t chars = std::max(PackedList::Length(m_buffer), size_t { 2 });
    std::memcpy(copy->m_buffer, m_buffer, chars * sizeof(wchar_t));
    copy->m_used = m_used;
    copy->m_count = m_count;
    return reinterpret_cast<MRESULT>(copy);
}

MRESULT CStrList::OnStrListGetBuffer(void*)
{
    return reinterpret_cast<MRESULT>(m_buffer);
}

MRESULT CStrList::OnStrListGetStr(void* param)
{
    uintptr_t position = ParamValue(param);
    // Without this check the cast would wrap, and position 0x100000000 would return the first
    // string.
    if (position > UINT32_MAX)
        return 0;
    return reinterpret_cast<MRESULT>(PackedList::GetStr(m_buffer, static_cast<uint32_t>(position)));
}

MRESULT CStrList::OnStrListFindStr(void* param)
{
    return PackedList::Find(m_buffer, static_cast<const wchar_t*>(param));
}

MRESULT CStrList::OnStrListAppend(void* param)
{
    std::wstring keep;
    auto* str = Outside(static_cast<const wchar_t*>(param), keep);
    if (!str)
        return 0;
    uint32_t usedBefore = m_used;
    if (!Grow(WideText::Length(str)))
        return 0;
    uint32_t appended = PackedList::Append(m_buffer, CapacityChars(), str);
    if (!appended) {
        m_used = usedBefore;
        return 0;
    }
    ++m_count;
    return appended;
}

MRESULT CStrList::OnStrListConcat(void* param)
{
    std::wstring keep;
    auto* str = Outside(static_cast<const wchar_t*>(param), keep);
    if (!str)
        return 0;
    uint32_t usedBefore = m_used;
    if (!Grow(WideText::Length(str)))
        return 0;
    // Must be read before Concat, which fills the first character on an empty list.
    bool wasEmpty = m_buffer[0] == 0;
    uint32_t result = PackedList::Concat(m_buffer, CapacityChars(), str);
    if (!result) {
        m_used = usedBefore;
        return 0;
    }
    if (wasEmpty && *str)
        ++m_count; // on an empty list the text became the first string
    return result;
}

MRESULT CStrList::OnStrListDelete(void* param)
{
    uintptr_t position = ParamValue(param);
    if (position <= UINT32_MAX)
        Delete(static_cast<uint32_t>(position));
    return 0;
}

MRESULT CStrList::OnStrListNext(void* param)
{
    return reinterpret_cast<MRESULT>(PackedList::Next(static_cast<const wchar_t*>(param)));
}

MRESULT CStrList::OnStrListContains(void* param)
{
    auto* rec = static_cast<MSGS_StrListContains*>(param);
    return PackedList::Contains(m_buffer, rec->str, rec->evenOnly != 0);
}

MRESULT CStrList::OnStrListInsert(void* param)
{
    auto* rec = static_cast<MSGS_StrListInsert*>(param);
    // An empty string would end the list early and hide every later string.
    if (!rec->str || *rec->str == 0)
        return 0;
    std::wstring keep;
    MRESULT result = Insert(Outside(rec->str, keep), rec->position);
    // Failure becomes 0, which is also the result of an insertion before an existing string.
    return result < 0 ? 0 : result;
}

MRESULT CStrList::OnStrListSwapItems(void* param)
{
    auto* rec = static_cast<MSGS_StrListPair*>(param);
    uint32_t lo = std::min(rec->a, rec->b), hi = std::max(rec->a, rec->b);
    if (hi >= m_count)
        return 0;
    const wchar_t* first = PackedList::GetStr(m_buffer, lo);
    const wchar_t* second = PackedList::GetStr(m_buffer, hi);
    if (!first || !second)
        return 0;
    if (lo == hi)
        return 1;
    std::wstring low(first), high(second);
    // Deleting gives back the bytes that inserting takes again, so neither insertion can fail.
    Delete(hi);
    // The higher position goes first so that lo still names the right string; the insertions run
    // the other way so that hi is correct again. Swapping 1 and 3 in a, b, c, d gives a, c after
    // both deletions, then a, d, c, then a, d, c, b.
    Delete(lo);
    Insert(high.c_str(), lo);
    Insert(low.c_str(), hi);
    return 1;
}

MRESULT CStrList::OnStrListMoveItem(void* param)
{
    auto* rec = static_cast<MSGS_StrListPair*>(param);
    uint32_t from = rec->a;
    const wchar_t* str = from < m_count ? PackedList::GetStr(m_buffer, from) : nullptr;
    if (!str)
        return 0;
    uint32_t countBefore = m_count;
    // Copied because Delete moves later text over it.
    std::wstring moved(str);
    Delete(from);
    // The target position counts in the list without the moved string: moving 0 to 2 in a, b, c, d
    // leaves b, c, d and gives b, c, a, d. A target beyond the remaining strings appends.
    Insert(moved.c_str(), std::min(rec->b, countBefore));
    return 1;
}
