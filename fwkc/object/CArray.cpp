/*
 * Keeps fixed-size records in one contiguous block and serves them through numbered messages: Msg
 * picks a handler, which reads its single parameter as a number or as a pointer to a request.
 * Records lie m_stride bytes apart, of which m_recSize are data. Growth goes through CheckSize,
 * which may move the block, so a record address handed out earlier is stale afterwards; handlers
 * therefore grow first and change m_count last. Where records are owned object pointers,
 * ReleaseItems has to run before their bytes are overwritten or the block is freed.
 */
#include "fwkc/object/CArray.h"

#include "fwkc/object/SysMem.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

// Rounds the record size up to a multiple of align, which must not be 0: size 6 with align 4 gives
// (6 + 3) / 4 * 4 = 8. A stride too large for 32 bits comes back as 0, which Create refuses.
uint32_t AryStride(uint32_t recSize, uint32_t align)
{
    uint64_t stride = (static_cast<uint64_t>(recSize) + align - 1) / align * align;
    return stride > UINT32_MAX ? 0 : static_cast<uint32_t>(stride);
}

CArray::CArray(uint32_t recSize, uint32_t grow, uint32_t align, uint32_t stride)
    : m_recSize(recSize)
    , m_grow(grow)
    , m_align(align)
    , m_stride(stride)
{
}

CArray* CArray::Create(uint32_t recSize, uint32_t grow, uint32_t align)
{
    if (grow == 0)
        grow = kDefaultGrow;
    if (align == 0)
        align = 1;
    uint32_t stride = AryStride(recSize, align);
    if (recSize == 0 || stride == 0)
        return nullptr;
    uint64_t bytes = static_cast<uint64_t>(grow) * stride; // storage for one grow step
    if (bytes > UINT32_MAX)
        return nullptr;
    auto* a = new (std::nothrow) CArray(recSize, grow, align, stride);
    if (!a)
        return nullptr;
    a->m_data = static_cast<unsigned char*>(SysMemAlloc(static_cast<size_t>(bytes)));
    if (!a->m_data) {
        a->Release();
        return nullptr;
    }
    a->m_capacity = grow;
    return a;
}

// Takes over the block without copying, as n one-byte records that fill the capacity exactly. The
// block must come from the SysMem functions, which later resize and free it. It belongs to this
// call even on failure: with no array object to hold it, it is freed.
CArray* CArray::Adopt(unsigned char* block, uint32_t n)
{
    if (!block)
        return nullptr;
    auto* a = new (std::nothrow) CArray(1, 1024, 16, 1);
    if (!a) {
        SysMemFree(block);
        return nullptr;
    }
    a->m_data = block;
    a->m_capacity = a->m_count = n;
    return a;
}

CArray::~CArray()
{
    ReleaseItems(0, m_count);
    SysMemFree(m_data);
}

