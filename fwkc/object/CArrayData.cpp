// The array's packed form (ARY_LOAD_DATA, ARY_SAVE_DATA) and whole-file load and save.
//
// Packed form, little-endian, no padding: u16 0, u32 count, u32 record size, u32 grow step,
// u32 alignment, then each record's first record-size bytes one after the other.

#include "fwkc/object/CArray.h"

#include "fwkc/object/CArrayBytes.h"
#include "fwkc/object/Ref.h"
#include "fwkc/object/SysMem.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IServices.h"
#include "fwkc/sdk/IStr.h"
#include "fwkc/sdk/ISystem.h"
#include "fwkc/system/FileRead.h"
#include "fwkc/system/OsFileName.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr uint32_t kPackedHeaderBytes = 18;
// A loaded array gets storage for whole grow steps, but a grow step from the input may not
// make it reserve more than this beyond its records; then the storage fits the records.
constexpr uint64_t kMaxLoadSpareBytes = 1u << 20;

// Asks the kernel to back the pages of a large block with huge pages where it can: a read into
// fresh memory otherwise takes one page fault per 4 KiB, which costs more than the copy itself.
// Only a hint; the whole pages inside the block are covered, nothing outside it.
void PreferHugePages(unsigned char* block, size_t n)
{
    constexpr size_t kHuge = 2u << 20;
    if (n < 2 * kHuge)
        return;
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    uintptr_t first = (reinterpret_cast<uintptr_t>(block) + page - 1) & ~(page - 1);
    uintptr_t end = (reinterpret_cast<uintptr_t>(block) + n) & ~(page - 1);
    if (end > first)
        madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

} // namespace

bool CArray::ReplaceWith(uint32_t count, uint32_t recSize, uint32_t stride, uint32_t grow,
    uint32_t align, uint32_t startCapacity, const unsigned char* src, uint32_t srcStride)
{
    uint64_t capacity
        = count <= startCapacity ? startCapacity : (static_cast<uint64_t>(count) / grow + 1) * grow;
    if (capacity > UINT32_MAX || (capacity - count) * stride > kMaxLoadSpareBytes)
        capacity = count;
    uint64_t bytes = capacity * stride;
    if (capacity > UINT32_MAX || bytes > UINT32_MAX)
        return false;
    auto* block = static_cast<unsigned char*>(SysMemAlloc(std::max<size_t>(bytes, 1)));
    if (!block)
        return false;
    std::memset(block, 0, static_cast<size_t>(bytes));
    if (srcStride == stride) {
        std::memcpy(block, src, static_cast<size_t>(count) * stride);
    } else {
        uint32_t take = std::min(srcStride, stride);
        for (uint32_t i = 0; i < count; ++i)
            std::memcpy(block + static_cast<size_t>(i) * stride,
                src + static_cast<size_t>(i) * srcStride, take);
    }
    ReleaseItems(0, m_count);
    SysMemFree(m_data);
    // Records read from bytes are not references this array took: releasing them later would
    // call through whatever pointers the input held.
    m_owns = false;
    m_data = block;
    m_capacity = static_cast<uint32_t>(capacity);
    m_count = count;
    m_recSize = recSize;
    m_stride = stride;
    m_grow = grow;
    m_align = align;
    m_cursor = 0;
    return true;
}

MRESULT CArray::OnAryLoadData(void* param)
{
    auto* rec = static_cast<MSGS_AryDataPos*>(param);
    if (!rec)
        return 0;
    size_t length = rec->pos && rec->end > rec->pos ? static_cast<size_t>(rec->end - rec->pos) : 0;
    arybytes::Reader in(rec->pos, length);
    in.U16();
    uint32_t count = in.U32();
    uint32_t recSize = in.U32();
    uint32_t grow = in.U32();
    uint32_t align = in.U32();
    if (grow == 0)
        grow = kDefaultGrow;
    if (align == 0)
        align = 1;
    uint32_t stride = AryStride(recSize, align);
    uint64_t body = static_cast<uint64_t>(count) * recSize;
    bool sound = !in.Failed() && recSize != 0 && stride != 0 && align <= kMaxLoadAlign
        && body <= in.Remaining();
    if (!sound || !ReplaceWith(count, recSize, stride, grow, align, grow, in.Here(), recSize)) {
        OnAryEmpty(nullptr);
        return 0;
    }
    rec->pos += kPackedHeaderBytes + body;
    return 1;
}

