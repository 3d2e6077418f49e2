// The log manager: the text of each kind of line, standard output as UTF-8 bytes, the log file
// named by "%Desktop/log.ini" (the named-path report, then exactly the lines printed), switching
// recording off and on, and lines from several threads at once.

#include "tests/fwkc/system/CSystemMacFixture.h"
#include "tests/support/NonFiles.h"
#include "tests/fwkc/system/OutputCapture.h"

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/ILog.h"
#include "fwkc/sdk/SysLog.h"
#include "tests/support/AllocFailure.h"
#include "tests/support/RecordingObject.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <malloc.h>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using StdoutCapture = OutputCapture;

std::string Utf8(const std::wstring& text)
{
    return NarrowName(text.c_str());
}

// A real system in a private home folder, with the log manager made again after each test
// has written the control file it needs.
class LogTest : public SystemTest {
protected:
    void SetUp() override
    {
        SystemTest::SetUp();
        desktop = home + "/Desktop";
        fs::create_directories(desktop);
    }

    // Replaces the start-up log manager with a new one, which reads the control file afresh.
    void RemakeLog()
    {
        IMObject* old = SwapSlot(GP_LOG_MGR, nullptr);
        if (old)
            old->Release();
        MakeLogMgr();
    }

    // The named-path report that heads every log, as UTF-8.
    std::string Head()
    {
        Ref<IStr> report(MakeStr());
        Send(SYSTEM_APND_NAMED_PATHS, report.get());
        return Utf8(reinterpret_cast<const wchar_t*>(report->Msg(STR_GET_TEXT_W, nullptr)));
    }

    // Every log id reaches the log manager through the system object.
    void Log(unsigned int id, const void* rec) { Send(id, rec); }
    void LogW(const wchar_t* a, const wchar_t* b)
    {
        MSGS_LogW rec { a, b };
        Log(LOG_W, &rec);
    }

    std::string desktop;
};

TEST_F(LogTest, EachKindOfLineGoesToStandardOutputAndTheLogFile)
{
    WriteFileBytes(desktop + "/log.ini", "%Desktop/run.txt");
    RemakeLog();

    const MSGS_LogW copy { L"Copy ", L"a.txt" };
    const MSGS_LogMsg abc { L"abc" };
    const MSGS_LogVal value { L"n = ", -5 };
    const MSGS_LogVal mostNegative { L"v", INT_MIN };
    const MSGS_LogDbl dbl { L"d=", 0.1 };
    const MSGS_LogDbl smallDbl { L"d=", -1.5e-7 };
    const MSGS_LogObj smallPtr { L"p ", 0x1000 };
    const MSGS_LogObj widePtr { L"p ", static_cast<uintptr_t>(0xdeadbeefcafef00dULL) };
    const MSGS_LogW nulls { nullptr, nullptr };
    const MSGS_LogW letters { L"\u00e9t\u00e9 ", L"\u4e2d" };
    struct Case {
        const char* name;
        unsigned int id;
        const void* rec;
        const char* printed;
    };
    const Case cases[] = {
        { "two texts", LOG_W, &copy, "Copy a.txt\n" },
        { "text alone, no line end", LOG_MSG, &abc, "abc" },
        { "value", LOG_VAL, &value, "n = -5\n" },
        { "most negative value", LOG_VAL, &mostNegative, "v-2147483648\n" },
        { "double", LOG_DBL, &dbl, "d=0.1\n" },
        { "small double", LOG_DBL, &smallDbl, "d=-1.5e-07\n" },
        { "small pointer, every digit", LOG_OBJ, &smallPtr, "p 0x0000000000001000\n" },
        { "pointer above 32 bits", LOG_OBJ, &widePtr, "p 0xdeadbeefcafef00d\n" },
        { "null texts count as empty", LOG_W, &nulls, "\n" },
        { "letters beyond ASCII as UTF-8", LOG_W, &letters, "\xc3\xa9t\xc3\xa9 \xe4\xb8\xad\n" },
    };

    StdoutCapture out(tmp.file("stdout"));
    std::string printed;
    for (const Case& c : cases) {
        EXPECT_EQ(Send(c.id, c.rec), 0) << c.name;
        printed += c.printed;
        EXPECT_EQ(out.Text(), printed) << c.name;
    }
    out.Stop();

    // The last line holds U+4E2D, so the file is 32-bit text after its mark.
    std::string file = ReadFileBytes(desktop + "/run.txt");
    ASSERT_GE(file.size(), 4u);
    EXPECT_EQ(file.substr(0, 4), std::string("\xFF\xFE\0\0", 4));
    std::wstring chars;
    for (size_t i = 4; i + 4 <= file.size(); i += 4)
        chars += static_cast<wchar_t>(static_cast<unsigned char>(file[i])
            | static_cast<unsigned char>(file[i + 1]) << 8
            | static_cast<unsigned char>(file[i + 2]) << 16);
    EXPECT_EQ(Utf8(chars), Head() + printed);
}

