// The setup program on runs that end before anything is installed, headless: a package file
// that is no file ends at once on the failure page; a run that is refused or cancelled before
// the script's check passes leaves nothing of the package's, only Setup's own settings file and
// folders; a settings or log file that cannot be written is said once, not lost silently, and
// nothing but a file at its name is replaced.

#include "setup/app/SetupTexts.h"
#include "tests/setup/InstallFixture.h"
#include "tests/setup/SetupRun.h"
#include "tests/support/NonFiles.h"

#include <chrono>
#include <filesystem>
#include <set>
#include <sys/stat.h>

namespace fs = std::filesystem;

class SetupEndsEarlyTest : public InstallTest { };

TEST_F(SetupEndsEarlyTest, APackageThatIsNoFileOpensTheFailurePageAtOnce)
{
    // A FIFO would hold an open that waits for a writer for ever.
    const std::wstring unreadable = SetupTexts::kUnreadablePackage;
    const std::string message = NarrowName((unreadable + L"not a regular file).").c_str());
    for (const char* kind : { "fifo", "folder" }) {
        SCOPED_TRACE(kind);
        SetupRun run;
        const std::string package = run.App() + "/setup.dat";
        if (std::string(kind) == "fifo")
            ASSERT_EQ(mkfifo(package.c_str(), 0644), 0);
        else
            fs::create_directories(package);
        run.shellBefore = "timeout -s KILL 10 ";
        const auto start = std::chrono::steady_clock::now();
        SetupResult r = run.Run("wait-visible 881\nclick " + std::string(kCancel) + "\n");
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_EQ(r.pages, std::vector<std::string> { "failure" });
        ASSERT_FALSE(r.failures.empty()) << r.out;
        EXPECT_EQ(r.failures[0], message);
    }
}

TEST_F(SetupEndsEarlyTest, ARunEndedBeforeTheCheckPassesLeavesOnlySetupsOwnFiles)
{
    // The demo package's texts name its data folders (string 387, "/QolmDemo"); neither is made
    // when the check at Install refuses the script, nor when the options page is cancelled.
    const std::string install = "M 0 - \"%InstallTo/Broken\"\nF 0 s README.txt @/payload/README.txt\n";
    const struct {
        const char* name;
        std::string script;
        std::string walk;
    } cases[] = {
        { "refused", install + "Q 0 - nothing\nE 0 - \"\"\n",
            On(810, kNext) + On(830, kNext) + On(850, kNext) },
        { "cancelled", install + "E 0 - \"\"\n", On(810, kNext) + On(830, kNext) + On(850, kCancel) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetupRun run;
        run.MakePackage(std::string(kDemoDataHead) + c.script, false);
        SetupResult r = run.Run(c.walk + "wait-visible 881 20000\n");
        EXPECT_EQ(r.LastPage(), "failure") << r.out;
        EXPECT_EQ(r.status, 1);
        std::set<std::string> left;
        for (const auto& [path, entry] : ReadTreeAt(run.Home()))
            left.insert(entry.type + std::string(" ") + path);
        const std::set<std::string> own { "d .config", "d .config/setup", "f .config/setup/settings.ini",
            "d .local", "d .local/share", "d .local/share/setup" };
        EXPECT_EQ(left, own);
    }
}

TEST_F(SetupEndsEarlyTest, ASettingsOrLogFileThatCannotBeWrittenIsSaidOnceAndNothingIsReplaced)
{
    // No file may grow at all, as on a full disk: the settings written at the end are lost. A
    // FIFO or a socket at the settings file's name or the log file's name stays as it is.
    struct Case {
        std::string name;
        std::string kind;  // what stands at the name; empty: nothing
        bool logFile;      // the name is the log file's, else the settings file's
        std::string shell; // before the program
    };
    std::vector<Case> cases { { "a full disk", "", false, "ulimit -f 0; " } };
    for (const char* kind : { "fifo", "socket" }) {
        cases.push_back({ std::string(kind) + " at settings.ini", kind, false, "" });
        cases.push_back({ std::string(kind) + " at the log file", kind, true, "" });
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetupRun run;
        run.UseDemoPackage();
        run.shellBefore = c.shell + "timeout -s KILL 20 ";
        const std::string settings = run.Home() + "/.config/setup/settings.ini";
        const std::string logFile = run.Home() + "/Desktop/run.txt";
        const std::string target = c.logFile ? logFile : settings;
        fs::create_directories(run.Home() + "/.config/setup");
        fs::create_directories(run.Home() + "/Desktop");
        if (c.logFile) {
            ASSERT_TRUE(WriteFileBytes(run.Home() + "/Desktop/log.ini", "%Desktop/run.txt\n"));
        }
        if (!c.kind.empty()) {
            ASSERT_TRUE(MakeNonFile(c.kind, target));
        }
        SetupResult r = run.Run("wait-visible 811\nclick " + std::string(kCancel) + "\nwait-visible 881\n");
        EXPECT_EQ(r.status, 1) << r.out;
        const std::string start = (c.logFile ? "Log file cannot be written: " : "Settings not saved: ") + target;
        const std::string line = start + " (" + (c.kind.empty() ? "File too large" : NonFileReason(c.kind)) + ")\n";
        size_t said = 0;
        for (size_t at = 0; (at = r.out.find(start, at)) != std::string::npos; at += start.size()) {
            ++said;
            EXPECT_EQ(r.out.compare(at, line.size(), line), 0) << r.out;
        }
        // Once, on standard error: not again where the log prints.
        EXPECT_EQ(said, 1u) << r.out;
        if (c.kind.empty()) {
            EXPECT_FALSE(fs::exists(target));
        } else {
            EXPECT_TRUE(IsNonFile(c.kind, target));
        }
    }
}
