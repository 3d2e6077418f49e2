// Installing a package against unpacking the same files with the tools a user would otherwise
// run. Two real trees, each copied into a work folder: the shared libraries of
// /usr/lib/x86_64-linux-gnu and the files of /usr/share/doc, about 100 MiB in 1,500 files; and
// a package of many items, 5,000 headers of /usr/include (about 40 MiB). From each the benchmark
// makes an install package (mkpack, every file deflated), a zip (zip -r) and a gzipped tar, then
// runs, in interleaved rounds, each as a whole process into an emptied folder:
//   the real setup program, headless, clicked through its wizard by an event script
//   the same program on a package that holds only the wizard's data (its fixed cost)
//   unzip -o -q tree.zip -d DEST        tar xzf tree.tgz -C DEST
// Every run's output is compared with the tree (diff -r). It prints the median wall time and the
// peak resident memory of each, and the ratios ours / unzip and ours / tar, with and without the
// wizard's fixed cost.
// Last, the memory of the script's check: 40,000 empty files in 40 folders, installed under a
// home folder as it is and under one 150 characters deeper; it prints the setup program's peak
// memory for each against the figures before the check kept its names as a tree (47 and 90 MiB)
// and the goal (under 32 MiB).
//
//   bench_install [FOLDER] [MiB]   (work files go into a new folder under FOLDER, /tmp by
//                                   default, removed at the end; MiB is the first tree's size,
//                                   100; the second is 0.4 of it)

#include "bench/BenchTree.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <set>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;
using namespace benchtree;

namespace {

struct RunFigures {
    double seconds = -1;
    double peakMiB = 0;
};

// Runs argv as a process of its own, with env added to an empty environment, and measures
// it from spawn to exit; seconds is -1 when it did not exit with status 0.
RunFigures Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env)
{
    std::vector<char*> argv, envp;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    RunFigures f;
    auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int status = 0;
    struct rusage use { };
    bool ok = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0
        && wait4(pid, &status, 0, &use) == pid;
    auto end = std::chrono::steady_clock::now();
    posix_spawn_file_actions_destroy(&actions);
    if (ok && WIFEXITED(status) && WEXITSTATUS(status) == 0)
        f.seconds = std::chrono::duration<double>(end - start).count();
    f.peakMiB = use.ru_maxrss / 1024.0;
    return f;
}

bool PlainName(const std::string& name)
{
    return std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || std::strchr("._+-/", c);
    });
}

// Copies files into a benchmark tree under the names given, keeping count of them and of their
// bytes; a file that would pass the byte limit or the file count, or whose name needs quoting,
// is left out.
struct TreeCopy {
    TreeCopy(fs::path into, size_t most)
        : tree(std::move(into))
        , maxFiles(most)
    {
    }

    fs::path tree;
    size_t maxFiles;
    std::vector<std::string> names;
    uint64_t total = 0;

    void Take(const fs::path& from, const std::string& name, uint64_t limit)
    {
        std::error_code ec;
        uint64_t size = fs::file_size(from, ec);
        if (ec || total + size > limit || names.size() >= maxFiles || !PlainName(name))
            return;
        fs::create_directories((tree / name).parent_path());
        if (!fs::copy_file(from, tree / name, ec) || ec)
            return;
        names.push_back(name);
        total += size;
    }
};