MRESULT CArray::OnArySaveData(void* param)
{
    auto* rec = static_cast<MSGS_AryDataPos*>(param);
    if (!rec || !rec->pos || !rec->end || rec->end < rec->pos)
        return 0;
    uint64_t size = kPackedHeaderBytes + static_cast<uint64_t>(m_count) * m_recSize;
    if (size > static_cast<uint64_t>(rec->end - rec->pos))
        return 0;
    unsigned char* out = rec->pos;
    arybytes::PutU16(out, 0);
    arybytes::PutU32(out + 2, m_count);
    arybytes::PutU32(out + 6, m_recSize);
    arybytes::PutU32(out + 10, m_grow);
    arybytes::PutU32(out + 14, m_align);
    out += kPackedHeaderBytes;
    for (uint32_t i = 0; i < m_count; ++i, out += m_recSize)
        std::memcpy(out, Rec(i), m_recSize);
    rec->pos = out;
    return 1;
}

MRESULT CArray::OnAryLoadFile(void* param)
{
    // The old records go; their storage is reused without being cleared, since the file's
    // bytes overwrite it.
    ReleaseItems(0, m_count);
    m_count = 0;
    m_cursor = 0;
    std::string path;
    if (!OsFileName(static_cast<const wchar_t*>(param), path))
        return 0;
    uint32_t size = 0;
    int fd = OpenRegularFile(path, UINT32_MAX, &size);
    if (fd < 0)
        return 0;
    bool ok = true;
    uint32_t count = size / m_recSize;
    // One spare record beyond the file's; the bytes are read straight into the storage.
    ok = ok && CheckSize(static_cast<uint64_t>(count) + 1) && StorageBytes() >= size;
    if (ok) {
        PreferHugePages(m_data, size);
        ok = ReadAll(fd, m_data, size);
    }
    close(fd);
    if (!ok) {
        OnAryEmpty(nullptr);
        return 0;
    }
    m_count = count;
    m_owns = false; // file bytes are not references this array took
    return 1;
}

MRESULT CArray::OnArySaveFile(void* param)
{
    auto* name = static_cast<const wchar_t*>(param);
    IMObject* services = GPObj(GP_SERVICES);
    uint64_t bytes = static_cast<uint64_t>(m_count) * m_recSize;
    if (!name || !services || bytes > UINT32_MAX)
        return 0;
    MSGS_SvcSaveFile save { name, m_data, static_cast<uint32_t>(bytes) };
    return services->Msg(SVC_SAVE_FILE, &save) ? 1 : 0;
}

IArray* MakeArrayFromFile(const wchar_t* name)
{
    if (!name)
        return nullptr;
    Ref<IStr> full(MakeStr(name));
    if (!full)
        return nullptr;
    full->Msg(STR_FULL_FILE_NAME, nullptr);
    auto* path = reinterpret_cast<const wchar_t*>(full->Msg(STR_GET_TEXT_W, nullptr));
    if (!path)
        return nullptr;
    auto size = static_cast<uint32_t>(GPSend(GP_SYSTEM, SYSTEM_F_SIZE, const_cast<wchar_t*>(path)));
    if (size == 0)
        return nullptr;
    Ref<CArray> a(CArray::Create(1, size, 1));
    if (!a || !a->Msg(ARY_LOAD_FILE, const_cast<wchar_t*>(path)))
        return nullptr;
    return a.leak();
}
