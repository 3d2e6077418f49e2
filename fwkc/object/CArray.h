#pragma once
// CArray: the general container. One class serves as a growable vector of fixed-size records,
// as an array of object pointers that may own its objects, and as a byte stream with a cursor
// that objects serialise themselves into. Storage comes from the system object (SysMem.h).
//
// Record i lies at data + i * stride; count <= capacity always holds. For a byte stream
// (record size 1, stride 1) the count is the number of bytes written and the cursor may stand
// anywhere; gets never read past the count.

#include "fwkc/sdk/IArray.h"

#include <cstddef>
#include <cstdint>

class CArray : public IArray {
public:
    static constexpr uint32_t kDefaultGrow = 256;
    // Growth reserves at most this many bytes beyond the records it was asked for.
    static constexpr uint64_t kMaxSpareBytes = 16u << 20;
    // The largest alignment that a packed or serial form may ask for: no real record needs
    // more, and a larger one would let a few input bytes claim a huge stride.
    static constexpr uint32_t kMaxLoadAlign = 64;

    // A new empty array with storage for one grow step (grow 0: 256, align 0: 1), or null when
    // the record size is 0 or the storage cannot be had.
    static CArray* Create(uint32_t recSize, uint32_t grow, uint32_t align);
    // Takes block (from the system allocator) over as the storage of n one-byte records.
    static CArray* Adopt(unsigned char* block, uint32_t n);

    ~CArray() override;
    MRESULT Msg(unsigned int msg, void* param) override;

    // Ensures room for n records; false (array unchanged) when the storage cannot grow.
    bool CheckSize(uint64_t n);
    // Adds n zeroed records at the end; false (array unchanged) when the storage cannot grow.
    bool AddRecords(uint64_t n);
    unsigned char* Data() const { return m_data; }
    void SetCount(uint32_t n) { m_count = n; } // n <= capacity
    void SetOwns(bool owns) { m_owns = owns; }

private:
    CArray(uint32_t recSize, uint32_t grow, uint32_t align, uint32_t stride);

    // Record handlers (CArray.cpp).
    MRESULT OnObjGetKind(void* param);
    MRESULT OnAryQuery(void* param);
    MRESULT OnAryCopy(void* param);
    MRESULT OnAryCount(void* param);
    MRESULT OnAryDataPtr(void* param);
    MRESULT OnAryEndPtr(void* param);
    MRESULT OnArySizeData(void* param);
    MRESULT OnAryGetRecLen(void* param);
    MRESULT OnAryByteSize(void* param);
    MRESULT OnAryCapacity(void* param);
    MRESULT OnAryEmpty(void* param);
    MRESULT OnArySetCount(void* param);
    MRESULT OnAryGrowFor(void* param);
    MRESULT OnAryAddCount(void* param);
    MRESULT OnAryItemPtr(void* param);
    MRESULT OnAryExactFit(void* param);
    MRESULT OnAryAppend(void* param);
    MRESULT OnAryInsert(void* param);
    MRESULT OnAryInsertMem(void* param);
    MRESULT OnAryDelete(void* param);
    MRESULT OnAryAppendAry(void* param);
    MRESULT OnAryFullEndPtr(void* param);

    // Single records (CArrayItems.cpp).
    MRESULT OnAryGetObj(void* param);
    MRESULT OnArySetObj(void* param);
    MRESULT OnAryGetDbl(void* param);
    MRESULT OnArySetDbl(void* param);
    MRESULT OnAryGetInt(void* param);
    MRESULT OnArySetInt(void* param);
    MRESULT OnAryMoveItem(void* param);
    MRESULT OnArySwapItems(void* param);

    // Packed form and whole files (CArrayData.cpp).
    MRESULT OnAryLoadData(void* param);
    MRESULT OnArySaveData(void* param);
    MRESULT OnAryLoadFile(void* param);
    MRESULT OnArySaveFile(void* param);

