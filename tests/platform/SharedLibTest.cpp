#include "platform/SharedLib.h"

#include <gtest/gtest.h>
#include <zlib.h>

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
    decltype(&::zlibVersion) version = &::zlibVersion;
    EXPECT_FALSE(missing.Bind(version, "zlibVersion"));
    EXPECT_EQ(version, nullptr);

    SharedLib lib("libz.so.1");
    ASSERT_TRUE(lib.Open());
    EXPECT_FALSE(lib.Bind(version, "qolmNoSuchFunction"));
    EXPECT_EQ(version, nullptr);
    EXPECT_NE(lib.Error().find("qolmNoSuchFunction"), std::string::npos) << lib.Error();
}

} // namespace
