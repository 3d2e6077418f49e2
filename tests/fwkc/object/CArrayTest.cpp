// The array as a container of records: layout, growth, append, insert, delete, owning
// arrays, moves and the typed item accessors.

#include "fwkc/object/SysMem.h"
#include "tests/fwkc/object/CArrayFixture.h"

#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {

using CArrayTest = ArrayTest;

// The check is not fatal: a refused index is reported as a failure and 0 is returned, so the
// caller's comparison still runs.
uint32_t IntAt(IArray* a, uint32_t i)
{
    uint32_t v = 0;
    MSGS_AryGetInt get { i, &v };
    EXPECT_EQ(Send(a, ARY_GET_INT, &get), 1) << "index " << i;
    return v;
}

// An array of 4-byte records holding the given values.
Ref<IArray> IntArray(std::vector<uint32_t> values, unsigned int grow = 0)
{
    // Step 0 becomes the default of 256, so only the tests that pass a small step get an array
    // that must grow soon.
    Ref<IArray> a(MakeArray(4, grow, 4));
    for (uint32_t v : values) {
        MSGS_AryAppend add { &v, 1 };
        Send(a.get(), ARY_APPEND, &add);
    }
    return a;
}

// Reads through the typed getter, which needs stride 4, so this serves only arrays laid out like
// those of IntArray.
std::vector<uint32_t> IntsOf(IArray* a)
{
    std::vector<uint32_t> out;
    for (uint32_t i = 0; i < CountOf(a); ++i)
        out.push_back(IntAt(a, i));
    return out;
}

TEST_F(CArrayTest, LayoutFollowsRecordSizeAndAlignment)
{
    // The stride is the record size rounded up to the alignment: 6 by 4 takes 8, and 3 by 2 takes
    // 4. Alignment 0 adds nothing, and grow step 0 gives room for 256 records.
    struct Case {
        unsigned int recsize, grow, align;
        uint32_t stride, capacity;
    } cases[] = {
        { 6, 0, 4, 8, 256 },
        { 1, 0, 0, 1, 256 },
        { 24, 64, 24, 24, 64 },
        { 3, 10, 2, 4, 10 },
        { 8, 1, 8, 8, 1 },
    };
    for (const Case& c : cases) {
        Ref<IArray> a(MakeArray(c.recsize, c.grow, c.align));
        ASSERT_TRUE(a);
        EXPECT_EQ(StrideOf(a.get()), c.stride) << c.recsize << "/" << c.align;
        EXPECT_EQ(CapacityOf(a.get()), c.capacity);
        EXPECT_EQ(Send(a.get(), ARY_GET_REC_LEN), c.recsize);
        EXPECT_EQ(CountOf(a.get()), 0u);
    }
    Ref<IArray> objs(MakeObjArray(0, true));
    EXPECT_EQ(StrideOf(objs.get()), sizeof(void*));
    EXPECT_EQ(Send(objs.get(), ARY_GET_REC_LEN), static_cast<MRESULT>(sizeof(void*)));
    // A record size of 0 gives no array, so callers that compute the size must be ready for a null
    // result.
    EXPECT_EQ(MakeArray(0, 0, 0), nullptr);
}

TEST_F(CArrayTest, AnswersItsGenericIds)
{
    Ref<IArray> a(MakeArray(0u));
    EXPECT_EQ(Send(a.get(), ARY_QUERY), 1);
    EXPECT_EQ(Send(a.get(), OBJ_GET_KIND), OBJKIND_ARRAY);
    // An id the array does not know must give 0 and not fail otherwise, since senders may ask any
    // object about anything.
    EXPECT_EQ(Send(a.get(), 0x20ff), 0);
    EXPECT_EQ(Send(a.get(), MSG_APP_BASE + 1), 0);
}