MRESULT CArray::Msg(unsigned int msg, void* param)
{
    switch (msg) {
    case OBJ_COPY:
        return OnAryCopy(param);
    case OBJ_GET_KIND:
        return OnObjGetKind(param);
    case OBJ_SERIALIZE:
        return OnObjSerialize(param);
    case OBJ_DESERIALIZE:
        return OnObjDeserialize(param);
    case ARY_QUERY:
        return OnAryQuery(param);
    case ARY_COPY:
        return OnAryCopy(param);
    case ARY_EMPTY:
        return OnAryEmpty(param);
    case ARY_COUNT:
        return OnAryCount(param);
    case ARY_SET_COUNT:
        return OnArySetCount(param);
    case ARY_GROW_FOR:
        return OnAryGrowFor(param);
    case ARY_ADD_COUNT:
        return OnAryAddCount(param);
    case ARY_DATA_PTR:
        return OnAryDataPtr(param);
    case ARY_END_PTR:
        return OnAryEndPtr(param);
    case ARY_ITEM_PTR:
        return OnAryItemPtr(param);
    case ARY_EXACT_FIT:
        return OnAryExactFit(param);
    case ARY_APPEND:
        return OnAryAppend(param);
    case ARY_INSERT:
        return OnAryInsert(param);
    case ARY_INSERT_MEM:
        return OnAryInsertMem(param);
    case ARY_DELETE:
        return OnAryDelete(param);
    case ARY_APPEND_ARY:
        return OnAryAppendAry(param);
    case ARY_LOAD_DATA:
        return OnAryLoadData(param);
    case ARY_SAVE_DATA:
        return OnArySaveData(param);
    case ARY_SIZE_DATA:
        return OnArySizeData(param);
    case ARY_GET_REC_LEN:
        return OnAryGetRecLen(param);
    case ARY_BYTE_SIZE:
        return OnAryByteSize(param);
    case ARY_FULL_END_PTR:
        return OnAryFullEndPtr(param);
    case ARY_CAPACITY:
        return OnAryCapacity(param);
    case ARY_GET_OBJ:
        return OnAryGetObj(param);
    case ARY_SET_OBJ:
        return OnArySetObj(param);
    case ARY_GET_DBL:
        return OnAryGetDbl(param);
    case ARY_SET_DBL:
        return OnArySetDbl(param);
    case ARY_GET_INT:
        return OnAryGetInt(param);
    case ARY_SET_INT:
        return OnArySetInt(param);
    case ARY_LOAD_FILE:
        return OnAryLoadFile(param);
    case ARY_SAVE_FILE:
        return OnArySaveFile(param);
    case ARY_GET_IX:
        return OnAryGetIx(param);
    case ARY_SET_IX:
        return OnArySetIx(param);
    case ARY_IX_TO_END:
        return OnAryIxToEnd(param);
    case ARY_IX_PTR:
        return OnAryIxPtr(param);
    case ARY_SET_IX_PTR:
        return OnArySetIxPtr(param);
    case ARY_IX_PUT_LENGTH:
        return OnAryIxPutLength(param);
    case ARY_IX_ADD_UCHAR:
        return OnAryIxAddUchar(param);
    case ARY_IX_GET_UCHAR:
        return OnAryIxGetUchar(param);
    case ARY_IX_ADD_USHORT:
        return OnAryIxAddUshort(param);
    case ARY_IX_GET_USHORT:
        return OnAryIxGetUshort(param);
    case ARY_IX_ADD_UINT:
        return OnAryIxAddUint(param);
    case ARY_IX_GET_UINT:
        return OnAryIxGetUint(param);
    case ARY_IX_ADD_UINT64:
        return OnAryIxAddUint64(param);
    case ARY_IX_GET_UINT64:
        return OnAryIxGetUint64(param);
    case ARY_IX_ADD_FLOAT:
        return OnAryIxAddFloat(param);
    case ARY_IX_GET_FLOAT:
        return OnAryIxGetFloat(param);
    case ARY_IX_ADD_DOUBLE:
        return OnAryIxAddDouble(param);
    case ARY_IX_GET_DOUBLE:
        return OnAryIxGetDouble(param);
    case ARY_IX_ADD_GPOINT2D:
        return OnAryIxAddGPoint2D(param);
    case ARY_IX_GET_GPOINT2D:
        return OnAryIxGetGPoint2D(param);
    case ARY_IX_ADD_GPOINT3D:
        return OnAryIxAddGPoint3D(param);
    case ARY_IX_GET_GPOINT3D:
        return OnAryIxGetGPoint3D(param);
    case ARY_MOVE_ITEM:
        return OnAryMoveItem(param);
    case ARY_SWAP_ITEMS:
        return OnArySwapItems(param);
    case ARY_ADD_STR8:
        return OnAryAddStr8(param);
    case ARY_ADD_STR16:
        return OnAryAddStr16(param);
    case ARY_SET_REC_LEN:
        return OnArySetRecLen(param);
    default:
        return IArray::Msg(msg, param);
    }
}

