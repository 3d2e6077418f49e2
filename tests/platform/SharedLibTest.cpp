/*
 * Opens zlib at run time through SharedLib and compares what it binds with direct calls to the
 * same functions, which the test is linked with too. The first two tests bind single names and
 * read the reason for a failure from Error(). The last loads whole tables through LoadFunctions,
 * whose failures reach Keep and collect in g_reports.
 */
#include "platform/SharedLib.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <zlib.h>

// Declared only: no library has it.
extern "C" const char* qolmNoSuchFunction();

namespace {

using platform::SharedLib;

TEST(SharedLib, BindsTheFunctionsOfALibraryOpenedByItsRunTimeName)
{
    SharedLib lib("libz.so.1");
    ASSERT_TRUE(lib.Open()) << lib.Error();
    decltype(&::zlibVersion) version = nullptr;
    ASSERT_TRUE(lib.Bind(version, "zlibVersion")) << lib.Error();
    EXPECT_STREQ(version(), zlibVersion());
    EXPECT_TRUE(lib.Open()); // already open
}

TEST(SharedLib, AMissingLibraryOrFunctionFailsWithItsReason)
{
    SharedLib missing("libqolm-missing.so.9");
    EXPECT_FALSE(missing.Open());
    EXPECT_NE(missing.Error().find("libqolm-missing.so.9"), std::string::npos) << missing.Error();
    EXPECT_FALSE(missing.Open()); // the failure is kept
    // Starts non-null, so the check below shows that a failed Bind clears the pointer and does not
    // leave the old one.
    decltype(&::zlibVersion) version = &::zlibVersion;
    EXPECT_FALSE(missing.Bind(version, "zlibVersion"));
    EXPECT_EQ(version, nullptr);

    SharedLib lib("libz.so.1");
    ASSERT_TRUE(lib.Open());
    EXPECT_FALSE(lib.Bind(version, "qolmNoSuchFunction"));
    EXPECT_EQ(version, nullptr);
    EXPECT_NE(lib.Error().find("qolmNoSuchFunction"), std::string::npos) << lib.Error();
}

// Tables made from lists of names, as the program's library tables are.
#define ZLIB_FUNCTIONS(X) X(zlibVersion) X(crc32)
// The missing name stands between two real ones, so a table with some entries found still has to
// be refused.
#define ZLIB_AND_MISSING_FUNCTIONS(X) X(zlibVersion) X(qolmNoSuchFunction) X(crc32)
struct ZlibTable {
    ZLIB_FUNCTIONS(FWK_LIB_POINTER)
};
struct ZlibAndMissingTable {
    ZLIB_AND_MISSING_FUNCTIONS(FWK_LIB_POINTER)
};

std::vector<std::string> g_reports;

void Keep(const std::string& reason)
{
    g_reports.push_back(reason);
}

TEST(SharedLib, ATableIsLoadedWholeOrNotAtAllAndItsFailureSaidOnce)
{
    g_reports.clear();
    const ZlibTable* zlib = platform::LoadFunctions<ZlibTable>(
        "libz.so.1", FWK_LIB_BINDER(ZlibTable, ZLIB_FUNCTIONS), Keep);
    ASSERT_NE(zlib, nullptr);
    EXPECT_STREQ(zlib->zlibVersion(), zlibVersion());
    // 0x352441C2 is the CRC-32 of "abc"; getting it shows that the second entry is bound to its
    // own function.
    EXPECT_EQ(zlib->crc32(0, reinterpret_cast<const Bytef*>("abc"), 3), 0x352441C2u);

    auto load = [] {
        return platform::LoadFunctions<ZlibAndMissingTable>(
            "libz.so.1", FWK_LIB_BINDER(ZlibAndMissingTable, ZLIB_AND_MISSING_FUNCTIONS), Keep);
    };
    // Both calls ask for the same table; the second must fail again without adding a second
    // report.
    EXPECT_EQ(load(), nullptr);
    EXPECT_EQ(load(), nullptr);
    ASSERT_EQ(g_reports.size(), 1u);
    EXPECT_NE(g_reports[0].find("qolmNoSuchFunction"), std::string::npos) << g_reports[0];
}

} // namespace
