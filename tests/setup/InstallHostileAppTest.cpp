// Hostile packages through the real setup program, headless: each walks the wizard to Install
// and must end on the failure page (exit status 1) with a message that names the real path and
// the cause, nothing changed outside the install folder and no half-written file anywhere.

#include "tests/setup/InstallFixture.h"
#include "tests/setup/SetupRun.h"

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const char* kHead = "-  -  s  setup.png  @/banner.png\n"
                    "-  -  s  EULA.TXT   @/EULA.TXT\n"
                    "-  -  s  SETUP.RSC  @/SETUP.RSC\n"
                    "M  0  -  \"%InstallTo/Demo\"\n"
                    "F  0  s  first.txt  @/payload/README.txt\n";

// Every file, folder and link under root except the program's own settings and the install
// folder, which the run is allowed to change.
Tree Outside(const std::string& root)
{
    Tree all = ReadTreeAt(root);
    Tree out;
    for (const auto& [path, entry] : all) {
        if (!path.starts_with(".config") && !path.starts_with(".local/share")
            && !path.starts_with(".local/opt/Demo/") && path != ".local/opt/Demo")
            out[path] = entry;
    }
    return out;
}

// Walks the wizard to Install from a folder of its own, *started (created here), and closes
// the failure page: a name that expands to a relative path would land in that folder.
SetupResult RunFromOwnFolder(SetupRun& run, std::string* started)
{
    *started = run.tmp.file("started");
    fs::create_directories(*started);
    fs::path was = fs::current_path();
    fs::current_path(*started);
    SetupResult r = run.Run(On(810, kNext) + On(830, kNext) + On(850, kNext)
        + "wait-visible 880 20000\nclick " + kCancel + "\n");
    fs::current_path(was);
    return r;
}

} // namespace

class InstallHostileAppTest : public InstallTest { };

TEST_F(InstallHostileAppTest, EachEndsOnTheFailurePageWritingNothingOutsideTheInstallFolder)
{
    struct Case {
        const char* name;
        std::string items; // after the head
        std::function<void(const std::string& home)> plant;
        // The failure page's message; "<opt>" is the install folder. One that begins with
        // "Item " names a script fault, found when Install is pressed, before anything is
        // written: such a package is made without mkpack's checks, which refuse some of them.
        std::string message;
    };
    const std::vector<Case> cases = {
        { "a FIFO under J", "J 0 - pipe\n",
            [](const std::string& home) { mkfifo((home + "/.local/opt/Demo/pipe").c_str(), 0644); },
            "Cannot set the mode of: <opt>/pipe (not a regular file)" },
        { "a folder link below the root", "M 0 - lib\nF 0 s x.txt @/payload/README.txt\n",
            [](const std::string& home) {
                fs::create_directories(home + "/elsewhere");
                fs::create_directory_symlink(home + "/elsewhere", home + "/.local/opt/Demo/lib");
            },
            "Item 6 (lib): The install script names a path through a link that stands in the "
            "install folder: <opt>/lib" },
        { "$x.txt", "F 0 s $x.txt @/payload/README.txt\n", nullptr,
            "Item 6 ($x.txt): The install script names a path under the current document's folder "
            "(\"$\"), which the installer has none of: $x.txt" },
        { "a:b.txt", "F 0 s a:b.txt @/payload/README.txt\n", nullptr,
            "Item 6 (a:b.txt): The install script names a path with a drive letter or colon form "
            "(\"a:\"), which no folder here stands for: a:b.txt" },
        { "%Unknown/f", "F 0 s %Unknown/f @/payload/README.txt\n", nullptr,
            "Item 6 (%Unknown/f): The install script names a path under a named path that the "
            "installer does not know: %Unknown/f" },
        { "a shortcut whose folder is a file", "K 0 - \"Demo,first.txt\"\n",
            [](const std::string& home) { WriteFileBytes(home + "/Desktop", "a file"); },
            "Cannot make the desktop shortcut: Demo (to <opt>/first.txt)" },
        { "a shortcut field that climbs", "K 0 - \"Demo,../sh\"\n", nullptr,
            "Item 6 (Demo,../sh): The install script names a path that climbs with \"..\": ../sh" },
        { "a registration of a missing program", "P 0 - \"Demo,1.0,missing\"\n", nullptr,
            "Cannot register the program: Demo (<opt>/missing)" },
        { "a path too long once expanded",
            "M 0 - \"%InstallTo/Demo/" + std::string(240, 'd') + "\"\n", nullptr,
            "Item 6 (%InstallTo/Demo/" + std::string(240, 'd')
                + "): The install script names a path that is too long: <opt>/"
                + std::string(240, 'd') },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetupRun run;
        const std::string home = run.Home();
        const std::string opt = run.Installed() + "/Demo";
        fs::create_directories(opt);
        if (c.plant)
            c.plant(home);
        const bool scriptFault = c.message.starts_with("Item ");
        run.MakePackage(std::string(kHead) + c.items + "E 0 - \"\"\n", !scriptFault);
        Tree before = Outside(home);
        std::string started;
        SetupResult r = RunFromOwnFolder(run, &started);

        EXPECT_EQ(r.LastPage(), "failure") << r.out;
        EXPECT_EQ(r.status, 1);
        std::string message = c.message;
        if (size_t at = message.find("<opt>"); at != std::string::npos)
            message.replace(at, 5, opt);
        EXPECT_EQ(r.failures, std::vector<std::string> { message }) << r.out;
        EXPECT_EQ(Outside(home), before) << "changed outside the install folder";
        EXPECT_TRUE(fs::is_empty(started)) << "written where Setup started";
        for (const auto& [path, entry] : ReadTreeAt(home))
            EXPECT_EQ(path.find(".part"), std::string::npos) << "half-written: " << path;
        // The file before the hostile item is there, complete, unless the script was refused
        // whole; nothing else new.
        if (scriptFault)
            EXPECT_FALSE(fs::exists(opt + "/first.txt"));
        else
            EXPECT_EQ(ReadFileBytes(opt + "/first.txt"),
                ReadFileBytes(std::string(FWK_SETUP_DEMO) + "/payload/README.txt"));
    }
}

