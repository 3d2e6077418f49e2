// mkpack and the installer agree on every package: a list that mkpack packs installs to the
// finished page with each file where its name says, and a list that mkpack refuses, packed all
// the same (--unchecked), ends the real setup program on its failure page before anything of the
// package is written. Each row is one list; the rows run a few at a time, each with its own
// program copy and home folder.

#include "tests/setup/SetupRun.h"
#include "tests/setup/InstallFixture.h"

#include <future>

namespace agreement {

enum class Verdict { Installs, RefusedAtStart, RefusedAtInstall };

struct Row {
    std::string name;
    std::string items; // after the data items; "@/" is the demo's source folder
    Verdict verdict;
    std::vector<std::string> files = {}; // below the home folder, for a row that installs
};

// The install folder and a first file, as most rows begin.
const std::string kDemo = "M 0 - \"%InstallTo/Demo\"\nF 0 s first.txt @/payload/README.txt\n";
const std::string kFile = " @/payload/README.txt\n";
const std::string kOpt = ".local/opt/Demo/";

std::string Cjk(int characters)
{
    std::string out;
    for (int i = 0; i < characters; ++i)
        out += "\xe6\x96\x87"; // U+6587, 3 bytes
    return out;
}

std::vector<Row> Rows()
{
    return {
        // Paths folded as the path expansion folds them, each file where its name says.
        { "a folder with a trailing slash", kDemo + "M 0 - sub/\nF 0 s in.txt" + kFile,
            Verdict::Installs, { kOpt + "first.txt", kOpt + "sub/in.txt" } },
        { "a file with ./", kDemo + "F 0 s ./dot.txt" + kFile, Verdict::Installs,
            { kOpt + "dot.txt" } },
        { "a folder with //", kDemo + "M 0 - \"a//b\"\nF 0 s in.txt" + kFile, Verdict::Installs,
            { kOpt + "a/b/in.txt" } },
        { "a folder with /./", kDemo + "M 0 - \"a/./b\"\nF 0 s in.txt" + kFile, Verdict::Installs,
            { kOpt + "a/b/in.txt" } },
        { "a registration of the root", kDemo + "P 0 - \"f1,f2,/\"\n", Verdict::Installs,
            { kOpt + "first.txt" } },
        { "a named path with //",
            kDemo + "M 0 - sub\nC 0 - \"%InstallTo//Demo\"\nF 0 s back.txt" + kFile,
            Verdict::Installs, { kOpt + "back.txt" } },
        { "a shortcut target with a trailing slash", kDemo + "M 0 - sub\nK 0 - \"Demo,sub/\"\n",
            Verdict::Installs, { "Desktop/Demo.desktop" } },
        // Folders the machine holds before the install, and folders removed and made again.
        { "C into the home folder", kDemo + "C 0 - \"%Home\"\nF 0 s home.txt" + kFile,
            Verdict::Installs, { "home.txt" } },
        { "a folder removed and made again",
            kDemo + "M 0 - gone\nC 0 - \"%InstallTo/Demo\"\nD 0 - gone\nM 0 - gone\nF 0 s in.txt" + kFile,
            Verdict::Installs, { kOpt + "gone/in.txt" } },
        { "a file where a folder was removed",
            kDemo + "M 0 - gone\nC 0 - \"%InstallTo/Demo\"\nD 0 - gone\nF 0 s gone" + kFile,
            Verdict::Installs, { kOpt + "gone" } },
        { "names the run takes",
            kDemo + "F 0 s " + Cjk(85) + kFile + "M 0 - gone\nD 0 - gone\nF 0 s gone" + kFile
                + "M 0 - lib\nM 0 - \"%InstallTo/Demo/lib\"\nC 0 - \"%InstallTo/Demo\"\n"
                + "F 0 s lib/x" + kFile + "K 0 - \"Qolm Demo,lib/x\"\nS 0 - \""
                + std::string(247, 's') + ",lib/x\"\n",
            Verdict::Installs, { kOpt + Cjk(85), kOpt + "gone/gone", kOpt + "lib/x" } },
        // Option boxes: one per digit; a command whose digit has no box never runs.
        { "boxes one and two", "X 1 - one\nY 2 - two\n" + kDemo + "F 1 s one.txt" + kFile
                + "F 2 s two.txt" + kFile,
            Verdict::Installs, { kOpt + "one.txt" } },
        { "a command without a box", kDemo + "F 5 z $x.txt" + kFile, Verdict::Installs,
            { kOpt + "first.txt" } },
        { "a second X for a digit", "X 1 - one\nX 1 - again\n" + kDemo,
            Verdict::RefusedAtStart },
        { "a Y after an X for a digit", "X 1 - one\nY 1 - again\n" + kDemo,
            Verdict::RefusedAtStart },
        // Names that expand to no full path.
        { "$x.txt", kDemo + "F 0 z $x.txt" + kFile, Verdict::RefusedAtInstall },
        { "%Unknown/a.txt", kDemo + "F 0 z %Unknown/a.txt" + kFile, Verdict::RefusedAtInstall },
        { "a:b.txt", kDemo + "F 0 z a:b.txt" + kFile, Verdict::RefusedAtInstall },
        { "a leading backslash", kDemo + "M 0 - \"\\x\"\n", Verdict::RefusedAtInstall },
        // Folders that are not there to enter or to write into.
        { "C below the install folder, not made",
            kDemo + "C 0 - \"%InstallTo/Demo/Nope\"\n", Verdict::RefusedAtInstall },
        { "C below a named path, not made", kDemo + "C 0 - \"%InstallTo/Nope\"\n",
            Verdict::RefusedAtInstall },
        { "F below a named path, not made", kDemo + "F 0 s \"%Home/Nope/x.txt\"" + kFile,
            Verdict::RefusedAtInstall },
        { "C into a removed folder",
            kDemo + "M 0 - gone\nC 0 - \"%InstallTo/Demo\"\nD 0 - gone\nC 0 - gone\n",
            Verdict::RefusedAtInstall },
        { "F into a folder not made", kDemo + "F 0 s sub/x.txt" + kFile,
            Verdict::RefusedAtInstall },
        // File names, components, lengths, shortcuts.
        { "F .", kDemo + "F 0 s \".\"" + kFile, Verdict::RefusedAtInstall },
        { "F sub/", kDemo + "F 0 s \"sub/\"" + kFile, Verdict::RefusedAtInstall },
        { "F sub/.", kDemo + "F 0 s \"sub/.\"" + kFile, Verdict::RefusedAtInstall },
        { "a file name of 286 bytes", kDemo + "F 0 s " + Cjk(94) + ".txt" + kFile,
            Verdict::RefusedAtInstall },
        { "a folder name of 256 bytes",
            kDemo + "M 0 - \"%InstallTo/" + std::string(256, 'd') + "\"\n",
            Verdict::RefusedAtInstall },
        // Too long on any machine (one that only the install folder's length makes too long
        // mkpack cannot know of).
        { "a path too long once expanded",
            kDemo + "M 0 - \"%InstallTo/Demo/" + std::string(120, 'd') + "/"
                + std::string(140, 'd') + "\"\n",
            Verdict::RefusedAtInstall },
        { "a shortcut name with a slash", kDemo + "S 0 - \"a/b,first.txt\"\n",
            Verdict::RefusedAtInstall },
        { "an empty shortcut name", kDemo + "K 0 - \",first.txt\"\n", Verdict::RefusedAtInstall },
        { "a path that climbs", kDemo + "F 0 s \"a/../b\"" + kFile, Verdict::RefusedAtInstall },
        { "a control character", kDemo + "F 0 s \"a\x1b.txt\"" + kFile,
            Verdict::RefusedAtInstall },
        { "a relative name before any folder", "F 0 s notes.txt" + kFile + kDemo,
            Verdict::RefusedAtInstall },
        { "a bad option digit", kDemo + "F : s bad.txt" + kFile, Verdict::RefusedAtInstall },
        // A file where the script made a folder, a folder where it wrote a file.
        { "a file over a folder made",
            kDemo + "M 0 - sub\nC 0 - \"%InstallTo/Demo\"\nF 0 s sub" + kFile,
            Verdict::RefusedAtInstall },
        { "a file over the install folder's parent", kDemo + "F 0 s \"%InstallTo\"" + kFile,
            Verdict::RefusedAtInstall },
        { "a folder over a file written", kDemo + "M 0 - first.txt\n", Verdict::RefusedAtInstall },
        { "a file below a file written",
            kDemo + "G 0 s \"%InstallTo/Demo/first.txt/x\"" + kFile, Verdict::RefusedAtInstall },
    };
}

std::string WithDemo(std::string list)
{
    const std::string demo = std::string(FWK_SETUP_DEMO) + "/";
    for (size_t at; (at = list.find("@/")) != std::string::npos;)
        list.replace(at, 2, demo);
    return list;
}

// The exit status of mkpack on the list, checked.
int PackChecked(SetupRun& run, const std::string& list, std::string& said)
{
    WriteFileBytes(run.tmp.file("checked.lst"), list);
    std::string cmd = std::string("'") + FWK_MKPACK + "' '" + run.tmp.file("checked.dat") + "' '"
        + run.tmp.file("checked.lst") + "' 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p)
        return -1;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;)
        said.append(buf, n);
    int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// One row through mkpack and through the setup program; the failures in text, empty when both
// gave the row's verdict.
std::string RunRow(const Row& row)
{
    std::ostringstream fail;
    SetupRun run;
    const std::string list = WithDemo(std::string(kDemoDataHead) + row.items + "E 0 - \"\"\n");
    std::string said;
    const int packed = PackChecked(run, list, said);
    const bool installs = row.verdict == Verdict::Installs;
    if (packed != (installs ? 0 : 1))
        fail << "mkpack exit " << packed << ": " << said << "\n";

    run.MakePackage(list, false);
    const std::string walk = row.verdict == Verdict::RefusedAtStart
        ? ""
        : On(810, kNext) + On(830, kNext) + On(850, kNext);
    SetupResult r = run.Run(walk + (installs ? "wait-visible 870 20000\n" : "wait-visible 880 20000\n")
        + "click " + kCancel + "\n");
    if (r.status != (installs ? 0 : 1) || r.LastPage() != (installs ? "finished" : "failure"))
        fail << "setup exit " << r.status << " on the page " << r.LastPage() << ":\n" << r.out;

    const Tree home = ReadTreeAt(run.Home());
    if (installs) {
        const std::string payload = ReadFileBytes(std::string(FWK_SETUP_DEMO) + "/payload/README.txt");
        for (const std::string& file : row.files) {
            auto it = home.find(file);
            if (it == home.end() || it->second.type != 'f'
                || (!file.ends_with(".desktop") && it->second.bytes != payload))
                fail << "not installed as named: " << file << "\n";
        }
    } else {
        // Only the program's own settings, log and data folders.
        for (const auto& [path, entry] : home) {
            if (!path.starts_with(".config") && path != ".local" && path != ".local/share"
                && !path.starts_with(".local/share/setup"))
                fail << "written though refused: " << path << "\n";
        }
    }
    return fail.str();
}

} // namespace agreement

TEST(ScriptAgreement, MkPackAndSetupGiveEveryListTheSameVerdict)
{
    using namespace agreement;
    const std::vector<Row> rows = Rows();
    // A few rows at a time: each run mostly waits for its wizard's pages.
    constexpr size_t kAtOnce = 4;
    std::vector<std::string> failures(rows.size());
    for (size_t first = 0; first < rows.size(); first += kAtOnce) {
        std::vector<std::future<std::string>> running;
        for (size_t i = first; i < std::min(rows.size(), first + kAtOnce); ++i)
            running.push_back(std::async(std::launch::async, RunRow, std::cref(rows[i])));
        for (size_t i = 0; i < running.size(); ++i)
            failures[first + i] = running[i].get();
    }
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(failures[i], "") << rows[i].name;
}
