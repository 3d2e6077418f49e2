// The glyph cache: two byte blocks of records and their sorted and ordered offset indexes.

#include "fwkw/font/CGlyphCache.h"

#include <cstring>
#include <new>

// Written by MakeGlyphCache and cleared by the destructor of the cache it points to. It is null
// after a failed creation, so users test it first.
CGlyphCache* hGlyphCache = nullptr;

namespace {

// The first word of a record is its whole size in bytes, that word included. It is copied out
// because a caller's record need not be aligned.
uint32_t RecordSize(const void* record)
{
    uint32_t size;
    std::memcpy(&size, record, sizeof size);
    return size;
}

uint32_t* Offsets(IArray* index)
{
    return reinterpret_cast<uint32_t*>(index->Msg(ARY_DATA_PTR, nullptr));
}

uint32_t RecCount(IArray* array)
{
    return static_cast<uint32_t>(array->Msg(ARY_COUNT, nullptr));
}

} // namespace

CGlyphCache* MakeGlyphCache(unsigned int budget)
{
    auto* cache = new (std::nothrow) CGlyphCache(budget);
    // The constructor cannot report a failed array, so the cache is checked here and given up
    // whole if one of its four arrays is missing.
    if (cache && !cache->Ready()) {
        cache->Release();
        cache = nullptr;
    }
    hGlyphCache = cache;
    return cache;
}

CGlyphCache::CGlyphCache(uint32_t budget)
    : m_info(MakeArray(1, 0x100000, 1))
    , m_rasters(MakeArray(1, 0x200000, 1))
    , m_infoIndex(MakeArray(sizeof(uint32_t), 65536, 4))
    , m_rasterIndex(MakeArray(sizeof(uint32_t), 4096, 4))
    , m_budget(budget ? budget : kDefaultBudget)
{
}

CGlyphCache::~CGlyphCache()
{
    if (hGlyphCache == this)
        hGlyphCache = nullptr;
}

MRESULT CGlyphCache::Msg(unsigned int msg, void* param)
{
    switch (msg) {
    case GCACHE_ADD:
        return OnAdd(param);
    case GCACHE_ADD_RASTER:
        return OnAddRaster(param);
    case GCACHE_FIND:
        return OnFind(param);
    case GCACHE_AGE:
        return OnAge(param);
    default:
        return IMObject::Msg(msg, param);
    }
}

uint32_t CGlyphCache::Count() const
{
    return ::RecCount(m_infoIndex.get());
}

// The position is a rank in key order, not an order of addition, so an insertion in front of an
// entry shifts it by one.
const GLYPHINFO* CGlyphCache::Entry(uint32_t i) const
{
    return i < Count() ? InfoAt(Offsets(m_infoIndex.get())[i]) : nullptr;
}

CGlyphCache::Key CGlyphCache::ReadKey(const void* p)
{
    Key key;
    std::memcpy(&key.w1, p, 4);
    std::memcpy(&key.w2, static_cast<const unsigned char*>(p) + 4, 4);
    return key;
}

GLYPHINFO* CGlyphCache::InfoAt(uint32_t offset) const
{
    return reinterpret_cast<GLYPHINFO*>(
        reinterpret_cast<unsigned char*>(m_info->Msg(ARY_DATA_PTR, nullptr)) + offset);
}

// The raster field is a position in m_rasterIndex, not a byte offset. A negative value means that
// the glyph has no raster yet, which gives null.
GLYPHRASTER* CGlyphCache::RasterOf(const GLYPHINFO* info) const
{
    if (info->raster < 0 || static_cast<uint32_t>(info->raster) >= RecCount(m_rasterIndex.get()))
        return nullptr;
    uint32_t offset = Offsets(m_rasterIndex.get())[info->raster];
    return reinterpret_cast<GLYPHRASTER*>(
        reinterpret_cast<unsigned char*>(m_rasters->Msg(ARY_DATA_PTR, nullptr)) + offset);
}

// Binary search over the half-open range lo to hi. With second words 10, 20, 30 and a search for
// 25, mid 1 moves lo to 2, mid 2 moves hi to 2, and m_insertAt becomes 2, between 20 and 30. A hit
// leaves m_insertAt as it was, so it counts only right after a miss.
GLYPHINFO* CGlyphCache::Find(Key key)
{
    // The blocks do not move during a search: their addresses are read once.
    const uint32_t* offsets = Offsets(m_infoIndex.get());
    auto* base = reinterpret_cast<unsigned char*>(m_info->Msg(ARY_DATA_PTR, nullptr));
    uint32_t lo = 0;
    uint32_t hi = RecCount(m_infoIndex.get());
    while (lo < hi) {
        uint32_t mid = lo + (hi - lo) / 2;
        auto* info = reinterpret_cast<GLYPHINFO*>(base + offsets[mid]);
        Key k = ReadKey(&info->spec);
        if (k.w2 == key.w2 && k.w1 == key.w1)
            return info;
        if (k.w2 < key.w2 || (k.w2 == key.w2 && k.w1 < key.w1))
            lo = mid + 1;
        else
            hi = mid;
    }
    m_insertAt = lo;
    return nullptr;
}

