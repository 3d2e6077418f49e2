// What a save may replace, one rule for every writer of whole files: a regular file (its mode
// kept), a link followed to the regular file it leads to (the link kept), or nothing; a folder,
// a FIFO, a socket, a device node or a link that leads nowhere or to one of them is refused with
// its reason and stays as it was.

#include "platform/AtomicFileWriter.h"
#include "platform/FileIdentity.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

bool Save(const std::string& name, const std::string& bytes, AtomicFileWriter& file)
{
    return file.Open(name) && file.Write(bytes.data(), bytes.size()) && file.Commit();
}

mode_t ModeOf(const std::string& path)
{
    struct stat st { };
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// What stands at a name, without following a link: its kind, and a file's bytes.
std::string Standing(const std::string& path)
{
    const fs::file_status s = fs::symlink_status(path);
    if (fs::is_symlink(s))
        return "link to " + fs::read_symlink(path).string();
    if (fs::is_regular_file(s))
        return "file " + ReadFileBytes(path);
    return fs::exists(s) ? "other" : "nothing";
}

TEST(AtomicFileWriter, WhatStandsAtTheNameDecidesWhetherItIsReplaced)
{
    TempDir dir;
    ASSERT_TRUE(WriteFileBytes(dir.file("file"), "old"));
    ASSERT_EQ(chmod(dir.file("file").c_str(), 0600), 0);
    ASSERT_TRUE(WriteFileBytes(dir.file("target"), "old target"));
    ASSERT_EQ(chmod(dir.file("target").c_str(), 0640), 0);
    ASSERT_EQ(symlink("target", dir.file("link").c_str()), 0);
    ASSERT_EQ(symlink("nothing", dir.file("dangling").c_str()), 0);
    ASSERT_EQ(mkdir(dir.file("folder").c_str(), 0700), 0);
    ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0600), 0);
    ASSERT_EQ(symlink("fifo", dir.file("link-to-fifo").c_str()), 0);
    const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address { };
    address.sun_family = AF_UNIX;
    const std::string socketName = dir.file("socket");
    ASSERT_LT(socketName.size(), sizeof address.sun_path);
    socketName.copy(address.sun_path, socketName.size());
    ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    struct Case {
        std::string name;
        int error;          // 0: saved
        const char* reason; // what the refusal says
    } cases[] = {
        { "new", 0, "" },
        { "file", 0, "" },
        { "link", 0, "" },
        { "folder", EISDIR, "is a folder, not a file" },
        { "fifo", ENOTSUP, "is a FIFO, not a regular file" },
        { "link-to-fifo", ENOTSUP, "is a FIFO, not a regular file" },
        { "socket", ENOTSUP, "is a socket, not a regular file" },
        { "dangling", ENOENT, "is a link that leads nowhere" },
        { "no folder/x", ENOENT, "No such file or directory" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = Standing(dir.file(c.name));
        AtomicFileWriter file;
        errno = 0;
        const bool saved = Save(dir.file(c.name), "new bytes", file);
        EXPECT_EQ(saved, c.error == 0);
        if (c.error) {
            EXPECT_EQ(errno, c.error);
            EXPECT_EQ(file.Reason(), c.reason);
            EXPECT_EQ(Standing(dir.file(c.name)), before);
        }
    }
    // A replaced file keeps its mode; a link stays, and the file it leads to is replaced.
    EXPECT_EQ(ReadFileBytes(dir.file("file")), "new bytes");
    EXPECT_EQ(ModeOf(dir.file("file")), 0600u);
    EXPECT_EQ(Standing(dir.file("link")), "link to target");
    EXPECT_EQ(ReadFileBytes(dir.file("target")), "new bytes");
    EXPECT_EQ(ModeOf(dir.file("target")), 0640u);
    // A device node: the system's /dev/null, never replaced (not even by root).
    AtomicFileWriter null;
    EXPECT_FALSE(null.Open("/dev/null"));
    EXPECT_EQ(null.Reason(), "is a device, not a regular file");
    struct stat st { };
    ASSERT_EQ(stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    // Nothing of the writer's own is left anywhere.
    size_t entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path()))
        ++entries;
    EXPECT_EQ(entries, 9u);
    close(sock);
}

TEST(FileIdentity, NamesThatLeadToOneFileAreTheSameFile)
{
    TempDir dir;
    ASSERT_TRUE(WriteFileBytes(dir.file("a"), "a"));
    ASSERT_TRUE(WriteFileBytes(dir.file("b"), "a"));
    ASSERT_EQ(symlink("a", dir.file("link").c_str()), 0);
    ASSERT_EQ(link(dir.file("a").c_str(), dir.file("hard").c_str()), 0);
    ASSERT_EQ(mkdir(dir.file("sub").c_str(), 0700), 0);
    for (const char* same : { "a", "link", "hard", "sub/../a", "./a" })
        EXPECT_TRUE(platform::SameFile(dir.file("a"), dir.file(same))) << same;
    for (const char* other : { "b", "missing", "sub" })
        EXPECT_FALSE(platform::SameFile(dir.file("a"), dir.file(other))) << other;
}

} // namespace
