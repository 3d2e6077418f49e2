// bin2c run as a program: it never writes over its input, nor through what stands beside its
// output, and reads only a regular file.

#include "tests/support/TestFiles.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

int Bin2C(const TempDir& dir, const std::string& args)
{
    const std::string line = "cd " + dir.path() + " && " FWK_BIN2C " " + args + " SYM 2>/dev/null";
    const int raw = std::system(line.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

TEST(Bin2C, WritesTheSourceWholeAndNeverOverItsInputOrThroughALink)
{
    TempDir dir;
    ASSERT_TRUE(WriteFileBytes(dir.file("in"), "abc"));
    ASSERT_TRUE(WriteFileBytes(dir.file("victim"), "kept"));
    // The old temporary name, planted as a link.
    ASSERT_EQ(symlink("victim", dir.file("out.cpp.tmp").c_str()), 0);
    ASSERT_EQ(mkdir(dir.file("folder").c_str(), 0700), 0);
    struct Case {
        const char* args;
        int status;
    } cases[] = { { "in in", 1 }, { "in ./in", 1 }, { "folder out.cpp", 1 }, { "in out.cpp", 0 } };
    for (const Case& c : cases)
        EXPECT_EQ(Bin2C(dir, c.args), c.status) << c.args;
    EXPECT_EQ(ReadFileBytes(dir.file("in")), "abc");
    EXPECT_EQ(ReadFileBytes(dir.file("victim")), "kept");
    EXPECT_NE(ReadFileBytes(dir.file("out.cpp")).find("SYM[] = {\n97,98,99,\n};"), std::string::npos);
}

} // namespace
