// File operations: create modes, existence and size, seeking, reads and writes over short
// transfers, file times, modes, renames, the '~' rule and temporary files.

#include "tests/fwkc/system/CSystemMacFixture.h"

#include <chrono>
#include <fcntl.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

using CSystemMacFiles = SystemTest;

// A requested mode of 0 stands for the default 0666, which the mask 022 turns into 0644.
struct ModeCase {
    uint32_t requested;
    mode_t expected; // under the creation mask 022
};

// The case as test output names it.
void PrintTo(const ModeCase& c, std::ostream* os)
{
    *os << std::oct << c.requested;
}

class CSystemMacCreate : public SystemTest, public ::testing::WithParamInterface<ModeCase> { };

TEST_P(CSystemMacCreate, CreateUsesTheModeOr0666UnderTheCreationMask)
{
    // The creation mask belongs to the whole process. It is put back right after the create,
    // before the first ASSERT that could leave the test early.
    mode_t oldMask = umask(022);
    std::wstring name = tmp.wfile("f");
    MSGS_SysFileMode rec { name.c_str(), GetParam().requested };
    MRESULT fd = Send(SYSTEM_F_CREATE, &rec);
    umask(oldMask);
    ASSERT_GE(fd, 0);
    SendValue(SYSTEM_F_CLOSE, static_cast<uintptr_t>(fd));
    struct stat st { };
    ASSERT_EQ(stat(tmp.file("f").c_str(), &st), 0);
    // 07777 keeps the permission bits and drops the file type bits that st_mode also carries.
    EXPECT_EQ(st.st_mode & 07777, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Modes, CSystemMacCreate,
    ::testing::Values(ModeCase { 0, 0644 }, ModeCase { 0600, 0600 }, ModeCase { 0755, 0755 }));

// A size of 0 is the answer both for a missing file and for an empty one, so a caller needs
// SYSTEM_F_EXIST to tell them apart.
TEST_F(CSystemMacFiles, CreateTruncatesAndExistAndSizeTellMissingFromEmpty)
{
    std::wstring name = tmp.wfile("f");
    EXPECT_EQ(Send(SYSTEM_F_EXIST, name.c_str()), 0);
    EXPECT_EQ(Send(SYSTEM_F_SIZE, name.c_str()), 0);
    WriteFileBytes(tmp.file("f"), "12345");
    EXPECT_EQ(Send(SYSTEM_F_EXIST, name.c_str()), 1);
    EXPECT_EQ(Send(SYSTEM_F_SIZE, name.c_str()), 5);

    MSGS_SysFileMode rec { name.c_str(), 0 };
    // The file holds five bytes at this point; creating it again succeeds and empties it. The
    // inner call answers the new descriptor, which is closed at once.
    SendValue(SYSTEM_F_CLOSE, static_cast<uintptr_t>(Send(SYSTEM_F_CREATE, &rec)));
    EXPECT_EQ(Send(SYSTEM_F_EXIST, name.c_str()), 1);
    EXPECT_EQ(Send(SYSTEM_F_SIZE, name.c_str()), 0);

    // Delete answers 0 for success and nonzero for failure, the opposite sense of the exist query
    // above.
    EXPECT_EQ(Send(SYSTEM_F_DELETE, name.c_str()), 0);
    EXPECT_EQ(Send(SYSTEM_F_DELETE, name.c_str()), 1);
}

struct SeekCase {
    int32_t start; // first placed here from the start
    uint32_t origin;
    int32_t offset;
    char expected; // the byte read next; 0: the move fails
};

// The case as test output names it.
void PrintTo(const SeekCase& c, std::ostream* os)
{
    *os << c.start << "," << c.origin << "," << c.offset;
}

class CSystemMacSeek : public SystemTest, public ::testing::WithParamInterface<SeekCase> { };

// Two moves are made: the first puts the position at a known start, the second is the one under
// test. Reading one byte then shows where it landed, since each digit in the file equals its own
// offset. A negative offset taken as unsigned would land far past the end, and the read would get
// nothing.
TEST_P(CSystemMacSeek, SeekMovesFromTheOriginWithTheOffsetSignExtended)
{
    WriteFileBytes(tmp.file("f"), "0123456789");
    std::wstring name = tmp.wfile("f");
    MRESULT fd = Send(SYSTEM_F_OPEN_RO, name.c_str());
    ASSERT_GE(fd, 0);
    const SeekCase& c = GetParam();
    MSGS_SysFileSeek first { static_cast<int32_t>(fd), c.start, SYSTEM_SEEK_SET };
    Send(SYSTEM_F_SEEK, &first);
    MSGS_SysFileSeek move { static_cast<int32_t>(fd), c.offset, c.origin };
    // The answer is a success flag, 1 or 0, and not the new position.
    EXPECT_EQ(Send(SYSTEM_F_SEEK, &move), c.expected ? 1 : 0);
    if (c.expected) {
        char byte = 0;
        MSGS_SysFileIo io { static_cast<int32_t>(fd), &byte, 1 };
        EXPECT_EQ(Send(SYSTEM_F_READ, &io), 1);
        EXPECT_EQ(byte, c.expected);
    }
    SendValue(SYSTEM_F_CLOSE, static_cast<uintptr_t>(fd));
}

// From 5, the offsets 2 and -3 relative to the current position reach '7' and '2'; -1 from the end
// of ten bytes reaches '9'. Origin 7 with offset 4 gives '4' and not '9', which shows that the
// start position 5 was ignored. A move to before the start of the file fails.
INSTANTIATE_TEST_SUITE_P(Origins, CSystemMacSeek,
    ::testing::Values(SeekCase { 5, SYSTEM_SEEK_SET, 3, '3' },
        SeekCase { 5, SYSTEM_SEEK_CUR, 2, '7' }, SeekCase { 5, SYSTEM_SEEK_CUR, -3, '2' },
        SeekCase { 0, SYSTEM_SEEK_END, -1, '9' },
        SeekCase { 5, 7, 4, '4' }, // any other origin: start
        SeekCase { 0, SYSTEM_SEEK_SET, -1, 0 }));

// A pipe read may return fewer bytes than asked for, so the operation has to keep reading. The
// writer sends seven bytes in two parts: a request for 6 takes "abc" and then "def", which leaves
// "g" for the next request.
TEST_F(CSystemMacFiles, ReadCollectsShortTransfersUntilTheCountOrTheEnd)
{
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::thread writer([&] {
        (void)!write(fds[1], "abc", 3);
        // The pause makes it likely that the first read sees just "abc" and that a second one is
        // needed to reach 6.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        (void)!write(fds[1], "defg", 4);
        // Closing the write end lets the request for 10 finish with a short count; with it open,
        // that read would wait for more.
        close(fds[1]);
    });
    char buf[16] = {};
    MSGS_SysFileIo io { fds[0], buf, 6 };
    EXPECT_EQ(Send(SYSTEM_F_READ, &io), 6);
    EXPECT_EQ(std::string(buf, 6), "abcdef");
    MSGS_SysFileIo rest { fds[0], buf, 10 };
    EXPECT_EQ(Send(SYSTEM_F_READ, &rest), 1); // the end of input came first
    EXPECT_EQ(Send(SYSTEM_F_READ, &rest), 0);
    writer.join();
    close(fds[0]);
    // The descriptor number is no longer open, so this read is an error and answers -1, distinct
    // from the 0 for the end of input.
    MSGS_SysFileIo closed { fds[0], buf, 1 };
    EXPECT_EQ(Send(SYSTEM_F_READ, &closed), -1);
}

// Write answers 1 when the whole buffer went out and 0 otherwise, without telling how much was
// written. The cases are a large regular file, a transfer that stops part way, a full device and a
// descriptor without write access.
TEST_F(CSystemMacFiles, WriteIsWholeOrAFailure)
{
    std::wstring name = tmp.wfile("big");
    MSGS_SysFileMode rec { name.c_str(), 0 };
    MRESULT fd = Send(SYSTEM_F_CREATE, &rec);
    ASSERT_GE(fd, 0);
    std::string data(1 << 20, 'x');
    MSGS_SysFileIo io { static_cast<int32_t>(fd), data.data(), static_cast<uint32_t>(data.size()) };
    EXPECT_EQ(Send(SYSTEM_F_WRITE, &io), 1);
    SendValue(SYSTEM_F_CLOSE, static_cast<uintptr_t>(fd));
    EXPECT_EQ(ReadFileBytes(tmp.file("big")), data);

    // A socket that takes only part of the data before it would block.
    int sv[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sv), 0);
    // Nobody reads from sv[1], so a blocking write of 8 MiB would hang once the socket buffer is
    // full. In non-blocking mode it gets an error instead, after some bytes have already gone.
    fcntl(sv[0], F_SETFL, O_NONBLOCK);
    std::string huge(8 << 20, 'y');
    MSGS_SysFileIo partial { sv[0], huge.data(), static_cast<uint32_t>(huge.size()) };
    EXPECT_EQ(Send(SYSTEM_F_WRITE, &partial), 0);
    close(sv[0]);
    close(sv[1]);

    // A device with no room, and a descriptor open only for reading.
    MRESULT full = Send(SYSTEM_F_OPEN, L"/dev/full");
    // Opening the device works; it is the write that fails for lack of room.
    ASSERT_GE(full, 0);
    MSGS_SysFileIo nospace { static_cast<int32_t>(full), data.data(), 10 };
    EXPECT_EQ(Send(SYSTEM_F_WRITE, &nospace), 0);
    SendValue(SYSTEM_F_CLOSE, static_cast<uintptr_t>(full));
    MRESULT ro = Send(SYSTEM_F_OPEN_RO, name.c_str());
    MSGS_SysFileIo readOnly { static_cast<int32_t>(ro), data.data(), 10 };
    EXPECT_EQ(Send(SYSTEM_F_WRITE, &readOnly), 0);
    SendValue(SYSTEM_F_CLOSE, static_cast<uintptr_t>(ro));
}

