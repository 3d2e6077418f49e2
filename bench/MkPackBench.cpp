// mkpack against gzip -6 on one large file: the time and the peak memory of each whole process.
// Two files: 256 MiB of text-like words and 64 MiB of random bytes (which deflate does not
// shrink, so mkpack stores it). For each, the two programs run in turn, three rounds
// interleaved; the best time of each counts, and its peak resident set (ru_maxrss) is reported.
// Then the pack is read back: its one item must inflate (or be stored) to the file's bytes.
// Last, a tree of 4,000 small text files (0.5 to 16 KiB, like a folder of headers) against
// zip -r -6, five rounds interleaved (goal: at most 1.2 times zip's time), the pack read back:
// every file must be an item holding its bytes, and nothing else.
//
//   bench_mkpack [FOLDER]   (the files go into a new folder under FOLDER, /tmp by default,
//                            removed at the end)

#include "bench/BenchTree.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <zlib.h>

namespace fs = std::filesystem;

namespace {

struct Run {
    double seconds = -1;
    long peakKiB = 0;
};

// Runs argv with standard output into outFile; its time and peak memory. fork, not
// posix_spawn: a child that shares the bench's memory until exec (vfork) would report the
// bench's own peak as its own.
Run Spawn(const std::vector<std::string>& args, const std::string& outFile)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    Run run;
    auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        int fd = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || dup2(fd, 1) < 0)
            _exit(127);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    if (pid > 0 && wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        std::chrono::duration<double> d = std::chrono::steady_clock::now() - start;
        run.seconds = d.count();
        run.peakKiB = usage.ru_maxrss;
    }
    return run;
}

// Writes a file of size bytes in pieces: words, or random bytes.
void MakeFile(const fs::path& path, uint64_t size, bool noise)
{
    std::mt19937 rng(2024);
    std::ofstream out(path, std::ios::binary);
    for (uint64_t done = 0; done < size;) {
        size_t n = static_cast<size_t>(std::min<uint64_t>(1 << 20, size - done));
        std::string piece = noise ? benchtree::NoiseFile(rng, n) : benchtree::TextFile(rng, n);
        out.write(piece.data(), static_cast<std::streamsize>(n));
        done += n;
    }
}

uint32_t U32(const unsigned char* p)
{
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// True when the pack holds one item whose content is the file's bytes.
bool PackHoldsFile(const fs::path& pack, const fs::path& file)
{
    std::ifstream in(pack, std::ios::binary), original(file, std::ios::binary);
    unsigned char head[4 + 28];
    if (!in.read(reinterpret_cast<char*>(head), sizeof head) || std::memcmp(head, "pack", 4) != 0)
        return false;
    const uint32_t stored = U32(head + 8), unpacked = U32(head + 12);
    const uint16_t header = static_cast<uint16_t>(head[24] | head[25] << 8);
    in.seekg(4 + header);
    const bool stream = stored != unpacked;
    z_stream z {};
    if (unpacked != fs::file_size(file) || (stream && inflateInit(&z) != Z_OK))
        return false;
    std::unique_ptr<z_stream, int (*)(z_stream*)> end(&z, stream ? inflateEnd : [](z_stream*) { return 0; });
    std::vector<char> input(1 << 20), output(1 << 20), expected(1 << 20);
    uint64_t produced = 0;
    // The next n bytes of the file are these.
    auto matches = [&](const char* bytes, size_t n) {
        produced += n;
        return original.read(expected.data(), static_cast<std::streamsize>(n))
            && std::memcmp(bytes, expected.data(), n) == 0;
    };
    int status = Z_OK;
    for (uint64_t left = stored; left > 0;) {
        size_t n = static_cast<size_t>(std::min<uint64_t>(input.size(), left));
        if (!in.read(input.data(), static_cast<std::streamsize>(n)))
            return false;
        left -= n;
        if (!stream) {
            if (!matches(input.data(), n))
                return false;
            continue;
        }
        z.next_in = reinterpret_cast<Bytef*>(input.data());
        z.avail_in = static_cast<uInt>(n);
        do {
            z.next_out = reinterpret_cast<Bytef*>(output.data());
            z.avail_out = static_cast<uInt>(output.size());
            status = inflate(&z, Z_NO_FLUSH);
            if ((status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR)
                || !matches(output.data(), output.size() - z.avail_out))
                return false;
        } while (z.avail_out == 0 && status != Z_STREAM_END);
    }
    return (!stream || status == Z_STREAM_END) && produced == unpacked;
}

// The best run of mkpack and of its peer over rounds, the two in turn; beforePeer, when given,
// runs untimed before each of the peer's runs. False, saying so, when a run fails.
bool BestOf(int rounds, const char* label, const std::vector<std::string>& mkpack,
    const std::vector<std::string>& peer, const std::string& peerOut,
    const std::function<void()>& beforePeer, Run& ours, Run& theirs)
{
    for (int round = 0; round < rounds; ++round) {
        Run a = Spawn(mkpack, "/dev/null");
        if (beforePeer)
            beforePeer();
        Run b = Spawn(peer, peerOut);
        if (a.seconds < 0 || b.seconds < 0) {
            std::printf("%-6s a run failed (mkpack %s, %s %s)\n", label, a.seconds < 0 ? "failed" : "ok",
                peer[0].c_str(), b.seconds < 0 ? "failed" : "ok");
            return false;
        }
        if (ours.seconds < 0 || a.seconds < ours.seconds)
            ours = a;
        if (theirs.seconds < 0 || b.seconds < theirs.seconds)
            theirs = b;
    }
    return true;
}

// The content of every item of the pack by name; false when the pack does not read.
bool ReadPack(const fs::path& pack, std::map<std::string, std::string>& items)
{
    std::ifstream in(pack, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.compare(0, 4, "pack") != 0)
        return false;
    for (size_t at = 4; at + 4 <= bytes.size();) {
        const auto* entry = reinterpret_cast<const unsigned char*>(bytes.data() + at);
        const uint32_t length = U32(entry);
        if (length == 0xFFFFFFFFu)
            return at + 4 == bytes.size();
        if (length < 28 || length > bytes.size() - at)
            return false;
        const uint32_t stored = U32(entry + 4), unpacked = U32(entry + 8);
        const uint16_t header = static_cast<uint16_t>(entry[20] | entry[21] << 8);
        if (header < 28 || header + uint64_t(stored) > length)
            return false;
        const std::string name(reinterpret_cast<const char*>(entry + 28));
        std::string content(unpacked, '\0');
        if (stored == unpacked) {
            content.assign(bytes, at + header, stored);
        } else {
            uLongf n = unpacked;
            if (uncompress(reinterpret_cast<Bytef*>(content.data()), &n, entry + header, stored) != Z_OK
                || n != unpacked)
                return false;
        }
        items[name] = std::move(content);
        at += length;
    }
    return false;
}

// True when the pack holds every file under folder, named by its path relative to it, with its
// bytes, and nothing else.
bool PackHoldsTree(const fs::path& pack, const fs::path& folder)
{
    std::map<std::string, std::string> items;
    if (!ReadPack(pack, items))
        return false;
    size_t files = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file())
            continue;
        ++files;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto item = items.find(entry.path().lexically_relative(folder).generic_string());
        if (item == items.end() || item->second != bytes)
            return false;
    }
    return files == items.size();
}