TEST_F(LogTest, TheLogFileHoldsTheReportThenExactlyThePrintedLinesAfterEachLine)
{
    // An editor's line end after the name is no part of it.
    WriteFileBytes(desktop + "/log.ini", "%Desktop/run.txt\r\n");
    RemakeLog();
    EXPECT_FALSE(fs::exists(desktop + "/run.txt")) << "nothing is written before a line";

    StdoutCapture out(tmp.file("stdout"));
    LogW(L"Copy ", L"a.txt");
    EXPECT_EQ(ReadFileBytes(desktop + "/run.txt"), Head() + out.Text());
    MSGS_LogMsg part { L"Installing \u00e9... " };
    Log(LOG_MSG, &part);
    LogW(L"done", L"");
    std::string printed = out.Text();
    out.Stop();

    EXPECT_EQ(printed, "Copy a.txt\nInstalling \xc3\xa9... done\n");
    EXPECT_EQ(ReadFileBytes(desktop + "/run.txt"), Head() + printed);
}

// Each line after the first is appended to the file that is there, not saved through a new
// file: rewriting the whole log after every line made a long run quadratic.
TEST_F(LogTest, LinesAfterTheFirstAreAppendedToTheSameFile)
{
    WriteFileBytes(desktop + "/log.ini", "%Desktop/run.txt");
    RemakeLog();
    StdoutCapture out(tmp.file("stdout"));
    LogW(L"first", L"");
    // Held open, the first file cannot be replaced by a new one that reuses its inode.
    int held = open((desktop + "/run.txt").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    for (int i = 0; i < 50; ++i)
        LogW(L"line ", std::to_wstring(i).c_str());
    struct stat st { };
    ASSERT_EQ(fstat(held, &st), 0);
    close(held);
    EXPECT_EQ(st.st_nlink, 1u) << "the file was replaced";
    EXPECT_EQ(ReadFileBytes(desktop + "/run.txt"), Head() + out.Text());
}

// Without a log file nothing reads the lines back, so none is kept (a long run held every line
// in memory). The heap is measured only where malloc is the C library's own.
TEST_F(LogTest, WithoutALogFileNoLineIsKept)
{
    RemakeLog();
    StdoutCapture out(tmp.file("stdout"));
    std::wstring text(200, L'x');
    LogW(text.c_str(), L""); // the first line's buffers
    size_t before = mallinfo2().uordblks;
    for (int i = 0; i < 5000; ++i)
        LogW(text.c_str(), L"");
    size_t after = mallinfo2().uordblks;
    EXPECT_LT(after, before + 256 * 1024) << "5000 lines of 200 characters kept";
}

TEST_F(LogTest, OutOfMemoryLosesTheLineAndThrowsNothing)
{
    WriteFileBytes(desktop + "/log.ini", "%Desktop/run.txt");
    RemakeLog();
    StdoutCapture out(tmp.file("stdout"));
    LogW(L"before", L"");
    {
        ScopedAllocFailure failing;
        MSGS_LogW rec { L"a line too long for a short string ", L"buffer" };
        EXPECT_EQ(GPSend(GP_LOG_MGR, LOG_W, &rec), 0);
        EXPECT_GT(failing.Refused(), 0);
    }
    LogW(L"after", L"");
    EXPECT_EQ(ReadFileBytes(desktop + "/run.txt"), Head() + out.Text());
}

TEST_F(LogTest, WithoutAControlFileOrAWritableLogFileLinesStillReachStandardOutput)
{
    RemakeLog(); // no log.ini
    StdoutCapture out(tmp.file("stdout"));
    LogW(L"one", L"");
    EXPECT_EQ(out.Text(), "one\n");
    EXPECT_EQ(fs::directory_iterator(desktop), fs::directory_iterator()) << "no file made";

    // A log file in a folder that does not exist yet: the failed save is ignored, and the next
    // line, once the folder is there, writes the whole log.
    WriteFileBytes(desktop + "/log.ini", "%Desktop/later/run.txt\n");
    RemakeLog();
    LogW(L"two", L"");
    EXPECT_FALSE(fs::exists(desktop + "/later/run.txt"));
    fs::create_directories(desktop + "/later");
    LogW(L"three", L"");
    EXPECT_EQ(out.Text(), "one\ntwo\nthree\n");
    out.Stop();
    EXPECT_EQ(ReadFileBytes(desktop + "/later/run.txt"), Head() + "two\nthree\n");
}

TEST_F(LogTest, DisabledLinesAreLostAndWindowLinesGoToTheWindow)
{
    WriteFileBytes(desktop + "/log.ini", "%Desktop/run.txt");
    RemakeLog();
    StdoutCapture out(tmp.file("stdout"));
    LogW(L"kept 1", L"");
    Log(LOG_DISABLE, nullptr);
    LogW(L"lost", L"");
    Log(LOG_ENABLE, nullptr);
    LogW(L"kept 2", L"");

    RecordingObject window;
    MSGS_LogWin win { L"w", &window };
    EXPECT_EQ(Send(LOG_WIN, &win), 0);
    ASSERT_EQ(window.calls.size(), 1u);
    EXPECT_EQ(window.calls[0].msg, LOG_WIN);
    EXPECT_EQ(window.calls[0].param, &win);
    EXPECT_EQ(Send(0x1807, &win), 0); // an id without an operation

    EXPECT_EQ(out.Text(), "kept 1\nkept 2\n");
    out.Stop();
    EXPECT_EQ(ReadFileBytes(desktop + "/run.txt"), Head() + "kept 1\nkept 2\n");
}

TEST_F(LogTest, LinesFromSeveralThreadsStayWhole)
{
    WriteFileBytes(desktop + "/log.ini", "%Desktop/run.txt");
    RemakeLog();
    constexpr int kThreads = 4;
    constexpr int kLines = 100;
    StdoutCapture out(tmp.file("stdout"));
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([this, t] {
            for (int i = 0; i < kLines; ++i) {
                std::wstring text = L"thread " + std::to_wstring(t) + L" line ";
                MSGS_LogVal rec { text.c_str(), i };
                Log(LOG_VAL, &rec);
            }
        });
    }
    for (std::thread& th : threads)
        th.join();
    std::string printed = out.Text();
    out.Stop();

    std::set<std::string> expected;
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kLines; ++i)
            expected.insert("thread " + std::to_string(t) + " line " + std::to_string(i));
    std::multiset<std::string> seen;
    std::istringstream lines(printed);
    for (std::string line; std::getline(lines, line);)
        seen.insert(line);
    EXPECT_EQ(seen.size(), expected.size());
    EXPECT_TRUE(std::equal(seen.begin(), seen.end(), expected.begin(), expected.end()));
    EXPECT_EQ(ReadFileBytes(desktop + "/run.txt"), Head() + printed);
}