bool CGlyphCache::Append(IArray* block, const void* record, uint32_t& offset)
{
    uint32_t size = RecordSize(record);
    uint64_t count = RecCount(block);
    // Rounds the end of the block up to a multiple of 8. With 13 bytes held and a record of 20,
    // the record goes to offset 16 and the block grows by 23 bytes to 36. The sums are made in 64
    // bits so that they cannot wrap before the check against the 32-bit offsets.
    uint64_t at = (count + 7) & ~uint64_t(7);
    if (at + size > UINT32_MAX)
        return false;
    if (!block->Msg(ARY_ADD_COUNT, MsgParam(static_cast<uintptr_t>(at + size - count))))
        return false;
    offset = static_cast<uint32_t>(at);
    // The block's address is asked for only after the growth, which may have moved it.
    std::memcpy(reinterpret_cast<unsigned char*>(block->Msg(ARY_DATA_PTR, nullptr)) + at, record,
        size);
    return true;
}

GLYPHRASTER* CGlyphCache::AddRaster(uint32_t infoOffset, const void* raster)
{
    uint32_t size = RecordSize(raster);
    if (size < sizeof(GLYPHRASTER) || size > kMaxRecord)
        return nullptr;
    uint32_t offset = 0;
    // The count before the addition is the number that the new index entry will have.
    auto number = RecCount(m_rasterIndex.get());
    // The entry points at the variable offset, which Append fills before the index reads it; the
    // order of the two calls in the condition matters.
    MSGS_AryAppend entry { &offset, 1 };
    if (!Append(m_rasters.get(), raster, offset) || !m_rasterIndex->Msg(ARY_APPEND, &entry)) {
        // A raster appended without its index entry is never reached; the block keeps it.
        return nullptr;
    }
    GLYPHINFO* info = InfoAt(infoOffset);
    info->raster = static_cast<int32_t>(number);
    GLYPHRASTER* stored = RasterOf(info);
    stored->age = m_age;
    // Counts record sizes only, without the padding between records or the indexes.
    m_bytesHeld += size;
    return stored;
}

// Stores a glyph, or completes one that was stored without a raster; in that case the information
// given is ignored and only the raster is added. The result is the stored record, or 0 when
// nothing was left to add or a step failed.
MRESULT CGlyphCache::OnAdd(void* param)
{
    auto* rec = static_cast<const MSGS_GCacheAdd*>(param);
    if (!rec || !rec->key || !rec->info)
        return 0;
    // The key is read once: it may lie in a record that an addition moves.
    Key key = ReadKey(rec->key);
    GLYPHINFO* info = Find(key);
    if (info && (info->raster >= 0 || !rec->raster))
        return 0;
    uint32_t infoOffset;
    if (info) {
        // Both branches end in an offset, which stays right when a block moves, where a pointer
        // would not.
        infoOffset = static_cast<uint32_t>(
            reinterpret_cast<unsigned char*>(info) - reinterpret_cast<unsigned char*>(InfoAt(0)));
    } else {
        uint32_t size = RecordSize(rec->info);
        if (size < sizeof(GLYPHINFO) || size > kMaxRecord)
            return 0;
        if (!Append(m_info.get(), rec->info, infoOffset))
            return 0;
        // m_insertAt still holds the place from the failed search above; no other search may come
        // between the two.
        MSGS_AryInsert entry { &infoOffset, 1, m_insertAt };
        if (!m_infoIndex->Msg(ARY_INSERT, &entry))
            return 0;
        GLYPHINFO* stored = InfoAt(infoOffset);
        // The index is sorted by the key given, so the record carries exactly that key.
        std::memcpy(&stored->spec, &key.w1, 4);
        std::memcpy(reinterpret_cast<unsigned char*>(&stored->spec) + 4, &key.w2, 4);
        stored->age = m_age;
        // Whatever raster number the caller's record carried means nothing here. AddRaster sets
        // the real one.
        stored->raster = -1;
        m_bytesHeld += size;
    }
    // If the raster is refused, the information stays stored without one, and a later addition can
    // still supply it.
    if (rec->raster && !AddRaster(infoOffset, rec->raster))
        return 0;
    return reinterpret_cast<MRESULT>(InfoAt(infoOffset));
}

// Adds a raster to a glyph whose information is already stored. An unknown key or a glyph that has
// its raster gives 0, so a raster once linked is not replaced.
MRESULT CGlyphCache::OnAddRaster(void* param)
{
    auto* rec = static_cast<const MSGS_GCacheAddRaster*>(param);
    if (!rec || !rec->key || !rec->raster)
        return 0;
    GLYPHINFO* info = Find(ReadKey(rec->key));
    if (!info || info->raster >= 0)
        return 0;
    auto infoOffset = static_cast<uint32_t>(
        reinterpret_cast<unsigned char*>(info) - reinterpret_cast<unsigned char*>(InfoAt(0)));
    return reinterpret_cast<MRESULT>(AddRaster(infoOffset, rec->raster));
}

MRESULT CGlyphCache::OnFind(void* param)
{
    auto* rec = static_cast<MSGS_GCacheFind*>(param);
    if (!rec || !rec->key)
        return 0;
    GLYPHINFO* info = Find(ReadKey(rec->key));
    if (!info)
        return 0;
    if (rec->info)
        *rec->info = info;
    // A caller that asks for no raster gets the record whether or not it has one.
    if (!rec->raster)
        return reinterpret_cast<MRESULT>(info);
    GLYPHRASTER* raster = RasterOf(info);
    *rec->raster = raster;
    // The result 1 is not a pointer: it says that the information is known but its raster is still
    // to be made. On a miss the result is 0 and the caller's pointers are left untouched.
    return raster ? reinterpret_cast<MRESULT>(info) : 1;
}

// Records take the current age when they are added; finding one does not renew it.
MRESULT CGlyphCache::OnAge(void*)
{
    ++m_age;
    return 0;
}
