/*
 * Exercises the index, a growing table from 32-bit ids to pointer-sized values that tells
 * subscribers when an id is set, changed or removed. The fixture helpers pack the message records,
 * and notices are not delivered but pile up in the queue double, where a test reads and clears
 * them. Queue and heap doubles must be in their slots before the index is made, and the index must
 * be gone before the heap is checked. Many tests lean on the starting size of 16 ids, which makes
 * 15 the last id inside and 16 the first outside.
 */
#include "fwkc/object/Ref.h"
#include "fwkc/sdk/IIndex.h"
#include "tests/support/GPFixture.h"
#include "tests/support/MainQueueDouble.h"
#include "tests/support/RecordingObject.h"
#include "tests/support/SystemDouble.h"

#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {

class CIndexTest : public GPFixture {
protected:
    void SetUp() override
    {
        GPFixture::SetUp();
        SetSlot(GP_SYSTEM, &sys);
        SetSlot(GP_MAIN_QUEUE, &queue);
        // Starts with 16 ids and grows in steps of 64, so storing at id 100 gives a capacity of
        // 128.
        index.reset(MakeIndex(16, 64));
    }
    void TearDown() override
    {
        index.reset();
        EXPECT_EQ(sys.LiveBlocks(), 0u);
        GPFixture::TearDown();
    }

    MRESULT Get(uint32_t id) { return index->Msg(IDX_GET_ITEM, MsgParam(id)); }
    // The same record serves three messages: IDX_SET_ITEM writes whether or not the id is taken,
    // IDX_NEW refuses a taken id and IDX_CHANGE refuses a free one.
    MRESULT Set(unsigned int msg, uint32_t id, uintptr_t value)
    {
        MSGS_IdxItem rec { id, value };
        return index->Msg(msg, &rec);
    }
    MRESULT Subscribe(IMObject* target, uint32_t id, uint32_t mask)
    {
        MSGS_IdxNotify rec { target, id, mask };
        return index->Msg(IDX_SET_CHANGE_NOTIFY, &rec);
    }
    // The ids of the posted notices, with their target and payload checked.
    std::vector<uint32_t> NoticedIds(IMObject* target, uint32_t mask)
    {
        std::vector<uint32_t> ids;
        for (const MainQueueDouble::Post& post : queue.posts) {
            EXPECT_EQ(post.target, target);
            EXPECT_EQ(post.msg, IDX_CHANGED);
            EXPECT_EQ(post.payload.size(), sizeof(MSGS_IdxChanged));
            MSGS_IdxChanged payload;
            // The payload is held as bytes, so it is copied into a real record before its fields
            // are read.
            std::memcpy(&payload, post.payload.data(), sizeof payload);
            EXPECT_EQ(payload.mask, mask);
            ids.push_back(payload.id);
        }
        // Clearing here means the next call sees only the notices posted after this one.
        queue.posts.clear();
        return ids;
    }

    SystemDouble sys;
    MainQueueDouble queue;
    Ref<IMObject> index;
};

TEST_F(CIndexTest, SetItemGrowsToTheNextMultipleOfTheStep)
{
    EXPECT_EQ(index->Msg(IDX_QUERY, nullptr), 1);
    EXPECT_EQ(Set(IDX_SET_ITEM, 100, 7), 1);
    EXPECT_EQ(Get(100), 7);
    // Ids added by the growth must read as zero, that is, as free.
    for (uint32_t id = 16; id < 128; ++id) {
        if (id != 100) {
            ASSERT_EQ(Get(id), 0) << id;
        }
    }
    // The capacity is 128: id 127 exists, id 128 does not.
    MSGS_IdxPair inside { 127, 0 }, outside { 128, 0 };
    // The move serves as a probe for the capacity: it answers 1 only if both ids lie inside the
    // table.
    EXPECT_EQ(index->Msg(IDX_MOVE_ITEM, &inside), 1);
    EXPECT_EQ(index->Msg(IDX_MOVE_ITEM, &outside), 0);
    // Holding this id would take a capacity of 2^32, which no longer fits in 32 bits, so the call
    // is refused.
    EXPECT_EQ(Set(IDX_SET_ITEM, 0xFFFFFFFF, 1), 0);
    // With a step of 0 the table could never grow, so none is made.
    EXPECT_EQ(MakeIndex(4, 0), nullptr);
}

TEST_F(CIndexTest, FailedGrowthLeavesTheTable)
{
    Set(IDX_SET_ITEM, 3, 33);
    // From here the heap double refuses allocations. Both messages that can grow the table must
    // then answer 0 and leave the old values readable.
    sys.failAfter = 0;
    EXPECT_EQ(Set(IDX_SET_ITEM, 1000, 1), 0);
    EXPECT_EQ(Set(IDX_NEW, 1000, 1), 0);
    EXPECT_EQ(Get(3), 33);
    EXPECT_EQ(Get(1000), 0);
}

