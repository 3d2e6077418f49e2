// The settings manager: the user's settings file read at start-up and written at shutdown with
// the application's stamp, lookups and defaults, number gets, malformed files, a save that
// cannot complete, and a folder that does not exist yet.

#include "tests/fwkc/system/CSystemMacFixture.h"
#include "tests/support/NonFiles.h"
#include "tests/fwkc/system/OutputCapture.h"
#include "tests/support/AllocFailure.h"

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/ISettingsMgr.h"
#include "tests/support/WinMgrDouble.h"

#include <algorithm>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class SettingsTest : public SystemTest {
protected:
    void SetUp() override
    {
        SystemTest::SetUp();
        // The test program has not named its data folder, so its file name names it.
        userSettings = home + "/.config/" + fs::read_symlink("/proc/self/exe").filename().string()
            + "/settings.ini";
    }

    // Shuts the system down, gives the user's settings file these bytes and starts it again.
    void RestartWithSettings(const std::string& bytes)
    {
        StopSystem();
        WriteFileBytes(userSettings, bytes);
        StartSystem({ "prog" });
    }

    // An application object in slot 0 with these answers; shutdown releases it.
    void InstallApp(const wchar_t* name, const wchar_t* version, const char* date)
    {
        auto* app = new AppDouble;
        app->name = name;
        app->version = version;
        app->date = date;
        SetSlot(GP_APP, app);
    }

    // A manager of a file of its own, which is given these bytes first (none: no file).
    Ref<ISettingsMgr> Open(const std::string& file, const std::string* bytes = nullptr)
    {
        if (bytes)
            WriteFileBytes(file, *bytes);
        return Ref<ISettingsMgr>(MakeSettingsMgr(WideName(file).c_str()));
    }

    // What the manager writes when it is released.
    std::string Written(Ref<ISettingsMgr>& mgr, const std::string& file)
    {
        mgr.reset();
        return ReadFileBytes(file);
    }

    static const wchar_t* Get(
        ISettingsMgr* mgr, const wchar_t* section, const wchar_t* name, const wchar_t* def)
    {
        MSGS_SmgrGetValue rec { section, name, def };
        return reinterpret_cast<const wchar_t*>(mgr->Msg(SMGR_GET_VALUE, &rec));
    }

    static void Set(
        ISettingsMgr* mgr, const wchar_t* section, const wchar_t* name, const wchar_t* value)
    {
        MSGS_SmgrSetValue rec { section, name, value };
        EXPECT_EQ(mgr->Msg(SMGR_SET_VALUE, &rec), 0);
    }

    std::string userSettings;
};