TEST_F(InstallHostileAppTest, AReplacedSetuidFileLosesItsSpecialBitsAndModesFollowTheUmask)
{
    // A setuid, setgid and sticky file stands where the package installs (F) and marks (J)
    // files; the package's own files never carry those bits, and 0755 is cut by the umask, for
    // the desktop entry too.
    SetupRun run;
    const std::string opt = run.Installed() + "/Demo";
    fs::create_directories(opt);
    for (const char* name : { "tool", "plain.txt" }) {
        WriteFileBytes(opt + "/" + name, "old");
        chmod((opt + "/" + name).c_str(), 07755);
    }
    run.MakePackage(std::string(kHead) + "F 0 s tool @/payload/bin/qolm-demo\n"
        + "F 0 s plain.txt @/payload/README.txt\nJ 0 - plain.txt\nG 0 s g.txt @/payload/README.txt\n"
        + "K 0 - \"Demo,tool\"\nE 0 - \"\"\n");
    umask(027); // Setup inherits it; the fixture puts the old one back
    SetupResult r = run.Run(On(810, kNext) + On(830, kNext) + On(850, kNext)
        + "wait-visible 870 20000\nclick " + kCancel + "\n");
    EXPECT_EQ(r.LastPage(), "finished") << r.out;
    auto mode = [&](const std::string& name) {
        struct stat st { };
        lstat((name[0] == '/' ? name : opt + "/" + name).c_str(), &st);
        return st.st_mode & 07777;
    };
    EXPECT_EQ(mode("tool"), 0750u);
    EXPECT_EQ(mode("plain.txt"), 0750u);
    EXPECT_EQ(mode("g.txt"), 0750u);
    EXPECT_EQ(mode(run.Home() + "/Desktop/Demo.desktop"), 0750u) << "the desktop entry";
}

