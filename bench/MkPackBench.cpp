// mkpack against gzip -6 on one large file: the time and the peak memory of each whole process.
// Two files: 256 MiB of text-like words and 64 MiB of random bytes (which deflate does not
// shrink, so mkpack stores it). For each, the two programs run in turn, three rounds
// interleaved; the best time of each counts, and its peak resident set (ru_maxrss) is reported.
// Then the pack is read back: its one item must inflate (or be stored) to the file's bytes.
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

// The best of three interleaved rounds of each program on one file.
bool Compare(const fs::path& work, const char* label, uint64_t size, bool noise)
{
    const fs::path folder = work / label, file = folder / "item", pack = work / (std::string(label) + ".pack");
    fs::create_directories(folder);
    MakeFile(file, size, noise);
    Run ours, theirs;
    for (int round = 0; round < 3; ++round) {
        Run a = Spawn({ FWK_MKPACK, pack.string(), folder.string() }, "/dev/null");
        Run b = Spawn({ "gzip", "-6", "-c", file.string() }, (work / "item.gz").string());
        if (a.seconds < 0 || b.seconds < 0) {
            std::printf("%-6s a run failed (mkpack %s, gzip %s)\n", label, a.seconds < 0 ? "failed" : "ok",
                b.seconds < 0 ? "failed" : "ok");
            return false;
        }
        if (ours.seconds < 0 || a.seconds < ours.seconds)
            ours = a;
        if (theirs.seconds < 0 || b.seconds < theirs.seconds)
            theirs = b;
    }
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
    if (!benchtree::Shell("command -v gzip >/dev/null 2>&1")) {
        std::printf("gzip not found\n");
        fs::remove_all(work);
        return 1;
    }
    std::printf("best of 3 interleaved runs; ratio = mkpack / gzip -6 (below 1 is faster); peak = ru_maxrss\n");
    bool ok = Compare(work, "text", 256ULL << 20, false);
    ok = Compare(work, "noise", 64ULL << 20, true) && ok;
    fs::remove_all(work);
    return ok ? 0 : 1;
}