TEST_F(CArrayTest, GrowsByWholeStepsOnlyPastCapacity)
{
    Ref<IArray> a(MakeArray(6, 0, 4));
    // Holds the 6 bytes of one record and no spare, so appending it must read by the record size;
    // reading the stride of 8 would run past it.
    unsigned char rec[6] = { 1, 2, 3, 4, 5, 6 };
    MSGS_AryAppend add { rec, 1 };
    for (int i = 0; i < 256; ++i)
        ASSERT_NE(Send(a.get(), ARY_APPEND, &add), 0);
    EXPECT_EQ(CapacityOf(a.get()), 256u);
    // This pointer is given only while count and capacity are equal. After the next append there
    // are 257 records in 512, and the answer becomes 0.
    EXPECT_NE(Send(a.get(), ARY_FULL_END_PTR), 0);
    ASSERT_NE(Send(a.get(), ARY_APPEND, &add), 0);
    EXPECT_EQ(CapacityOf(a.get()), 512u);
    EXPECT_EQ(CountOf(a.get()), 257u);
    EXPECT_EQ(Send(a.get(), ARY_FULL_END_PTR), 0);
    EXPECT_EQ(
        std::memcmp(reinterpret_cast<void*>(Send(a.get(), ARY_ITEM_PTR, MsgParam(256))), rec, 6),
        0);
}

TEST_F(CArrayTest, GrowthFailureLeavesTheArrayUnchanged)
{
    // Three records in room for four: one more would fit, but each message below needs room for
    // five, so it has to ask for a new block.
    Ref<IArray> a(IntArray({ 1, 2, 3 }, 4));
    unsigned char* data = DataOf(a.get());
    sys.failAfter = 0;
    uint32_t v = 9;
    // The source has a single value although n is 2. That does no harm only because the growth
    // fails before the source is read.
    MSGS_AryAppend append { &v, 2 };
    MSGS_AryInsert insert { &v, 2, 0 };
    MSGS_AryRange gap { 2, 1 };
    struct Case {
        unsigned int msg;
        void* param;
    } cases[] = {
        { ARY_APPEND, &append },
        { ARY_INSERT, &insert },
        { ARY_INSERT_MEM, &gap },
        { ARY_ADD_COUNT, MsgParam(2) },
        { ARY_GROW_FOR, MsgParam(2) },
        { ARY_SET_COUNT, MsgParam(5) },
    };
    // The same array goes through all the messages, so each one must leave records, capacity and
    // block as they were for the next to start from.
    for (const Case& c : cases) {
        EXPECT_EQ(Send(a.get(), c.msg, c.param), 0) << std::hex << c.msg;
        EXPECT_EQ(IntsOf(a.get()), (std::vector<uint32_t> { 1, 2, 3 }));
        EXPECT_EQ(CapacityOf(a.get()), 4u);
        EXPECT_EQ(DataOf(a.get()), data);
    }
    // A put grows the count through the same path.
    SendV(a.get(), ARY_IX_ADD_UINT, 7);
    EXPECT_EQ(CountOf(a.get()), 3u);
}

TEST_F(CArrayTest, AppendTakesTheLengthOfATextWhenNIsZero)
{
    Ref<IArray> bytes(MakeArray(0u));
    // With n 0 the length is found by looking for the closing zero, which is not itself appended:
    // the count becomes 3.
    MSGS_AryAppend text { "abc", 0 };
    ASSERT_NE(Send(bytes.get(), ARY_APPEND, &text), 0);
    EXPECT_EQ(BytesOf(bytes.get()), "abc");

    // 16-bit units up to the 0 unit; a unit with a 0 byte in it does not end the text.
    Ref<IArray> units(MakeArray(2, 0, 2));
    // Stored low byte first, 0x0100 begins with a 0 byte and 0x0041 ends with one, so the search
    // must compare whole units. The 0x0042 behind the zero unit must not be taken.
    const uint16_t source[] = { 0x0100, 0x0041, 0xffff, 0, 0x0042 };
    MSGS_AryAppend wide { source, 0 };
    ASSERT_NE(Send(units.get(), ARY_APPEND, &wide), 0);
    ASSERT_EQ(CountOf(units.get()), 3u);
    EXPECT_EQ(std::memcmp(DataOf(units.get()), source, 6), 0);
}

