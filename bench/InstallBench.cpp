// Installing a package against unzipping the same files: writes a ~100 MiB tree of 1,500 files
// (text-like, incompressible and small ones), makes an install package of it with mkpack (one
// M per folder, one F per file) and a zip with zip -r, then times
//   the install engine's run of the package   against   unzip -o -q TREE.zip -d DEST
// each into an emptied folder, best of three, and prints both times and the ratio
// (ours / theirs; below 1 is faster). Without zip or unzip only our side runs.
//
//   bench_install [FOLDER]   (work files go into a new folder under FOLDER, /tmp by default,
//                             removed at the end; the engine's log lines go to standard output,
//                             the results to standard error)

#include "bench/BenchTree.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IMsgQueue.h"
#include "fwkc/sdk/ISystem.h"
#include "setup/engine/CInstallEngine.h"

#include <cstdio>
#include <map>
#include <set>

namespace fs = std::filesystem;
using namespace benchtree;

namespace {

// 1,500 files, about 100 MiB; returns their relative names.
std::vector<std::string> MakeTree(const fs::path& root, uint64_t& total)
{
    std::mt19937 rng(2025);
    std::vector<std::string> names;
    auto add = [&](const std::string& name, const std::string& bytes) {
        Write(root / name, bytes);
        names.push_back(name);
        total += bytes.size();
    };
    for (int i = 0; i < 250; ++i)
        add("text/" + std::to_string(i % 10) + "/doc" + std::to_string(i) + ".txt",
            TextFile(rng, 256 * 1024));
    for (int i = 0; i < 120; ++i)
        add("media/blob" + std::to_string(i) + ".bin", NoiseFile(rng, 256 * 1024));
    for (int i = 0; i < 1130; ++i)
        add("small/" + std::to_string(i % 40) + "/s" + std::to_string(i) + ".cfg",
            TextFile(rng, 8192));
    return names;
}

// The item list: the folders first (each M makes the missing ones above it), then the files.
void WriteList(const fs::path& list, const fs::path& tree, const std::vector<std::string>& names)
{
    std::set<std::string> folders;
    for (const std::string& n : names)
        folders.insert(fs::path(n).parent_path().string());
    std::ofstream out(list);
    for (const std::string& f : folders)
        out << "M 0 - \"%InstallTo/bench/" << f << "\"\n";
    for (const std::string& n : names)
        out << "F 0 z \"%InstallTo/bench/" << n << "\" " << (tree / n).string() << "\n";
    out << "E 0 - \"\"\n";
}

std::string ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Install(const std::string& package, size_t files, const fs::path& dest)
{
    auto* start = reinterpret_cast<const unsigned char*>(package.data());
    auto* engine = new CInstallEngine(start + 4, static_cast<uint32_t>(package.size()), nullptr);
    bool ok = engine->PreScanScript();
    if (ok) {
        engine->DoInstall();
        ok = !engine->Aborted();
    }
    engine->Release();
    // The progress and done posts have no one to reach here.
    GPSend(GP_MAIN_QUEUE, MSGQUEUE_DISCARD);
    size_t n = 0;
    for (auto& e : fs::recursive_directory_iterator(dest))
        n += e.is_regular_file();
    return ok && n == files;
}

} // namespace

int main(int argc, char** argv)
{
    fs::path base = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path();
    std::string pattern = (base / "installbench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::perror("bench_install: mkdtemp");
        return 1;
    }
    const fs::path work = pattern;
    const fs::path tree = work / "tree";
    const fs::path home = work / "home";
    fs::create_directories(home);
    setenv("HOME", home.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_DATA_HOME");

    uint64_t total = 0;
    std::vector<std::string> names = MakeTree(tree, total);
    WriteList(work / "list", tree, names);
    bool ok = Shell(std::string(FWK_MKPACK) + " " + (work / "setup.dat").string() + " "
        + (work / "list").string());
    const bool haveZip
        = Shell("command -v zip >/dev/null 2>&1 && command -v unzip >/dev/null 2>&1");
    if (ok && haveZip)
        ok = Shell("cd " + tree.string() + " && zip -r -q " + (work / "tree.zip").string() + " .");
    const std::string package = ReadAll(work / "setup.dat");

    GetGPAdr();
    InitGPPtrs();
    char arg0[] = "bench_install";
    char* args[] = { arg0, nullptr };
    ok = ok && InitConApp(1, args) == 0;

    const fs::path ours = home / ".local/opt/bench";
    const fs::path theirs = work / "unzipped";
    double install = ok ? BestSeconds([&] { return Install(package, names.size(), ours); }, 3,
                         [&] { fs::remove_all(ours); })
                        : -1;
    double unzip = ok && haveZip ? BestSeconds(
                       [&] {
                           return Shell("unzip -o -q " + (work / "tree.zip").string() + " -d "
                               + theirs.string());
                       },
                       3, [&] { fs::remove_all(theirs); })
                                 : 0;
    GPSend(GP_SYSTEM, SYSTEM_SHUTDOWN);

    std::fprintf(stderr, "tree: %zu files, %.1f MiB; package %.1f MiB\n", names.size(),
        total / 1048576.0, package.size() / 1048576.0);
    int status = 0;
    if (install < 0 || unzip < 0) {
        std::fprintf(stderr, "a step failed\n");
        status = 1;
    } else if (haveZip) {
        std::fprintf(stderr, "install %.3f s   unzip -o %.3f s   ratio %.2f (ours / unzip)\n",
            install, unzip, install / unzip);
    } else {
        std::fprintf(stderr, "install %.3f s   (zip or unzip not found)\n", install);
    }
    fs::remove_all(work);
    return status;
}
