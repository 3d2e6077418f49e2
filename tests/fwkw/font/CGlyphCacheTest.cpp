/*
 * Checks a glyph cache that keeps glyph information sorted by an 8-byte key, with an optional
 * raster linked to each record. Info and Raster build the input, Add and Find wrap the cache's
 * messages, and Entry reads the sorted order directly. Information must be present before a raster
 * can be linked, though one Add may bring both. New records of both kinds are stamped from one age
 * counter, which GCACHE_AGE raises. The cache's memory comes from the system double, which counts
 * the blocks still held.
 */
#include "fwkw/font/CGlyphCache.h"

#include "tests/support/GPFixture.h"
#include "tests/support/SystemDouble.h"

#include <cstring>
#include <vector>

namespace {

class CGlyphCacheTest : public GPFixture {
protected:
    void SetUp() override
    {
        GPFixture::SetUp();
        SetSlot(GP_SYSTEM, &sys);
        cache.reset(MakeGlyphCache(0));
        ASSERT_TRUE(cache);
    }
    void TearDown() override
    {
        // The cache has to go before the count, which would otherwise include its blocks, and
        // before the base class is torn down.
        cache.reset();
        EXPECT_EQ(sys.LiveBlocks(), 0u);
        GPFixture::TearDown();
    }

    static GLYPHINFO Info(uint32_t w1, uint32_t w2, int32_t adv = 0)
    {
        GLYPHINFO info {};
        info.size = sizeof info;
        std::memcpy(&info.spec, &w1, 4);
        std::memcpy(reinterpret_cast<char*>(&info.spec) + 4, &w2, 4);
        info.advX = adv;
        info.age = 77;      // overwritten by the cache
        info.raster = 5;    // overwritten by the cache
        return info;
    }

    // A raster record of rows x pitch bytes, each byte its own index plus seed.
    static std::vector<unsigned char> Raster(int rows, int pitch, unsigned char seed)
    {
        // Header and bits lie in one piece, and the size at the front counts both: 3 rows of 5
        // bytes give 32 + 15 = 47.
        std::vector<unsigned char> bytes(sizeof(GLYPHRASTER) + rows * pitch);
        GLYPHRASTER head { static_cast<uint32_t>(bytes.size()), 0, 1, 2, rows, pitch, pitch, 0 };
        std::memcpy(bytes.data(), &head, sizeof head);
        for (int i = 0; i < rows * pitch; ++i)
            bytes[sizeof head + i] = static_cast<unsigned char>(seed + i);
        return bytes;
    }

    MRESULT Add(const GLYPHINFO& info, const void* raster = nullptr)
    {
        // The result is the address of the stored record, or 0. Use the address before adding
        // more, because records move when their block grows.
        MSGS_GCacheAdd add { &info.spec, &info, raster };
        return cache->Msg(GCACHE_ADD, &add);
    }

    MRESULT Find(const GLYPHSPEC& key, GLYPHINFO** info, GLYPHRASTER** raster)
    {
        // Either output may be null. The result is 0 for an absent key, 1 when a raster was asked
        // for and the key has none, and the information's address once it has one.
        MSGS_GCacheFind find { &key, info, raster };
        return cache->Msg(GCACHE_FIND, &find);
    }

    static std::pair<uint32_t, uint32_t> KeyOf(const GLYPHINFO* info)
    {
        uint32_t w[2];
        std::memcpy(w, &info->spec, 8);
        return { w[0], w[1] };
    }

    SystemDouble sys;
    Ref<CGlyphCache> cache;
};

} // namespace

TEST_F(CGlyphCacheTest, KeysSortByTheSecondWordFirstThenTheFirst)
{
    const std::pair<uint32_t, uint32_t> added[] = {
        { 1, 2 }, { 2, 1 }, { 0xFFFFFFFF, 1 }, { 0, 0x80000000 }, { 7, 2 }, { 0, 1 }, { 3, 0 },
    };
    for (auto [w1, w2] : added)
        ASSERT_NE(Add(Info(w1, w2, static_cast<int32_t>(w1 ^ w2))), 0);
    // Both words compare as unsigned: as signed numbers, 0x80000000 would come first of all and
    // 0xFFFFFFFF before 0 and 2.
    const std::pair<uint32_t, uint32_t> expect[] = {
        { 3, 0 }, { 0, 1 }, { 2, 1 }, { 0xFFFFFFFF, 1 }, { 1, 2 }, { 7, 2 }, { 0, 0x80000000 },
    };
    ASSERT_EQ(cache->Count(), std::size(expect));
    for (uint32_t i = 0; i < cache->Count(); ++i) {
        EXPECT_EQ(KeyOf(cache->Entry(i)), expect[i]) << i;
        GLYPHINFO* found = nullptr;
        EXPECT_NE(Find(cache->Entry(i)->spec, &found, nullptr), 0);
        EXPECT_EQ(found->advX, static_cast<int32_t>(expect[i].first ^ expect[i].second));
    }
    // This absent key would sort between { 7, 2 } and { 0, 0x80000000 }, so the search has to fail
    // inside the table, not at an end.
    EXPECT_EQ(Find(Info(1, 3).spec, nullptr, nullptr), 0);
}