TEST_F(SettingsTest, ARoundTripKeepsEveryEntryAndShutdownAddsTheApplicationStamp)
{
    RestartWithSettings("[A]\r\nx=1\r\n\r\n[B]\r\ny = 2\r\n");
    auto* mgr = static_cast<ISettingsMgr*>(GPObj(GP_SETTINGS_MGR));
    ASSERT_NE(mgr, nullptr);
    EXPECT_STREQ(Get(mgr, L"a", L"X", L"d"), L"1");
    EXPECT_STREQ(Get(mgr, L"B", L"y ", L"d"), L" 2");
    InstallApp(L"QoSetup", L"1.0.2", "Dec 12 2024");

    StopSystem();
    const std::string expected = "[A]\nx=1\n[B]\ny = 2\n"
                                 "[Application]\nName=QoSetup\nVersion=1.0.2\nDate=Dec 12 2024\n";
    EXPECT_EQ(ReadFileBytes(userSettings), expected);

    // Read and written once more, without an application: the file stays as it is, and is
    // not even replaced by a copy of itself.
    struct stat before {};
    ASSERT_EQ(stat(userSettings.c_str(), &before), 0);
    StartSystem({ "prog" });
    StopSystem();
    EXPECT_EQ(ReadFileBytes(userSettings), expected);
    struct stat after {};
    ASSERT_EQ(stat(userSettings.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
}

TEST_F(SettingsTest, TheStampHoldsOnlyWhatTheApplicationAnswers)
{
    struct Case {
        const char* name;
        const wchar_t* appName;
        const wchar_t* version;
        const char* date;
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        { "no answers, no section", L"", L"", "", "[A]\nx=1\n", "[A]\nx=1\n" },
        { "name only", L"QoSetup", L"", "", "", "[Application]\nName=QoSetup\n" },
        { "stale stamp replaced in place", L"QoSetup", L"2.0", "",
            "[Application]\nName=Old\nVersion=1.0\n[Z]\nz=1\n",
            "[Application]\nName=QoSetup\nVersion=2.0\n[Z]\nz=1\n" },
    };
    for (const Case& c : cases) {
        RestartWithSettings(c.before);
        InstallApp(c.appName, c.version, c.date);
        StopSystem();
        EXPECT_EQ(ReadFileBytes(userSettings), c.after) << c.name;
    }
}

TEST_F(SettingsTest, LookupsFoldCaseAddMissingValuesInTheirSectionAndSetsReplace)
{
    const std::string file = tmp.file("s.ini");
    const std::string before
        = "k0=before\n[Main]\nWidth=640\n[Other]\nPath = /a=b\n[NoClose\nq=1\n";
    Ref<ISettingsMgr> mgr = Open(file, &before);

    EXPECT_STREQ(Get(mgr.get(), L"main", L"WIDTH", L"800"), L"640");
    const wchar_t* def = L"480";
    EXPECT_EQ(Get(mgr.get(), L"Main", L"Height", def), def) << "the caller's own default";
    const wchar_t* stored = Get(mgr.get(), L"Main", L"Height", L"999");
    EXPECT_STREQ(stored, L"480");
    EXPECT_NE(stored, def);
    EXPECT_STREQ(Get(mgr.get(), L"Other", L"Path ", L"x"), L" /a=b");
    EXPECT_STREQ(Get(mgr.get(), L"", L"q", L"z"), L"1") << "a header with no ']' has no name";
    EXPECT_STREQ(Get(mgr.get(), L"Main", L"k0", L"d"), L"d") << "settings before any header";
    Set(mgr.get(), L"OTHER", L"path ", L"/c");
    Set(mgr.get(), L"New", L"n", L"v");
    Get(mgr.get(), L"Fresh", L"Width", L"800");
    EXPECT_EQ(Get(mgr.get(), nullptr, L"n", L"v"), nullptr);
    EXPECT_EQ(mgr->Msg(0x5707, nullptr), 0);

    EXPECT_EQ(Written(mgr, file),
        "k0=before\n[Main]\nWidth=640\nHeight=480\nk0=d\n[Other]\nPath =/c\n[]\nq=1\n"
        "[New]\nn=v\n[Fresh]\nWidth=800\n");
}

// A line end in a section, name or value would be read back as entries of their own: each is
// cut at its first line end.
TEST_F(SettingsTest, LineEndsCannotForgeEntries)
{
    const std::string file = tmp.file("forge.ini");
    Ref<ISettingsMgr> mgr = Open(file);
    Set(mgr.get(), L"Paths", L"Folder", L"/tmp/x\nAdmin=1");
    Set(mgr.get(), L"Paths", L"Other\r\n[Root]\r\nAdmin", L"1");
    Set(mgr.get(), L"Paths]\nAdmin=1\n[Z", L"k", L"v");
    EXPECT_STREQ(Get(mgr.get(), L"Paths", L"Folder", L""), L"/tmp/x");
    EXPECT_EQ(Written(mgr, file), "[Paths]\nFolder=/tmp/x\nOther=1\n[Paths]]\nk=v\n");
    mgr = Open(file);
    EXPECT_STREQ(Get(mgr.get(), L"Paths", L"Admin", L"none"), L"none");
    EXPECT_STREQ(Get(mgr.get(), L"Root", L"Admin", L"none"), L"none");
}

// Out of memory, each operation answers its failure value instead of throwing through Msg.
TEST_F(SettingsTest, OutOfMemoryAnswersFailureAndThrowsNothing)
{
    const std::string file = tmp.file("oom.ini");
    Ref<ISettingsMgr> mgr = Open(file);
    Set(mgr.get(), L"A", L"kept", L"1");
    {
        ScopedAllocFailure failing;
        MSGS_SmgrSetValue set { L"A", L"new", L"2" };
        EXPECT_EQ(mgr->Msg(SMGR_SET_VALUE, &set), 0);
        MSGS_SmgrGetValue get { L"B", L"missing", L"d" };
        EXPECT_EQ(mgr->Msg(SMGR_GET_VALUE, &get), 0);
        EXPECT_GT(failing.Refused(), 0);
    }
    EXPECT_EQ(Written(mgr, file), "[A]\nkept=1\n");
    // Made without memory: no manager, nothing thrown.
    ScopedAllocFailure failing;
    EXPECT_EQ(MakeSettingsMgr(L"/nonexistent/x.ini"), nullptr);
}

TEST_F(SettingsTest, NumberGetsScanTheValueOrTheDefaultTheyAdd)
{
    const std::string file = tmp.file("n.ini");
    const std::string before = "[N]\ni=12\nbad=abc\nhex=0x1F\nneg=-1\nbig=9000000000\nd=2.5\n";
    Ref<ISettingsMgr> mgr = Open(file, &before);

    struct IntCase {
        const wchar_t* name;
        MRESULT read;
        int32_t value;
    };
    for (const IntCase& c : { IntCase { L"i", 1, 12 }, IntCase { L"bad", 0, 0 },
             IntCase { L"hex", 1, 31 }, IntCase { L"missing", 1, 7 } }) {
        int32_t out = -99;
        MSGS_SmgrGetInt rec { L"N", c.name, L"7", &out };
        EXPECT_EQ(mgr->Msg(SMGR_GET_INT, &rec), c.read) << c.name;
        EXPECT_EQ(out, c.value) << c.name;
    }
    uint32_t u = 0;
    MSGS_SmgrGetUInt urec { L"N", L"neg", L"0", &u };
    EXPECT_EQ(mgr->Msg(SMGR_GET_UINT, &urec), 1);
    EXPECT_EQ(u, 0xFFFFFFFFu);
    int64_t i64 = 0;
    MSGS_SmgrGetInt64 i64rec { L"N", L"big", L"0", &i64 };
    EXPECT_EQ(mgr->Msg(SMGR_GET_INT64, &i64rec), 1);
    EXPECT_EQ(i64, 9000000000LL);
    uint64_t u64 = 0;
    MSGS_SmgrGetUInt64 u64rec { L"N", L"neg", L"0", &u64 };
    EXPECT_EQ(mgr->Msg(SMGR_GET_UINT64, &u64rec), 1);
    EXPECT_EQ(u64, ~uint64_t(0));
    double d = 0;
    MSGS_SmgrGetDbl drec { L"N", L"d", L"0", &d };
    EXPECT_EQ(mgr->Msg(SMGR_GET_DBL, &drec), 1);
    EXPECT_EQ(d, 2.5);

    EXPECT_EQ(Written(mgr, file), before + "missing=7\n") << "a non-number stays as it was";
}

TEST_F(SettingsTest, AMalformedFileIsReadAsFarAsItIsSound)
{
    std::string wide32("\xFF\xFE\0\0", 4);
    for (char c : std::string("[A]\nx=1\n"))
        wide32 += std::string(1, c) + std::string(3, '\0');
    std::string many = "[S]\n";
    for (int i = 0; i < 20000; ++i)
        many += "k=v\n";
    std::string manyRead = "[S]\n";
    for (int i = 0; i < 16383; ++i)
        manyRead += "k=v\n";

    struct Case {
        const char* name;
        std::string before;
        std::string after;
    };
    const Case cases[] = {
        { "a 0 byte ends the text", std::string("[A]\nx=1\n\0[B]\ny=2\n", 17), "[A]\nx=1\n" },
        { "odd lines", "\r\r\n\n=novalue\n[\n]x\n x = 1 \n", "[]\nx = 1 \n" },
        { "32-bit text with stray bytes after it", wide32 + "\x01\x02", "[A]\nx=1\n" },
        { "32-bit mark alone", std::string("\xFF\xFE\0\0", 4), "" },
        { "a very long line", std::string(100000, 'a') + "\n[A]\nx=1", "[A]\nx=1\n" },
        { "too many entries", many, manyRead },
    };
    for (const Case& c : cases) {
        const std::string file = tmp.file("m.ini");
        Ref<ISettingsMgr> mgr = Open(file, &c.before);
        EXPECT_EQ(Written(mgr, file), c.after) << c.name;
    }
}

TEST_F(SettingsTest, ASaveThatCannotCompleteLeavesTheOldFileAndSaysSo)
{
    const std::string folder = tmp.file("keep");
    fs::create_directories(folder);
    const std::string file = folder + "/s.ini";
    const std::string before = "[Old]\nk=v\n";
    WriteFileBytes(file, before);

    // In a child process whose files may not grow past 64 bytes, the new settings do not fit,
    // as on a full disk. Its standard output (where the log prints) and standard error go to
    // pipes, which the limit does not touch; what it says fits their buffers.
    int out[2], err[2];
    ASSERT_EQ(pipe(out), 0);
    ASSERT_EQ(pipe(err), 0);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        dup2(err[1], 2);
        struct rlimit limit = {};
        limit.rlim_cur = limit.rlim_max = 64;
        signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &limit);
        IMObject* mgr = MakeSettingsMgr(WideName(file).c_str());
        std::wstring longValue(200, L'x');
        MSGS_SmgrSetValue rec { L"Old", L"k", longValue.c_str() };
        mgr->Msg(SMGR_SET_VALUE, &rec);
        mgr->Release();
        _exit(0);
    }
    close(out[1]);
    close(err[1]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    auto drain = [](int fd) {
        std::string all;
        char buf[4096];
        for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;)
            all.append(buf, static_cast<size_t>(n));
        close(fd);
        return all;
    };
    const std::string logged = drain(out[0]), said = drain(err[0]);

    EXPECT_EQ(ReadFileBytes(file), before);
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        EXPECT_EQ(entry.path().filename(), "s.ini") << "no partial file is left";
        ++files;
    }
    EXPECT_EQ(files, 1u);
    const std::string line = "Settings not saved: " + file + " (File too large)\n";
    // Said once: on standard error, not again where the log prints.
    EXPECT_EQ(said, line);
    EXPECT_EQ(logged.find("Settings not saved"), std::string::npos) << logged;
}