// A log file that cannot be written is said once, on standard error with the file and the
// system's reason, and whatever stands at its name is left there; the lines still reach standard
// output, and once the name is free the next line writes them all.
TEST_F(LogTest, ALogFileThatCannotBeWrittenIsSaidOnceAndLeftAsItIs)
{
    WriteFileBytes(desktop + "/log.ini", "%Desktop/run.txt");
    const std::string target = desktop + "/run.txt";
    const std::string head = "Log file cannot be written: " + target + " (";
    for (const char* kind : kNonFileKinds) {
        SCOPED_TRACE(kind);
        ASSERT_TRUE(MakeNonFile(kind, target));
        RemakeLog();
        StdoutCapture out(tmp.file("stdout"));
        OutputCapture err(tmp.file("stderr"), STDERR_FILENO);
        std::string printed;
        for (int i = 0; i < 200; ++i) {
            LogW(L"line ", std::to_wstring(i).c_str());
            printed += "line " + std::to_string(i) + "\n";
        }
        const std::string said = err.Text();
        const bool left = IsNonFile(kind, target);
        fs::remove(target);
        LogW(L"last", L"");
        printed += "last\n";
        const std::string shown = out.Text(), saidAtLast = err.Text();
        out.Stop();
        err.Stop();

        EXPECT_EQ(said.compare(0, head.size(), head), 0) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_EQ(said, head + NonFileReason(kind) + ")\n") << "the writer's reason is given";
        EXPECT_TRUE(left);
        EXPECT_EQ(shown, printed);
        EXPECT_EQ(saidAtLast, said);
        EXPECT_EQ(ReadFileBytes(target), Head() + printed);
        fs::remove(target);
    }
}

