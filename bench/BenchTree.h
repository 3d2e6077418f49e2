#pragma once
// What the timed benchmark programs share: generated file contents (text-like and
// incompressible), writing a file with its folders, running a shell command, and timing a step
// as the best of a few rounds.

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>

namespace benchtree {

// Sentence-like text from a small vocabulary: compresses about as well as source text.
inline std::string TextFile(std::mt19937& rng, size_t size)
{
    static const char* words[] = { "pack", "item", "entry", "header", "name", "the", "of", "data",
        "window", "control", "resource", "script", "install", "folder", "file", "and", "to" };
    std::string s;
    while (s.size() < size) {
        s += words[rng() % (sizeof words / sizeof *words)];
        s += rng() % 9 ? ' ' : '\n';
    }
    s.resize(size);
    return s;
}

inline std::string NoiseFile(std::mt19937& rng, size_t size)
{
    std::string s(size, '\0');
    for (char& c : s)
        c = static_cast<char>(rng());
    return s;
}

inline void Write(const std::filesystem::path& path, const std::string& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline bool Shell(const std::string& command)
{
    return std::system(command.c_str()) == 0;
}

// The best of rounds runs of step, in seconds; -1 when a run fails. prepare runs untimed
// before each round.
inline double BestSeconds(
    const std::function<bool()>& step, int rounds = 3, const std::function<void()>& prepare = {})
{
    double best = 1e300;
    for (int i = 0; i < rounds; ++i) {
        if (prepare)
            prepare();
        auto start = std::chrono::steady_clock::now();
        if (!step())
            return -1;
        std::chrono::duration<double> d = std::chrono::steady_clock::now() - start;
        best = std::min(best, d.count());
    }
    return best;
}

} // namespace benchtree