bool CArray::CheckSize(uint64_t n)
{
    if (n <= m_capacity)
        return true;
    if (n > UINT32_MAX)
        return false;
    // With a step of 16, n = 17 gives 32 and n = 32 gives 48, so an exact multiple still gets a
    // whole spare step. The division needs a step other than 0, which Create ensures.
    uint64_t capacity = (n / m_grow + 1) * m_grow; // the smallest multiple of the step above n
    // A grow step can come from loaded bytes; it may not reserve an unbounded amount beyond the
    // records, nor make a small growth fail because whole steps would not fit.
    if (capacity - n > kMaxSpareBytes / m_stride)
        capacity = n + std::max<uint64_t>(1, kMaxSpareBytes / m_stride);
    uint64_t bytes = capacity * m_stride;
    if (capacity > UINT32_MAX || bytes > UINT32_MAX)
        return false;
    void* grown = SysMemResize(m_data, static_cast<size_t>(bytes));
    if (!grown)
        return false;
    m_data = static_cast<unsigned char*>(grown);
    m_capacity = static_cast<uint32_t>(capacity);
    return true;
}

// Raises the count over zeroed records. The clearing matters because storage behind the count can
// hold bytes of dropped records; in an owning array a zero record is a null pointer, which
// ReleaseItems skips.
bool CArray::AddRecords(uint64_t n)
{
    if (!CheckSize(m_count + n))
        return false;
    std::memset(Rec(m_count), 0, static_cast<size_t>(n * m_stride));
    m_count += static_cast<uint32_t>(n);
    return true;
}

void CArray::ReleaseItems(uint32_t first, uint32_t n)
{
    if (!m_owns || m_stride < sizeof(IMObject*))
        return;
    for (uint32_t i = first; i < first + n; ++i) {
        IMObject* obj;
        std::memcpy(&obj, Rec(i), sizeof obj);
        if (obj)
            obj->Release();
    }
}

// A single record counts without its padding, several with the last one's padding too: for size 6
// and stride 8, one is 6 bytes and three are 24. A source of several must be readable that far.
size_t CArray::CopyBytes(uint32_t n) const
{
    return n == 1 ? m_recSize : static_cast<size_t>(n) * m_stride;
}

void CArray::CopyIn(unsigned char* dst, const unsigned char* src, uint32_t n) const
{
    if (n)
        std::memcpy(dst, src, CopyBytes(n));
}

// Takes an offset because growth may have moved the block since the source pointer was given.
// Source and target may overlap, hence memmove. With 16 bytes left in the old storage and 24 to
// copy, 16 are moved and 8 zeroed.
void CArray::CopyFromStorage(unsigned char* dst, size_t offset, uint64_t within, uint32_t n)
{
    size_t bytes = CopyBytes(n);
    size_t take = static_cast<size_t>(std::min<uint64_t>(bytes, within));
    std::memmove(dst, m_data + offset, take);
    std::memset(dst + take, 0, bytes - take);
}

// Bytes from p to the end of the storage, spare capacity included; 0 for null or an address
// outside the block. Integers are compared because ordering pointers into unrelated blocks is not
// dependable.
uint64_t CArray::StorageBytesFrom(const void* p) const
{
    uintptr_t at = reinterpret_cast<uintptr_t>(p);
    uintptr_t base = reinterpret_cast<uintptr_t>(m_data);
    return p && at >= base && at - base < StorageBytes() ? StorageBytes() - (at - base) : 0;
}