TEST_F(CArrayTest, AppendingZeroRecordsCopiesNothing)
{
    Ref<IArray> a(MakeArray(8, 0, 8));
    // Reserve a record beyond the count and mark it.
    MSGS_AryAppend reserve { nullptr, 1 };
    auto* spare = reinterpret_cast<unsigned char*>(Send(a.get(), ARY_APPEND, &reserve));
    ASSERT_NE(spare, nullptr);
    EXPECT_EQ(CountOf(a.get()), 0u);
    std::memset(spare, 0xAB, 8);

    unsigned char one = 5; // a single byte: copying a whole record from it would overrun
    // Here n 0 really means no records: the source is not measured as text when records are 8
    // bytes wide. The answer is again the place for the next record.
    MSGS_AryAppend none { &one, 0 };
    EXPECT_EQ(reinterpret_cast<unsigned char*>(Send(a.get(), ARY_APPEND, &none)), spare);
    EXPECT_EQ(CountOf(a.get()), 0u);
    EXPECT_EQ(BytesOf(a.get(), 8), std::string(8, '\xAB'));
}

TEST_F(CArrayTest, InsertOpensRoomAtAClampedIndex)
{
    Ref<IArray> a(IntArray({ 1, 2, 3 }));
    uint32_t two[] = { 8, 9 };
    // The fields are source, number and index; the answer points to the first of the new records.
    MSGS_AryInsert mid { two, 2, 1 };
    EXPECT_EQ(Send(a.get(), ARY_INSERT, &mid), Send(a.get(), ARY_ITEM_PTR, MsgParam(1)));
    EXPECT_EQ(IntsOf(a.get()), (std::vector<uint32_t> { 1, 8, 9, 2, 3 }));

    uint32_t last = 7;
    // An index beyond the count is drawn back to it, here from 99 to 5, which turns the insert
    // into an append.
    MSGS_AryInsert beyond { &last, 1, 99 };
    Send(a.get(), ARY_INSERT, &beyond);
    EXPECT_EQ(IntsOf(a.get()), (std::vector<uint32_t> { 1, 8, 9, 2, 3, 7 }));

    // Only opens the gap, one record at index 0, and leaves the filling to the caller through the
    // returned pointer. That pointer holds only until the storage moves again.
    MSGS_AryRange gap { 1, 0 };
    auto* at = reinterpret_cast<uint32_t*>(Send(a.get(), ARY_INSERT_MEM, &gap));
    ASSERT_EQ(at, reinterpret_cast<uint32_t*>(DataOf(a.get())));
    *at = 6;
    EXPECT_EQ(IntsOf(a.get()), (std::vector<uint32_t> { 6, 1, 8, 9, 2, 3, 7 }));
}

TEST_F(CArrayTest, InsertOfItsOwnRecordsCopiesThemFirst)
{
    // Growing moves the storage away from the source; without growth the records after the
    // index shift under it.
    struct Case {
        std::vector<uint32_t> before;
        unsigned int grow;
        uint32_t from, n, index;
        std::vector<uint32_t> after;
    } cases[] = {
        { { 1, 2, 3 }, 4, 0, 3, 1, { 1, 1, 2, 3, 2, 3 } },
        { { 1, 2, 3, 4, 5 }, 16, 1, 2, 0, { 2, 3, 1, 2, 3, 4, 5 } },
        { { 1, 2, 3, 4 }, 4, 3, 1, 0, { 4, 1, 2, 3, 4 } },
    };
    for (const Case& c : cases) {
        Ref<IArray> a(IntArray(c.before, c.grow));
        MSGS_AryInsert ins { reinterpret_cast<void*>(Send(a.get(), ARY_ITEM_PTR, MsgParam(c.from))),
            c.n, c.index };
        EXPECT_NE(Send(a.get(), ARY_INSERT, &ins), 0);
        EXPECT_EQ(IntsOf(a.get()), c.after) << c.n << " from " << c.from << " at " << c.index;
    }
}

