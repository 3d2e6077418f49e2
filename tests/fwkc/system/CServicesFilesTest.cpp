/*
 * Exercises loading, saving, copying and deleting through the services toolbox, with real files in
 * a temporary folder. The tests on CServicesFiles use a toolbox whose system object is the double,
 * which also counts the memory blocks still live. Tree deletion and the home folder need a system
 * object that knows the real disk, so those tests run on SystemTest and use GPSend. A save is
 * judged by more than its answer: the bytes on disk, the old file after a failure, permissions and
 * left-over entries are checked too.
 */
#include "tests/fwkc/system/CServicesFixture.h"

#include "fwkc/object/SysMem.h"
#include "fwkc/sdk/ISystem.h"
#include "tests/fwkc/system/CSystemMacFixture.h"
#include "tests/support/TestFiles.h"

#include <csignal>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class CServicesFiles : public ServicesTest {
protected:
    // SVC_LOAD_FILE: the bytes, or "<fail>" (the block pointer must then be null).
    std::string Load(const std::wstring& name)
    {
        // A pointer that isn't null to begin with shows whether a failed load really writes null.
        unsigned char* block = reinterpret_cast<unsigned char*>(1);
        uint32_t n = 0;
        MSGS_SvcLoadFile rec { name.c_str(), &block, &n };
        if (!Send(SVC_LOAD_FILE, &rec))
            return block ? "<fail, block set>" : "<fail>";
        // n leaves out the two zero bytes that the load puts after the data, so n + 2 takes them
        // in: 3 + 2 = 5 for "abc". The block belongs to the caller, who frees it.
        std::string bytes(reinterpret_cast<char*>(block), n + 2);
        SysMemFree(block);
        return bytes;
    }

    MRESULT Save(const std::wstring& name, const std::string& bytes)
    {
        MSGS_SvcSaveFile rec { name.c_str(), bytes.data(), static_cast<uint32_t>(bytes.size()) };
        return Send(SVC_SAVE_FILE, &rec);
    }

    MRESULT SaveText(const std::wstring& name, const wchar_t* text)
    {
        Ref<IStr> s(MakeStr(text));
        MSGS_SvcSaveTextFile rec { name.c_str(), s.get() };
        return Send(SVC_SAVE_TEXT_FILE, &rec);
    }

    std::wstring LoadText(const std::wstring& name)
    {
        return TakeStr(Send(SVC_LOAD_TEXT_FILE, name.c_str()));
    }

    // Names in the folder other than the ones a test made: left-over temporary files.
    size_t EntriesIn(const std::string& folder)
    {
        // Counts all entries, the test's own files included, so callers compare with the full
        // number they expect.
        size_t n = 0;
        for ([[maybe_unused]] auto& e : fs::directory_iterator(folder))
            ++n;
        return n;
    }

    TempDir tmp;
};

class CServicesFilesOnSystem : public SystemTest { };

} // namespace

TEST_F(CServicesFiles, LoadGivesTheBytesAndTwoZeros)
{
    WriteFileBytes(tmp.file("three"), "abc");
    WriteFileBytes(tmp.file("empty"), "");
    EXPECT_EQ(Load(tmp.wfile("three")), std::string("abc\0\0", 5));
    EXPECT_EQ(Load(tmp.wfile("empty")), "<fail>");
    EXPECT_EQ(Load(tmp.wfile("missing")), "<fail>");
    // A FIFO would block the open until a writer came; it and a folder are refused at once.
    ASSERT_EQ(mkfifo(tmp.file("fifo").c_str(), 0600), 0);
    EXPECT_EQ(Load(tmp.wfile("fifo")), "<fail>");
    EXPECT_EQ(Load(tmp.wfile("")), "<fail>");
    // Failed loads must have given back what they allocated, and Load freed the one good block.
    EXPECT_EQ(sys.LiveBlocks(), 0u);
}

