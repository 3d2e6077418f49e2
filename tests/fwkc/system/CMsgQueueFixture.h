#pragma once
// Message-queue and timer tests: a cleared gp table and a run loop of the test's own installed
// as the main loop (on a fake clock, or on the steady clock where a test needs other threads to
// wake it), plus a target whose answer to each message is a function of the test.

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IMsgQueue.h"
#include "platform/Platform.h"
#include "tests/support/GPFixture.h"

#include <functional>
#include <gtest/gtest.h>

template <class ClockType>
class MainLoopTest : public GPFixture {
protected:
    void SetUp() override
    {
        GPFixture::SetUp();
        m_previous = platform::SetMainRunLoop(&loop);
    }
    void TearDown() override
    {
        platform::SetMainRunLoop(m_previous);
        GPFixture::TearDown();
    }

    ClockType clock;
    platform::RunLoop loop { clock };

private:
    platform::RunLoop* m_previous = nullptr;
};

using FakeLoopTest = MainLoopTest<platform::FakeClock>;
using RealLoopTest = MainLoopTest<platform::SteadyClock>;

// Answers every message with onMsg (0 when there is none); sets *gone when destroyed.
class FnTarget : public IMObject {
public:
    explicit FnTarget(std::function<MRESULT(unsigned int, void*)> fn = {}, bool* gone = nullptr)
        : onMsg(std::move(fn))
        , m_gone(gone)
    {
    }
    ~FnTarget() override
    {
        if (m_gone)
            *m_gone = true;
    }
    MRESULT Msg(unsigned int msg, void* param) override { return onMsg ? onMsg(msg, param) : 0; }

    std::function<MRESULT(unsigned int, void*)> onMsg;

private:
    bool* m_gone;
};

// MSGQUEUE_POST of msg to target, with size bytes of payload copied from param (0: param as is).
inline MRESULT PostTo(IMObject* queue, IMObject* target, unsigned int msg, const void* param = nullptr,
    uint32_t size = 0)
{
    MSGS_MsgQueuePost post { target, msg, size, const_cast<void*>(param) };
    return queue->Msg(MSGQUEUE_POST, &post);
}
