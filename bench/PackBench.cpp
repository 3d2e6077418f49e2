// Packs against zip: writes a ~100 MiB tree (text-like files, incompressible files and many small
// ones), then times
//   mkpack OUT TREE                      against  zip -r -q OUT.zip .
//   registering the pack and walking it  against  unzip -p OUT.zip > /dev/null
//   with the pack manager, inflating
//   every item into memory
// and reports the times, the ratios (ours / theirs, below 1 is faster) and the archive sizes.
// Each step runs three times and the best time counts. Without zip or unzip only our side runs.
//
//   bench_pack [FOLDER]   (the tree and the archives go into a new folder under FOLDER, /tmp by
//                          default, which is removed at the end)

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IPackMgr.h"
#include "fwkc/sdk/IServices.h"
#include "bench/BenchTree.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using namespace benchtree;

uint64_t MakeTree(const fs::path& root)
{
    std::mt19937 rng(2024);
    uint64_t total = 0;
    auto add = [&](const fs::path& p, const std::string& bytes) {
        Write(root / p, bytes);
        total += bytes.size();
    };
    for (int i = 0; i < 250; ++i)
        add(fs::path("text") / std::to_string(i % 10) / ("doc" + std::to_string(i) + ".txt"),
            TextFile(rng, 256 * 1024));
    for (int i = 0; i < 120; ++i)
        add(fs::path("media") / ("blob" + std::to_string(i) + ".bin"), NoiseFile(rng, 256 * 1024));
    for (int i = 0; i < 2000; ++i)
        add(fs::path("small") / std::to_string(i % 50) / ("s" + std::to_string(i) + ".cfg"),
            TextFile(rng, 4096));
    return total;
}

// Inflates every compressed item it is sent into one buffer and counts the bytes.
class Inflater : public IMObject {
public:
    MRESULT Msg(unsigned int msg, void* param) override
    {
        if (msg != PB_ENUM_ITEM)
            return 0;
        auto* item = static_cast<const MSGS_PbEnumItem*>(param);
        if (item->storedSize == item->unpackedSize) {
            bytes += item->storedSize;
            return 0;
        }
        if (buffer.size() < item->unpackedSize)
            buffer.resize(item->unpackedSize);
        unsigned int n
            = UnCompressZLib(item->data, item->storedSize, buffer.data(), item->unpackedSize);
        ok = ok && n == item->unpackedSize;
        bytes += n;
        return 0;
    }
    std::vector<unsigned char> buffer;
    uint64_t bytes = 0;
    bool ok = true;
};

// Registers the pack with a fresh pack manager and inflates every item.
bool WalkPack(const fs::path& pack, uint64_t expected)
{
    InitGPPtrs();
    Ref<IServices> services(MakeServices());
    Ref<IPackMgr> mgr(MakePackMgr());
    const std::wstring name = pack.wstring();
    if (!mgr->Msg(PB_LOAD, const_cast<wchar_t*>(name.c_str())))
        return false;
    MSGS_PbFind find { L"tree", nullptr };
    auto* handle = reinterpret_cast<const unsigned char*>(mgr->Msg(PB_FIND, &find));
    Inflater inflater;
    MSGS_PbEnumItems items { handle, nullptr, &inflater };
    mgr->Msg(PB_ENUM_ITEMS, &items);
    mgr.reset();
    services.reset();
    InitGPPtrs();
    return inflater.ok && inflater.bytes == expected;
}

void Report(const char* what, double ours, double theirs)
{
    if (theirs > 0)
        std::printf("%-28s %8.3f s  %8.3f s  ratio %.2f\n", what, ours, theirs, ours / theirs);
    else
        std::printf("%-28s %8.3f s  %10s\n", what, ours, "-");
}

} // namespace

int main(int argc, char** argv)
{
    GetGPAdr();
    fs::path base = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path();
    std::string pattern = (base / "packbench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::perror("bench_pack: mkdtemp");
        return 1;
    }
    const fs::path work = pattern;
    const fs::path tree = work / "tree";
    const fs::path pack = work / "tree.pack";
    const fs::path zip = work / "tree.zip";

    uint64_t total = MakeTree(tree);
    std::printf("tree: %.1f MiB in %s\n", total / 1048576.0, tree.c_str());
    const bool haveZip
        = Shell("command -v zip >/dev/null 2>&1 && command -v unzip >/dev/null 2>&1");
    if (!haveZip)
        std::printf("zip or unzip not found: only our side is timed\n");

    double mk = BestSeconds(
        [&] { return Shell(std::string(FWK_MKPACK) + " " + pack.string() + " " + tree.string()); });
    double zp = haveZip ? BestSeconds([&] {
        fs::remove(zip);
        return Shell("cd " + tree.string() + " && zip -r -q " + zip.string() + " .");
    })
                        : 0;
    double walk = BestSeconds([&] { return WalkPack(pack, total); });
    double unz = haveZip
        ? BestSeconds([&] { return Shell("unzip -p " + zip.string() + " >/dev/null"); })
        : 0;

    int status = 0;
    if (mk < 0 || walk < 0 || zp < 0 || unz < 0) {
        std::printf("a step failed\n");
        status = 1;
    } else {
        std::printf("%-28s %10s  %10s\n", "", "pack", "zip");
        Report("write the archive", mk, zp);
        Report("walk and inflate every item", walk, unz);
        std::printf("%-28s %8.1f MiB  %6.1f MiB\n", "archive size", fs::file_size(pack) / 1048576.0,
            haveZip ? fs::file_size(zip) / 1048576.0 : 0.0);
    }
    fs::remove_all(work);
    return status;
}