// Returns the address of the first new record, or null if the growth is refused. The source stride
// matters only for a source outside this block; when it differs, the padding between the new
// records is left untouched.
unsigned char* CArray::AppendRecords(const unsigned char* src, uint64_t n, uint32_t srcStride)
{
    // A source inside our own storage (an array appended to itself) moves when it grows, may
    // overlap the new records, and is read only as far as the storage went before the growth.
    uint64_t within = StorageBytesFrom(src);
    size_t offset = within ? static_cast<size_t>(src - m_data) : 0;
    if (!CheckSize(m_count + n))
        return nullptr;
    unsigned char* first = Rec(m_count);
    if (!src)
        return first; // room reserved, count unchanged
    uint32_t records = static_cast<uint32_t>(n);
    if (within) {
        CopyFromStorage(first, offset, within, records);
    } else if (srcStride == m_stride) {
        CopyIn(first, src, records);
    } else {
        for (uint32_t i = 0; i < records; ++i)
            std::memcpy(first + static_cast<size_t>(i) * m_stride,
                src + static_cast<size_t>(i) * srcStride, m_recSize);
    }
    m_count += records;
    return first;
}

MRESULT CArray::OnObjGetKind(void*)
{
    return OBJKIND_ARRAY;
}

MRESULT CArray::OnAryQuery(void*)
{
    return 1;
}

MRESULT CArray::OnAryCopy(void*)
{
    // The copy has its own stride (an adopted block has stride 1 whatever its alignment), so
    // the records are copied one by one when the strides differ.
    // A grow step read from bytes can be far larger than any block worth reserving; the copy
    // then starts with room for its records alone and keeps the step for later growth, as a
    // load does (growth is bounded by CheckSize).
    uint32_t firstBlock = m_grow;
    uint64_t stride = AryStride(m_recSize, m_align);
    if (static_cast<uint64_t>(m_grow) * stride > kMaxSpareBytes)
        firstBlock = std::max<uint32_t>(m_count, 1);
    // Create sizes the first block from the step it is given, so a shortened step may go in and
    // the real one is put back afterwards.
    CArray* copy = Create(m_recSize, firstBlock, m_align);
    if (!copy)
        return 0;
    copy->m_grow = m_grow;
    // An adopted block has stride 1 while its copy gets AryStride(1, 16) = 16, so byte 3 goes to
    // offset 48. An empty array also succeeds, because the address returned is not null.
    if (!copy->AppendRecords(m_data, m_count, m_stride)) {
        copy->Release();
        return 0;
    }
    return reinterpret_cast<MRESULT>(copy);
}

MRESULT CArray::OnAryEmpty(void*)
{
    // The items are released while their pointers are still in the block. The clearing then covers
    // the whole capacity, which is kept.
    ReleaseItems(0, m_count);
    m_count = 0;
    m_cursor = 0;
    std::memset(m_data, 0, static_cast<size_t>(StorageBytes()));
    return 0;
}

MRESULT CArray::OnAryCount(void*)
{
    return m_count;
}

MRESULT CArray::OnArySetCount(void* param)
{
    // Growth comes first, so a failure leaves the count as it was.
    uint64_t n = ParamValue(param);
    if (!CheckSize(n))
        return 0;
    m_count = static_cast<uint32_t>(n);
    return 1;
}

MRESULT CArray::OnAryGrowFor(void* param)
{
    // Read as a signed 32-bit number, so 0x80000000 and above count as negative and are refused.
    // Only the capacity can change here.
    int32_t n = static_cast<int32_t>(ParamValue(param));
    if (n < 0)
        return 0;
    return CheckSize(static_cast<uint64_t>(m_count) + static_cast<uint32_t>(n)) ? 1 : 0;
}

MRESULT CArray::OnAryAddCount(void* param)
{
    int32_t n = static_cast<int32_t>(ParamValue(param));
    if (n >= 0)
        return AddRecords(static_cast<uint32_t>(n)) ? 1 : 0;
    // Negated in 64 bits because -2147483648 has no positive 32-bit counterpart. A drop larger
    // than the count is refused, not cut down to it.
    uint32_t drop = static_cast<uint32_t>(-static_cast<int64_t>(n));
    if (drop > m_count)
        return 0;
    m_count -= drop;
    return 1;
}