TEST_F(CIndexTest, NewTakesOnlyAFreeIdAndSendsNoNotice)
{
    RecordingObject sub;
    Subscribe(&sub, 5, 7);
    EXPECT_EQ(Set(IDX_NEW, 5, 50), 1);
    EXPECT_EQ(Set(IDX_NEW, 5, 51), 0);
    EXPECT_EQ(Get(5), 50);
    EXPECT_EQ(Set(IDX_NEW, 40, 400), 1); // beyond the capacity: grows
    EXPECT_EQ(Get(40), 400);
    EXPECT_TRUE(queue.posts.empty());
}

TEST_F(CIndexTest, FindGivesTheLowestIdOrZero)
{
    // The higher id is filled first, so the answer 4 shows that the search goes by id and not by
    // order of arrival.
    Set(IDX_SET_ITEM, 9, 5);
    Set(IDX_SET_ITEM, 4, 5);
    EXPECT_EQ(index->Msg(IDX_FIND, MsgParam(5)), 4);
    EXPECT_EQ(index->Msg(IDX_FIND, MsgParam(6)), 0);
}

TEST_F(CIndexTest, RemoveFreesTheIdAndIgnoresIdsBeyondTheTable)
{
    RecordingObject sub;
    // The mask covers removal alone, so the IDX_SET_ITEM that follows posts nothing and exactly
    // one notice is expected at the end.
    Subscribe(&sub, 15, IDX_NOTIFY_REMOVE);
    Set(IDX_SET_ITEM, 15, 150);
    EXPECT_EQ(index->Msg(IDX_REMOVE, MsgParam(15)), 0);
    EXPECT_EQ(Get(15), 0);
    EXPECT_EQ(Set(IDX_NEW, 15, 151), 1);
    EXPECT_EQ(NoticedIds(&sub, IDX_NOTIFY_REMOVE), std::vector<uint32_t> { 15 });
    index->Msg(IDX_REMOVE, MsgParam(16)); // the capacity itself: no write, no notice
    EXPECT_TRUE(queue.posts.empty());
}

