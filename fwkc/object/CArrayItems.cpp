// Access to single records: the typed item accessors, moving and swapping.

#include "fwkc/object/CArray.h"

#include <algorithm>
#include <cstring>

// The typed item accessors copy one value in or out of record index when the array's stride
// is the value's size.
template <class T>
static bool ItemAt(
    unsigned char* data, uint32_t count, uint32_t stride, uint32_t index, unsigned char** at)
{
    // The stride must equal the value's size exactly, so a 4-byte value is refused on an array
    // whose records lie 8 bytes apart. Since count never exceeds the capacity, an index below it
    // keeps the whole value inside the storage.
    if (!data || stride != sizeof(T) || index >= count)
        return false;
    *at = data + static_cast<size_t>(index) * stride;
    return true;
}

// On failure the caller's variable keeps its old value, so only the returned 0 tells a miss from a
// stored zero.
template <class T>
static MRESULT GetItem(unsigned char* data, uint32_t count, uint32_t stride, uint32_t index, T* out)
{
    unsigned char* at;
    if (!out || !ItemAt<T>(data, count, stride, index, &at))
        return 0;
    // Copying bytes avoids a typed access, as an array made with alignment 1 may hold its records
    // at unaligned addresses.
    std::memcpy(out, at, sizeof(T));
    return 1;
}

// Overwrites existing records only: an index equal to the count returns 0 and the array does not
// grow.
template <class T>
static MRESULT SetItem(
    unsigned char* data, uint32_t count, uint32_t stride, uint32_t index, const T& value)
{
    unsigned char* at;
    if (!ItemAt<T>(data, count, stride, index, &at))
        return 0;
    std::memcpy(at, &value, sizeof(T));
    return 1;
}

MRESULT CArray::OnAryGetObj(void* param)
{
    auto* rec = static_cast<const MSGS_AryGetObj*>(param);
    return rec ? GetItem(m_data, m_count, m_stride, rec->index, rec->out) : 0;
}

MRESULT CArray::OnArySetObj(void* param)
{
    auto* rec = static_cast<const MSGS_ArySetObj*>(param);
    return rec ? SetItem(m_data, m_count, m_stride, rec->index, rec->obj) : 0;
}

MRESULT CArray::OnAryGetDbl(void* param)
{
    auto* rec = static_cast<const MSGS_AryGetDbl*>(param);
    return rec ? GetItem(m_data, m_count, m_stride, rec->index, rec->out) : 0;
}

MRESULT CArray::OnArySetDbl(void* param)
{
    auto* rec = static_cast<const MSGS_ArySetDbl*>(param);
    return rec ? SetItem(m_data, m_count, m_stride, rec->index, rec->value) : 0;
}

MRESULT CArray::OnAryGetInt(void* param)
{
    auto* rec = static_cast<const MSGS_AryGetInt*>(param);
    return rec ? GetItem(m_data, m_count, m_stride, rec->index, rec->out) : 0;
}

MRESULT CArray::OnArySetInt(void* param)
{
    auto* rec = static_cast<const MSGS_ArySetInt*>(param);
    return rec ? SetItem(m_data, m_count, m_stride, rec->index, rec->value) : 0;
}

// With records A B C D, moving 1 to 3 gives A C D B, and moving 3 to 1 gives A D B C. Whole
// strides are rotated, so padding travels with its record.
MRESULT CArray::OnAryMoveItem(void* param)
{
    auto* rec = static_cast<const MSGS_AryMove*>(param);
    if (!rec || rec->from >= m_count)
        return 0;
    uint32_t from = rec->from;
    // A target past the end means the last place. The check above guarantees at least one record,
    // so the subtraction cannot wrap.
    uint32_t to = std::min(rec->to, m_count - 1);
    // Rotating the span between the two places shifts the records between by one.
    if (from < to)
        std::rotate(Rec(from), Rec(from + 1), Rec(to + 1));
    else if (from > to)
        std::rotate(Rec(to), Rec(from), Rec(from + 1));
    return 1;
}

// Unlike a move, a swap refuses a second index that is out of range instead of clamping it.
MRESULT CArray::OnArySwapItems(void* param)
{
    auto* rec = static_cast<const MSGS_AryMove*>(param);
    if (!rec || rec->from >= m_count || rec->to >= m_count)
        return 0;
    // std::swap_ranges needs ranges that do not overlap, so equal indices are skipped and still
    // count as success. Only the record's own bytes change places, not the padding up to the
    // stride.
    if (rec->from != rec->to)
        std::swap_ranges(Rec(rec->from), Rec(rec->from) + m_recSize, Rec(rec->to));
    return 1;
}
