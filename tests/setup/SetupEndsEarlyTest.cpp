// The setup program on runs that end before anything is installed, headless: a package file
// that is no file ends at once on the failure page; a run that is refused or cancelled before
// the script's check passes leaves nothing of the package's, only Setup's own settings file and
// folders; a settings file that cannot be written is said, not lost silently.

#include "setup/app/SetupTexts.h"
#include "tests/setup/InstallFixture.h"
#include "tests/setup/SetupRun.h"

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

TEST_F(SetupEndsEarlyTest, ASettingsFileThatCannotBeWrittenIsSaidInTheLogAndOnStandardError)
{
    // No file may grow at all, as on a full disk: the settings written at the end are lost.
    SetupRun run;
    run.UseDemoPackage();
    run.shellBefore = "ulimit -f 0; ";
    SetupResult r = run.Run("wait-visible 811\nclick " + std::string(kCancel) + "\nwait-visible 881\n");
    EXPECT_EQ(r.status, 1) << r.out;
    const std::string line
        = "Settings not saved: " + run.Home() + "/.config/setup/settings.ini (File too large)\n";
    size_t said = 0;
    for (size_t at = 0; (at = r.out.find(line, at)) != std::string::npos; at += line.size())
        ++said;
    // Once in the log (standard output), once on standard error.
    EXPECT_EQ(said, 2u) << r.out;
    EXPECT_FALSE(fs::exists(run.Home() + "/.config/setup/settings.ini"));
}
