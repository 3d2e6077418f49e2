#pragma once
// For tests that run another program (python3, openssl, tiffinfo, ...): FWK_NEED_PROGRAM ends
// the test when the program is missing, as skipped on a developer's machine, as failed under
// scripts/test (FWK_CI_STRICT=1), where scripts/install-deps has installed every one of them.

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

inline bool ProgramInstalled(const std::string& name)
{
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

inline bool CiStrict()
{
    const char* strict = std::getenv("FWK_CI_STRICT");
    return strict && std::strcmp(strict, "1") == 0;
}

#define FWK_NEED_PROGRAM(name)                                                                  \
    do {                                                                                         \
        if (!ProgramInstalled(name)) {                                                           \
            if (CiStrict())                                                                      \
                FAIL() << (name) << " is missing (scripts/install-deps installs it)";             \
            GTEST_SKIP() << (name) << " is not installed";                                       \
        }                                                                                        \
    } while (0)
