// The main-thread message queue: order and payload copies, the limits of the ring, pending
// timer ticks, discarding, and handlers that post, dispatch, discard or release during their
// call.

#include "tests/fwkc/system/CMsgQueueFixture.h"

#include "fwkc/sdk/ISystem.h"
#include "fwkc/sdk/ITimeMgr.h"
#include "fwkc/system/CMsgQueue.h"
#include "fwkc/system/RunLoopTimers.h"
#include "tests/support/SystemDouble.h"
#include "tests/support/WinMgrDouble.h"

#include <cstring>
#include <utility>
#include <string>
#include <vector>

namespace {

constexpr unsigned int MSG_A = MSG_APP_BASE + 1;
constexpr unsigned int MSG_B = MSG_APP_BASE + 2;
// The largest payload an empty ring can take: with its header it fills the capacity exactly.
constexpr uint32_t MAX_PAYLOAD = CMsgQueue::RING_CAPACITY - CMsgQueue::RECORD_HEADER;

// Gives each test a main queue whose memory comes from a counting system double, on a run loop
// with a fake clock.
class CMsgQueueMain : public FakeLoopTest {
protected:
    // The base clears the gp table first, so the system double must go into its slot after that
    // and before the queue is made, because the queue takes its ring from the system object.
    void SetUp() override
    {
        FakeLoopTest::SetUp();
        SetSlot(GP_SYSTEM, &sys);
        queue = MakeMsgQueue2(MQTYPE_MAIN);
        ASSERT_NE(queue, nullptr);
    }
    // A test that releases the queue itself sets the member to null, so it is not released twice.
    // The block count is read only after the release, when the ring must be back.
    void TearDown() override
    {
        if (queue)
            queue->Release();
        EXPECT_EQ(sys.LiveBlocks(), 0u); // the ring went back to the system object
        FakeLoopTest::TearDown();
    }
    MRESULT Dispatch() { return queue->Msg(MSGQUEUE_DISPATCH, nullptr); }