TEST_F(CArrayTest, OwnRecordsAreReadOnlyAsFarAsTheStorageWent)
{
    // Records 0 to 3 are the storage of grow step 4: {1, 2, 3, 4} within the count, and record
    // 3 holds 7 beyond it when the count is 3. A source inside the storage that reaches past its
    // end gives zeros for the rest; one that overlaps the new records gives them as they were.
    struct Case {
        unsigned int msg;
        uint32_t count, from, n, index;
        std::vector<uint32_t> after;
    } cases[] = {
        { ARY_APPEND, 0, 3, 2, 0, { 7, 0 } }, // no growth: record 4 would lie past the storage
        { ARY_APPEND, 3, 3, 3, 0, { 1, 2, 3, 7, 0, 0 } },
        { ARY_APPEND, 3, 1, 3, 0, { 1, 2, 3, 2, 3, 7 } }, // overlaps the records it makes
        { ARY_INSERT, 0, 3, 2, 0, { 7, 0 } },
        { ARY_INSERT, 3, 2, 3, 1, { 1, 3, 7, 0, 2, 3 } },
    };
    for (const Case& c : cases) {
        Ref<IArray> a(IntArray({ 1, 2, 3, 7 }, 4));
        // Unsigned wrap makes the negative number: for a count of 3 the value is 0xffffffff, taken
        // as -1. Lowering the count leaves the bytes in place, which is how record 3 still holds 7
        // beyond it.
        SendV(a.get(), ARY_ADD_COUNT, 0u - (4 - c.count));
        ASSERT_EQ(CapacityOf(a.get()), 4u);
        const unsigned char* src = DataOf(a.get()) + 4 * c.from;
        // Both requests are built for each case, but only the one that fits the message is sent;
        // append has no use for the index.
        MSGS_AryAppend append { src, c.n };
        MSGS_AryInsert insert { src, c.n, c.index };
        EXPECT_NE(Send(a.get(), c.msg, c.msg == ARY_APPEND ? static_cast<void*>(&append)
                                                       : static_cast<void*>(&insert)),
            0);
        // In the last case the source starts at record 2 and asks for three: 3 and 7 are in
        // storage and the third is not, so {3, 7, 0} goes in at index 1, before the 2.
        EXPECT_EQ(IntsOf(a.get()), c.after) << std::hex << c.msg << std::dec << " " << c.count
                                            << " " << c.from << " " << c.n;
    }
    // A count that the storage cannot take is refused before anything is set aside.
    Ref<IArray> a(IntArray({ 1, 2 }, 4));
    // That many records of 4 bytes are nearly 8 GiB. The refusal has to come before a copy of the
    // source is made, since its address does lie in the array.
    MSGS_AryInsert huge { DataOf(a.get()), 0x7fffffffu, 0 };
    EXPECT_EQ(Send(a.get(), ARY_INSERT, &huge), 0);
    EXPECT_EQ(IntsOf(a.get()), (std::vector<uint32_t> { 1, 2 }));
}

TEST_F(CArrayTest, DeleteChecksTheRangeWithoutOverflow)
{
    Ref<IArray> a(IntArray({ 1, 2, 3, 4 }));
    struct Case {
        // Added in 32 bits, 2 + 0xffffffff gives 1 and 0xffffffff + 1 gives 0; both would pass a
        // plain comparison with the count of 4. The others start at the end, or run beyond it.
        uint32_t n, index;
    } refused[] = { { 1, 4 }, { 5, 0 }, { 2, 3 }, { 2, 0xffffffffu }, { 0xffffffffu, 1 } };
    for (const Case& c : refused) {
        MSGS_AryRange r { c.n, c.index };
        EXPECT_EQ(Send(a.get(), ARY_DELETE, &r), 0) << c.n << "@" << c.index;
    }
    MSGS_AryRange middle { 2, 1 };
    EXPECT_EQ(Send(a.get(), ARY_DELETE, &middle), 1);
    EXPECT_EQ(IntsOf(a.get()), (std::vector<uint32_t> { 1, 4 }));
}

