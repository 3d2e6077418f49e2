// Start-up and shutdown: the release order of shutdown, and whole runs of a headless program
// (InitConApp) in several install layouts, each in its own process, read back through the
// named-path report it prints.

#include "tests/fwkc/system/CSystemMacFixture.h"

#include "fwkc/sdk/IDbObject.h"
#include "fwkc/sdk/IMsgQueue.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Stands in a slot during shutdown: records the notices it gets and its release, and passes
// everything on to the service it wraps (if any).
class SlotSpy : public IMObject {
public:
    // Keeps a reference to the caller's list, which must outlive the spy because shutdown writes
    // to it. A null inner stands for an empty slot, so even an empty slot shows when shutdown
    // reaches it.
    SlotSpy(std::vector<std::string>& events, unsigned int slot, IMObject* inner)
        : m_events(events)
        , m_slot(slot)
        , inner(inner)
    {
    }
    // A notice comes either directly or wrapped in a DBOBJECT_SEND_IMMEDIATE record, so both forms
    // are looked for. The entry is made before the message is passed on, which keeps the list in
    // order of arrival even if the inner service sends notices of its own.
    MRESULT Msg(unsigned int msg, void* param) override
    {
        if (msg == SYSTEM_SHUTDOWN_NOTICE)
            m_events.push_back("notice " + std::to_string(m_slot));
        if (msg == DBOBJECT_SEND_IMMEDIATE
            && static_cast<MSGS_DbSendMsg*>(param)->msg == SYSTEM_SHUTDOWN_NOTICE)
            m_events.push_back("notice children of " + std::to_string(m_slot));
        return SendMsg(inner, msg, param);
    }
    // Writes its entry first, then releases the wrapped service and deletes itself. The spy must
    // therefore come from new, and its pointer in the test's map is dead from here on.
    MRESULT Release() override
    {
        m_events.push_back("release " + std::to_string(m_slot));
        if (inner)
            inner->Release();
        delete this;
        return 0;
    }

private:
    std::vector<std::string>& m_events;
    unsigned int m_slot;

public:
    IMObject* inner;
};

using CSystemMacStartup = SystemTest;

TEST_F(CSystemMacStartup, EveryCoreServiceIsInItsSlotAndNoWindowLayerServiceIs)
{
    const unsigned int core[]
        = { GP_SYSTEM, GP_SERVICES, GP_SETTINGS_MGR, GP_LOG_MGR, GP_DB_ROOT, GP_LIST_CONTROLS,
              GP_LIST_XP_PLUGINS, GP_MAIN_QUEUE, GP_XP_MGR, GP_ENUM_MGR, GP_PALETTE_MGR,
              GP_CURVE_GEN, GP_ATR_MGR, GP_PACK_MGR, GP_RSC_MGR, GP_METADATA_MGR,
              GP_SOURCE_SCANNER, GP_SCRIPT_PLAYER, GP_HANDLE_TABLE, GP_TIME_MGR };
    for (unsigned int slot : core)
        EXPECT_NE(GPObj(slot), nullptr) << "slot " << slot;
    EXPECT_EQ(GPObj(GP_SYSTEM), sys);
    // The window layer and the application make these; a headless start leaves them empty.
    for (unsigned int slot : { GP_APP, GP_WINMGR, GP_DOC_MGR, GP_KEY_TARGET, GP_OPTIONAL_21,
             GP_OPTIONAL_35, GP_TOOLTIP_SHOWN })
        EXPECT_EQ(GPObj(slot), nullptr) << "slot " << slot;
    EXPECT_EQ(Send(SYSTEM_GET_ERROR), 0);
    EXPECT_EQ(Send(SYSTEM_IS_SHUTTING_DOWN), 0);
}

using CSystemMacShutdown = SystemTest;