    SystemDouble sys;
    IMsgQueue* queue = nullptr;
};

TEST_F(CMsgQueueMain, PostsArriveInOrderAndAPayloadIsACopy)
{
    std::vector<std::string> got;
    // A target on the stack keeps the reference it was born with, so the queue's own paired
    // references never bring its count to zero.
    FnTarget target([&](unsigned int msg, void* param) {
        // MSG_A carries a number inside the pointer itself, while MSG_B points at eight bytes
        // without a terminating zero, hence the explicit length.
        if (msg == MSG_B)
            got.push_back("B " + std::string(static_cast<const char*>(param), 8));
        else
            got.push_back("A " + std::to_string(ParamValue(param)));
        return 1;
    });
    char bytes[9] = "payload!";
    EXPECT_EQ(PostTo(queue, &target, MSG_A, MsgParam(7)), 1);
    EXPECT_EQ(PostTo(queue, &target, MSG_B, bytes, 8), 1);
    EXPECT_EQ(PostTo(queue, &target, MSG_A, MsgParam(9)), 1);
    // Changing the source after the post and before the dispatch shows whether the queue copied
    // the bytes or kept the pointer.
    std::memcpy(bytes, "changed!", 8);
    EXPECT_EQ(Dispatch(), 0);
    EXPECT_EQ(got, (std::vector<std::string> { "A 7", "B payload!", "A 9" }));
    got.clear();
    EXPECT_EQ(Dispatch(), 0); // nothing is delivered twice
    EXPECT_TRUE(got.empty());
}

TEST_F(CMsgQueueMain, PayloadsAreAlignedForTheRecordsTheyCarry)
{
    std::vector<uintptr_t> addresses;
    FnTarget target([&](unsigned int, void* param) {
        addresses.push_back(reinterpret_cast<uintptr_t>(param));
        return 1;
    });
    // Five bytes are an odd size on purpose: if the queue did not round it up, the record behind
    // it would start off the eight-byte boundary.
    const char odd[5] = "abcd";
    const uint64_t word = 42;
    PostTo(queue, &target, MSG_A, odd, 5);
    PostTo(queue, &target, MSG_A, &word, sizeof word);
    Dispatch();
    ASSERT_EQ(addresses.size(), 2u);
    for (uintptr_t a : addresses)
        EXPECT_EQ(a % alignof(uint64_t), 0u);
}

// One fill pattern for the ring: accepted holds the expected answer to the post at the same index
// in payloads, 1 for queued and 0 for refused.
struct RingCase {
    const char* name;
    std::vector<uint32_t> payloads; // posted in order
    std::vector<MRESULT> accepted;  // per post
};

class CMsgQueueRing : public CMsgQueueMain, public ::testing::WithParamInterface<RingCase> {};

TEST_P(CMsgQueueRing, AFullRingRefusesTheNewPostAndKeepsWhatIsQueued)
{
    const RingCase& c = GetParam();
    std::vector<std::vector<uint8_t>> sent;
    std::vector<uint32_t> deliveredSizes;
    uint32_t current = 0;
    // The id carries the post's index, so a delivered record can be compared with the bytes sent
    // for it even when earlier posts were refused.
    FnTarget target([&](unsigned int msg, void* param) {
        uint32_t i = msg - MSG_APP_BASE;
        deliveredSizes.push_back(c.payloads[i]);
        const auto* bytes = static_cast<const uint8_t*>(param);
        EXPECT_TRUE(c.payloads[i] == 0 || std::memcmp(bytes, sent[i].data(), c.payloads[i]) == 0);
        return 1;
    });
    std::vector<MRESULT> results;
    std::vector<uint32_t> expectedSizes;
    for (uint32_t i = 0; i < c.payloads.size(); ++i) {
        // Each record is filled with its own byte value, 1 for the first, 8 for the second, 15 for
        // the third, so bytes overwritten by another record show up in the comparison.
        sent.emplace_back(c.payloads[i], static_cast<uint8_t>(i * 7 + 1));
        current = c.payloads[i];
        MRESULT r = PostTo(queue, &target, MSG_APP_BASE + i, current ? sent[i].data() : nullptr, current);
        results.push_back(r);
        // Only accepted posts are expected back, so a refused one must leave no trace in the ring.
        if (r)
            expectedSizes.push_back(current);
    }
    EXPECT_EQ(results, c.accepted);
    Dispatch();
    EXPECT_EQ(deliveredSizes, expectedSizes);
}

std::vector<uint32_t> Repeat(uint32_t payload, size_t n)
{
    return std::vector<uint32_t>(n, payload);
}

RingCase Fill1024()
{
    // 63 records of 1024 bytes fit in the 65,532 usable bytes; the 64th does not.
    RingCase c { "fill", Repeat(1024 - CMsgQueue::RECORD_HEADER, 64), std::vector<MRESULT>(64, 1) };
    // The 63 records take 64,512 bytes, which leaves 1020, four too few for the last one.
    c.accepted.back() = 0;
    return c;
}

// In "exact" the first record fills the ring, so even an empty payload is refused because its
// header needs room. In "tooLarge" the refused post leaves the ring usable for the small one. In
// "fitsAfterSmall" the second record takes all but 32 bytes of the capacity, and the 4-byte record
// with its header uses up those. The names become part of the test names, so they hold letters
// only.
INSTANTIATE_TEST_SUITE_P(Limits, CMsgQueueRing,
    ::testing::Values(RingCase { "exact", { MAX_PAYLOAD, 0 }, { 1, 0 } },
        RingCase { "tooLarge", { MAX_PAYLOAD + 1, 4 }, { 0, 1 } }, Fill1024(),
        RingCase { "fitsAfterSmall", { 4, MAX_PAYLOAD - 32, 0 }, { 1, 1, 0 } }),
    [](const auto& info) { return std::string(info.param.name); });

// Posts from inside a handler, when space is free only at the front, and checks that the wrapped
// records still come after all the older ones.
TEST_F(CMsgQueueMain, WhenTheEndIsFullTheRingWrapsAndDeliversInPostOrder)
{
    const uint32_t payload = 1024 - CMsgQueue::RECORD_HEADER;
    std::vector<uint8_t> bytes(payload);
    std::vector<int> order;
    int refused = 0;
    FnTarget target;
    target.onMsg = [&](unsigned int msg, void* param) {
        int n = static_cast<int>(msg - MSG_APP_BASE);
        order.push_back(n);
        // The last payload byte holds the record's number. It is checked before the handler posts,
        // because those posts may reuse this record's space.
        EXPECT_EQ(static_cast<uint8_t*>(param)[payload - 1], static_cast<uint8_t>(n));
        if (n == 10) {
            // Ten records are gone from the front; the end of the ring is full.
            for (int k = 100; k < 110; ++k) {
                bytes[payload - 1] = static_cast<uint8_t>(k);
                if (!PostTo(queue, &target, MSG_APP_BASE + k, bytes.data(), payload))
                    ++refused;
            }
        }
        return 1;
    };
    for (int n = 1; n <= 63; ++n) {
        bytes[payload - 1] = static_cast<uint8_t>(n);
        ASSERT_EQ(PostTo(queue, &target, MSG_APP_BASE + n, bytes.data(), payload), 1);
    }
    Dispatch();
    std::vector<int> expected;
    for (int n = 1; n <= 63; ++n)
        expected.push_back(n);
    for (int k = 100; k < 110; ++k)
        expected.push_back(k);
    // Ten new records need 10,240 bytes. Nine freed places and the 1020 bytes at the end make only
    // 10,236, so the place of the tenth record must be free too while its handler is still
    // running.
    EXPECT_EQ(refused, 0);
    EXPECT_EQ(order, expected);
}

// The limit applies to waiting timer ticks and not to ring space: eleven tiny records would fit
// easily, yet the eleventh is refused.
TEST_F(CMsgQueueMain, AtMostTenTicksWaitAndDeliveredOrDiscardedTicksMakeRoom)
{
    int ticks = 0;
    FnTarget timeMgr([&](unsigned int msg, void*) {
        ticks += msg == TIMEMGR_CHECK_TIMERS;
        return 0;
    });
    std::vector<MRESULT> results;
    for (int i = 0; i < 11; ++i)
        results.push_back(PostTo(queue, &timeMgr, TIMEMGR_CHECK_TIMERS));
    EXPECT_EQ(results, (std::vector<MRESULT> { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0 }));
    Dispatch();
    EXPECT_EQ(ticks, 10);

    for (int i = 0; i < 10; ++i)
        PostTo(queue, &timeMgr, TIMEMGR_CHECK_TIMERS);
    FnTarget other;
    PostTo(queue, &other, MSG_A); // keeps the ring from emptying
    // Id 0 matches any id, so the ten waiting ticks are dropped while the other target's record
    // stays. The next tick is accepted only if dropped ticks leave the count, and it brings the
    // total from 10 to 11.
    MSGS_MsgQueueDiscard drop { &timeMgr, 0 };
    queue->Msg(MSGQUEUE_DISCARD_MSG, &drop);
    EXPECT_EQ(PostTo(queue, &timeMgr, TIMEMGR_CHECK_TIMERS), 1);
    Dispatch();
    EXPECT_EQ(ticks, 11);
}

// One filter for a matching discard, with the records that must survive it. Each is written as
// target number and message letter, so "2A" is MSG_A at the second target.
struct DiscardCase {
    const char* name;
    int target; // 0 none, 1 first, 2 second
    unsigned int msg;
    std::vector<std::string> delivered;
};

class CMsgQueueDiscard : public CMsgQueueMain, public ::testing::WithParamInterface<DiscardCase> {};

TEST_P(CMsgQueueDiscard, MatchingRecordsAreSkippedAndTheOthersDelivered)
{
    const DiscardCase& c = GetParam();
    std::vector<std::string> got;
    FnTarget t1([&](unsigned int msg, void*) {
        got.push_back(msg == MSG_A ? "1A" : "1B");
        return 1;
    });
    FnTarget t2([&](unsigned int msg, void*) {
        got.push_back(msg == MSG_A ? "2A" : "2B");
        return 1;
    });
    PostTo(queue, &t1, MSG_A);
    PostTo(queue, &t2, MSG_A);
    PostTo(queue, &t1, MSG_B);
    PostTo(queue, &t2, MSG_B);
    // Index 0 gives a null target, which matches both targets, just as msg 0 matches both ids.
    // With a null target and MSG_B, records 1B and 2B go, and 1A and 2A are delivered.
    IMObject* targets[] = { nullptr, &t1, &t2 };
    MSGS_MsgQueueDiscard rec { targets[c.target], c.msg };
    queue->Msg(MSGQUEUE_DISCARD_MSG, &rec);
    Dispatch();
    EXPECT_EQ(got, c.delivered);
}

INSTANTIATE_TEST_SUITE_P(Matches, CMsgQueueDiscard,
    ::testing::Values(DiscardCase { "targetAnyId", 1, 0, { "2A", "2B" } },
        DiscardCase { "idAnyTarget", 0, MSG_B, { "1A", "2A" } },
        DiscardCase { "targetAndId", 2, MSG_A, { "1A", "1B", "2B" } },
        DiscardCase { "everything", 0, 0, {} }),
    [](const auto& info) { return std::string(info.param.name); });

// The inner run takes 2, 3 and the newly posted 4 before the first handler goes on and notes -1.
// The outer run then finds nothing left, so no record appears twice.
TEST_F(CMsgQueueMain, AHandlerThatDispatchesAgainSeesEachRecordOnce)
{
    std::vector<int> order;
    FnTarget target([&](unsigned int msg, void*) {
        int n = static_cast<int>(msg - MSG_APP_BASE);
        order.push_back(n);
        if (n == 1) {
            PostTo(queue, &target, MSG_APP_BASE + 4); // posted during the run: delivered in it
            EXPECT_EQ(Dispatch(), 0); // a modal loop drains the rest
            order.push_back(-1);
        }
        return 1;
    });
    for (int n = 1; n <= 3; ++n)
        PostTo(queue, &target, MSG_APP_BASE + n);
    EXPECT_EQ(Dispatch(), 0);
    EXPECT_EQ(order, (std::vector<int> { 1, 2, 3, 4, -1 }));
}

TEST_F(CMsgQueueMain, AStopMarkEndsTheRunAndWhatFollowsItComesWithTheNextOne)
{
    std::vector<int> order;
    FnTarget target([&](unsigned int msg, void*) {
        order.push_back(static_cast<int>(msg - MSG_APP_BASE));
        return 1;
    });
    PostTo(queue, &target, MSG_APP_BASE + 1);
    // The mark is consumed by the queue and never reaches the target, so neither run records a
    // number for it.
    PostTo(queue, &target, MSGQUEUE_STOP_MARK);
    PostTo(queue, &target, MSG_APP_BASE + 2);
    EXPECT_EQ(Dispatch(), 0);
    EXPECT_EQ(order, (std::vector<int> { 1 }));
    EXPECT_EQ(Dispatch(), 0);
    EXPECT_EQ(order, (std::vector<int> { 1, 2 }));
}

// The run must notice that records 2 and 3 vanished under it. The queue itself stays usable, which
// the fourth post shows.
TEST_F(CMsgQueueMain, AHandlerThatDiscardsEverythingEndsTheRun)
{
    std::vector<int> order;
    FnTarget target([&](unsigned int msg, void*) {
        order.push_back(static_cast<int>(msg - MSG_APP_BASE));
        if (msg == MSG_APP_BASE + 1)
            queue->Msg(MSGQUEUE_DISCARD, nullptr);
        return 1;
    });
    for (int n = 1; n <= 3; ++n)
        PostTo(queue, &target, MSG_APP_BASE + n);
    Dispatch();
    PostTo(queue, &target, MSG_APP_BASE + 4);
    Dispatch();
    EXPECT_EQ(order, (std::vector<int> { 1, 4 }));
}

TEST_F(CMsgQueueMain, AHandlerThatReleasesTheQueueEndsTheRunAfterItReturns)
{
    std::vector<int> order;
    FnTarget target([&](unsigned int msg, void*) {
        order.push_back(static_cast<int>(msg - MSG_APP_BASE));
        if (msg == MSG_APP_BASE + 2) {
            // The member is cleared so that TearDown does not release the queue a second time; the
            // local pointer is valid only until the dispatch call ends.
            IMsgQueue* q = std::exchange(queue, nullptr);
            q->Release();
            // The queue still stands while this handler runs.
            EXPECT_EQ(PostTo(q, &target, MSG_APP_BASE + 9), 0);
        }
        return 1;
    });
    IMsgQueue* q = queue;
    for (int n = 1; n <= 3; ++n)
        PostTo(q, &target, MSG_APP_BASE + n);
    // The answer is 1 because the queue went away during the run, where runs that leave it
    // standing answer 0. Record 3 is dropped, and the ring has been given back by the time the
    // call returns.
    EXPECT_EQ(q->Msg(MSGQUEUE_DISPATCH, nullptr), 1);
    EXPECT_EQ(order, (std::vector<int> { 1, 2 }));
    EXPECT_EQ(sys.LiveBlocks(), 0u);
}

TEST_F(CMsgQueueMain, AHandlerThatReleasesItsTargetIsHeldUntilItReturns)
{
    bool gone = false;
    // Starts as true so that the test also fails if the handler never runs.
    bool goneDuringCall = true;
    // The handler is set afterwards because it names target, which cannot be used in its own auto
    // initializer.
    auto* target = new FnTarget({}, &gone);
    target->onMsg = [&](unsigned int, void*) {
        target->Release(); // its last reference
        goneDuringCall = gone;
        return 1;
    };
    PostTo(queue, target, MSG_A);
    Dispatch();
    EXPECT_FALSE(goneDuringCall);
    EXPECT_TRUE(gone);
}

// A target whose last other holder lets go while its record waits: the queue keeps it alive
// until the record is delivered or dropped, and then lets it go.
struct HeldCase {
    const char* name;
    unsigned int msg; // what ends the record: dispatch, a discard, or the queue's release (0)
    bool delivered;
};

class CMsgQueueHeld : public CMsgQueueMain, public ::testing::WithParamInterface<HeldCase> {};

TEST_P(CMsgQueueHeld, AQueuedRecordHoldsItsTargetUntilItIsDeliveredOrDropped)
{
    const HeldCase& c = GetParam();
    bool gone = false;
    int delivered = 0;
    auto* target = new FnTarget([&](unsigned int, void*) { return ++delivered; }, &gone);
    ASSERT_EQ(PostTo(queue, target, MSG_A), 1);
    // The count goes from 1 to 2 with the post and back to 1 here, so from now on the queue alone
    // keeps the target alive.
    EXPECT_EQ(target->Release(), 1); // the queue's reference is left
    EXPECT_FALSE(gone);

    MSGS_MsgQueueDiscard match { target, 0 };
    // No message stands for the release case, so 0 selects it. The member is cleared as well,
    // since TearDown would release it again.
    if (c.msg == 0)
        std::exchange(queue, nullptr)->Release();
    else
        queue->Msg(c.msg, &match);
    EXPECT_EQ(delivered, c.delivered ? 1 : 0);
    EXPECT_TRUE(gone);
}

INSTANTIATE_TEST_SUITE_P(Ends, CMsgQueueHeld,
    ::testing::Values(HeldCase { "dispatch", MSGQUEUE_DISPATCH, true },
        HeldCase { "discard", MSGQUEUE_DISCARD, false },
        HeldCase { "discardMatching", MSGQUEUE_DISCARD_MSG, false },
        HeldCase { "free", MSGQUEUE_FREE, false }, HeldCase { "release", 0, false }),
    [](const auto& info) { return std::string(info.param.name); });

// Freeing the ring first makes the post fail. A reference taken before the refusal and not given
// back would leave the count at 2.
TEST_F(CMsgQueueMain, ARefusedPostTakesNoReference)
{
    FnTarget target;
    queue->Msg(MSGQUEUE_FREE, nullptr);
    EXPECT_EQ(PostTo(queue, &target, MSG_A), 0);
    EXPECT_EQ(target.RefCount(), 1);
}

// Freeing returns the ring at once although the queue object lives on, so later posts, dispatches
// and a shutdown must all cope with having no ring.
TEST_F(CMsgQueueMain, ReleaseDiscardsWhatIsPendingAndAFreedQueueRefusesPosts)
{
    int delivered = 0;
    FnTarget target([&](unsigned int, void*) { return ++delivered; });
    PostTo(queue, &target, MSG_A);
    queue->Msg(MSGQUEUE_FREE, nullptr);
    EXPECT_EQ(sys.LiveBlocks(), 0u);
    EXPECT_EQ(PostTo(queue, &target, MSG_A), 0);
    EXPECT_EQ(Dispatch(), 0);
    queue->Msg(MSGQUEUE_SHUTDOWN, nullptr); // nothing left to do
    EXPECT_EQ(delivered, 0);
}

TEST_F(CMsgQueueMain, EachPostWakesTheWindowManagerWhenThereIsOne)
{
    WinMgrDouble winMgr;
    SetSlot(GP_WINMGR, &winMgr);
    FnTarget target;
    PostTo(queue, &target, MSG_A);
    PostTo(queue, &target, MSG_B);
    EXPECT_EQ(winMgr.CountOf(SYSTEM_WAKE_MAIN_LOOP), 2u);
    // An explicit wake reaches the window manager like a post does, and raises the count from 2 to
    // 3 without queueing anything.
    EXPECT_EQ(queue->Msg(MSGQUEUE_WAKE, nullptr), 0);
    EXPECT_EQ(winMgr.CountOf(SYSTEM_WAKE_MAIN_LOOP), 3u);
    queue->Msg(MSGQUEUE_DISCARD, nullptr); // the records hold the target, which goes first
    // The window manager double is local and ends with this test, before TearDown releases the
    // queue, so the slot must not point at it any longer.
    ClearSlot(GP_WINMGR);
}

TEST_F(CMsgQueueMain, WithoutAWindowManagerAPostWakesTheRunLoopWhichDispatches)
{
    // The wakeup gets no queue as an argument, so the queue has to stand in the main queue's slot
    // for the run loop to dispatch it.
    SetSlot(GP_MAIN_QUEUE, queue);
    AddRunLoopWakeup();
    int delivered = 0;
    FnTarget target([&](unsigned int, void*) { return ++delivered; });
    // With nothing posted the loop has no work, so the true answer after the post comes from the
    // wake.
    EXPECT_FALSE(loop.RunOnce());
    PostTo(queue, &target, MSG_A);
    EXPECT_TRUE(loop.RunOnce());
    EXPECT_EQ(delivered, 1);
}

TEST_F(CMsgQueueMain, TheMainQueueClearsItsSlotWhenItGoesAway)
{
    SetSlot(GP_MAIN_QUEUE, queue);
    std::exchange(queue, nullptr)->Release();
    EXPECT_EQ(GPObj(GP_MAIN_QUEUE), nullptr);
}

TEST_F(CMsgQueueMain, UnknownKindsAndAMissingRingMakeNoQueue)
{
    EXPECT_EQ(MakeMsgQueue2(static_cast<MQTYPE>(2)), nullptr);
    // The queue made in SetUp already has its ring, so only the new queue's allocation fails. The
    // null answer must also leave no block behind, which TearDown checks.
    sys.failAfter = 0;
    EXPECT_EQ(MakeMsgQueue2(MQTYPE_MAIN), nullptr);
}

} // namespace
