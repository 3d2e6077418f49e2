// Folder operations and the folder scan: flags, depths and order of the reports, patterns,
// devices, named paths in the scanned folder, and UTF-8 names above U+FFFF through create, scan
// and open.

#include "tests/fwkc/system/CSystemMacFixture.h"

#include <algorithm>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using CSystemMacFolders = SystemTest;

// Records each scan report as "path flags depth", the path relative to root when it lies there.
class ScanRecorder : public IMObject {
public:
    // The root should end in a slash, so that "tree/a.txt" is recorded as "a.txt". An empty root
    // matches any path and cuts nothing off, which records full paths.
    explicit ScanRecorder(std::wstring root)
        : m_root(std::move(root))
    {
    }
    MRESULT Msg(unsigned int msg, void* param) override
    {
        // The scan sends the message number given in its request; other messages are answered with
        // 0 and leave no report.
        if (msg != SYSTEM_SCAN_DIR_CB)
            return 0;
        auto* e = static_cast<MSGS_SysScanEntry*>(param);
        std::wstring path = e->path;
        if (path.rfind(m_root, 0) == 0)
            path = path.substr(m_root.size());
        // The text is built from the entry during the call, so the reports don't depend on the
        // entry afterwards.
        reports.push_back(NarrowName(path.c_str()) + " " + std::to_string(e->flags) + " "
            + std::to_string(e->depth));
        return 0;
    }
    std::vector<std::string> reports;

private:
    std::wstring m_root;
};

// The depth is the number that the scan gives to entries directly in the scanned folder; each
// folder level below adds one.
struct ScanCase {
    const char* name;
    const wchar_t* pattern;
    uint8_t recurse;
    uint32_t depth;
    std::vector<std::string> reports;
};

// The case as test output names it.
void PrintTo(const ScanCase& c, std::ostream* os)
{
    *os << c.name;
}

class CSystemMacScan : public SystemTest, public ::testing::WithParamInterface<ScanCase> { };

// The reports are compared as one ordered list, so a missing, extra or misplaced report fails the
// test. The message itself answers the depth it was given, not a count of entries.
TEST_P(CSystemMacScan, ReportsFilesAndFoldersInNameOrderWithFlagsAndDepths)
{
    // Made in an order unlike the name order.
    fs::create_directories(tmp.file("tree/s/t"));
    for (const char* f : { "tree/s/c.txt", "tree/noext", "tree/b.png", "tree/a.txt" })
        WriteFileBytes(tmp.file(f), "x");
    const ScanCase& c = GetParam();
    ScanRecorder rec(tmp.wfile("tree/"));
    std::wstring folder = tmp.wfile("tree");
    MSGS_SysScanDir req { &rec, SYSTEM_SCAN_DIR_CB, folder.c_str(), c.pattern, c.recurse, c.depth };
    EXPECT_EQ(Send(SYSTEM_SCAN_DIR, &req), c.depth);
    EXPECT_EQ(rec.reports, c.reports);
}

// Flag 8 marks a file, 4 a folder before its contents and 32 the same folder after them. Folders
// are reported even if the pattern doesn't match them, so "s" appears under "*.txt". Without
// recursion a folder still gets both reports, with nothing between them. "*.*" also matches
// "noext", which has no dot, and "*.PNG" finds "b.png".
INSTANTIATE_TEST_SUITE_P(Trees, CSystemMacScan,
    ::testing::Values(
        ScanCase { "TxtRecursive", L"*.txt", 1, 0,
            { "a.txt 8 0", "s 4 0", "s/c.txt 8 1", "s/t 4 1", "s/t 32 1", "s 32 0" } },
        ScanCase { "EveryFileFlatFromDepth5", L"*.*", 0, 5,
            { "a.txt 8 5", "b.png 8 5", "noext 8 5", "s 4 5", "s 32 5" } },
        ScanCase { "PatternLettersFolded", L"*.PNG", 1, 0,
            { "b.png 8 0", "s 4 0", "s/t 4 1", "s/t 32 1", "s 32 0" } }),
    [](const ::testing::TestParamInfo<ScanCase>& info) { return std::string(info.param.name); });

// The answer is the requested depth, 3, just as for a folder that exists. A caller can't tell from
// it that the folder is missing.
TEST_F(CSystemMacFolders, ScanOfAMissingFolderReportsNothing)
{
    ScanRecorder rec(L"");
    std::wstring folder = tmp.wfile("missing");
    MSGS_SysScanDir req { &rec, SYSTEM_SCAN_DIR_CB, folder.c_str(), L"*.*", 1, 3 };
    EXPECT_EQ(Send(SYSTEM_SCAN_DIR, &req), 3);
    EXPECT_TRUE(rec.reports.empty());
}