TEST_F(CSystemMacShutdown, NoticesThenReleasesInTheFixedOrderAndTheSystemGoesLast)
{
    std::vector<std::string> events;
    // The order in this list does not matter, as the shutdown decides the order of the events. Of
    // the 23 slots, 20 are released, while 24, 8 and 72 only get a notice; slots 3 and 0 get both,
    // which makes 25 entries.
    const unsigned int watched[]
        = { 14, 24, 3, 8, 72, 0, 59, 35, 21, 30, 6, 23, 5, 90, 48, 32, 57, 34, 28, 12, 4, 7, 2 };
    std::map<unsigned int, SlotSpy*> spies;
    for (unsigned int slot : watched) {
        spies[slot] = new SlotSpy(events, slot, GPObj(slot));
        SetSlot(slot, spies[slot]);
    }

    Send(SYSTEM_SHUTDOWN);

    const std::vector<std::string> expected = {
        "release 14",
        "notice 24",
        "notice 3",
        "notice 8",
        "notice children of 72",
        "notice 0",
        "release 59",
        "release 0",
        "release 35",
        "release 21",
        "release 3",
        "release 30",
        "release 6",
        "release 23",
        "release 5",
        "release 90",
        "release 48",
        "release 32",
        "release 57",
        "release 34",
        "release 28",
        "release 12",
        "release 4",
        "release 7",
        "release 2",
    };
    EXPECT_EQ(events, expected);
    EXPECT_EQ(GPObj(GP_SYSTEM), nullptr);
    EXPECT_NE(GPObj(GP_DB_ROOT), nullptr);

    // Key target, document manager and the extension list are told, not released.
    for (unsigned int slot : { 24u, 8u, 72u }) {
        // The service goes back first, because deleting the spy leaves the inner object alone and
        // the slot would otherwise keep a dead pointer.
        SetSlot(slot, spies[slot]->inner);
        delete spies[slot];
    }
}

// A record left in the main queue holds its target; shutdown drops it while the services that
// the target's destructor uses are still in their slots.
TEST_F(CSystemMacShutdown, RecordsLeftInTheMainQueueGoBeforeTheServices)
{
    // Looks at the slots at the moment it is destroyed and stores the result through the pointer.
    // The flag starts as false, so the test also fails if shutdown never destroys the object.
    struct Waiting : IMObject {
        bool* servicesAtEnd;
        explicit Waiting(bool* flag)
            : servicesAtEnd(flag)
        {
        }
        ~Waiting() override { *servicesAtEnd = GPObj(GP_SERVICES) && GPObj(GP_LOG_MGR) && GPObj(GP_SETTINGS_MGR); }
    };
    bool servicesAtEnd = false;
    auto* waiting = new Waiting(&servicesAtEnd);
    // Posting comes before the release below; released first, the object would die before the
    // queue could hold it.
    MSGS_MsgQueuePost post { waiting, MSG_APP_BASE, 0, nullptr };
    ASSERT_EQ(GPSend(GP_MAIN_QUEUE, MSGQUEUE_POST, &post), 1);
    waiting->Release(); // the queue holds the only reference now

    Send(SYSTEM_SHUTDOWN);
    EXPECT_TRUE(servicesAtEnd);
}

// --- Whole runs of the probe program -------------------------------------------------------

struct ProbeRun {
    std::string out;
    // Stays -1 when no pipe could be made. Its low seven bits are all ones, which WIFEXITED does
    // not take for a normal exit, so the caller's first check fails.
    int status = -1;
};

ProbeRun RunProbe(const std::string& exe, const std::vector<std::string>& environment)
{
    std::vector<char*> envp;
    for (const std::string& e : environment)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    char* argv[] = { const_cast<char*>(exe.c_str()), nullptr };

    ProbeRun run;
    int fds[2];
    if (pipe(fds) != 0)
        return run;
    pid_t pid = fork();
    // Standard output becomes the pipe, and the child then closes both original ends. If execve
    // fails, _exit leaves without running the parent's exit handlers or flushing its copied
    // buffers, and 127 shows up as a failed run.
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        execve(exe.c_str(), argv, envp.data());
        _exit(127);
    }
    // Without this the parent itself would hold a write end open and the read loop would never see
    // the end of the output.
    close(fds[1]);
    char buf[4096];
    ssize_t n;
    // Reading finishes before the wait: a child with more output than the pipe holds would block
    // in its write and never exit.
    while ((n = read(fds[0], buf, sizeof buf)) > 0)
        run.out.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    waitpid(pid, &run.status, 0);
    return run;
}