TEST_F(InstallHostileAppTest, ScriptFaultsEndOnTheFailurePageWhenInstallIsPressedWritingNothing)
{
    // mkpack refuses such lists, naming the line; packed all the same, Setup finds the fault
    // when Install is pressed on the options page and writes nothing at all: not the items
    // before it, and not into the folder it was started from.
    std::string twenty = kDemoDataHead + std::string("M  0  -  \"%InstallTo/Demo\"\n");
    for (int i = 5; i < 20; ++i)
        twenty += "F  0  s  f" + std::to_string(i) + ".txt  @/payload/README.txt\n";
    twenty += "F  :  s  bad.txt  @/payload/README.txt\n";
    // The names that used to fail mid-run, after first.txt was written.
    const std::string head = kDemoDataHead + std::string("M  0  -  \"%InstallTo/Demo\"\n")
        + "F  0  s  first.txt  @/payload/README.txt\n";
    std::string cjk;
    for (int i = 0; i < 94; ++i)
        cjk += "\xe6\x96\x87"; // 286 bytes with ".txt"
    const struct {
        std::string list;
        std::string refused; // mkpack's line
        std::string message; // the failure page's
    } cases[] = {
        { kDemoDataHead + std::string("F  0  s  notes.txt  @/payload/README.txt\n")
                + "M  0  -  \"%InstallTo/Demo\"\nF  0  s  first.txt  @/payload/README.txt\n",
            "line 4: F item names a relative path before any folder: notes.txt",
            "Item 4 (notes.txt): The install script names a relative path before any folder: "
            "notes.txt" },
        { twenty, "line 20: F item has a bad option digit: :",
            "Item 20 (bad.txt): The install script has a bad option digit: bad.txt" },
        { head + "F  0  s  " + cjk + ".txt  @/payload/README.txt\n",
            "line 6: F item names a path with a folder or file name longer than 255 bytes: " + cjk + ".txt",
            "Item 6 (" + cjk + ".txt): The install script names a path with a folder or file name "
            "longer than 255 bytes: <opt>/" + cjk + ".txt" },
        { head + "F  0  s  \".\"  @/payload/README.txt\n",
            "line 6: F item names a path with a \".\" component: .",
            "Item 6 (.): The install script names a path with a \".\" component: ." },
        { head + "F  0  s  \"sub/\"  @/payload/README.txt\n",
            "line 6: F item names a path with an empty folder or file name: sub/",
            "Item 6 (sub/): The install script names a path with an empty folder or file name: sub/" },
        { head + "M  0  -  sub\nC  0  -  \"%InstallTo/Demo\"\nF  0  s  sub  @/payload/README.txt\n",
            "line 8: F item names as a file a folder it made: sub",
            "Item 8 (sub): The install script names as a file a folder it made: <opt>/sub" },
        { head + "M  0  -  first.txt\n", "line 6: M item names as a folder a file it wrote: first.txt",
            "Item 6 (first.txt): The install script names as a folder a file it wrote: "
            "<opt>/first.txt" },
        { head + "S  0  -  \"a/b,first.txt\"\n",
            "line 6: S item names a shortcut that cannot be a file's name: a/b,first.txt",
            "Item 6 (a/b,first.txt): The install script names a shortcut that cannot be a file's "
            "name: a/b" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refused);
        SetupRun run;
        std::string list = c.list + "E  0  -  \"\"\n";
        std::string demo = std::string(FWK_SETUP_DEMO) + "/";
        for (size_t at; (at = list.find("@/")) != std::string::npos;)
            list.replace(at, 2, demo);
        WriteFileBytes(run.tmp.file("refused.lst"), list);
        std::string cmd = std::string(FWK_MKPACK) + " '" + run.tmp.file("refused.dat") + "' '"
            + run.tmp.file("refused.lst") + "' 2>&1";
        FILE* p = popen(cmd.c_str(), "r");
        ASSERT_TRUE(p);
        char buf[4096] = {};
        std::string said(buf, fread(buf, 1, sizeof buf - 1, p));
        EXPECT_EQ(WEXITSTATUS(pclose(p)), 1);
        EXPECT_NE(said.find(c.refused), std::string::npos) << said;

        run.MakePackage(c.list + "E  0  -  \"\"\n", false);
        std::string started;
        SetupResult r = RunFromOwnFolder(run, &started);
        EXPECT_EQ(r.LastPage(), "failure") << r.out;
        EXPECT_EQ(r.status, 1);
        std::string message = c.message;
        if (size_t at = message.find("<opt>"); at != std::string::npos)
            message.replace(at, 5, run.Installed() + "/Demo");
        EXPECT_EQ(r.failures, std::vector<std::string> { message }) << r.out;
        EXPECT_FALSE(fs::exists(run.Installed())) << "written before the fault was found";
        EXPECT_TRUE(fs::is_empty(started)) << "written where Setup started";
    }
}
