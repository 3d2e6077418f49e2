#pragma once
// What every fuzz target needs around one input, made once per process where it can be.
//
// FuzzGlobals: the global pointer table. Clearing all 4096 slots before and after each input
// (coverage-instrumented stores, twice) was a large share of each run; the table is cleared once
// per process, and after each input only the slots below 256, where every core service the
// targets make keeps itself.
//
// ScratchFolder: a folder of this target's own for the files an input writes, made at the first
// call (a fixed folder that nothing made let every file operation fail quietly) and removed with
// its files when the process ends.

#include "fwkc/sdk/GlobalPtrs.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

class FuzzGlobals {
public:
    FuzzGlobals()
    {
        static const bool ready = [] {
            GetGPAdr();
            InitGPPtrs();
            return true;
        }();
        (void)ready;
    }
    ~FuzzGlobals()
    {
        for (unsigned int slot = 0; slot < 256; ++slot)
            pgp[slot] = nullptr;
    }
    FuzzGlobals(const FuzzGlobals&) = delete;
    FuzzGlobals& operator=(const FuzzGlobals&) = delete;
};

inline const std::string& ScratchFolder(const char* target)
{
    // Kept to the very end: the exit handler that removes the folder still needs its name. In
    // memory (/dev/shm) where there is one, since every save syncs its file to the disk.
    static const std::string& folder = *[target] {
        std::filesystem::path base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm"
                                                                               : std::filesystem::temp_directory_path();
        auto* name = new std::string((base / (std::string("fwkfuzz-") + target + "-XXXXXX")).string());
        if (!mkdtemp(name->data()))
            std::abort(); // a target without its folder would test nothing
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(ScratchFolder(""), ignored);
        });
        return name;
    }();
    return folder;
}

// A file name in the target's scratch folder, as the wide text the services take (the folder's
// name is ASCII).
inline std::wstring ScratchFile(const char* target, const char* name)
{
    std::string path = ScratchFolder(target) + "/" + name;
    return std::wstring(path.begin(), path.end());
}