// The literal name is given a real folder with a file in it, so a scan that fell back to the
// unexpanded name would produce reports and fail the test.
TEST_F(CSystemMacFolders, ScanOfANameThatCannotBeExpandedReportsNothing)
{
    // Expanded, the name is too long for a path; as it stands it names a folder below the
    // current one, which must not be scanned in its place.
    const std::string name = "%Home/" + std::string(245, 'a');
    // The home path replaces the five characters of "%Home". The check makes sure that the result
    // really is too long; with a very short temporary path the test would prove nothing.
    ASSERT_GE(home.size() + name.size() - 5, size_t(FWK_MAX_PATH));
    fs::create_directories(tmp.file(name));
    WriteFileBytes(tmp.file(name + "/f.txt"), "x");
    fs::path saved = fs::current_path();
    // The literal name is relative, so the current folder must be the one that holds the "%Home"
    // folder made above.
    fs::current_path(tmp.path());
    ScanRecorder rec(L"");
    std::wstring folder = WideName(name);
    MSGS_SysScanDir req { &rec, SYSTEM_SCAN_DIR_CB, folder.c_str(), L"*.*", 1, 2 };
    EXPECT_EQ(Send(SYSTEM_SCAN_DIR, &req), 2);
    // The current folder is shared by the whole process, so it goes back before the result is
    // checked.
    fs::current_path(saved);
    EXPECT_TRUE(rec.reports.empty());
}

TEST_F(CSystemMacFolders, ScanMarksDevicesAndExpandsNamedPaths)
{
    // These scans can report other entries too, such as folders under /dev, so the tests look for
    // one report instead of comparing the whole list.
    auto has = [](const ScanRecorder& r, const std::string& report) {
        return std::find(r.reports.begin(), r.reports.end(), report) != r.reports.end();
    };
    ScanRecorder devices(L"");
    MSGS_SysScanDir dev { &devices, SYSTEM_SCAN_DIR_CB, L"/dev", L"null", 0, 0 };
    Send(SYSTEM_SCAN_DIR, &dev);
    // 9 is the file flag 8 with 1 added for a device.
    EXPECT_TRUE(has(devices, "/dev/null 9 0"));

    WriteFileBytes(home + "/h.txt", "x");
    // With an empty root the full path is recorded, which shows that "%Home" was replaced by the
    // real home folder in the reported path.
    ScanRecorder inHome(L"");
    MSGS_SysScanDir req { &inHome, SYSTEM_SCAN_DIR_CB, L"%Home", L"*.txt", 0, 0 };
    Send(SYSTEM_SCAN_DIR, &req);
    EXPECT_TRUE(has(inHome, home + "/h.txt 8 0"));
}

// The emoji and U+10348 take four bytes each in UTF-8 and U+4E2D takes three. The names go to disk
// through the system object and come back from its scan, and the path that the scan reports is
// then used to open the file.
TEST_F(CSystemMacFolders, NamesAboveU_FFFFSurviveCreateScanAndOpen)
{
    const std::wstring dirName = L"d\U0001F600\u00e9";
    const std::wstring fileName = L"f\U0001F600\u4e2d\U00010348.txt";
    fs::create_directory(tmp.file("u"));
    std::wstring root = tmp.wfile("u/");
    std::wstring dir = root + dirName;
    std::wstring file = dir + L"/" + fileName;
    EXPECT_EQ(Send(SYSTEM_MK_DIR, dir.c_str()), 1);
    MSGS_SysFileMode create { file.c_str(), 0 };
    MRESULT fd = Send(SYSTEM_F_CREATE, &create);
    ASSERT_GE(fd, 0);
    MSGS_SysFileIo out { static_cast<int32_t>(fd), const_cast<char*>("data"), 4 };
    EXPECT_EQ(Send(SYSTEM_F_WRITE, &out), 1);
    SendValue(SYSTEM_F_CLOSE, static_cast<uintptr_t>(fd));

    // On disk the names are UTF-8.
    EXPECT_TRUE(fs::exists(
        tmp.file("u/") + NarrowName(dirName.c_str()) + "/" + NarrowName(fileName.c_str())));

    // It treats the parameter of any message as a scan entry, so it must be given to nothing but a
    // scan.
    struct Found : IMObject {
        MRESULT Msg(unsigned int, void* param) override
        {
            auto* e = static_cast<MSGS_SysScanEntry*>(param);
            paths.push_back(e->path);
            return 0;
        }
        std::vector<std::wstring> paths;
    } found;
    // Both the folder and the file have the emoji in their names, so the pattern has to match it
    // as a whole character.
    MSGS_SysScanDir req { &found, SYSTEM_SCAN_DIR_CB, root.c_str(), L"*\U0001F600*", 1, 0 };
    Send(SYSTEM_SCAN_DIR, &req);
    // The size is asserted because the lines below index into the list. With the folder reported
    // before and after its contents, the file is at index 1.
    ASSERT_EQ(found.paths.size(), 3u); // folder, file, folder again
    EXPECT_EQ(found.paths[0], dir);
    EXPECT_EQ(found.paths[1], file);

    MRESULT in = Send(SYSTEM_F_OPEN_RO, found.paths[1].c_str());
    ASSERT_GE(in, 0);
    char buf[8] = {};
    MSGS_SysFileIo io { static_cast<int32_t>(in), buf, sizeof buf };
    EXPECT_EQ(Send(SYSTEM_F_READ, &io), 4);
    SendValue(SYSTEM_F_CLOSE, static_cast<uintptr_t>(in));
    EXPECT_EQ(std::string(buf), "data");
}

