// The system object's own operations: log forwarding, memory, clock, environment, arguments,
// threads, the error code, notices, quitting and the console run loop.

#include "tests/fwkc/system/CSystemMacFixture.h"

#include "fwkc/object/CDbObject.h"
#include "fwkc/sdk/IDbObject.h"
#include "tests/support/RecordingObject.h"
#include "tests/support/WinMgrDouble.h"

#include <chrono>
#include <cstring>
#include <ctime>
#include <thread>

namespace {

using CSystemMacCore = SystemTest;

constexpr int64_t TICKS = 10000000;
// An hour is 36,000,000,000 ticks, which does not fit 32 bits, hence the 64-bit type.
constexpr int64_t HOUR = 3600 * TICKS;

TEST_F(CSystemMacCore, LogIdsReachSlot28WithTheirResultAndAreIgnoredWithoutIt)
{
    int record = 0;
    IMObject* old = SwapSlot(GP_LOG_MGR, nullptr);
    EXPECT_EQ(Send(0x1806, &record), 0); // empty slot 28: nothing happens

    RecordingObject log;
    log.answers[0x1801] = 5;
    SetSlot(GP_LOG_MGR, &log);
    EXPECT_EQ(Send(0x1801, &record), 5);
    Send(0x18ff, &record);
    // The system object answers this one, so the log sees only two of the four ids sent; 0x1806
    // came while the slot was empty.
    Send(SYSTEM_GET_VERSION); // not a log id: answered here
    SetSlot(GP_LOG_MGR, old);

    ASSERT_EQ(log.calls.size(), 2u);
    EXPECT_EQ(log.calls[1].msg, 0x18ffu);
    EXPECT_EQ(log.calls[1].param, &record);
}

TEST_F(CSystemMacCore, VersionAndIdsWithoutAnOperation)
{
    std::wstring version = reinterpret_cast<const wchar_t*>(Send(SYSTEM_GET_VERSION));
    EXPECT_EQ(version.substr(0, version.find(L'\n')), L"version 0381");
    for (unsigned int id : { SYSTEM_SHUTDOWN_NOTICE, SYSTEM_WAKE_MAIN_LOOP, SYSTEM_MEM_USAGE,
             SYSTEM_F_READ_ONLY, SYSTEM_GET_FILE_FLAGS, SYSTEM_SHIFT_DOWN, SYSTEM_IS_KEY,
             SYSTEM_ENUM_DRIVES, SYSTEM_RUN_EXE, SYSTEM_GET_APP_NAME, SYSTEM_PACKMGR_CREATED,
             SYSTEM_SET_FILE_BUNDLE, 0x0511u, 0x0600u })
        EXPECT_EQ(Send(id), 0) << std::hex << id;
}

TEST_F(CSystemMacCore, MemoryBlocksResizeKeepingContentsAndSizeZeroKeepsABlock)
{
    auto* block = reinterpret_cast<char*>(SendValue(SYSTEM_MEM_ALLOC, 16));
    ASSERT_NE(block, nullptr);
    std::memcpy(block, "0123456789abcdef", 16);
    // The answer may be a new address, so block is replaced and the old pointer is dead. Sixteen
    // bytes must survive the growth to 1,048,576, and the later write to the last byte touches the
    // far end.
    MSGS_SysMemResize grow { block, 1 << 20 };
    block = reinterpret_cast<char*>(Send(SYSTEM_MEM_RESIZE, &grow));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(std::memcmp(block, "0123456789abcdef", 16), 0);
    block[(1 << 20) - 1] = 1;
    // A null answer would mean "failed, the old block is still yours"; it must not be freed.
    MSGS_SysMemResize none { block, 0 };
    block = reinterpret_cast<char*>(Send(SYSTEM_MEM_RESIZE, &none));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(Send(SYSTEM_MEM_FREE, block), 0);
}

struct MacZoneCase {
    const char* tz;
    // Positive west of Greenwich, the same sign as in a POSIX TZ text: EST5 gives +5 hours, JST-9
    // gives -9.
    int64_t delta; // UTC minus local time now
};

// The case as test output names it.
void PrintTo(const MacZoneCase& c, std::ostream* os)
{
    *os << c.tz;
}

class CSystemMacClock : public SystemTest, public ::testing::WithParamInterface<MacZoneCase> {
protected:
    // The zone the test set is gone by now; later tests see the process's own zone again.
    void TearDown() override
    {
        tzset();
        SystemTest::TearDown();
    }
};

TEST_P(CSystemMacClock, LocalTimeAndDeltaUseTheCurrentOffsetWithItsSign)
{
    ScopedEnv zone;
    zone.Set("TZ", GetParam().tz);
    // The C library reads TZ again here; localtime_r, for one, need not do so by itself.
    tzset();
    int64_t delta = 0;
    Send(SYSTEM_LOCAL_TIME_DELTA, &delta);
    EXPECT_EQ(delta, GetParam().delta);

    int64_t before = static_cast<int64_t>(time(nullptr));
    int64_t local = 0;
    Send(SYSTEM_TIME, &local);
    int64_t after = static_cast<int64_t>(time(nullptr));
    const int64_t epoch1601 = 116444736000000000;
    // Taking delta away turns UTC into local time. The clock may tick between the calls, so the
    // answer has to lie between the two readings; when both fall in the same second only that one
    // value passes.
    EXPECT_GE(local, before * TICKS + epoch1601 - delta);
    EXPECT_LE(local, after * TICKS + epoch1601 - delta);
}

// The last zone keeps daylight saving all year, so its current offset is the summer one.
INSTANTIATE_TEST_SUITE_P(Zones, CSystemMacClock,
    ::testing::Values(MacZoneCase { "UTC0", 0 }, MacZoneCase { "EST5", 5 * HOUR },
        MacZoneCase { "JST-9", -9 * HOUR }, MacZoneCase { "AAA0BBB-3,0/0,J365/27", -3 * HOUR }));

TEST_F(CSystemMacCore, EnvironmentValuesComeBackAsUtf8DecodedStrings)
{
    env.Set("FWK_SYS_VALUE", "a \xc3\xa9 \xf0\x9f\x98\x80");
    env.Set("FWK_SYS_UNSET", nullptr);
    // The last character takes four bytes in UTF-8 and must arrive as one wide character. An unset
    // variable reads as an empty text.
    EXPECT_EQ(TakeText(Send(SYSTEM_GET_ENV_VAR, L"FWK_SYS_VALUE")), L"a \u00e9 \U0001F600");
    EXPECT_EQ(TakeText(Send(SYSTEM_GET_ENV_VAR, L"FWK_SYS_UNSET")), L"");
}

TEST_F(CSystemMacCore, ArgumentsAreWidenedFromUtf8AndTheCommandLineJoinsThem)
{
    // The arguments are handed over at start-up, so the fixture's system has to go before one with
    // other arguments is started.
    StopSystem();
    StartSystem({ "prog", "a b", "\xc3\xa9\xf0\x9f\x98\x80" });
    int32_t count = 0;
    auto table = reinterpret_cast<const wchar_t* const*>(Send(SYSTEM_GET_CMD_LINE_ARGS, &count));
    ASSERT_EQ(count, 3);
    EXPECT_EQ(std::wstring(table[1]), L"a b");
    EXPECT_EQ(std::wstring(table[2]), L"\u00e9\U0001F600");
    // Each argument is followed by a space, the last one too, and an argument with a space in it
    // gets no quotes.
    EXPECT_EQ(TakeText(Send(SYSTEM_GET_COMMAND_LINE)), L"prog a b \u00e9\U0001F600 ");
}

TEST_F(CSystemMacCore, ArgumentTableIsBoundedInCountAndLength)
{
    std::vector<std::string> args(40, "x");
    // 259 characters and the closing null fill 260 places exactly; one more character does not
    // fit. args[3] has 204 bytes but decodes to 201 wide characters. Of the 40 arguments, indexes
    // 0 to 31 remain.
    args[1] = std::string(259, 'a');
    args[2] = std::string(260, 'b'); // does not fit a path buffer: left empty
    args[3] = std::string(200, 'c') + "\xf0\x9f\x98\x80";
    StopSystem();
    StartSystem(args);
    int32_t count = 0;
    auto table = reinterpret_cast<const wchar_t* const*>(Send(SYSTEM_GET_CMD_LINE_ARGS, &count));
    EXPECT_EQ(count, 32);
    EXPECT_EQ(std::wstring(table[1]).size(), 259u);
    EXPECT_EQ(std::wstring(table[2]), L"");
    EXPECT_EQ(std::wstring(table[3]).size(), 201u);
    EXPECT_EQ(std::wstring(table[31]), L"x");
}

TEST_F(CSystemMacCore, MainThreadIsTheConstructingThread)
{
    EXPECT_EQ(Send(SYSTEM_IS_MAIN_THREAD), 1);
    EXPECT_EQ(static_cast<pthread_t>(Send(SYSTEM_GET_MAIN_THREAD)), pthread_self());
    MRESULT elsewhere = -1;
    std::thread([&] { elsewhere = Send(SYSTEM_IS_MAIN_THREAD); }).join();
    EXPECT_EQ(elsewhere, 0);
}

TEST_F(CSystemMacCore, ErrorCodeIsKeptAndANewSystemStartsAtZero)
{
    SendValue(SYSTEM_SET_ERROR, 7);
    EXPECT_EQ(Send(SYSTEM_GET_ERROR), 7);
    StopSystem();
    StartSystem({ "prog" });
    EXPECT_EQ(Send(SYSTEM_GET_ERROR), 0);
}

TEST_F(CSystemMacCore, ClearPtrClearsAWholePointerAndUserInfoClearsBoth)
{
    // All bits start set, so clearing only 32 of them would leave a 64-bit word non-zero.
    uintptr_t word = ~uintptr_t { 0 };
    Send(SYSTEM_CLEAR_PTR, &word);
    EXPECT_EQ(word, 0u);
    void* a = &word;
    uint32_t b = 9;
    MSGS_SysUserInfo info { &a, &b };
    Send(SYSTEM_GET_USER_INFO, &info);
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(b, 0u);
}

// A database object that counts the notices it receives.
class NoticeCounter : public CDbObject {
public:
    NoticeCounter(IMObject* parent, unsigned int id)
        : CDbObject(parent, id)
    {
    }
    MRESULT Msg(unsigned int msg, void* param) override
    {
        // Adds 1 for a SYSTEM_NOTIFY without a parameter; CDbObject then handles the message as
        // usual, so counting does not change how the object behaves.
        notices += msg == SYSTEM_NOTIFY && param == nullptr;
        return CDbObject::Msg(msg, param);
    }
    int notices = 0;
};

TEST_F(CSystemMacCore, NotifyAllReachesTheWindowsButNotTheirControls)
{
    ASSERT_NE(GPObj(GP_LIST_CONTROLS), nullptr);
    auto* window1 = new NoticeCounter(GPObj(GP_LIST_CONTROLS), 1);
    auto* window2 = new NoticeCounter(GPObj(GP_LIST_CONTROLS), 2);
    // A child of window1, one level deeper than the list's own children; a notice passed down the
    // whole tree would reach it.
    auto* control = new NoticeCounter(window1, 3);
    EXPECT_EQ(Send(SYSTEM_NOTIFY_ALL), 0);
    EXPECT_EQ(window1->notices, 1);
    EXPECT_EQ(window2->notices, 1);
    EXPECT_EQ(control->notices, 0);
}

TEST_F(CSystemMacCore, QuitGoesToTheWindowManagerWhenThereIsOne)
{
    WinMgrDouble winMgr;
    SetSlot(GP_WINMGR, &winMgr);
    EXPECT_EQ(Send(SYSTEM_QUIT), 0);
    // The double is a local object, so it leaves the slot before it is destroyed.
    ClearSlot(GP_WINMGR);
    EXPECT_EQ(winMgr.CountOf(SYSTEM_QUIT), 1u);
    EXPECT_EQ(GPObj(GP_SYSTEM), sys);
}

TEST_F(CSystemMacCore, QuitStopsARunningConsoleLoopAndKeepsTheServices)
{
    IMObject* services = GPObj(GP_SERVICES);
    std::thread loop([&] { Send(SYSTEM_START_CON_RUN_LOOP); });
    // The loop holds its thread, hence the second one. Quitting before it runs would take the
    // other path, where the system shuts down and the service checks below fail.
    while (!sys->ConRunLoopRunning())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(Send(SYSTEM_QUIT), 0);
    loop.join();
    EXPECT_FALSE(sys->ConRunLoopRunning());
    EXPECT_EQ(GPObj(GP_SYSTEM), sys);
    EXPECT_EQ(GPObj(GP_SERVICES), services);
    EXPECT_EQ(Send(SYSTEM_IS_SHUTTING_DOWN), 0);
}

TEST_F(CSystemMacCore, StopConsoleLoopEndsIt)
{
    std::thread loop([&] { Send(SYSTEM_START_CON_RUN_LOOP); });
    while (!sys->ConRunLoopRunning())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The join below returns only if the loop has really ended; the system must still be in its
    // slot afterwards.
    Send(SYSTEM_STOP_CON_RUN_LOOP);
    loop.join();
    EXPECT_EQ(GPObj(GP_SYSTEM), sys);
}

TEST_F(CSystemMacCore, QuitWithoutWindowManagerOrLoopShutsDown)
{
    ASSERT_NE(GPObj(GP_SERVICES), nullptr);
    // The last of three outcomes: a window manager gets the message, a running loop is stopped,
    // and with neither of them the system shuts down at once.
    EXPECT_EQ(Send(SYSTEM_QUIT), 0);
    EXPECT_EQ(GPObj(GP_SYSTEM), nullptr);
    EXPECT_EQ(GPObj(GP_SERVICES), nullptr);
    EXPECT_NE(GPObj(GP_DB_ROOT), nullptr); // the database stays
}

} // namespace
