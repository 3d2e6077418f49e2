#pragma once
// CGlyphCache: the one process-wide store of glyph information and coverage rasters of the
// second font system (hGlyphCache), made by the font manager. Records lie back to back in two
// growing byte blocks (at 8-byte offsets, so their words can be read in place) and are found
// through an index of information-record offsets kept sorted by the two-word key of GLYPHSPEC:
// word 2 (size and character) first, then word 1 (angle and face id), both unsigned. Entries
// are only ever added; a pointer into a block is valid until the next addition.

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/IArray.h"
#include "fwkw/sdk/IFontMgr2.h"

#include <cstdint>

class CGlyphCache : public IMObject {
public:
    static constexpr uint32_t kDefaultBudget = 0x1000000;
    // A record that claims more than this is refused: no glyph comes near it.
    static constexpr uint32_t kMaxRecord = 64u << 20;

    explicit CGlyphCache(uint32_t budget);
    ~CGlyphCache() override;
    MRESULT Msg(unsigned int msg, void* param) override;

    bool Ready() const { return m_info && m_rasters && m_infoIndex && m_rasterIndex; }
    uint32_t BytesHeld() const { return m_bytesHeld; }
    uint32_t Budget() const { return m_budget; }
    // The stored information record of the glyph a GLYPHSPEC names, or null: what GCACHE_FIND
    // answers, for the layout's loops, which look glyphs up without a message each.
    const GLYPHINFO* Lookup(const GLYPHSPEC& spec) { return Find(ReadKey(&spec)); }
    // The stored information records in key order.
    uint32_t Count() const;
    const GLYPHINFO* Entry(uint32_t i) const;

private:
    struct Key {
        uint32_t w1;
        uint32_t w2;
    };

    MRESULT OnAdd(void* param);
    MRESULT OnAddRaster(void* param);
    MRESULT OnFind(void* param);
    MRESULT OnAge(void* param);

    static Key ReadKey(const void* p);
    // The stored record of the key, or null with m_insertAt set to where it belongs.
    GLYPHINFO* Find(Key key);
    GLYPHINFO* InfoAt(uint32_t offset) const;
    GLYPHRASTER* RasterOf(const GLYPHINFO* info) const;
    // Appends a record (its size in its first word) at an 8-byte offset; false when it does
    // not fit.
    static bool Append(IArray* block, const void* record, uint32_t& offset);
    // Appends the raster and links it to the stored information at infoOffset.
    GLYPHRASTER* AddRaster(uint32_t infoOffset, const void* raster);

    Ref<IArray> m_info;
    Ref<IArray> m_rasters;
    Ref<IArray> m_infoIndex;    // u32 offsets into m_info, sorted by key
    Ref<IArray> m_rasterIndex;  // u32 offsets into m_rasters, in order of addition
    // Nothing is ever evicted, so the budget limits nothing; it is kept as it was asked for.
    uint32_t m_budget;
    uint32_t m_bytesHeld = 0;
    uint32_t m_age = 0;
    uint32_t m_insertAt = 0;
};

extern CGlyphCache* hGlyphCache;
// Makes the cache (budget 0: 16 MiB) and stores it in hGlyphCache; null when its blocks cannot
// be had.
CGlyphCache* MakeGlyphCache(unsigned int budget);