TEST_F(CArrayTest, AddCountZeroesTheRecordsItAdds)
{
    Ref<IArray> a(IntArray({ 0xffffffff, 0xffffffff, 0xffffffff }));
    // Dropping the records leaves their 0xffffffff in storage, so the zeros found after adding
    // three again must have been written by the add itself.
    EXPECT_EQ(SendV(a.get(), ARY_ADD_COUNT, static_cast<uintptr_t>(-3)), 1);
    EXPECT_EQ(CountOf(a.get()), 0u);
    EXPECT_EQ(SendV(a.get(), ARY_ADD_COUNT, 3), 1);
    EXPECT_EQ(IntsOf(a.get()), (std::vector<uint32_t> { 0, 0, 0 }));
    // Dropping more records than there are is refused.
    EXPECT_EQ(SendV(a.get(), ARY_ADD_COUNT, static_cast<uintptr_t>(-4)), 0);
    EXPECT_EQ(CountOf(a.get()), 3u);
    // Asking for room for a negative number is refused, although the same parameter is a valid way
    // to lower the count.
    EXPECT_EQ(SendV(a.get(), ARY_GROW_FOR, static_cast<uintptr_t>(-1)), 0);
}

TEST_F(CArrayTest, SetCountGrowsAndExactFitShrinks)
{
    Ref<IArray> a(MakeArray(4, 16, 4));
    EXPECT_EQ(SendV(a.get(), ARY_SET_COUNT, 40), 1);
    EXPECT_EQ(CountOf(a.get()), 40u);
    // 40 records in steps of 16 take three steps, 48; the exact fit below then gives back the 8
    // not in use.
    EXPECT_EQ(CapacityOf(a.get()), 48u);
    Send(a.get(), ARY_EXACT_FIT);
    EXPECT_EQ(CapacityOf(a.get()), 40u);
    SendV(a.get(), ARY_SET_COUNT, 0);
    Send(a.get(), ARY_EXACT_FIT);
    // Storage does not shrink to nothing: an empty array keeps room for one record. That record is
    // not counted, so asking for item 0 still gives 0.
    EXPECT_EQ(CapacityOf(a.get()), 1u);
    EXPECT_EQ(Send(a.get(), ARY_ITEM_PTR, MsgParam(0)), 0);
}

TEST_F(CArrayTest, MoveItemKeepsTheOthersInOrder)
{
    struct Case {
        uint32_t from, to;
        std::vector<uint32_t> after;
    } cases[] = {
        { 0, 2, { 'B', 'C', 'A', 'D' } },
        { 3, 1, { 'A', 'D', 'B', 'C' } },
        { 1, 99, { 'A', 'C', 'D', 'B' } },
        { 2, 2, { 'A', 'B', 'C', 'D' } },
    };
    for (const Case& c : cases) {
        Ref<IArray> a(IntArray({ 'A', 'B', 'C', 'D' }));
        MSGS_AryMove move { c.from, c.to };
        EXPECT_EQ(Send(a.get(), ARY_MOVE_ITEM, &move), 1);
        EXPECT_EQ(IntsOf(a.get()), c.after) << c.from << "->" << c.to;
    }
    Ref<IArray> a(IntArray({ 'A', 'B' }));
    // The source index is not drawn back the way the target is: 2 in an array of two records is
    // refused.
    MSGS_AryMove bad { 2, 0 };
    EXPECT_EQ(Send(a.get(), ARY_MOVE_ITEM, &bad), 0);
}

