// The timer manager driven tick by tick: timer tables, ids, stop, start, reset, enumeration,
// targets that answer 0 or change the table during their call, and the deferred tick through
// the main queue.

#include "tests/fwkc/system/CMsgQueueFixture.h"

#include "fwkc/sdk/ITimeMgr.h"

#include <map>
#include <string>
#include <vector>

namespace {

constexpr unsigned int MSG_TIMER_FIRED = MSG_APP_BASE + 1;

// Drives one timer manager by hand. The fake loop is not run in these tests, so time advances
// through Tick alone, one base tick of 10 ms per call, and expiries can be checked as exact tick
// numbers.
class CTimeMgrTick : public FakeLoopTest {
protected:
    void SetUp() override
    {
        FakeLoopTest::SetUp();
        timeMgr = MakeTimeMgr();
        ASSERT_NE(timeMgr, nullptr);
        // No line here fills the slot, so MakeTimeMgr has to register the manager itself.
        ASSERT_EQ(GPObj(GP_TIME_MGR), timeMgr);
    }
    void TearDown() override
    {
        // A test may release the manager itself and leave null here. The slot has to be empty
        // afterwards either way.
        if (timeMgr)
            timeMgr->Release();
        EXPECT_EQ(GPObj(GP_TIME_MGR), nullptr);
        FakeLoopTest::TearDown();
    }

    // Id 0 leaves the choice of id to the manager. The answer is the id in use, which is also the
    // parameter sent at expiry and so the key into `fired`.
    uint32_t Add(IMObject* target, uint32_t period, uint32_t id = 0)
    {
        MSGS_TimeMgrAddTimer rec { target, MSG_TIMER_FIRED, period, id };
        return static_cast<uint32_t>(timeMgr->Msg(TIMEMGR_ADD_TIMER, &rec));
    }
    void Send(unsigned int msg, uintptr_t value) { timeMgr->Msg(msg, MsgParam(value)); }
    // One base tick; the tick count goes up first, so targets see the tick they fire on.
    void Tick()
    {
        ++tick;
        timeMgr->Msg(TIMEMGR_CHECK_TIMERS, nullptr);
    }
    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            Tick();
    }

    // A target that notes the tick of each expiry, by timer id, and answers `answer`.
    FnTarget Recorder(MRESULT answer = 1)
    {
        // `answer` is captured by value because the target outlives this call. The answer decides
        // the timer's fate: 0 ends it, 1 keeps it.
        return FnTarget([this, answer](unsigned int msg, void* param) {
            if (msg == MSG_TIMER_FIRED)
                fired[static_cast<uint32_t>(ParamValue(param))].push_back(tick);
            return answer;
        });
    }

    IMObject* timeMgr = nullptr;
    int tick = 0;
    std::map<uint32_t, std::vector<int>> fired;
};

// One period in milliseconds, the base ticks to run and the tick numbers on which the timer must
// fire.
struct TableCase {
    uint32_t period;
    int ticks;
    std::vector<int> firesOn;
};

class CTimeMgrTable : public CTimeMgrTick, public ::testing::WithParamInterface<TableCase> {};

TEST_P(CTimeMgrTable, ATimerFiresEachPeriodCountedFromItsPreviousDueTime)
{
    const TableCase& c = GetParam();
    FnTarget target = Recorder();
    uint32_t id = Add(&target, c.period);
    Ticks(c.ticks);
    EXPECT_EQ(fired[id], c.firesOn);
}

// Due times are rounded up to the next tick, but the following one is counted from the due time
// itself. With 15 ms they are 15, 30, 45 and 60, so the ticks are 2, 3, 5 and 6; counting from the
// firing tick would give 2, 4, 6. Period 0 is due on each tick.
INSTANTIATE_TEST_SUITE_P(Periods, CTimeMgrTable,
    ::testing::Values(TableCase { 250, 80, { 25, 50, 75 } }, TableCase { 0, 3, { 1, 2, 3 } },
        TableCase { 10, 3, { 1, 2, 3 } }, TableCase { 15, 6, { 2, 3, 5, 6 } }),
    [](const auto& info) { return "every" + std::to_string(info.param.period) + "ms"; });