// Ticks are 100 ns long. 1601 lies 11644473600 seconds before 1970, so the time set here gives
// (946684800 + 11644473600) * 10000000 + 5000000 = 125911584005000000.
TEST_F(CSystemMacFiles, FileTimeIsTicksSince1601AndFailsForAMissingFile)
{
    WriteFileBytes(tmp.file("f"), "x");
    // 2000-01-01 00:00:00.5 UTC
    struct timespec times[2] = { { 946684800, 500000000 }, { 946684800, 500000000 } };
    ASSERT_EQ(utimensat(AT_FDCWD, tmp.file("f").c_str(), times, 0), 0);
    std::wstring name = tmp.wfile("f");
    int64_t ticks = 0;
    MSGS_SysFileTime rec { name.c_str(), &ticks };
    EXPECT_EQ(Send(SYSTEM_FILE_TIME, &rec), 1);
    EXPECT_EQ(ticks, 125911584005000000);

    std::wstring missing = tmp.wfile("missing");
    // The value 42 shows that a failed query leaves the caller's variable as it was.
    int64_t untouched = 42;
    MSGS_SysFileTime none { missing.c_str(), &untouched };
    EXPECT_EQ(Send(SYSTEM_FILE_TIME, &none), 0);
    EXPECT_EQ(untouched, 42);

    // A link is read itself, not followed: a dangling one still has a time.
    ASSERT_EQ(symlink("nowhere", tmp.file("link").c_str()), 0);
    std::wstring link = tmp.wfile("link");
    // Following the link would fail, because its target "nowhere" does not exist.
    MSGS_SysFileTime linkRec { link.c_str(), &ticks };
    EXPECT_EQ(Send(SYSTEM_FILE_TIME, &linkRec), 1);
    EXPECT_EQ(Send(SYSTEM_SET_FILE_TIME), 1);
}