// Lines gathered after a failed save are not lost when the run ends before another save is
// tried: the log file is written once more at the end.
TEST_F(LogTest, LinesGatheredAfterAFailedSaveAreWrittenAtTheEnd)
{
    WriteFileBytes(desktop + "/log.ini", "%Desktop/later/run.txt");
    RemakeLog();
    StdoutCapture out(tmp.file("stdout"));
    OutputCapture err(tmp.file("stderr"), STDERR_FILENO);
    LogW(L"gathered", L"");
    fs::create_directories(desktop + "/later");
    RemakeLog(); // the end of the first log manager
    out.Stop();
    err.Stop();
    EXPECT_EQ(ReadFileBytes(desktop + "/later/run.txt"), Head() + "gathered\n");
}

// "%Desktop/log.ini" names one file: a control file over 4 KiB is not read, and one line says
// so; a FIFO there neither holds the start nor names a log file.
TEST_F(LogTest, AControlFileOverItsCapOrNoRegularFileIsNotRead)
{
    const std::string control = desktop + "/log.ini";
    const struct {
        const char* name;
        std::string bytes; // empty: a FIFO
        std::string said;
    } cases[] = {
        { "over 4 KiB", "%Desktop/run.txt\n" + std::string(4096, ' '),
            "Log control file over 4 KiB, not read: " + control + "\n" },
        { "a FIFO", "", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.bytes.empty())
            ASSERT_EQ(mkfifo(control.c_str(), 0644), 0);
        else
            ASSERT_TRUE(WriteFileBytes(control, c.bytes));
        StdoutCapture out(tmp.file("stdout"));
        OutputCapture err(tmp.file("stderr"), STDERR_FILENO);
        RemakeLog();
        LogW(L"one", L"");
        const std::string shown = out.Text(), said = err.Text();
        out.Stop();
        err.Stop();
        EXPECT_EQ(shown, "one\n");
        EXPECT_EQ(said, c.said);
        EXPECT_FALSE(fs::exists(desktop + "/run.txt"));
        fs::remove(control);
    }
}

// A failure is said once: on standard error and in the log file, not on standard output; with
// the log switched off it is still said on standard error.
TEST_F(LogTest, AFailureLineGoesToStandardErrorAndTheLogFile)
{
    WriteFileBytes(desktop + "/log.ini", "%Desktop/run.txt");
    RemakeLog();
    StdoutCapture out(tmp.file("stdout"));
    OutputCapture err(tmp.file("stderr"), STDERR_FILENO);
    LogW(L"before", L"");
    SysLogFailure(L"Not saved: ", NameAndReason(L"/x/s.ini", ENOSPC).c_str());
    Log(LOG_DISABLE, nullptr);
    SysLogFailure(L"Off: ", L"said");
    Log(LOG_ENABLE, nullptr);
    LogW(L"after", L"");
    const std::string shown = out.Text(), said = err.Text();
    out.Stop();
    err.Stop();
    EXPECT_EQ(shown, "before\nafter\n");
    EXPECT_EQ(said, "Not saved: /x/s.ini (No space left on device)\nOff: said\n");
    EXPECT_EQ(ReadFileBytes(desktop + "/run.txt"),
        Head() + "before\nNot saved: /x/s.ini (No space left on device)\nafter\n");
}

} // namespace