// Copies real files into tree: up to 250 shared libraries in 85% of budget bytes, then
// documentation up to budget bytes, 1,500 files at most. Returns the relative names.
std::vector<std::string> MakeTree(const fs::path& tree, uint64_t budget, uint64_t& total)
{
    TreeCopy copy(tree, 1500);
    std::vector<fs::path> libs;
    std::error_code ec;
    for (auto& e : fs::directory_iterator("/usr/lib/x86_64-linux-gnu", ec)) {
        std::string n = e.path().filename().string();
        if (!e.is_symlink() && e.is_regular_file() && n.find(".so") != std::string::npos)
            libs.push_back(e.path());
    }
    std::sort(libs.begin(), libs.end());
    for (size_t i = 0; i < libs.size() && i < 250; ++i)
        copy.Take(libs[i], "lib/" + libs[i].filename().string(), budget / 100 * 85);
    std::vector<fs::path> docs;
    for (auto& e : fs::recursive_directory_iterator("/usr/share/doc", ec))
        if (!e.is_symlink() && e.is_regular_file())
            docs.push_back(e.path());
    std::sort(docs.begin(), docs.end());
    for (const fs::path& d : docs)
        copy.Take(d, "doc/" + fs::relative(d, "/usr/share/doc").string(), budget);
    total = copy.total;
    return copy.names;
}

// Copies up to 5,000 real headers of /usr/include, in name order, up to budget bytes.
std::vector<std::string> MakeHeaderTree(const fs::path& tree, uint64_t budget, uint64_t& total)
{
    std::vector<fs::path> headers;
    std::error_code ec;
    for (auto& e : fs::recursive_directory_iterator("/usr/include", ec))
        if (!e.is_symlink() && e.is_regular_file())
            headers.push_back(e.path());
    std::sort(headers.begin(), headers.end());
    TreeCopy copy(tree, 5000);
    for (const fs::path& h : headers) {
        copy.Take(h, "include/" + fs::relative(h, "/usr/include").string(), budget);
        if (copy.names.size() >= 5000)
            break;
    }
    total = copy.total;
    return copy.names;
}

std::string Quoted(const std::string& s)
{
    return "\"" + s + "\"";
}