TEST_F(CArrayTest, SwapExchangesTwoRecords)
{
    Ref<IArray> a(IntArray({ 1, 2, 3 }));
    MSGS_AryMove swap { 0, 2 };
    EXPECT_EQ(Send(a.get(), ARY_SWAP_ITEMS, &swap), 1);
    EXPECT_EQ(IntsOf(a.get()), (std::vector<uint32_t> { 3, 2, 1 }));
    // Both indexes must name a record here. Unlike the target of a move, an index at the count is
    // refused and not clamped.
    MSGS_AryMove bad { 0, 3 };
    EXPECT_EQ(Send(a.get(), ARY_SWAP_ITEMS, &bad), 0);
}

TEST_F(CArrayTest, TypedAccessorsNeedTheirStrideAndAnIndexInRange)
{
    Ref<IArray> ints(IntArray({ 5 }));
    Ref<IArray> dbls(MakeArray(8, 0, 8));
    SendV(dbls.get(), ARY_ADD_COUNT, 1);
    // Not an owning array, because its own address is stored in it below; an owning one would
    // release itself while being destroyed.
    Ref<IArray> objs(MakeObjArray(0, false));
    SendV(objs.get(), ARY_ADD_COUNT, 1);

    MSGS_ArySetInt setInt { 0, 42 };
    MSGS_ArySetDbl setDbl { 0, 2.5 };
    MSGS_ArySetObj setObj { 0, objs.get() };
    EXPECT_EQ(Send(ints.get(), ARY_SET_INT, &setInt), 1);
    EXPECT_EQ(Send(dbls.get(), ARY_SET_DBL, &setDbl), 1);
    EXPECT_EQ(Send(objs.get(), ARY_SET_OBJ, &setObj), 1);

    uint32_t i = 0;
    double d = 0;
    IMObject* o = nullptr;
    MSGS_AryGetInt getInt { 0, &i };
    MSGS_AryGetDbl getDbl { 0, &d };
    MSGS_AryGetObj getObj { 0, &o };
    EXPECT_EQ(Send(ints.get(), ARY_GET_INT, &getInt), 1);
    EXPECT_EQ(Send(dbls.get(), ARY_GET_DBL, &getDbl), 1);
    EXPECT_EQ(Send(objs.get(), ARY_GET_OBJ, &getObj), 1);
    EXPECT_EQ(i, 42u);
    EXPECT_EQ(d, 2.5);
    EXPECT_EQ(o, objs.get());

    // Wrong stride, or an index at the count.
    EXPECT_EQ(Send(dbls.get(), ARY_GET_INT, &getInt), 0);
    EXPECT_EQ(Send(ints.get(), ARY_GET_DBL, &getDbl), 0);
    // Refused by the stride alone: a pointer is not 4 bytes wide where this test runs.
    EXPECT_EQ(Send(ints.get(), ARY_SET_OBJ, &setObj), 0);
    MSGS_AryGetInt past { 1, &i };
    EXPECT_EQ(Send(ints.get(), ARY_GET_INT, &past), 0);
}

TEST_F(CArrayTest, OwningArrayReleasesEachObjectOnce)
{
    int destroyed = 0;
    auto* kept = new Counted(&destroyed);
    auto* dropped = new Counted(&destroyed);
    kept->AddRef(); // the test's own reference, to see the array's go
    {
        Ref<IArray> a(MakeObjArray(0, true));
        IMObject* objs[] = { kept, dropped, nullptr };
        MSGS_AryAppend add { objs, 3 };
        // The array takes over the reference each object was created with and adds none. The
        // object kept therefore stands at 2, one for the array and one for the test.
        Send(a.get(), ARY_APPEND, &add);

        MSGS_AryRange last { 1, 2 };
        EXPECT_EQ(Send(a.get(), ARY_DELETE, &last), 1); // a 0 item releases nothing
        // The same range as before, but the count is now 2, so index 2 no longer names a record. A
        // refused delete must release nothing.
        MSGS_AryRange beyond { 1, 2 };
        EXPECT_EQ(Send(a.get(), ARY_DELETE, &beyond), 0);
        EXPECT_EQ(destroyed, 0);

        MSGS_AryRange second { 1, 1 };
        EXPECT_EQ(Send(a.get(), ARY_DELETE, &second), 1);
        EXPECT_EQ(destroyed, 1);
        // Growing the count back over the removed records must not find them again.
        SendV(a.get(), ARY_SET_COUNT, 3);
        EXPECT_EQ(kept->RefCount(), 2);
    }
    // The array has gone and has given up its one reference, so only the test's own is left.
    EXPECT_EQ(kept->RefCount(), 1);
    EXPECT_EQ(destroyed, 1);
    kept->Release();
    EXPECT_EQ(destroyed, 2);
}