// A mode of 0 stands for 0666 here too, but the creation mask plays no part: the file ends up with
// 0666 and not 0644. The answer is 0 for success or the errno value, such as ENOENT.
TEST_F(CSystemMacFiles, FileFlagsSetTheModeAndAnswerTheErrorNumber)
{
    WriteFileBytes(tmp.file("f"), "x");
    std::wstring name = tmp.wfile("f");
    for (auto [requested, expected] : { std::pair<uint32_t, mode_t> { 0, 0666 }, { 0750, 0750 } }) {
        MSGS_SysFileMode rec { name.c_str(), requested };
        EXPECT_EQ(Send(SYSTEM_SET_FILE_FLAGS, &rec), 0);
        struct stat st { };
        stat(tmp.file("f").c_str(), &st);
        EXPECT_EQ(st.st_mode & 07777, expected);
    }
    std::wstring missing = tmp.wfile("missing");
    MSGS_SysFileMode none { missing.c_str(), 0644 };
    EXPECT_EQ(Send(SYSTEM_SET_FILE_FLAGS, &none), ENOENT);
}

// The same record is sent twice. The first rename moves "a" away, so the second finds no source
// and fails.
TEST_F(CSystemMacFiles, RenameAnswersZeroOrMinusOne)
{
    WriteFileBytes(tmp.file("a"), "x");
    std::wstring a = tmp.wfile("a"), b = tmp.wfile("b");
    MSGS_SysFileRename rec { a.c_str(), b.c_str() };
    EXPECT_EQ(Send(SYSTEM_F_RENAME, &rec), 0);
    EXPECT_EQ(ReadFileBytes(tmp.file("b")), "x");
    EXPECT_EQ(Send(SYSTEM_F_RENAME, &rec), -1);
}