// The wizard's data from the demo package's sources, an install folder, then items.
void WriteList(const fs::path& list, const fs::path& tree, const std::vector<std::string>& names)
{
    const std::string demo = FWK_SETUP_DEMO;
    std::ofstream out(list);
    out << "- - s setup.png " << Quoted(demo + "/banner.png") << "\n"
        << "- - s EULA.TXT " << Quoted(demo + "/EULA.TXT") << "\n"
        << "- - s SETUP.RSC " << Quoted(demo + "/SETUP.RSC") << "\n"
        << "I - - \"%InstallTo/bench\"\n";
    std::set<std::string> folders;
    for (const std::string& n : names)
        for (fs::path p = fs::path(n).parent_path(); !p.empty(); p = p.parent_path())
            folders.insert(p.string());
    out << "M 0 - \"%InstallTo/bench\"\n";
    for (const std::string& f : folders) // sorted, so a folder comes before its children
        out << "M 0 - \"%InstallTo/bench/" << f << "\"\n";
    for (const std::string& n : names)
        out << "F 0 z \"%InstallTo/bench/" << n << "\" " << Quoted((tree / n).string()) << "\n";
    out << "E 0 - \"\"\n";
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

struct Contender {
    std::string name;
    std::function<RunFigures()> run;
    fs::path out; // emptied before each run
    bool compare; // whether its output must equal the tree
};

// Times the setup program on a package of the tree against unzip and tar of the same tree, in
// interleaved rounds, and prints the figures; false when a run failed or its files differ.
bool BenchTree(
    const fs::path& work, const char* title, const std::vector<std::string>& names, uint64_t total)
{
    const fs::path tree = work / "tree";
    const fs::path home = work / "home";
    fs::create_directories(home);
    std::vector<std::string> none;
    WriteList(work / "full.lst", tree, names);
    WriteList(work / "empty.lst", tree, none);
    bool ok = !names.empty();
    for (const char* app : { "app", "app-empty" }) {
        fs::create_directories(work / app);
        fs::copy_file(FWK_SETUP, work / app / "setup", fs::copy_options::overwrite_existing);
    }
    ok = ok
        && Shell(std::string(FWK_MKPACK) + " " + (work / "app/setup.dat").string() + " "
            + (work / "full.lst").string())
        && Shell(std::string(FWK_MKPACK) + " " + (work / "app-empty/setup.dat").string() + " "
            + (work / "empty.lst").string())
        && Shell("cd " + tree.string() + " && zip -r -q " + (work / "tree.zip").string() + " .")
        && Shell("tar czf " + (work / "tree.tgz").string() + " -C " + tree.string() + " .");
    if (!ok) {
        std::fprintf(
            stderr, "bench_install: could not make the tree, the packages or the archives\n");
        return false;
    }
    // What was just written is still being written back to the disk: timing starts once it is
    // there, so no round pays for it.
    sync();
    // Welcome, agreement, options, then the finished page's button ends the program.
    const std::string script = (work / "walk.txt").string();
    std::ofstream(script) << "wait-visible 810\nclick 520 440\nwait-visible 830\nclick 520 440\n"
                             "wait-visible 850\nclick 520 440\nwait-visible 870 600000\n"
                             "click 630 440\n";
    const std::vector<std::string> env { "HOME=" + home.string(), "FWK_BACKEND=headless",
        "FWK_EVENT_SCRIPT=" + script, "PATH=/usr/bin:/bin" };
    const fs::path installed = home / ".local/opt/bench";
    const fs::path unzipped = work / "unzip", untarred = work / "untar";

    std::vector<Contender> all {
        { "setup", [&] { return Spawn({ (work / "app/setup").string() }, env); }, installed, true },
        { "setup, wizard only", [&] { return Spawn({ (work / "app-empty/setup").string() }, env); },
            installed, false },
        { "unzip -o",
            [&] {
                return Spawn(
                    { "unzip", "-o", "-q", (work / "tree.zip").string(), "-d", unzipped.string() },
                    { "PATH=/usr/bin:/bin" });
            },
            unzipped, true },
        { "tar xzf",
            [&] {
                fs::create_directories(untarred);
                return Spawn(
                    { "tar", "xzf", (work / "tree.tgz").string(), "-C", untarred.string() },
                    { "PATH=/usr/bin:/bin" });
            },
            untarred, true },
    };
    const int rounds = 5;
    std::vector<std::vector<double>> seconds(all.size()), peak(all.size());
    for (int round = 0; round < rounds && ok; ++round) {
        for (size_t i = 0; i < all.size(); ++i) {
            const Contender& c = all[i];
            fs::remove_all(c.out);
            fs::remove_all(home / ".config");
            RunFigures f = c.run();
            if (f.seconds < 0
                || (c.compare
                    && !Shell(
                        "diff -r -q " + tree.string() + " " + c.out.string() + " >/dev/null"))) {
                std::fprintf(stderr, "bench_install: %s failed or its files differ from the tree\n",
                    c.name.c_str());
                ok = false;
                break;
            }
            seconds[i].push_back(f.seconds);
            peak[i].push_back(f.peakMiB);
        }
    }
    std::error_code ec;
    uint64_t packageBytes = fs::file_size(work / "app/setup.dat", ec);
    if (!ok)
        return false;

    std::printf("%s: %zu real files, %.1f MiB; package %.1f MiB; median of %d interleaved rounds\n",
        title, names.size(), total / 1048576.0, packageBytes / 1048576.0, rounds);
    for (size_t i = 0; i < all.size(); ++i)
        std::printf("  %-20s %8.3f s   peak memory %6.1f MiB\n", all[i].name.c_str(),
            Median(seconds[i]), *std::max_element(peak[i].begin(), peak[i].end()));
    double ours = Median(seconds[0]), fixed = Median(seconds[1]);
    double unzip = Median(seconds[2]), tar = Median(seconds[3]);
    std::printf("ratio setup / unzip -o: %.2f   setup / tar xzf: %.2f\n", ours / unzip, ours / tar);
    std::printf("without the wizard's fixed cost (%.3f s): / unzip -o %.2f   / tar xzf %.2f\n",
        fixed, (ours - fixed) / unzip, (ours - fixed) / tar);
    return true;
}

// The setup program's peak memory installing 40,000 empty files, under home and under a home 150
// characters deeper; false when an install failed.
bool BenchManyFiles(const fs::path& work)
{
    constexpr int kFolders = 40, kFilesEach = 1000;
    const fs::path empty = work / "empty";
    std::ofstream(empty).close();
    const std::string demo = FWK_SETUP_DEMO;
    std::ofstream list(work / "many.lst");
    list << "- - s setup.png " << Quoted(demo + "/banner.png") << "\n"
         << "- - s EULA.TXT " << Quoted(demo + "/EULA.TXT") << "\n"
         << "- - s SETUP.RSC " << Quoted(demo + "/SETUP.RSC") << "\n"
         << "M 0 - \"%InstallTo/many\"\n";
    for (int f = 0; f < kFolders; ++f) {
        list << "M 0 - \"%InstallTo/many/folder" << f << "\"\n";
        for (int i = 0; i < kFilesEach; ++i)
            list << "F 0 s file" << i << ".txt " << Quoted(empty.string()) << "\n";
    }
    list << "E 0 - \"\"\n";
    list.close();
    fs::create_directories(work / "app");
    fs::copy_file(FWK_SETUP, work / "app/setup", fs::copy_options::overwrite_existing);
    if (!Shell(std::string(FWK_MKPACK) + " " + (work / "app/setup.dat").string() + " "
            + (work / "many.lst").string())) {
        std::fprintf(stderr, "bench_install: could not make the package of many files\n");
        return false;
    }
    const std::string script = (work / "walk.txt").string();
    std::ofstream(script) << "wait-visible 810\nclick 520 440\nwait-visible 830\nclick 520 440\n"
                             "wait-visible 850\nclick 520 440\nwait-visible 870 600000\n"
                             "click 630 440\n";
    std::string deep = "home";
    while (deep.size() < 4 + 150)
        deep += "/deeper-folder";
    const struct {
        const char* title;
        fs::path home;
        double before;
    } homes[] = { { "home", work / "home", 47 }, { "home 150 characters deeper", work / deep, 90 } };
    std::printf("many files: 40,000 empty files in 40 folders; peak memory of setup (goal: under 32 MiB)\n");
    for (const auto& h : homes) {
        fs::create_directories(h.home);
        const std::vector<std::string> env { "HOME=" + h.home.string(), "FWK_BACKEND=headless",
            "FWK_EVENT_SCRIPT=" + script, "PATH=/usr/bin:/bin" };
        RunFigures f = Spawn({ (work / "app/setup").string() }, env);
        if (f.seconds < 0 || !fs::exists(h.home / ".local/opt/many/folder39/file999.txt")) {
            std::fprintf(stderr, "bench_install: the install of many files under %s failed\n", h.title);
            return false;
        }
        std::printf("  under the %-28s %6.1f MiB (%.0f MiB before)   %.3f s\n", h.title, f.peakMiB,
            h.before, f.seconds);
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    fs::path base = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path();
    uint64_t budget = (argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 100) << 20;
    bool ok = true;
    for (int set = 0; set < 2 && ok; ++set) {
        std::string pattern = (base / "installbench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::perror("bench_install: mkdtemp");
            return 1;
        }
        const fs::path work = pattern;
        uint64_t total = 0;
        std::vector<std::string> names = set == 0
            ? MakeTree(work / "tree", budget, total)
            : MakeHeaderTree(work / "tree", budget / 10 * 4, total);
        ok = BenchTree(
            work, set == 0 ? "libraries and documents" : "many items (headers)", names, total);
        fs::remove_all(work);
    }
    std::string pattern = (base / "installbench-XXXXXX").string();
    if (ok && mkdtemp(pattern.data())) {
        ok = BenchManyFiles(pattern);
        fs::remove_all(pattern);
    }
    return ok ? 0 : 1;
}