// The "%Name = value" lines of the report.
std::map<std::string, std::string> ReportOf(const std::string& out)
{
    std::map<std::string, std::string> paths;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        // Splits at the first separator: in "%Home = /t" it is found at 5, so the key is %Home and
        // the value begins at 5 + 3 = 8. Other output lines, such as error=0 services=1, lack the
        // percent sign and are skipped.
        size_t eq = line.find(" = ");
        if (line.starts_with("%") && eq != std::string::npos)
            paths[line.substr(0, eq)] = line.substr(eq + 3);
    }
    return paths;
}

struct Layout {
    const char* name;
    const char* programDir; // below the temporary folder
    const char* debugIniDir; // null: no debug.ini
    bool debug;
    bool xdg; // XDG variables and a user-dirs.dirs file
    // Expected values; {T} stands for the temporary folder, {H} for the home folder.
    std::vector<std::pair<std::string, std::string>> paths;
};

// The case as test output names it.
void PrintTo(const Layout& c, std::ostream* os)
{
    *os << c.name;
}

class CSystemMacStartupRun : public ::testing::TestWithParam<Layout> { };

// Replaces every marker, searching from the front after each one, so neither folder may contain
// its own marker. With t as /tmp/x, {T}/app becomes /tmp/x/app.
std::string Expand(std::string s, const std::string& t, const std::string& h)
{
    for (size_t at; (at = s.find("{T}")) != std::string::npos;)
        s.replace(at, 3, t);
    for (size_t at; (at = s.find("{H}")) != std::string::npos;)
        s.replace(at, 3, h);
    return s;
}

