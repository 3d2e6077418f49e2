/*
 * Exercises the subscription list, which passes each message it receives to the subscribers of
 * that id and to those of all ids, in record order. Listeners write their letters into one shared
 * log, so a string such as "AB" states both who heard a message and in what order. A message is
 * either sent to the list directly and forwarded as it is, or wrapped in SUB_CHECK and delivered
 * as a notice that names the owner. The last test changes and then releases the list from inside a
 * delivery.
 */
#include "fwkc/object/Ref.h"
#include "fwkc/sdk/ISubscribe.h"
#include "tests/support/GPFixture.h"
#include "tests/support/RecordingObject.h"
#include "tests/support/SystemDouble.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

// Writes its name into a shared log for each message it hears, copying SUB_NOTIFY records,
// which live only for the call; may run an action while it hears one.
class Listener : public IMObject {
public:
    Listener(char name, std::string* log)
        : m_name(name)
        , m_log(log)
    {
    }
    MRESULT Msg(unsigned int msg, void* param) override
    {
        m_log->push_back(m_name);
        lastMsg = msg;
        lastParam = param;
        if (msg == SUB_NOTIFY)
            lastNotice = *static_cast<MSGS_SubNotify*>(param);
        // Runs after everything is recorded, since the action may change or release the list that
        // is delivering.
        if (action)
            action();
        // Not zero on purpose: Send expects 0 from the list, which shows that a subscriber's
        // answer is not passed on.
        return 5;
    }

    unsigned int lastMsg = 0;
    void* lastParam = nullptr;
    MSGS_SubNotify lastNotice {};
    std::function<void()> action;

private:
    char m_name;
    std::string* m_log;
};

class CSubscribeTest : public GPFixture {
protected:
    void SetUp() override
    {
        GPFixture::SetUp();
        SetSlot(GP_SYSTEM, &sys);
        list.reset(MakeSubscribe(&owner));
    }
    void TearDown() override
    {
        list.reset();
        EXPECT_EQ(sys.LiveBlocks(), 0u);
        GPFixture::TearDown();
    }

    void Subscribe(uint32_t msg, IMObject* who)
    {
        MSGS_SubSubscribe rec { msg, who };
        EXPECT_EQ(list->Msg(SUB_SUBSCRIBE, &rec), 0);
    }
    // Sends msg to the list and returns who heard it, in order.
    std::string Send(unsigned int msg, void* param = nullptr)
    {
        // Cleared first, so the result covers this one message.
        log.clear();
        EXPECT_EQ(list->Msg(msg, param), 0);
        return log;
    }

    SystemDouble sys;
    RecordingObject owner;
    std::string log;
    Listener a { 'A', &log }, b { 'B', &log }, c { 'C', &log };
    Ref<IMObject> list;
};

TEST_F(CSubscribeTest, ForwardsToSubscribersOfTheIdAndOfAll)
{
    Subscribe(0x4101, &a);
    Subscribe(SUB_ALL, &b);
    int param = 0;
    EXPECT_EQ(Send(0x4101, &param), "AB");
    EXPECT_EQ(a.lastParam, &param);
    EXPECT_EQ(b.lastParam, &param);
    EXPECT_EQ(b.lastMsg, 0x4101u);
    EXPECT_EQ(Send(0x4102), "B");
    Subscribe(0x4101, &a); // no duplicate check: A hears twice
    EXPECT_EQ(Send(0x4101), "ABA");
    // The owner is only named in notices and receives no forwarded message.
    EXPECT_TRUE(owner.calls.empty());
}

TEST_F(CSubscribeTest, UnsubscribedRecordIsReusedInPlace)
{
    Subscribe(0x4101, &a);
    Subscribe(0x4101, &b);
    Subscribe(SUB_ALL, &a);
    // One call drops both of A's records, the one for 0x4101 and the one for all ids, leaving B
    // alone.
    list->Msg(SUB_UNSUBSCRIBE, &a);
    EXPECT_EQ(Send(0x4101), "B");
    Subscribe(0x4101, &c); // takes A's first record, before B's
    EXPECT_EQ(Send(0x4101), "CB");
}

TEST_F(CSubscribeTest, CheckWrapsTheMessageInANoticeNamingTheOwner)
{
    Subscribe(0x4101, &a);
    Subscribe(SUB_ALL, &b);
    int param = 0;
    MSGS_SubCheck check { 0x4101, &param };
    EXPECT_EQ(Send(SUB_CHECK, &check), "AB");
    for (Listener* l : { &a, &b }) {
        EXPECT_EQ(l->lastMsg, SUB_NOTIFY);
        EXPECT_EQ(l->lastNotice.publisher, &owner);
        EXPECT_EQ(l->lastNotice.msg, 0x4101u);
        EXPECT_EQ(l->lastNotice.param, &param);
    }
    MSGS_SubCheck other { 0x4102, &param };
    EXPECT_EQ(Send(SUB_CHECK, &other), "B");
}

TEST_F(CSubscribeTest, CheckSubscribesAndUnsubscribes)
{
    MSGS_SubSubscribe rec { 0x4101, &c };
    MSGS_SubCheck subscribe { SUB_SUBSCRIBE, &rec };
    // Inside SUB_CHECK, the two subscription messages are carried out by the list and not
    // announced, so nobody hears them.
    EXPECT_EQ(Send(SUB_CHECK, &subscribe), "");
    EXPECT_EQ(Send(0x4101), "C");
    MSGS_SubCheck unsubscribe { SUB_UNSUBSCRIBE, &c };
    Send(SUB_CHECK, &unsubscribe);
    EXPECT_EQ(Send(0x4101), "");
}

TEST_F(CSubscribeTest, SubscriberMayChangeOrReleaseTheListWhileItHears)
{
    // Enough new subscriptions during delivery to make the record array grow and move.
    a.action = [&] {
        // C subscribes to another id, so these records are not expected in the log of 0x4101.
        for (int i = 0; i < 100; ++i)
            Subscribe(0x4102, &c);
        list->Msg(SUB_UNSUBSCRIBE, &b);
        a.action = nullptr;
    };
    Subscribe(0x4101, &a);
    Subscribe(0x4101, &b);
    // B was subscribed when delivery began but is removed while A hears, so it must no longer be
    // reached.
    EXPECT_EQ(Send(0x4101), "A");
    // Gives up the Ref's ownership, since B's action does the release. TearDown then resets an
    // empty Ref and checks that the list's blocks are gone.
    IMObject* raw = list.leak();
    b.action = [&] { raw->Release(); };
    MSGS_SubSubscribe rec { 0x4103, &b };
    raw->Msg(SUB_SUBSCRIBE, &rec);
    // The pointer is dead once this returns and must not be used again.
    raw->Msg(0x4103, nullptr); // B releases the list while it hears
}

} // namespace