// All three timers are due on tick 2. Dropping the first while the table is being walked must not
// make the walk skip the second.
TEST_F(CTimeMgrTick, ATargetThatAnswersZeroLosesItsTimerAndTheNextStillFiresInThatTick)
{
    FnTarget quitter = Recorder(0);
    FnTarget keeper = Recorder(1);
    uint32_t a = Add(&quitter, 20);
    uint32_t b = Add(&keeper, 20);
    uint32_t c = Add(nullptr, 20); // no target: ends at its first expiry
    Ticks(4);
    EXPECT_EQ(fired[a], (std::vector<int> { 2 }));
    EXPECT_EQ(fired[b], (std::vector<int> { 2, 4 }));
    std::vector<uint32_t> left;
    FnTarget lister([&](unsigned int msg, void* param) {
        if (msg == TIMEMGR_ENUM_ITEM)
            left.push_back(static_cast<MSGS_TimeMgrEnumItem*>(param)->id);
        return 0;
    });
    timeMgr->Msg(TIMEMGR_ENUM_TIMERS, &lister);
    EXPECT_EQ(left, (std::vector<uint32_t> { b }));
    EXPECT_NE(c, 0u);
}

TEST_F(CTimeMgrTick, IdsAreHandedOutFromF000AndAGivenIdReplacesItsTimer)
{
    FnTarget target = Recorder();
    EXPECT_EQ(Add(&target, 10), 0xF000u);
    EXPECT_EQ(Add(&target, 10), 0xF001u);
    EXPECT_EQ(Add(&target, 30, 7), 7u);
    EXPECT_EQ(Add(&target, 50, 7), 7u);
    // The lister's answer of 0 does not end the enumeration: all three entries still arrive, in
    // the order they were added. Id 7 appears once, with the later period.
    std::vector<std::pair<uint32_t, uint32_t>> timers; // id, period
    FnTarget lister([&](unsigned int, void* param) {
        auto* item = static_cast<MSGS_TimeMgrEnumItem*>(param);
        timers.emplace_back(item->id, item->period);
        return 0;
    });
    timeMgr->Msg(TIMEMGR_ENUM_TIMERS, &lister);
    EXPECT_EQ(timers, (std::vector<std::pair<uint32_t, uint32_t>> { { 0xF000, 10 }, { 0xF001, 10 }, { 7, 50 } }));
}

// A period of 30 is three ticks, so an expiry at tick 8 shows that starting counts afresh from
// tick 5 and does not make up for the time spent stopped.
TEST_F(CTimeMgrTick, StopStartAndResetActOnTheTimerWithThatId)
{
    FnTarget target = Recorder();
    uint32_t id = Add(&target, 30);
    Send(TIMEMGR_STOP_TIMER, id);
    Ticks(5);
    EXPECT_TRUE(fired[id].empty());
    Send(TIMEMGR_START_TIMER, id); // one period from now (tick 5)
    Ticks(3);
    EXPECT_EQ(fired[id], (std::vector<int> { 8 }));
    MSGS_TimeMgrResetTimer keep { id, 0 };
    timeMgr->Msg(TIMEMGR_RESET_TIMER, &keep); // old period, from tick 8
    Ticks(3);
    // Tick 11 has just fired. The new period counts from here, giving ticks 12 and 13.
    MSGS_TimeMgrResetTimer faster { id, 10 };
    timeMgr->Msg(TIMEMGR_RESET_TIMER, &faster);
    Ticks(2);
    EXPECT_EQ(fired[id], (std::vector<int> { 8, 11, 12, 13 }));
    // Unknown ids change nothing.
    Send(TIMEMGR_STOP_TIMER, 99);
    Send(TIMEMGR_RMV_TIMER, 99);
    MSGS_TimeMgrResetTimer unknown { 99, 10 };
    timeMgr->Msg(TIMEMGR_RESET_TIMER, &unknown);
    // The timer has a 10 ms period by now, so firing on tick 14 shows that the requests for id 99
    // left it running.
    Tick();
    EXPECT_EQ(fired[id].back(), 14);
}

