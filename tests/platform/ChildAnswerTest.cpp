// A child whose output is its answer (the desktop's file chooser): the answer is what it wrote
// up to its exit, unless it wrote more than an answer may hold; it is signalled only while it
// runs, and neither a child that ignores the request to end nor one whose own process keeps its
// output open holds the program.

#include "platform/ChildAnswer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <future>
#include <unistd.h>

namespace {

using namespace platform;

struct ChildRun {
    ChildAnswer child;
    std::promise<ChildResult> promise;
    std::future<ChildResult> result = promise.get_future();

    bool Start(const std::string& script)
    {
        return child.Start({ "sh", "-c", script }, [this](ChildResult r) { promise.set_value(std::move(r)); });
    }
    bool Ended(std::chrono::seconds within) { return result.wait_for(within) == std::future_status::ready; }
};

TEST(ChildAnswer, TheAnswerIsWhatTheChildWroteUpToItsExitAndNoMoreThanTheLimit)
{
    struct Case {
        const char* script;
        bool exited;
        int status;
        bool overran;
        std::string output;
    } cases[] = {
        { "printf '/tmp/a b\\n'", true, 0, false, "/tmp/a b\n" },
        { "printf x; exit 1", true, 1, false, "x" },
        { "head -c 65536 /dev/zero | tr '\\0' a", true, 0, false, std::string(65536, 'a') },
        // A path cut to the buffer's size would name another file.
        { "head -c 65537 /dev/zero | tr '\\0' a", true, 0, true, "" },
        { "kill -9 $$", false, 0, false, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        ChildRun run;
        ASSERT_TRUE(run.Start(c.script));
        ASSERT_TRUE(run.Ended(std::chrono::seconds(10)));
        ChildResult r = run.result.get();
        EXPECT_EQ(r.exited, c.exited);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.overran, c.overran);
        EXPECT_EQ(r.output, c.output);
    }
}

TEST(ChildAnswer, AReapedChildIsNeverSignalled)
{
    ChildRun run;
    ASSERT_TRUE(run.Start("exit 0"));
    ASSERT_TRUE(run.Ended(std::chrono::seconds(10)));
    EXPECT_FALSE(run.child.Stop());
}

TEST(ChildAnswer, StopEndsAChildThatRunsOnOrIgnoresTheRequest)
{
    // Each child says it is ready, past its trap, by making a file.
    std::string ready = ::testing::TempDir() + "child-answer-ready";
    for (const char* trap : { "", "trap '' TERM; " }) {
        SCOPED_TRACE(trap);
        std::remove(ready.c_str());
        ChildRun run;
        ASSERT_TRUE(run.Start(std::string(trap) + ": > '" + ready + "'; sleep 5"));
        for (int i = 0; i < 1000 && access(ready.c_str(), F_OK) != 0; ++i)
            usleep(10000);
        EXPECT_TRUE(run.child.Stop());
        ASSERT_TRUE(run.Ended(std::chrono::seconds(0)));
        EXPECT_FALSE(run.result.get().exited);
    }
    std::remove(ready.c_str());
}

TEST(ChildAnswer, AProcessOfTheChildsOwnKeepingItsOutputOpenDoesNotHoldTheAnswer)
{
    ChildRun run;
    ASSERT_TRUE(run.Start("sleep 5 & echo /tmp/x"));
    ASSERT_TRUE(run.Ended(std::chrono::seconds(10)));
    ChildResult r = run.result.get();
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.output, "/tmp/x\n");
}

TEST(ChildAnswer, AProgramThatCannotStartIsRefused)
{
    ChildAnswer child;
    EXPECT_FALSE(child.Start({ "/nonexistent/chooser" }, [](ChildResult) { FAIL(); }));
}

} // namespace
