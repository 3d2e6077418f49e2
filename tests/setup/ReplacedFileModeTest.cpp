// A file the install writes over keeps its old permission bits, but only as far as the umask
// allows, as a new file's are: a world-writable file does not stay world-writable.

#include "tests/setup/InstallFixture.h"
#include "tests/setup/PackItem.h"

#include <filesystem>
#include <sys/stat.h>

class ReplacedFileModeTest : public InstallTest { };

TEST_F(ReplacedFileModeTest, AReplacedFileKeepsItsModeCutByTheUmask)
{
    // The fixture's umask is 022.
    const struct {
        unsigned before;
        unsigned after;
    } cases[] = { { 0666, 0644 }, { 0777, 0755 }, { 0640, 0640 }, { 0600, 0600 }, { 0000, 0000 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.before));
        recorder.done = 0;
        std::filesystem::create_directories(InstallDir());
        const std::string file = InstallDir() + "/notes.txt";
        ASSERT_TRUE(WriteFileBytes(file, "old"));
        ASSERT_EQ(chmod(file.c_str(), c.before), 0);
        ASSERT_TRUE(Prescan(packw::BuildPack(
            { Cmd('M', "%InstallTo/Demo"), Cmd('F', "notes.txt", "new"), Cmd('E', "") })));
        RunOnWorker();
        ASSERT_FALSE(engine->Aborted()) << NarrowName(engine->FailureMessage().c_str());
        struct stat st { };
        ASSERT_EQ(stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.after);
        if (c.after & 0400) { // readable without root's rights
            EXPECT_EQ(ReadFileBytes(file), "new");
        }
        std::filesystem::remove(file);
    }
}