// A tree of small text files in folders of 40, sized like headers.
void MakeSmallTree(const fs::path& root, int files)
{
    std::mt19937 rng(2024);
    for (int i = 0; i < files; ++i) {
        const size_t size = 512 + rng() % (16 * 1024 - 512);
        char name[32];
        std::snprintf(name, sizeof name, "d%d/f%d.h", i / 40, i);
        benchtree::Write(root / name, benchtree::TextFile(rng, size));
    }
}

// The best of five interleaved rounds of mkpack and zip -r -6 on a tree of small files.
bool CompareTree(const fs::path& work, int files)
{
    const fs::path folder = work / "tree", pack = work / "tree.pack", zip = work / "tree.zip";
    MakeSmallTree(folder, files);
    Run ours, theirs;
    // zip -r adds to an archive that is there: each of its runs starts without one.
    if (!BestOf(5, "tree", { FWK_MKPACK, pack.string(), folder.string() },
            { "zip", "-q", "-r", "-6", zip.string(), folder.string() }, "/dev/null",
            [&] { fs::remove(zip); }, ours, theirs))
        return false;
    const bool holds = PackHoldsTree(pack, folder);
    const double ratio = ours.seconds / theirs.seconds;
    std::printf("tree   %d files  mkpack %5.2f s  zip -r -6 %5.2f s  ratio %.2f (goal <= 1.2: %s)"
                "  peak mkpack %5.1f MiB  zip %5.1f MiB  pack %5.1f MiB  zip %5.1f MiB  %s\n",
        files, ours.seconds, theirs.seconds, ratio, ratio <= 1.2 ? "met" : "MISSED",
        ours.peakKiB / 1024.0, theirs.peakKiB / 1024.0, fs::file_size(pack) / 1048576.0,
        fs::file_size(zip) / 1048576.0, holds ? "items checked" : "ITEMS DIFFER");
    fs::remove_all(folder);
    return holds;
}

// The best of three interleaved rounds of each program on one file.
bool Compare(const fs::path& work, const char* label, uint64_t size, bool noise)
{
    const fs::path folder = work / label, file = folder / "item", pack = work / (std::string(label) + ".pack");
    fs::create_directories(folder);
    MakeFile(file, size, noise);
    Run ours, theirs;
    if (!BestOf(3, label, { FWK_MKPACK, pack.string(), folder.string() },
            { "gzip", "-6", "-c", file.string() }, (work / "item.gz").string(), {}, ours, theirs))
        return false;
    const bool holds = PackHoldsFile(pack, file);
    std::printf("%-6s %6.0f MiB  mkpack %7.2f s  gzip -6 %7.2f s  ratio %.2f  peak mkpack %6.1f MiB  gzip %5.1f MiB"
                "  pack %6.1f MiB  gz %6.1f MiB  %s\n",
        label, size / 1048576.0, ours.seconds, theirs.seconds, ours.seconds / theirs.seconds,
        ours.peakKiB / 1024.0, theirs.peakKiB / 1024.0, fs::file_size(pack) / 1048576.0,
        fs::file_size(work / "item.gz") / 1048576.0, holds ? "item checked" : "ITEM DIFFERS");
    fs::remove_all(folder);
    return holds;
}

} // namespace

int main(int argc, char** argv)
{
    fs::path base = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path();
    std::string pattern = (base / "mkpackbench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::perror("bench_mkpack: mkdtemp");
        return 1;
    }
    const fs::path work = pattern;
    if (!benchtree::Shell("command -v gzip >/dev/null 2>&1 && command -v zip >/dev/null 2>&1")) {
        std::printf("gzip or zip not found\n");
        fs::remove_all(work);
        return 1;
    }
    std::printf("best of 3 (tree: 5) interleaved runs; ratio = mkpack / gzip -6 (tree: / zip -r -6) (below 1 is faster); peak = ru_maxrss\n");
    bool ok = Compare(work, "text", 256ULL << 20, false);
    ok = Compare(work, "noise", 64ULL << 20, true) && ok;
    ok = CompareTree(work, 4000) && ok;
    fs::remove_all(work);
    return ok ? 0 : 1;
}