TEST_P(CSystemMacStartupRun, InitConAppStartsAndShutsDownTheCoreWithTheLayoutsPaths)
{
    const Layout& layout = GetParam();
    TempDir tmp;
    const std::string t = tmp.path();
    const std::string h = t + "/h\xc3\xb4me\xf0\x9f\x98\x80"; // UTF-8 in the home folder
    fs::create_directories(h);
    fs::create_directories(t + "/" + layout.programDir);
    std::string exe = t + "/" + layout.programDir + "/sysprobe";
    fs::copy_file(FWK_SYSPROBE, exe);
    // An empty file is enough: the mode depends on where debug.ini lies, not on what it holds.
    if (layout.debugIniDir)
        WriteFileBytes(t + "/" + layout.debugIniDir + "/debug.ini", "");

    // These replace the whole environment, so XDG settings of the user who runs the tests cannot
    // reach the probe.
    std::vector<std::string> environment = { "HOME=" + h, "PATH=/usr/bin:/bin" };
    if (layout.xdg) {
        environment.push_back("XDG_DATA_HOME=" + t + "/data");
        environment.push_back("XDG_CONFIG_HOME=" + t + "/conf");
        fs::create_directories(t + "/conf");
        WriteFileBytes(t + "/conf/user-dirs.dirs",
            "# xdg-user-dirs\nXDG_DESKTOP_DIR=\"$HOME/Bureau\"\n"
            "XDG_DOCUMENTS_DIR=\""
                + t + "/docs\"\n");
    }

    ProbeRun run = RunProbe(exe, environment);
    ASSERT_TRUE(WIFEXITED(run.status)) << run.out;
    EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.out;
    EXPECT_NE(run.out.find("error=0 services=1\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("Using debug paths.\n\n") != std::string::npos, layout.debug) << run.out;

    std::map<std::string, std::string> paths = ReportOf(run.out);
    // Counted before the look-ups, because operator[] adds an empty entry for a name that is
    // absent.
    EXPECT_EQ(paths.size(), 13u) << run.out;
    EXPECT_EQ(paths["%AppPath"], exe);
    EXPECT_EQ(paths["%Home"], h);
    EXPECT_EQ(paths["%InstallTo"], h + "/.local/opt");
    EXPECT_EQ(paths["%StartMenu"], "%StartMenu");
    EXPECT_EQ(paths["%Fonts"], paths["%RscPath"]);
    for (const auto& [name, value] : layout.paths)
        EXPECT_EQ(paths[name], Expand(value, t, h)) << name;
    // In the debug layouts the data folder is the one holding debug.ini, which this test made
    // itself, so its existence would prove nothing.
    if (!layout.debug) {
        EXPECT_TRUE(fs::is_directory(paths["%AppData"])) << "data folder made";
        EXPECT_TRUE(fs::is_directory(paths["%UserAppData"])) << "data folder made";
    }

    // Shutdown released the log manager, then the system object cleared its slot.
    size_t released = run.out.find("log manager released\n");
    size_t after = run.out.find("after quit: system=0 services=0\n");
    // A line that is not found gives npos, the largest value, so the comparison alone would pass
    // if only the second line were absent.
    EXPECT_NE(released, std::string::npos) << run.out;
    EXPECT_NE(after, std::string::npos) << run.out;
    EXPECT_LT(released, after);
}

// The debug cases differ in where debug.ini lies: with it two folders up, the logical path and the
// data folder move to p while %InstalledAt stays at p/q/r. Below Applications the same file has no
// effect. In the bundle, %BundleName is the .app folder and %InstalledAt its parent, A/B, although
// the program lies deeper.
INSTANTIATE_TEST_SUITE_P(Layouts, CSystemMacStartupRun,
    ::testing::Values(Layout { "DebugIniBesideTheProgram", "app", "app", true, false,
                          { { "%BundleName", "{T}/app/sysprobe" }, { "%InstalledAt", "{T}/app" },
                              { "%LogicalPgmPath", "{T}/app" }, { "%AppData", "{T}/app" },
                              { "%UserAppData", "{T}/app" }, { "%Documents", "{T}/app" },
                              { "%Desktop", "{H}/Desktop" }, { "%RscPath", "{T}/app/rsc" } } },
        Layout { "DebugIniTwoFoldersUp", "p/q/r", "p", true, false,
            { { "%InstalledAt", "{T}/p/q/r" }, { "%LogicalPgmPath", "{T}/p" },
                { "%AppData", "{T}/p" }, { "%RscPath", "{T}/p/rsc" } } },
        Layout { "UnderApplicationsNeverDebug", "Applications/x", "Applications/x", false, false,
            { { "%LogicalPgmPath", "{T}/Applications/x" }, { "%AppData", "{H}/.local/share/sysprobe" },
                { "%UserAppData", "{H}/.config/sysprobe" }, { "%Documents", "{H}/Documents" },
                { "%RscPath", "{H}/.local/share/sysprobe/rsc" } } },
        Layout { "BundleLayout", "A/B/Setup.app/Contents/MacOS", nullptr, false, false,
            { { "%BundleName", "{T}/A/B/Setup.app" }, { "%InstalledAt", "{T}/A/B" },
                { "%LogicalPgmPath", "{T}/A/B/Setup.app/Contents/MacOS" } } },
        Layout { "XdgFolders", "bin", nullptr, false, true,
            { { "%LogicalPgmPath", "{T}/bin" }, { "%AppData", "{T}/data/sysprobe" },
                { "%UserAppData", "{T}/conf/sysprobe" }, { "%Desktop", "{H}/Bureau" },
                { "%Documents", "{T}/docs" }, { "%RscPath", "{T}/data/sysprobe/rsc" } } }),
    [](const ::testing::TestParamInfo<Layout>& info) { return std::string(info.param.name); });

} // namespace