    // Cursor, puts and gets, serial form (CArrayStream.cpp).
    MRESULT OnAryGetIx(void* param);
    MRESULT OnArySetIx(void* param);
    MRESULT OnAryIxToEnd(void* param);
    MRESULT OnAryIxPtr(void* param);
    MRESULT OnArySetIxPtr(void* param);
    MRESULT OnAryIxPutLength(void* param);
    MRESULT OnAryIxAddUchar(void* param);
    MRESULT OnAryIxGetUchar(void* param);
    MRESULT OnAryIxAddUshort(void* param);
    MRESULT OnAryIxGetUshort(void* param);
    MRESULT OnAryIxAddUint(void* param);
    MRESULT OnAryIxGetUint(void* param);
    MRESULT OnAryIxAddUint64(void* param);
    MRESULT OnAryIxGetUint64(void* param);
    MRESULT OnAryIxAddFloat(void* param);
    MRESULT OnAryIxGetFloat(void* param);
    MRESULT OnAryIxAddDouble(void* param);
    MRESULT OnAryIxGetDouble(void* param);
    MRESULT OnAryIxAddGPoint2D(void* param);
    MRESULT OnAryIxGetGPoint2D(void* param);
    MRESULT OnAryIxAddGPoint3D(void* param);
    MRESULT OnAryIxGetGPoint3D(void* param);
    MRESULT OnAryAddStr8(void* param);
    MRESULT OnAryAddStr16(void* param);
    MRESULT OnArySetRecLen(void* param);
    MRESULT OnObjSerialize(void* param);
    MRESULT OnObjDeserialize(void* param);

    unsigned char* Rec(uint32_t i) const { return m_data + static_cast<size_t>(i) * m_stride; }
    uint64_t StorageBytes() const { return static_cast<uint64_t>(m_capacity) * m_stride; }
    uint64_t UsedBytes() const { return static_cast<uint64_t>(m_count) * m_stride; }
    // Bytes of the storage from p to its end, or 0 when p does not point into it.
    uint64_t StorageBytesFrom(const void* p) const;
    // Copies n records laid out srcStride apart to the end; the result points to the first.
    unsigned char* AppendRecords(const unsigned char* src, uint64_t n, uint32_t srcStride);
    // Bytes that a copy of n records takes: nothing for 0, the record size for 1, else n strides.
    size_t CopyBytes(uint32_t n) const;
    // Copies n records from src to dst (CopyBytes(n) bytes).
    void CopyIn(unsigned char* dst, const unsigned char* src, uint32_t n) const;
    // Copies n records from offset in the storage to dst, which may overlap them: only the
    // within bytes that the storage held from offset are read, the rest of dst is zeroed.
    void CopyFromStorage(unsigned char* dst, size_t offset, uint64_t within, uint32_t n);
    // An owning array releases the nonzero items among n records from index first.
    void ReleaseItems(uint32_t first, uint32_t n);
    // Replaces the whole layout and storage with count records copied from src, srcStride
    // bytes apart, which the array does not own; false (nothing changed) when the storage
    // cannot be had.
    bool ReplaceWith(uint32_t count, uint32_t recSize, uint32_t stride, uint32_t grow,
        uint32_t align, uint32_t startCapacity, const unsigned char* src, uint32_t srcStride);
    // Room for a put of n bytes at the cursor: count grows by n records (zeroed), the cursor
    // by n; null (nothing changed) when the storage cannot grow.
    unsigned char* PutSpace(uint64_t n);
    void Put(const unsigned char* bytes, uint32_t n);
    // Reads n bytes at the cursor, or writes n zeros and leaves the cursor when they do not
    // lie within the count.
    void Get(unsigned char* out, uint32_t n);
    // Puts or gets N values of Bits given by pointer (integers or the bits of floats).
    template <class Bits, int N> void PutValues(const void* values);
    template <class Bits, int N> void GetValues(void* values);

    unsigned char* m_data = nullptr;
    uint32_t m_capacity = 0;
    uint32_t m_count = 0;
    uint32_t m_recSize;
    uint32_t m_grow;
    uint32_t m_align;
    uint32_t m_stride;
    bool m_owns = false;
    uint32_t m_cursor = 0;
};

// The record size rounded up to a multiple of the alignment, or 0 when it does not fit 32 bits.
uint32_t AryStride(uint32_t recSize, uint32_t align);