MRESULT CArray::OnAryDataPtr(void*)
{
    return reinterpret_cast<MRESULT>(m_data);
}

MRESULT CArray::OnAryEndPtr(void*)
{
    // The end of the storage, not of the records in use: with 3 records, capacity 16 and stride 8
    // it lies 128 bytes past the start.
    return reinterpret_cast<MRESULT>(m_data + StorageBytes());
}

MRESULT CArray::OnAryItemPtr(void* param)
{
    uintptr_t i = ParamValue(param);
    // The index is compared at full width before it is narrowed, so a larger value cannot wrap
    // onto an existing record.
    return i < m_count ? reinterpret_cast<MRESULT>(Rec(static_cast<uint32_t>(i))) : 0;
}

MRESULT CArray::OnAryExactFit(void*)
{
    // An empty array keeps room for one record, so the resize is not asked for 0 bytes. The result
    // is 0 whether or not it succeeds.
    uint32_t capacity = std::max<uint32_t>(m_count, 1);
    if (capacity == m_capacity)
        return 0;
    void* fitted = SysMemResize(m_data, static_cast<size_t>(capacity) * m_stride);
    if (fitted) {
        m_data = static_cast<unsigned char*>(fitted);
        m_capacity = capacity;
    }
    return 0;
}

// Length of a text of 16-bit units up to its 0 unit. The units need not be aligned.
static uint64_t Length16(const unsigned char* text)
{
    uint64_t n = 0;
    // Only a unit with both bytes 0 ends the text: the bytes 41 00 42 00 00 00 give a length of 2.
    while (text[2 * n] || text[2 * n + 1])
        ++n;
    return n;
}

MRESULT CArray::OnAryAppend(void* param)
{
    auto* rec = static_cast<const MSGS_AryAppend*>(param);
    if (!rec)
        return 0;
    auto* src = static_cast<const unsigned char*>(rec->source);
    uint64_t n = rec->n;
    // A count of 0 with a source means text ended by a zero unit, measured without it for strides
    // 1 and 2. At other strides nothing is appended. A null source only reserves room.
    if (n == 0 && src) {
        if (m_stride == 1)
            n = std::strlen(reinterpret_cast<const char*>(src));
        else if (m_stride == 2)
            n = Length16(src);
    }
    return reinterpret_cast<MRESULT>(AppendRecords(src, n, m_stride));
}

MRESULT CArray::OnAryInsert(void* param)
{
    auto* rec = static_cast<const MSGS_AryInsert*>(param);
    if (!rec)
        return 0;
    // Records of this array inserted into it again would move with the growth and shift with
    // the records after the index, so they are set aside first, as far as the storage went
    // before the growth; the growth comes first, so a count it refuses costs nothing.
    auto* src = static_cast<const unsigned char*>(rec->source);
    uint64_t within = rec->n ? StorageBytesFrom(src) : 0;
    size_t offset = within ? static_cast<size_t>(src - m_data) : 0;
    if (!CheckSize(static_cast<uint64_t>(m_count) + rec->n))
        return 0;
    std::unique_ptr<unsigned char[]> aside;
    if (within) {
        within = std::min<uint64_t>(within, CopyBytes(rec->n));
        aside.reset(new (std::nothrow) unsigned char[static_cast<size_t>(within)]);
        if (!aside)
            return 0;
        std::memcpy(aside.get(), m_data + offset, static_cast<size_t>(within));
    }
    // An index past the end becomes an append. With 5 records, index 2 and n = 3, records 2 to 4
    // move to 5 to 7 and leave 2 to 4 open.
    uint32_t index = std::min(rec->index, m_count);
    std::memmove(Rec(index + rec->n), Rec(index), static_cast<size_t>(m_count - index) * m_stride);
    if (within) {
        size_t bytes = CopyBytes(rec->n);
        std::memcpy(Rec(index), aside.get(), static_cast<size_t>(within));
        std::memset(Rec(index) + within, 0, bytes - static_cast<size_t>(within));
    } else if (src) {
        CopyIn(Rec(index), src, rec->n);
    }
    // Without a source the gap keeps its old bytes although the count now includes it, so the
    // caller has to fill it through the returned address.
    m_count += rec->n;
    return reinterpret_cast<MRESULT>(Rec(index));
}

