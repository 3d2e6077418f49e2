// Snapshots as PNG files: written whole beside the target and renamed over it, so whatever
// stands at the name (a link, a FIFO) is replaced, never written through or waited on.

#include "platform/headless/HeadlessBackend.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

bool IsRegular(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

TEST(PngFile, WhatStandsAtTheNameIsReplacedNotWrittenThrough)
{
    TempDir dir;
    const std::vector<uint32_t> pixels(6, 0xFF336699);
    ASSERT_TRUE(WriteFileBytes(dir.file("victim"), "kept"));
    ASSERT_EQ(symlink("victim", dir.file("link.png").c_str()), 0);
    ASSERT_EQ(mkfifo(dir.file("fifo.png").c_str(), 0600), 0);
    for (const char* name : { "link.png", "fifo.png", "new.png" }) {
        ASSERT_TRUE(platform::WritePngFile(dir.file(name), pixels.data(), 3, 2)) << name;
        EXPECT_TRUE(IsRegular(dir.file(name))) << name;
        EXPECT_EQ(ReadFileBytes(dir.file(name)).substr(0, 8), "\x89PNG\r\n\x1a\n") << name;
    }
    EXPECT_EQ(ReadFileBytes(dir.file("victim")), "kept");
    EXPECT_FALSE(platform::WritePngFile(dir.file("no folder/x.png"), pixels.data(), 3, 2));
}

} // namespace