// HOME points into the test's temporary folder, so "~/x.txt" must open the file written there.
TEST_F(CSystemMacFiles, OpenTakesATildeForTheHomeFolderAndCreateDoesNot)
{
    WriteFileBytes(home + "/x.txt", "home");
    MRESULT fd = Send(SYSTEM_F_OPEN, L"~/x.txt");
    ASSERT_GE(fd, 0);
    // The buffer is zeroed and larger than the four bytes read, so the text is terminated when it
    // is turned into a string below.
    char buf[8] = {};
    MSGS_SysFileIo io { static_cast<int32_t>(fd), buf, sizeof buf };
    EXPECT_EQ(Send(SYSTEM_F_READ, &io), 4);
    SendValue(SYSTEM_F_CLOSE, static_cast<uintptr_t>(fd));
    EXPECT_EQ(std::string(buf), "home");

    MSGS_SysFileMode rec { L"~/y.txt", 0 };
    // Create takes the name literally, as a file in a folder called "~" below the current folder.
    EXPECT_EQ(Send(SYSTEM_F_CREATE, &rec), -1); // no folder "~" here
}

// The caller's buffer is overwritten with the full path, as the initial "junk" shows. The file
// already exists when the call returns, so the caller has to remove it when done.
TEST_F(CSystemMacFiles, TempNameCreatesAFileInTheTemporaryFolder)
{
    env.Set("TMPDIR", tmp.path().c_str());
    wchar_t name[FWK_MAX_PATH] = L"junk";
    EXPECT_EQ(Send(SYSTEM_GET_TEMP_NAME, name), 0);
    std::wstring made = name;
    // A rfind that may match at position 0 and nowhere else is a starts-with test: the path must
    // begin with the temporary folder followed by "fwk".
    EXPECT_EQ(made.rfind(tmp.wfile("fwk"), 0), 0u) << NarrowName(name);
    EXPECT_EQ(Send(SYSTEM_F_EXIST, name), 1);
}

} // namespace