TEST_F(CArrayTest, EmptyReleasesOwnedObjectsAndZeroesTheStorage)
{
    int destroyed = 0;
    Ref<IArray> a(MakeObjArray(4, true));
    IMObject* obj = new Counted(&destroyed);
    MSGS_AryAppend add { &obj, 1 };
    Send(a.get(), ARY_APPEND, &add);
    // Moves the cursor off 0, so the check below can tell that emptying resets it.
    SendV(a.get(), ARY_IX_TO_END, 0);
    EXPECT_EQ(Send(a.get(), ARY_EMPTY), 0);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(CountOf(a.get()), 0u);
    EXPECT_EQ(Send(a.get(), ARY_GET_IX), 0);
    // Looks at all four places of the storage and not only the one used, since a pointer left
    // there could come back when the count grows.
    EXPECT_EQ(BytesOf(a.get(), 4 * sizeof(void*)), std::string(4 * sizeof(void*), '\0'));
}

TEST_F(CArrayTest, CopyHoldsTheSameRecordsAndOwnsNothing)
{
    int destroyed = 0;
    Ref<IArray> owner(MakeObjArray(0, true));
    IMObject* obj = new Counted(&destroyed);
    MSGS_AryAppend add { &obj, 1 };
    Send(owner.get(), ARY_APPEND, &add);
    {
        Ref<IArray> copy(reinterpret_cast<IArray*>(Send(owner.get(), ARY_COPY)));
        ASSERT_TRUE(copy);
        IMObject* held = nullptr;
        MSGS_AryGetObj get { 0, &held };
        EXPECT_EQ(Send(copy.get(), ARY_GET_OBJ, &get), 1);
        EXPECT_EQ(held, obj);
        // The copy takes no reference, so its pointers are good only while the owner or someone
        // else keeps the objects. Closing the scope here destroys the copy first and shows that it
        // released nothing.
        EXPECT_EQ(obj->RefCount(), 1);
    }
    EXPECT_EQ(destroyed, 0);
}

TEST_F(CArrayTest, CopyOfAnAdoptedBlockCopiesRecordByRecord)
{
    // An adopted block has stride 1 but alignment 16, so its copy has stride 16: copying
    // count * 16 bytes from the 5-byte block would overrun it.
    auto* block = static_cast<unsigned char*>(SysMemAlloc(5));
    std::memcpy(block, "hello", 5);
    Ref<IArray> adopted(MakeArray(block, 5));
    EXPECT_EQ(CountOf(adopted.get()), 5u);
    EXPECT_EQ(StrideOf(adopted.get()), 1u);
    // Both ids have to give the same kind of copy, so the checks are run for each.
    for (unsigned int msg : { ARY_COPY, OBJ_COPY }) {
        Ref<IArray> copy(reinterpret_cast<IArray*>(Send(adopted.get(), msg)));
        ASSERT_TRUE(copy);
        ASSERT_EQ(CountOf(copy.get()), 5u);
        EXPECT_EQ(StrideOf(copy.get()), 16u);
        // In the copy the characters lie 16 bytes apart, so each is fetched by its index and not
        // from one run of bytes.
        for (uint32_t i = 0; i < 5; ++i)
            EXPECT_EQ(
                *reinterpret_cast<char*>(Send(copy.get(), ARY_ITEM_PTR, MsgParam(i))), "hello"[i]);
    }
}