TEST_F(CServicesFiles, SaveThenLoadThroughNamedPathsAndUtf8Names)
{
    sys.namedPaths[L"%Home"] = WideName(tmp.path());
    // The name needs UTF-8 sequences of two, four and three bytes.
    std::wstring name = L"~/f\u00e9\U0001F600\u4e2d.bin";
    std::string bytes("a\0b\xFF", 4);
    EXPECT_EQ(Save(name, bytes), 1);
    // On disk the name is UTF-8, nothing narrowed to '_'.
    EXPECT_EQ(ReadFileBytes(tmp.file("f\xC3\xA9\xF0\x9F\x98\x80\xE4\xB8\xAD.bin")), bytes);
    EXPECT_EQ(Load(name), bytes + std::string("\0\0", 2));

    // Saving nothing succeeds and leaves an empty file, although SVC_LOAD_FILE refuses to load
    // one.
    EXPECT_EQ(Save(tmp.wfile("zero"), ""), 1);
    EXPECT_EQ(fs::file_size(tmp.file("zero")), 0u);
    EXPECT_EQ(EntriesIn(tmp.path()), 2u);
}

TEST_F(CServicesFiles, SaveThatCannotCompleteFailsAndKeepsTheOldFile)
{
    WriteFileBytes(tmp.file("keep"), "old");
    // Writes past 16 bytes fail (EFBIG) instead of raising a signal.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved {};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // Only the soft limit drops; a process may raise it again up to the hard limit.
    small.rlim_cur = 16;
    setrlimit(RLIMIT_FSIZE, &small);
    MRESULT result = Save(tmp.wfile("keep"), std::string(100, 'x'));
    // Restored before the checks, since the limit holds for every file this process writes.
    setrlimit(RLIMIT_FSIZE, &saved);

    EXPECT_EQ(result, 0);
    // The old text survives only if the new bytes go to another file first.
    EXPECT_EQ(ReadFileBytes(tmp.file("keep")), "old");
    EXPECT_EQ(EntriesIn(tmp.path()), 1u); // no temporary file left behind

    fs::create_directory(tmp.file("dir"));
    EXPECT_EQ(Save(tmp.wfile("dir"), "x"), 0);
    EXPECT_EQ(Save(tmp.wfile("nofolder/x"), "x"), 0);
    EXPECT_EQ(EntriesIn(tmp.path()), 2u);
}

TEST_F(CServicesFiles, SaveThroughALinkReplacesItsFileAndKeepsTheModeOfAReplacedFile)
{
    // A link is followed: the file it leads to is replaced, and the link stays.
    WriteFileBytes(tmp.file("kept-elsewhere"), "old");
    fs::create_symlink(tmp.file("kept-elsewhere"), tmp.file("link"));
    EXPECT_EQ(Save(tmp.wfile("link"), "new"), 1);
    EXPECT_EQ(ReadFileBytes(tmp.file("kept-elsewhere")), "new");
    EXPECT_TRUE(fs::is_symlink(tmp.file("link")));

    WriteFileBytes(tmp.file("tool"), "v1");
    chmod(tmp.file("tool").c_str(), 0750);
    EXPECT_EQ(Save(tmp.wfile("tool"), "v2"), 1);
    struct stat st { };
    stat(tmp.file("tool").c_str(), &st);
    EXPECT_EQ(st.st_mode & 07777, 0750u);
}

