// Snapshots as PNG files: written whole beside the target and renamed over it, by the rules of
// AtomicFileWriter: a link is followed to the file it leads to, and a FIFO is refused, never
// written through or waited on.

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

TEST(PngFile, WrittenWholeThroughALinkAndNeverIntoAFifo)
{
    TempDir dir;
    const std::vector<uint32_t> pixels(6, 0xFF336699);
    ASSERT_TRUE(WriteFileBytes(dir.file("victim.png"), "kept"));
    ASSERT_EQ(symlink("victim.png", dir.file("link.png").c_str()), 0);
    ASSERT_EQ(mkfifo(dir.file("fifo.png").c_str(), 0600), 0);
    for (const char* name : { "link.png", "new.png" }) {
        ASSERT_TRUE(platform::WritePngFile(dir.file(name), pixels.data(), 3, 2)) << name;
        EXPECT_EQ(ReadFileBytes(dir.file(name)).substr(0, 8), "\x89PNG\r\n\x1a\n") << name;
    }
    EXPECT_TRUE(IsRegular(dir.file("new.png")));
    EXPECT_FALSE(IsRegular(dir.file("link.png")));
    EXPECT_TRUE(IsRegular(dir.file("victim.png")));
    std::string why;
    EXPECT_FALSE(platform::WritePngFile(dir.file("fifo.png"), pixels.data(), 3, 2, &why));
    EXPECT_EQ(why, "is a FIFO, not a regular file");
    struct stat st;
    ASSERT_EQ(lstat(dir.file("fifo.png").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_FALSE(platform::WritePngFile(dir.file("no folder/x.png"), pixels.data(), 3, 2, &why));
    EXPECT_EQ(why, "No such file or directory");
}

} // namespace