// Linux file names are plain bytes, so a scan can meet names that don't decode. Here e9 and c3
// begin sequences that the next byte does not continue, and ed a0 80 would encode a surrogate,
// which UTF-8 forbids. Each such byte b becomes the character 0xDC00 + b, so e9 turns into U+DCE9.
TEST_F(CSystemMacFolders, NamesThatAreNotUtf8SurviveScanAndOpen)
{
    fs::create_directory(tmp.file("b"));
    const std::string onDisk = "caf\xe9-\xc3(-\xed\xa0\x80";
    WriteFileBytes(tmp.file("b/") + onDisk, "data");
    struct Found : IMObject {
        MRESULT Msg(unsigned int, void* param) override
        {
            paths.push_back(static_cast<MSGS_SysScanEntry*>(param)->path);
            return 0;
        }
        std::vector<std::wstring> paths;
    } found;
    std::wstring root = tmp.wfile("b/");
    MSGS_SysScanDir req { &found, SYSTEM_SCAN_DIR_CB, root.c_str(), L"*", 0, 0 };
    Send(SYSTEM_SCAN_DIR, &req);
    // The name must be reported even though it isn't valid UTF-8; dropping it would leave the list
    // empty.
    ASSERT_EQ(found.paths.size(), 1u);
    // Good sequences decode; each stray byte keeps a character of its own.
    EXPECT_EQ(found.paths[0], root + L"caf\xdce9-\xdcc3(-\xdced\xdca0\xdc80");

    MRESULT in = Send(SYSTEM_F_OPEN_RO, found.paths[0].c_str());
    ASSERT_GE(in, 0);
    char buf[8] = {};
    MSGS_SysFileIo io { static_cast<int32_t>(in), buf, sizeof buf };
    EXPECT_EQ(Send(SYSTEM_F_READ, &io), 4);
    SendValue(SYSTEM_F_CLOSE, static_cast<uintptr_t>(in));
    EXPECT_EQ(Send(SYSTEM_F_DELETE, found.paths[0].c_str()), 0);
    EXPECT_FALSE(fs::exists(tmp.file("b/") + onDisk));
}

TEST_F(CSystemMacFolders, CurrentFolderRoundTripsUtf8)
{
    std::wstring dir = tmp.wfile("c\U0001F600");
    ASSERT_EQ(Send(SYSTEM_MK_DIR, dir.c_str()), 1);
    fs::path saved = fs::current_path();
    EXPECT_EQ(Send(SYSTEM_CHG_CUR_DIR, dir.c_str()), 1);
    // The text is copied into a string before the current folder changes again, so the comparison
    // doesn't rest on the returned pointer staying valid.
    std::wstring cur = reinterpret_cast<const wchar_t*>(Send(SYSTEM_CUR_DIR));
    fs::current_path(saved);
    // The system may report the current folder with symbolic links resolved, so the expected path
    // is made canonical first.
    EXPECT_EQ(cur, WideName(fs::canonical(NarrowName(dir.c_str())).string()));
    EXPECT_EQ(Send(SYSTEM_CHG_CUR_DIR, tmp.wfile("missing").c_str()), 0);
}

// The answers differ in sense: make gives 1 for success and 0 for failure, while remove gives 0
// for success or the errno value. Making a folder that exists is a failure, and a folder must be
// empty before it can be removed.
TEST_F(CSystemMacFolders, MakeRemoveAndTestFolders)
{
    std::wstring dir = tmp.wfile("d");
    EXPECT_EQ(Send(SYSTEM_MK_DIR, dir.c_str()), 1);
    EXPECT_EQ(Send(SYSTEM_MK_DIR, dir.c_str()), 0);
    EXPECT_EQ(Send(SYSTEM_IS_DIR, dir.c_str()), 1);
    WriteFileBytes(tmp.file("d/f"), "x");
    EXPECT_EQ(Send(SYSTEM_IS_DIR, tmp.wfile("d/f").c_str()), 0);
    EXPECT_EQ(Send(SYSTEM_RM_DIR, dir.c_str()), ENOTEMPTY);
    EXPECT_EQ(Send(SYSTEM_F_DELETE, tmp.wfile("d/f").c_str()), 0);
    EXPECT_EQ(Send(SYSTEM_RM_DIR, dir.c_str()), 0);
    EXPECT_EQ(Send(SYSTEM_RM_DIR, dir.c_str()), ENOENT);
}

} // namespace