// A save cut off by the end of the process (here: a size limit that kills it) leaves its new
// file behind: that file must never have had wider permissions than the file it replaces.
TEST_F(CServicesFiles, ASaveCutOffLeavesNothingReadableByOthers)
{
    WriteFileBytes(tmp.file("private"), "old secret");
    chmod(tmp.file("private").c_str(), 0600);
    // The limit and its signal must hit a child, or the test program itself would die.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child inherits signal settings, and an earlier test may have set SIGXFSZ to be
        // ignored; then the save would fail instead of being cut off.
        std::signal(SIGXFSZ, SIG_DFL);
        // Four bytes can be written; the next write past them raises SIGXFSZ.
        rlimit small { 4, 4 };
        setrlimit(RLIMIT_FSIZE, &small);
        Save(tmp.wfile("private"), std::string(4096, 's'));
        // Reached only if the signal didn't come. _exit skips the exit handlers and buffered
        // output copied from the parent, and the normal end makes WIFSIGNALED false.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the save was not cut off";
    EXPECT_EQ(ReadFileBytes(tmp.file("private")), "old secret");
    int leftovers = 0;
    for (const auto& entry : fs::directory_iterator(tmp.path())) {
        if (entry.path().filename() == "private")
            continue;
        ++leftovers;
        struct stat st { };
        ASSERT_EQ(stat(entry.path().c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 077, 0u) << entry.path() << " is open to others";
    }
    // With no left-over the loop would have checked nothing; exactly one shows that the cut came
    // after the new file was made.
    EXPECT_EQ(leftovers, 1);
}

TEST_F(CServicesFiles, CopyFile)
{
    WriteFileBytes(tmp.file("src"), "data");
    WriteFileBytes(tmp.file("empty"), "");
    std::wstring source = tmp.wfile("src"), target = tmp.wfile("dst");
    MSGS_SvcCopyFile copy { source.c_str(), target.c_str() };
    EXPECT_EQ(Send(SVC_COPY_FILE, &copy), 1);
    EXPECT_EQ(ReadFileBytes(tmp.file("dst")), "data");

    std::wstring empty = tmp.wfile("empty"), none = tmp.wfile("none");
    copy = { empty.c_str(), none.c_str() };
    // An empty source counts as a failure, and no target may appear.
    EXPECT_EQ(Send(SVC_COPY_FILE, &copy), 0);
    EXPECT_FALSE(fs::exists(tmp.file("none")));
    EXPECT_EQ(sys.LiveBlocks(), 0u);
}

TEST_F(CServicesFiles, TextFilesOfEveryForm)
{
    // Without a mark the bytes are read as UTF-8 if they are valid, else as Latin-1, so a lone E9
    // gives é. FF FE 00 00 marks 32-bit little-endian, where 00 F6 01 00 reads as 0x1F600; 00 00
    // FE FF marks big-endian. A zero character ends the text, which drops the b of le32end. The
    // literals hold zeros, hence their explicit lengths.
    struct {
        const char* name;
        std::string bytes;
        std::wstring text;
    } cases[] = {
        { "ascii", "abc", L"abc" },
        { "utf8", "caf\xC3\xA9 \xE2\x82\xAC", L"caf\u00e9 \u20ac" },
        { "latin1", "caf\xE9", L"caf\u00e9" },
        { "le32",
            std::string("\xFF\xFE\0\0"
                        "a\0\0\0"
                        "\0\xF6\x01\0",
                12),
            L"a\U0001F600" },
        { "be32",
            std::string("\0\0\xFE\xFF"
                        "\0\0\0a"
                        "\0\x01\xF6\0",
                12),
            L"a\U0001F600" },
        { "le32end",
            std::string("\xFF\xFE\0\0"
                        "a\0\0\0"
                        "\0\0\0\0"
                        "b\0\0\0",
                16),
            L"a" },
    };
    for (auto& c : cases) {
        WriteFileBytes(tmp.file(c.name), c.bytes);
        EXPECT_EQ(LoadText(tmp.wfile(c.name)), c.text) << c.name;
    }
    EXPECT_EQ(LoadText(tmp.wfile("missing")), L"<null>");
}

TEST_F(CServicesFiles, SaveTextThenLoad)
{
    EXPECT_EQ(SaveText(tmp.wfile("a.txt"), L"abc\u00e9"), 1);
    EXPECT_EQ(ReadFileBytes(tmp.file("a.txt")), "abc\xC3\xA9");
    EXPECT_EQ(LoadText(tmp.wfile("a.txt")), L"abc\u00e9");
    // Characters that look like the UTF-8 bytes of another one come back as themselves.
    EXPECT_EQ(SaveText(tmp.wfile("b.txt"), L"\u00c3\u00a9"), 1);
    // Stored as the bare bytes C3 A9, the two characters would read back as one é.
    EXPECT_EQ(LoadText(tmp.wfile("b.txt")), L"\u00c3\u00a9");

    // Unlike é, these are stored as 32-bit little-endian with a mark: 4 + 2 * 4 = 12 bytes, where
    // 20AC becomes AC 20 00 00.
    const wchar_t* wide = L"\u20ac\U0001F600";
    EXPECT_EQ(SaveText(tmp.wfile("w.txt"), wide), 1);
    EXPECT_EQ(ReadFileBytes(tmp.file("w.txt")),
        std::string("\xFF\xFE\0\0"
                    "\xAC\x20\0\0"
                    "\0\xF6\x01\0",
            12));
    EXPECT_EQ(LoadText(tmp.wfile("w.txt")), wide);
}

TEST_F(CServicesFiles, TextFromMemory)
{
    EXPECT_EQ(TakeStr(Send(SVC_LOAD_TEXT_MEM, "abc")), L"abc");
    // Memory has no length to go by, so a whole zero character must end the text: three zeros
    // written here and the literal's own.
    const char le[] = "\xFF\xFE\0\0"
                      "x\0\0\0"
                      "\0\0\0";
    EXPECT_EQ(TakeStr(Send(SVC_LOAD_TEXT_MEM, le)), L"x");
}

// A text in memory and the same bytes in a file read alike.
TEST_F(CServicesFiles, TextFromMemoryAndFromAFileFollowOneRule)
{
    const std::string texts[] = {
        std::string("\0\0\xFE\xFF\0\0\0A\0\0\0\0", 12), // 32-bit, big-endian
        std::string("\xFF\xFE\0\0B\0\0\0\0\0\0\0", 12), // 32-bit, little-endian
        std::string("caf\xc3\xa9\0", 6),                  // 8-bit, UTF-8
    };
    for (const std::string& bytes : texts) {
        std::wstring fromMemory = TakeStr(Send(SVC_LOAD_TEXT_MEM, bytes.data()));
        // The file lacks the last zero byte, so a 32-bit text keeps 11 of its 12 bytes and its
        // closing zero is incomplete on disk; both readings must still agree.
        WriteFileBytes(tmp.file("t.txt"), bytes.substr(0, bytes.size() - 1));
        std::wstring fromFile = TakeStr(Send(SVC_LOAD_TEXT_FILE, tmp.wfile("t.txt").data()));
        EXPECT_EQ(fromMemory, fromFile);
        EXPECT_FALSE(fromMemory.empty());
    }
}

TEST_F(CServicesFiles, FileDataTypes)
{
    // The type of the last name decides, without regard to case, so the folder a.txt doesn't make
    // noext a text.
    struct {
        const wchar_t* name;
        MRESULT type;
    } cases[] = {
        { L"/a/b.TXT", SVC_DATA_TEXT },
        { L"x.json", SVC_DATA_TEXT },
        { L"c.jpeg", SVC_DATA_IMAGE },
        { L"d.pdf", SVC_DATA_OTHER },
        { L"/a.txt/noext", SVC_DATA_OTHER },
    };
    for (auto& c : cases)
        EXPECT_EQ(Send(SVC_FILE_DATA_TYPE, c.name), c.type) << testing::PrintToString(c.name);
}

TEST_F(CServicesFiles, TreeDeletionRefusesTheRoot)
{
    EXPECT_EQ(Send(SVC_NESTED_DEL_DIR, L"/"), 0);
    EXPECT_EQ(Send(SVC_NESTED_DEL_DIR, L"/tmp/x/../.."), 0);
    // The refusal must come before the first scan of a folder.
    EXPECT_EQ(sys.CountOf(SYSTEM_SCAN_DIR), 0u);
}

TEST_F(CServicesFilesOnSystem, DeletesATreeBottomUpWithoutFollowingLinks)
{
    fs::create_directories(tmp.file("t/s/deep"));
    WriteFileBytes(tmp.file("t/a.txt"), "a");
    WriteFileBytes(tmp.file("t/s/deep/noext"), "b");
    WriteFileBytes(tmp.file("outside"), "keep");
    fs::create_symlink(tmp.file("outside"), tmp.file("t/s/link"));
    // This link leads back to the folder that holds t, so following it would delete what must
    // stay, the file outside included.
    fs::create_directory_symlink(tmp.path(), tmp.file("t/up"));

    EXPECT_EQ(GPSend(GP_SERVICES, SVC_NESTED_DEL_DIR, tmp.wfile("t").data()), 1);
    EXPECT_FALSE(fs::exists(tmp.file("t")));
    EXPECT_EQ(ReadFileBytes(tmp.file("outside")), "keep");
}

// A tree reached through a link at its top: the link goes, the folder it points to stays whole.
TEST_F(CServicesFilesOnSystem, ALinkAtTheTopIsRemovedAndItsFolderKept)
{
    fs::create_directories(tmp.file("real/sub"));
    WriteFileBytes(tmp.file("real/a.txt"), "a");
    WriteFileBytes(tmp.file("real/sub/b.txt"), "b");
    fs::create_directory_symlink(tmp.file("real"), tmp.file("top"));

    EXPECT_EQ(GPSend(GP_SERVICES, SVC_NESTED_DEL_DIR, tmp.wfile("top").data()), 1);
    // symlink_status looks at the link itself; exists on the plain path would follow it.
    EXPECT_FALSE(fs::exists(fs::symlink_status(tmp.file("top"))));
    EXPECT_EQ(ReadFileBytes(tmp.file("real/a.txt")), "a");
    EXPECT_EQ(ReadFileBytes(tmp.file("real/sub/b.txt")), "b");
    // With a separator after the link's name it still names the link.
    fs::create_directory_symlink(tmp.file("real"), tmp.file("top"));
    // File calls follow a link whose name ends in a separator, so the deletion can't examine the
    // name just as given.
    EXPECT_EQ(GPSend(GP_SERVICES, SVC_NESTED_DEL_DIR, (tmp.wfile("top") + L"/").data()), 1);
    EXPECT_EQ(ReadFileBytes(tmp.file("real/sub/b.txt")), "b");
    // A plain file is not a tree.
    EXPECT_EQ(GPSend(GP_SERVICES, SVC_NESTED_DEL_DIR, tmp.wfile("real/a.txt").data()), 0);
    EXPECT_TRUE(fs::exists(tmp.file("real/a.txt")));
}

TEST_F(CServicesFilesOnSystem, DeletesATreeWhoseNamesAreNotUtf8)
{
    // Names on disk are bytes; Latin-1 and broken sequences must still name their files.
    for (const char* name : { "t/caf\xe9", "t/caf\xe9/\xff\xfe.bin", "t/ok\xc3", "t/\xed\xa0\x80" })
        if (std::string(name).find('.') == std::string::npos)
            fs::create_directories(tmp.file(name));
        else
            WriteFileBytes(tmp.file(name), "x");
    // A folder can be removed only when it is empty, so one name that changes on its way to wide
    // text and back would leave t standing.
    EXPECT_EQ(GPSend(GP_SERVICES, SVC_NESTED_DEL_DIR, tmp.wfile("t").data()), 1);
    EXPECT_FALSE(fs::exists(tmp.file("t")));
}

TEST_F(CServicesFilesOnSystem, TildeIsTheHomeFolder)
{
    wchar_t out[FWK_MAX_PATH];
    MSGS_SvcFullFileName rec { out, L"~x" };
    ASSERT_NE(GPSend(GP_SERVICES, SVC_FULL_FILE_NAME, &rec), 0);
    EXPECT_EQ(std::wstring(out), WideName(home) + L"/x");
    EXPECT_EQ(NamedPath(L"%Home"), WideName(home));
}