// Something other than a file at the settings file's name (a folder, a FIFO, a socket) is
// never replaced, and a file over 4 MiB is neither read nor written over: each is said once, on
// standard error, naming the file and why.
TEST_F(SettingsTest, ANameThatIsNoFileOrTooLargeIsLeftAsItIsAndSaidOnce)
{
    const std::string file = tmp.file("s.ini");
    std::vector<std::pair<std::string, std::string>> cases; // kind, the line's start
    for (const char* kind : kNonFileKinds)
        cases.emplace_back(kind, "Settings not saved: " + file + " (");
    cases.emplace_back("over 4 MiB", "Settings not read and not saved, the file is over 4 MiB: " + file + "\n");
    const std::string big = "[A]\nx=1\n";
    for (const auto& [kind, start] : cases) {
        SCOPED_TRACE(kind);
        const bool regular = kind == "over 4 MiB";
        if (regular) {
            ASSERT_TRUE(WriteFileBytes(file, big));
            ASSERT_EQ(truncate(file.c_str(), (4 << 20) + 1), 0);
        } else {
            ASSERT_TRUE(MakeNonFile(kind, file));
        }
        OutputCapture out(tmp.file("stdout"));
        OutputCapture err(tmp.file("stderr"), STDERR_FILENO);
        Ref<ISettingsMgr> mgr = Open(file);
        Set(mgr.get(), L"A", L"x", L"2");
        mgr.reset();
        const std::string said = err.Text(), printed = out.Text();
        out.Stop();
        err.Stop();
        EXPECT_EQ(said.compare(0, start.size(), start), 0) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_EQ(printed.find("Settings"), std::string::npos) << printed;
        if (regular) {
            EXPECT_EQ(fs::file_size(file), (4u << 20) + 1);
            EXPECT_EQ(ReadFileBytes(file).substr(0, big.size()), big);
        } else {
            EXPECT_TRUE(IsNonFile(kind, file));
            EXPECT_EQ(said, start + NonFileReason(kind) + ")\n") << "the writer's reason is given";
        }
        fs::remove(file);
    }
}

TEST_F(SettingsTest, TheFolderIsMadeBeforeTheFileIsWritten)
{
    const std::string file = tmp.file("new/deeper/s.ini");
    Ref<ISettingsMgr> mgr = Open(file);
    Set(mgr.get(), L"A", L"x", L"1");
    EXPECT_EQ(Written(mgr, file), "[A]\nx=1\n");
}

} // namespace