// A stopped timer stays in the table and is reported with its stopped mark, and one without a
// target is listed too.
TEST_F(CTimeMgrTick, EnumerationReportsEveryTimerWithItsFields)
{
    FnTarget target = Recorder();
    uint32_t a = Add(&target, 100);
    uint32_t b = Add(nullptr, 40, 3);
    Send(TIMEMGR_STOP_TIMER, b);
    std::vector<MSGS_TimeMgrEnumItem> items;
    FnTarget lister([&](unsigned int msg, void* param) {
        EXPECT_EQ(msg, TIMEMGR_ENUM_ITEM);
        // The item is copied so that the checks below do not depend on how long the manager keeps
        // its record.
        items.push_back(*static_cast<MSGS_TimeMgrEnumItem*>(param));
        return 0;
    });
    timeMgr->Msg(TIMEMGR_ENUM_TIMERS, &lister);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].id, a);
    EXPECT_EQ(items[0].target, &target);
    EXPECT_EQ(items[0].msg, MSG_TIMER_FIRED);
    EXPECT_EQ(items[0].period, 100u);
    EXPECT_EQ(items[0].stopped, 0u);
    EXPECT_EQ(items[1].id, b);
    EXPECT_EQ(items[1].target, nullptr);
    EXPECT_EQ(items[1].period, 40u);
    EXPECT_EQ(items[1].stopped, 1u);
}

// The table order is self, removed, replaced, after. The first target edits the table on tick 1
// while the others still wait their turn in the same walk.
TEST_F(CTimeMgrTick, TargetsMayChangeTheTableDuringTheirCall)
{
    FnTarget plain = Recorder();
    // The changer captures these by reference because the ids exist only after the timers have
    // been added, which needs the changer first.
    uint32_t removed = 0, added = 0, replaced = 0, self = 0;
    FnTarget changer([&](unsigned int msg, void* param) {
        uint32_t id = static_cast<uint32_t>(ParamValue(param));
        fired[id].push_back(tick);
        if (msg == MSG_TIMER_FIRED && tick == 1) {
            Send(TIMEMGR_RMV_TIMER, removed); // due later in this same tick
            added = Add(&plain, 0);           // checked from the next tick on
            Add(&plain, 10, replaced);        // replaced while it waits in this tick
            Send(TIMEMGR_RMV_TIMER, self);    // its own record goes; the answer touches no other
        }
        return 1;
    });
    self = Add(&changer, 10);
    removed = Add(&plain, 10);
    replaced = Add(&plain, 30, 40);
    uint32_t after = Add(&plain, 10);
    Ticks(2);
    EXPECT_EQ(fired[self], (std::vector<int> { 1 }));
    EXPECT_TRUE(fired[removed].empty());
    // Firing on both ticks shows that the edits ahead of this entry did not make the walk miss it.
    EXPECT_EQ(fired[after], (std::vector<int> { 1, 2 }));
    EXPECT_EQ(fired[added], (std::vector<int> { 2 }));
    // The first record, with 30 ms, would not be due within two ticks. The replacement made on
    // tick 1 counts 10 ms from there and fires on tick 2.
    EXPECT_EQ(fired[replaced], (std::vector<int> { 2 }));
}

// TIMEMGR_TICK posts to the queue in the main queue slot, so that slot is filled first. Nothing
// fires until the queue dispatches.
TEST_F(CTimeMgrTick, TheDeferredTickGoesThroughTheMainQueueAndReleaseDropsQueuedTicks)
{
    IMsgQueue* mainQueue = MakeMsgQueue2(MQTYPE_MAIN);
    SetSlot(GP_MAIN_QUEUE, mainQueue);
    FnTarget target = Recorder();
    uint32_t id = Add(&target, 10);
    EXPECT_EQ(timeMgr->Msg(TIMEMGR_TICK, nullptr), 1);
    EXPECT_TRUE(fired[id].empty());
    mainQueue->Msg(MSGQUEUE_DISPATCH, nullptr);
    EXPECT_EQ(fired[id].size(), 1u);

    timeMgr->Msg(TIMEMGR_TICK, nullptr);
    // The exchange leaves null behind, so TearDown does not release the manager a second time.
    std::exchange(timeMgr, nullptr)->Release(); // its queued tick must not reach it
    int others = 0;
    FnTarget other([&](unsigned int, void*) { return ++others; });
    // A message posted behind the dropped tick has to arrive, which shows that the queue itself
    // still works.
    PostTo(mainQueue, &other, MSG_TIMER_FIRED);
    mainQueue->Msg(MSGQUEUE_DISPATCH, nullptr);
    EXPECT_EQ(others, 1);
    EXPECT_EQ(fired[id].size(), 1u);
    mainQueue->Release();
}

} // namespace