TEST_F(CGlyphCacheTest, TheSameKeyTwiceKeepsOneRecord)
{
    auto* first = reinterpret_cast<GLYPHINFO*>(Add(Info(1, 2, 10)));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->age, 0u);
    EXPECT_EQ(first->raster, -1);
    uint32_t held = cache->BytesHeld();
    EXPECT_EQ(held, 32u);
    EXPECT_EQ(Add(Info(1, 2, 20)), 0);
    EXPECT_EQ(cache->Count(), 1u);
    EXPECT_EQ(cache->BytesHeld(), held);
    GLYPHINFO* found = nullptr;
    Find(Info(1, 2).spec, &found, nullptr);
    EXPECT_EQ(found->advX, 10);
}

TEST_F(CGlyphCacheTest, ARasterIsAddedOnceAndFoundWithItsBytes)
{
    auto r1 = Raster(3, 5, 0);
    auto r2 = Raster(2, 2, 100);
    GLYPHINFO info = Info(4, 4);
    // Without a raster the find says present (1) and stores null.
    ASSERT_NE(Add(info), 0);
    GLYPHINFO* found = nullptr;
    GLYPHRASTER* raster = reinterpret_cast<GLYPHRASTER*>(1);
    EXPECT_EQ(Find(info.spec, &found, &raster), 1);
    EXPECT_EQ(raster, nullptr);

    MSGS_GCacheAddRaster addRaster { &info.spec, r1.data() };
    auto* stored = reinterpret_cast<GLYPHRASTER*>(cache->Msg(GCACHE_ADD_RASTER, &addRaster));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->size, r1.size());
    EXPECT_EQ(std::memcmp(stored, r1.data(), r1.size()), 0);
    // A second raster for the key is refused, by either request; the first stays.
    addRaster.raster = r2.data();
    EXPECT_EQ(cache->Msg(GCACHE_ADD_RASTER, &addRaster), 0);
    EXPECT_EQ(Add(info, r2.data()), 0);
    EXPECT_EQ(Find(info.spec, &found, &raster), reinterpret_cast<MRESULT>(found));
    // Rasters are numbered from 0 in the order they are stored. Refused ones use up no number, so
    // the next one accepted below gets 1.
    EXPECT_EQ(found->raster, 0);
    EXPECT_EQ(std::memcmp(raster->Bits(), r1.data() + 32, 15), 0);
    EXPECT_EQ(cache->BytesHeld(), 32u + r1.size());

    // A raster for an absent key is refused; one given with new information is linked to it.
    GLYPHINFO other = Info(5, 4);
    MSGS_GCacheAddRaster absent { &other.spec, r2.data() };
    EXPECT_EQ(cache->Msg(GCACHE_ADD_RASTER, &absent), 0);
    auto* added = reinterpret_cast<GLYPHINFO*>(Add(other, r2.data()));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->raster, 1);
    EXPECT_EQ(Find(other.spec, nullptr, &raster), reinterpret_cast<MRESULT>(added));
    EXPECT_EQ(std::memcmp(raster, r2.data(), r2.size()), 0);
}

TEST_F(CGlyphCacheTest, AgeStampsTheRecordsAddedAfterIt)
{
    auto r = Raster(1, 1, 0);
    ASSERT_NE(Add(Info(1, 1)), 0);
    cache->Msg(GCACHE_AGE, nullptr);
    cache->Msg(GCACHE_AGE, nullptr);
    auto* info = reinterpret_cast<GLYPHINFO*>(Add(Info(2, 1), r.data()));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->age, 2u);
    GLYPHRASTER* raster = nullptr;
    Find(info->spec, nullptr, &raster);
    EXPECT_EQ(raster->age, 2u);
    EXPECT_EQ(cache->Entry(0)->age, 0u);
}

TEST_F(CGlyphCacheTest, RecordsSurviveTheBlocksGrowing)
{
    // More than a megabyte of information and two of rasters: both blocks move.
    auto r = Raster(40, 64, 0);
    const uint32_t n = 40000;
    // The second key word rises with i, so every key is new and sorts last; 40000 records of 32
    // bytes make 1,280,000 bytes.
    for (uint32_t i = 0; i < n; ++i) {
        // The same buffer is used again with another first byte, so reading the right byte back
        // shows that the cache keeps a copy.
        r[sizeof(GLYPHRASTER)] = static_cast<unsigned char>(i);
        ASSERT_NE(Add(Info(i & 3, i, static_cast<int32_t>(i)), i % 400 == 0 ? r.data() : nullptr), 0);
    }
    for (uint32_t i = 0; i < n; i += 97) {
        GLYPHINFO* info = nullptr;
        GLYPHRASTER* raster = nullptr;
        ASSERT_NE(Find(Info(i & 3, i).spec, &info, &raster), 0) << i;
        EXPECT_EQ(info->advX, static_cast<int32_t>(i));
        // The steps of 97 and 400 meet at i = 0 and i = 38800, whose low byte is 144.
        if (i % 400 == 0) {
            ASSERT_NE(raster, nullptr);
            EXPECT_EQ(raster->Bits()[0], static_cast<unsigned char>(i));
        }
    }
}

TEST_F(CGlyphCacheTest, RecordsTooSmallForTheirFieldsAreRefused)
{
    GLYPHINFO info = Info(1, 1);
    info.size = 8;
    EXPECT_EQ(Add(info), 0);
    auto r = Raster(1, 1, 0);
    // Changes the low byte of the size from 33 to 20 on a little-endian machine, less than the
    // 32-byte header.
    r[0] = 20;
    // The key is still free, as the record refused above left nothing behind. A result of 0 does
    // not mean that nothing was added.
    EXPECT_EQ(Add(Info(1, 1), r.data()), 0);
    EXPECT_EQ(cache->BytesHeld(), 32u);  // the information went in, the raster did not
}