MRESULT CArray::OnAryInsertMem(void* param)
{
    auto* rec = static_cast<const MSGS_AryRange*>(param);
    if (!rec)
        return 0;
    MSGS_AryInsert gap { nullptr, rec->n, rec->index };
    return OnAryInsert(&gap);
}

MRESULT CArray::OnAryDelete(void* param)
{
    auto* rec = static_cast<const MSGS_AryRange*>(param);
    // Added in 64 bits: index 4294967295 with n = 2 would wrap to 1 in 32 bits and pass. A range
    // reaching past the end is refused whole.
    if (!rec || static_cast<uint64_t>(rec->index) + rec->n > m_count)
        return 0;
    // Released before the move below overwrites the pointers. Deleting 2 of 6 records at index 1
    // moves records 3 to 5 down to 1 to 3, then clears 4 and 5.
    ReleaseItems(rec->index, rec->n);
    uint32_t after = m_count - rec->index - rec->n;
    std::memmove(Rec(rec->index), Rec(rec->index + rec->n), static_cast<size_t>(after) * m_stride);
    m_count -= rec->n;
    // No stale copy of a removed item stays behind the count (an owning array would release
    // it again if the count grew back over it).
    std::memset(Rec(m_count), 0, static_cast<size_t>(rec->n) * m_stride);
    return 1;
}

MRESULT CArray::OnAryAppendAry(void* param)
{
    auto* other = static_cast<IMObject*>(param);
    if (!other || other->Msg(ARY_QUERY, nullptr) != 1)
        return 0;
    if (static_cast<uint32_t>(other->Msg(ARY_GET_REC_LEN, nullptr)) != m_recSize)
        return 0;
    // The other array's stride, from the span of its storage.
    auto count = static_cast<uint32_t>(other->Msg(ARY_COUNT, nullptr));
    auto capacity = static_cast<uint64_t>(other->Msg(ARY_CAPACITY, nullptr));
    auto* data = reinterpret_cast<const unsigned char*>(other->Msg(ARY_DATA_PTR, nullptr));
    auto end = static_cast<uint64_t>(other->Msg(ARY_END_PTR, nullptr));
    // Storage of 128 bytes with capacity 16 means stride 8. With capacity 0 there is nothing to
    // divide by, so this array's stride is assumed. Differing strides are refused because
    // AppendRecords is given only one.
    uint64_t stride = capacity ? (end - reinterpret_cast<uintptr_t>(data)) / capacity : m_stride;
    if (stride != m_stride)
        return 0;
    return reinterpret_cast<MRESULT>(AppendRecords(data, count, m_stride));
}

MRESULT CArray::OnArySizeData(void*)
{
    // Records count without padding, plus a fixed 18 bytes: 3 records of size 6 give 36 whatever
    // the stride.
    return static_cast<MRESULT>(18 + static_cast<uint64_t>(m_count) * m_recSize);
}

MRESULT CArray::OnAryGetRecLen(void*)
{
    return m_recSize;
}

MRESULT CArray::OnAryByteSize(void*)
{
    // Padding is left out, so 10 records of size 6 at stride 8 give 60, not the 80 bytes they
    // span.
    return static_cast<MRESULT>(static_cast<uint64_t>(m_count) * m_recSize);
}

MRESULT CArray::OnAryFullEndPtr(void*)
{
    // Gives an address only when no spare record is left; it is then also the end of the storage.
    return m_count >= m_capacity ? reinterpret_cast<MRESULT>(Rec(m_count)) : 0;
}

MRESULT CArray::OnAryCapacity(void*)
{
    return m_capacity;
}