TEST_F(CArrayTest, AppendAryNeedsTheSameRecordSizeAndStride)
{
    Ref<IArray> a(IntArray({ 1, 2 }));
    Ref<IArray> b(IntArray({ 3 }));
    EXPECT_NE(Send(a.get(), ARY_APPEND_ARY, b.get()), 0);
    EXPECT_EQ(IntsOf(a.get()), (std::vector<uint32_t> { 1, 2, 3 }));
    EXPECT_NE(Send(a.get(), ARY_APPEND_ARY, a.get()), 0); // itself, across a growth
    EXPECT_EQ(IntsOf(a.get()), (std::vector<uint32_t> { 1, 2, 3, 1, 2, 3 }));

    // The contents are left unset, since only the count matters when these two records are
    // appended below.
    auto* block = static_cast<unsigned char*>(SysMemAlloc(2));
    Ref<IArray> stride1(MakeArray(block, 2)); // record size 1, stride 1
    Ref<IArray> stride16(MakeArray(1, 0, 16)); // record size 1, stride 16
    Ref<IArray> bytes(MakeArray(0u));
    int unused = 0;
    // Lives on the stack and is only lent to the message. It is not an array, and the append must
    // find that out before reading records from it.
    Counted notAnArray(&unused);
    EXPECT_EQ(Send(a.get(), ARY_APPEND_ARY, bytes.get()), 0);
    // Record sizes agree at 1 but the strides, 16 and 1, do not, so the records cannot be copied
    // as one run. With equal strides, as below, the append is accepted.
    EXPECT_EQ(Send(stride16.get(), ARY_APPEND_ARY, stride1.get()), 0);
    EXPECT_EQ(Send(a.get(), ARY_APPEND_ARY, &notAnArray), 0);
    EXPECT_NE(Send(bytes.get(), ARY_APPEND_ARY, stride1.get()), 0);
    EXPECT_EQ(CountOf(bytes.get()), 2u);
}

TEST_F(CArrayTest, ArraysOfTextHoldSixteenBitUnits)
{
    // The last character is one wchar_t here, so the text has three units. It is cut to 16 bits,
    // 0x1F600 to 0xF600, and not split into a surrogate pair, so the count stays 3.
    TextStr s(L"h\u00e9\U0001F600");
    Ref<IArray> fromStr(MakeArray(&s));
    Ref<IArray> fromText(MakeArray(L"h\u00e9\U0001F600"));
    for (IArray* a : { fromStr.get(), fromText.get() }) {
        ASSERT_EQ(CountOf(a), 3u);
        EXPECT_EQ(StrideOf(a), 2u);
        EXPECT_EQ(CapacityOf(a), 3u); // the grow step is the length
        uint16_t units[3];
        std::memcpy(units, DataOf(a), 6);
        EXPECT_EQ(units[0], 'h');
        EXPECT_EQ(units[1], 0xe9);
        EXPECT_EQ(units[2], 0xF600); // the low 16 bits of a character beyond 16 bits
    }
    // The length also serves as the grow step, and for an empty text that is 0, which selects the
    // default of 256.
    Ref<IArray> empty(MakeArray(static_cast<const wchar_t*>(L"")));
    EXPECT_EQ(CountOf(empty.get()), 0u);
    EXPECT_EQ(CapacityOf(empty.get()), 256u);
}

TEST_F(CArrayTest, ArrayCopyPutsTheBytesAtTheStart)
{
    const unsigned char bytes[] = { 1, 2, 3 };
    Ref<IArray> a(MakeArrayCopy(bytes, 3));
    EXPECT_EQ(CountOf(a.get()), 3u);
    EXPECT_EQ(StrideOf(a.get()), 4u);
    // The array holds three records of stride 4, yet the bytes are not spread one to a record:
    // they lie together at the start, and the other 9 of the 12 bytes are zero.
    EXPECT_EQ(BytesOf(a.get()), std::string("\1\2\3\0\0\0\0\0\0\0\0\0", 12));
}

} // namespace