TEST_F(CIndexTest, NoticesReachSubscribersWhoseMaskSharesTheCode)
{
    struct Case {
        uint32_t mask;
        bool hearsSet, hearsChange, hearsRemove;
    } cases[] = {
        { IDX_NOTIFY_SET, true, false, false },
        { IDX_NOTIFY_CHANGE, false, true, false },
        { IDX_NOTIFY_REMOVE, false, false, true },
        { IDX_NOTIFY_SET | IDX_NOTIFY_REMOVE, true, false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        // A new index per case, since the subscriptions of the previous case would otherwise still
        // be there.
        index.reset(MakeIndex(16, 64));
        RecordingObject sub, other;
        EXPECT_EQ(Subscribe(&sub, 3, c.mask), 1);
        // A repeated subscription is refused, and heard() below would fail on the double notice it
        // could cause.
        EXPECT_EQ(Subscribe(&sub, 3, c.mask), 0);
        // Listens on the neighbouring id. NoticedIds expects sub as the target of each post, so a
        // notice that strayed to id 4 would fail the test.
        Subscribe(&other, 4, 7);
        // Answers for the operations since its last call, because NoticedIds empties the queue.
        // The notice carries the subscriber's whole mask, not the single code that fired: in the
        // last case both the set and the remove notice hold IDX_NOTIFY_SET | IDX_NOTIFY_REMOVE.
        auto heard = [&] {
            std::vector<uint32_t> ids = NoticedIds(&sub, c.mask);
            EXPECT_TRUE(ids.empty() || ids == std::vector<uint32_t> { 3 });
            return !ids.empty();
        };
        // The order matters: the set occupies id 3, which the change needs, and the removal comes
        // last.
        Set(IDX_SET_ITEM, 3, 30);
        EXPECT_EQ(heard(), c.hearsSet);
        Set(IDX_CHANGE, 3, 31);
        EXPECT_EQ(heard(), c.hearsChange);
        index->Msg(IDX_REMOVE, MsgParam(3));
        EXPECT_EQ(heard(), c.hearsRemove);
        MSGS_IdxClearNotify clear { &sub, 3 };
        index->Msg(IDX_CLEAR_CHANGE_NOTIFY, &clear);
        // Two of the cases would hear this set if their subscription were still in place.
        Set(IDX_SET_ITEM, 3, 32);
        EXPECT_FALSE(heard());
    }
}

TEST_F(CIndexTest, ChangeNeedsAnOccupiedId)
{
    EXPECT_EQ(Set(IDX_CHANGE, 6, 1), 0);
    EXPECT_EQ(Get(6), 0);
    Set(IDX_SET_ITEM, 6, 60);
    EXPECT_EQ(Set(IDX_CHANGE, 6, 61), 1);
    EXPECT_EQ(Get(6), 61);
    // An id past the table answers 1, unlike a free id inside it, so a 1 does not prove that a
    // value was stored.
    EXPECT_EQ(Set(IDX_CHANGE, 0xFFFFFFFF, 1), 1);
}

TEST_F(CIndexTest, MoveShiftsTheValuesBetweenAndNotifiesEachChangedId)
{
    // Moving 1 to 4 lifts out 11, shifts 12, 13 and 14 down by one id and puts 11 at id 4. Moving
    // 4 to 1 shifts the other way, and moving 2 to 2 changes nothing, so nobody is told.
    struct Case {
        uint32_t from, to;
        std::vector<uintptr_t> values;
    } cases[] = {
        { 1, 4, { 10, 12, 13, 14, 11 } },
        { 4, 1, { 10, 14, 11, 12, 13 } },
        { 2, 2, { 10, 11, 12, 13, 14 } },
    };
    for (const Case& c : cases) {
        index.reset(MakeIndex(16, 64));
        RecordingObject sub[5];
        for (uint32_t id = 0; id < 5; ++id) {
            Set(IDX_SET_ITEM, id, 10 + id);
            Subscribe(&sub[id], id, IDX_NOTIFY_SET);
        }
        queue.posts.clear();
        MSGS_IdxPair move { c.from, c.to };
        EXPECT_EQ(index->Msg(IDX_MOVE_ITEM, &move), 1);
        for (uint32_t id = 0; id < 5; ++id)
            EXPECT_EQ(Get(id), static_cast<MRESULT>(c.values[id])) << c.from << "->" << c.to;
        std::vector<IMObject*> told;
        for (const MainQueueDouble::Post& post : queue.posts)
            told.push_back(post.target);
        std::vector<IMObject*> changed;
        for (uint32_t id = 0; id < 5; ++id)
            if (c.values[id] != 10 + id)
                changed.push_back(&sub[id]);
        // Compares order as well as membership: notices go out by ascending id in both directions
        // of the move, and id 0, which keeps its value, stays silent.
        EXPECT_EQ(told, changed);
        queue.posts.clear();
    }
}

TEST_F(CIndexTest, SwapExchangesTwoValues)
{
    Set(IDX_SET_ITEM, 1, 11);
    Set(IDX_SET_ITEM, 8, 88);
    // Id 16 is the first outside the table, so the second pair is refused.
    MSGS_IdxPair swap { 1, 8 }, outside { 1, 16 };
    EXPECT_EQ(index->Msg(IDX_SWAP_ITEMS, &swap), 1);
    EXPECT_EQ(Get(1), 88);
    EXPECT_EQ(Get(8), 11);
    EXPECT_EQ(index->Msg(IDX_SWAP_ITEMS, &outside), 0);
}

TEST_F(CIndexTest, CopyHasTheValuesButNotTheSubscribers)
{
    RecordingObject sub;
    Subscribe(&sub, 1, 7);
    Set(IDX_SET_ITEM, 1, 11);
    // Makes the table grow first, so the copy must take over the grown size too.
    Set(IDX_SET_ITEM, 70, 77);
    queue.posts.clear();
    Ref<IMObject> copy(reinterpret_cast<IMObject*>(index->Msg(IDX_COPY, nullptr)));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->Msg(IDX_GET_ITEM, MsgParam(1)), 11);
    EXPECT_EQ(copy->Msg(IDX_GET_ITEM, MsgParam(70)), 77);
    MSGS_IdxItem rec { 1, 12 };
    // Writes to the id that sub watches in the original. No post and an unchanged 11 there show
    // that the two tables share neither subscribers nor values.
    copy->Msg(IDX_SET_ITEM, &rec);
    EXPECT_TRUE(queue.posts.empty());
    EXPECT_EQ(Get(1), 11);
}

TEST_F(CIndexTest, EmptyZeroesAndKeepsSubscribers)
{
    RecordingObject sub;
    Subscribe(&sub, 1, IDX_NOTIFY_SET);
    Set(IDX_SET_ITEM, 1, 11);
    Set(IDX_SET_ITEM, 200, 22);
    queue.posts.clear();
    EXPECT_EQ(index->Msg(IDX_EMPTY, nullptr), 0);
    EXPECT_EQ(Get(1), 0);
    EXPECT_EQ(Get(200), 0);
    Set(IDX_SET_ITEM, 1, 12);
    // One post accounts for the set alone, so IDX_EMPTY itself posted nothing to this subscriber.
    EXPECT_EQ(queue.posts.size(), 1u);
}

TEST_F(CIndexTest, MsgGoesToTheObjectAtTheId)
{
    RecordingObject target;
    target.answers[0x4242] = 9;
    // IDX_MSG treats the stored value as an object pointer, so an id used with it must hold a live
    // object or zero.
    Set(IDX_SET_ITEM, 3, reinterpret_cast<uintptr_t>(&target));
    int param = 0;
    MSGS_IdxMsg to3 { 3, 0x4242, &param }, toFree { 4, 0x4242, &param },
        outside { 99, 0x4242, &param };
    EXPECT_EQ(index->Msg(IDX_MSG, &to3), 9);
    ASSERT_EQ(target.calls.size(), 1u);
    EXPECT_EQ(target.calls[0].param, &param);
    EXPECT_EQ(index->Msg(IDX_MSG, &toFree), 0);
    EXPECT_EQ(index->Msg(IDX_MSG, &outside), 0);
    // Still one call: a free id and an id outside the table both answer 0 without reaching an
    // object.
    EXPECT_EQ(target.calls.size(), 1u);
}

} // namespace
