// Shell services of the window manager: desktop-entry shortcuts (read back with Python's
// configparser and checked by desktop-file-validate when it is installed), registration log
// lines, opening documents and URLs headless, and the file-URL conversions.

#include "tests/fwkw/win/WinAppFixture.h"

#include "fwkw/win/DesktopEntry.h"
#include "platform/ShellText.h"
#include "platform/Shell.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace {

// A file that cannot be opened gives an empty string, so a missing file shows up as a failed
// comparison.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Output of a shell command, and its exit status.
std::string Shell(const std::string& command, int* status = nullptr)
{
    // If the command cannot be started, the result is empty and the status is left untouched, so
    // callers that check it start with a value that means failure.
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p)
        return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    // Closing waits for the command to end, which is why all output is read first. A command ended
    // by a signal has no exit code and is reported as -1.
    int rc = pclose(p);
    if (status)
        *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return out;
}

// Inside single quotes the shell treats no character as special, so only the single quote itself
// needs care: the string is closed, an escaped quote is added and the string is opened again. The
// word it's becomes 'it'\''s'. This lets a whole Python program pass as one argument.
std::string Quote(const std::string& s)
{
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

} // namespace

// Requests are sent from a second thread, and the log lines are read from captured standard
// output. The file tests work below the fixture's home folder.
class ShellServicesTest : public WinAppTest {
protected:
    // Sends the request from a worker thread, as the installer does.
    MRESULT FromWorker(unsigned int msg, void* rec)
    {
        // The worker writes the result and the join comes before it is read, so no lock is needed.
        // The join also keeps the caller's record valid for the whole request.
        MRESULT result = 0;
        std::thread worker([&] { result = GPSend(GP_WINMGR, msg, rec); });
        worker.join();
        return result;
    }

    std::string Captured(std::function<void()> action)
    {
        // Captures cannot be nested, so an action must not call this method again. Output of a
        // worker thread is included, because FromWorker joins the thread before the action
        // returns.
        testing::internal::CaptureStdout();
        action();
        return testing::internal::GetCapturedStdout();
    }
};

// The folder name combines the characters that need treatment in the Exec line: spaces, double
// quotes, a dollar sign, backquotes and a percent sign. Only the folder is created, so a shortcut
// can be written for a target that does not exist.
TEST_F(ShellServicesTest, ShortcutsForATargetWithASpaceAndAQuoteReadBackAndValidate)
{
    std::string dir = home + "/my apps/say \"hi\" $HOME `x` 100%";
    std::filesystem::create_directories(dir);
    std::string target = dir + "/prog";
    // The record holds a bare pointer into this string, so the string must outlive both requests.
    std::wstring wtarget = SysText::FromOs(target);
    MSGS_WinMgrShortcut rec { L"Demo Prog", wtarget.c_str() };
    EXPECT_EQ(FromWorker(WINMGR_MAKE_DT_SHORTCUT, &rec), 1);
    EXPECT_EQ(FromWorker(WINMGR_MAKE_SM_SHORTCUT, &rec), 1);

    for (const std::string& file : { home + "/Desktop/Demo Prog.desktop",
             home + "/.local/share/applications/Demo Prog.desktop" }) {
        // Uses lstat so that a symbolic link would be reported as a link and not as the file it
        // points to.
        struct stat st { };
        ASSERT_EQ(lstat(file.c_str(), &st), 0) << file;
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_mode & 07777, 0755u);
        // configparser reads the raw value; undoing the string escapes, then the quoting rules
        // of the format (a backslash before " ` $ or \ inside the quotes) and the doubled %
        // must give the target back.
        std::string py = R"(import configparser,re,sys
c=configparser.RawConfigParser(interpolation=None)
c.optionxform=str
c.read(sys.argv[1],encoding='utf-8')
e=c['Desktop Entry']
v=re.sub(r'\\(.)',lambda m:m.group(1),e['Exec'])
assert v[0]=='"' and v[-1]=='"'
v=re.sub(r'\\(["`$\\])',lambda m:m.group(1),v[1:-1]).replace('%%','%')
print(e['Type'],e['Name'],e['Terminal'],sep='|')
print(v)
)";
        // Starts at -1 so that a command that never ran fails the check below. A failed assert in
        // the Python program also gives a non-zero status.
        int status = -1;
        std::string out = Shell("python3 -c " + Quote(py) + " " + Quote(file), &status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(out, "Application|Demo Prog|false\n" + target + "\n");
        // The look-up prints nothing when the validator is not installed, and then only that check
        // is skipped.
        if (Shell("command -v desktop-file-validate").empty())
            continue;
        std::string report = Shell("desktop-file-validate " + Quote(file) + " 2>&1", &status);
        EXPECT_EQ(report.find("error"), std::string::npos) << report;
        EXPECT_EQ(status, 0) << report;
    }
}

// The data folder does not exist beforehand, so the request has to create it along with its
// applications folder. Comparing the whole text fixes the order of the keys, the quotes around a
// plain path and the final line break.
TEST_F(ShellServicesTest, StartMenuFollowsXdgDataHome)
{
    std::string data = home + "/data";
    env.Set("XDG_DATA_HOME", data.c_str());
    MSGS_WinMgrShortcut rec { L"X", L"/bin/true" };
    EXPECT_EQ(FromWorker(WINMGR_MAKE_SM_SHORTCUT, &rec), 1);
    EXPECT_EQ(ReadFile(data + "/applications/X.desktop"),
        "[Desktop Entry]\nType=Application\nName=X\nExec=\"/bin/true\"\nTerminal=false\n");
}

// The link points to a file with known text, so writing through it would show as a change in that
// file.
TEST_F(ShellServicesTest, RefusedNamesAndLinksWriteNothingAndSaySo)
{
    std::string desktop = home + "/Desktop";
    std::filesystem::create_directories(desktop);
    std::string victim = home + "/victim";
    {
        std::ofstream(victim) << "keep";
    }
    ASSERT_EQ(symlink(victim.c_str(), (desktop + "/Link.desktop").c_str()), 0);
    // Besides the refused names: a name past the file system's limit, and a target past the
    // path buffers' 260 characters.
    const std::wstring longName(300, L'n'), longTarget = L"/" + std::wstring(300, L't');
    // Each pair is a name and a target. "Link" is a valid name and is refused only because the
    // link already stands at that path.
    const std::pair<const wchar_t*, const wchar_t*> cases[] = { { L"", L"/bin/true" },
        { L".", L"/bin/true" }, { L"..", L"/bin/true" }, { L"a/b", L"/bin/true" },
        { L"tab\tname", L"/bin/true" }, { L"Link", L"/bin/true" },
        { longName.c_str(), L"/bin/true" }, { L"Long", longTarget.c_str() } };
    for (const auto& [name, target] : cases) {
        MSGS_WinMgrShortcut rec { name, target };
        std::string out
            = Captured([&] { EXPECT_EQ(FromWorker(WINMGR_MAKE_DT_SHORTCUT, &rec), 0); });
        EXPECT_NE(out.find("***Shortcut not written: "), std::string::npos) << out;
    }
    EXPECT_EQ(ReadFile(victim), "keep");
    // Listing the folder shows that no refused request left a file behind, not even a partial one
    // under another name.
    std::vector<std::string> left;
    for (auto& e : std::filesystem::directory_iterator(desktop))
        left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string> { "Link.desktop" });
    // An existing regular file is replaced.
    {
        std::ofstream(desktop + "/Old.desktop") << "old";
    }
    MSGS_WinMgrShortcut rec { L"Old", L"/bin/true" };
    EXPECT_EQ(FromWorker(WINMGR_MAKE_DT_SHORTCUT, &rec), 1);
    EXPECT_NE(ReadFile(desktop + "/Old.desktop").find("Exec=\"/bin/true\""), std::string::npos);
}

// The file is created without execute permission, and registration still succeeds, so what counts
// is that the path exists. The second path was never created and gives 0 with the failure line.
TEST_F(ShellServicesTest, RegistrationLogsForAnExistingAndAMissingPath)
{
    std::string prog = home + "/prog";
    {
        std::ofstream(prog) << "#!/bin/sh\n";
    }
    std::wstring there = SysText::FromOs(prog), missing = SysText::FromOs(home + "/missing");
    MSGS_WinMgrRegister ok { L"Demo", L"1.0", there.c_str() };
    MSGS_WinMgrRegister bad { L"Demo", L"1.0", missing.c_str() };
    std::string out = Captured([&] {
        EXPECT_EQ(FromWorker(WINMGR_REGISTER_PGM, &ok), 1);
        EXPECT_EQ(FromWorker(WINMGR_REGISTER_PGM, &bad), 0);
    });
    EXPECT_NE(out.find("***Registered app: " + prog + "\n"), std::string::npos) << out;
    EXPECT_NE(out.find("***Failed to register app: " + home + "/missing\n"), std::string::npos)
        << out;
}

// Clears the record first so that earlier entries do not count. Four requests leave three entries:
// the web address unchanged, the path as a file URL with ü written as its UTF-8 bytes C3 BC, and
// the ~ name placed in the home folder. The name of 300 characters leaves none.
TEST_F(ShellServicesTest, OpenDocumentIsRecordedHeadless)
{
    platform::ClearOpenedUrls();
    GPSend(GP_WINMGR, WINMGR_SHELL_OPEN_DOC, const_cast<wchar_t*>(L"https://example.org/a?b=1"));
    GPSend(GP_WINMGR, WINMGR_SHELL_OPEN_DOC, const_cast<wchar_t*>(L"/tmp/a b/Grüße.txt"));
    GPSend(GP_WINMGR, WINMGR_SHELL_OPEN_DOC, const_cast<wchar_t*>(L"~doc.txt"));
    std::wstring tooLong(300, L'a');
    GPSend(GP_WINMGR, WINMGR_SHELL_OPEN_DOC, tooLong.data());
    EXPECT_EQ(platform::OpenedUrls(),
        (std::vector<std::string> { "https://example.org/a?b=1",
            "file:///tmp/a%20b/Gr%C3%BC%C3%9Fe.txt",
            ShellText::PathToFileUrl(home + "/doc.txt") }));
}

// Two layers of escaping apply. Quoting puts a backslash before a double quote, and the string
// rules then double that backslash, so one quote becomes two backslashes and a quote. A backslash
// ends up as four, and a percent sign is doubled. A line break or an empty target gives an empty
// value.
TEST(DesktopEntry, ExecQuotesAndEscapesTheTarget)
{
    struct Case {
        const char* target;
        const char* exec;
    } cases[] = {
        { "/bin/true", "\"/bin/true\"" },
        { "/a b/c", "\"/a b/c\"" },
        { "/q\"/d$/b`/p%", "\"/q\\\\\"/d\\\\$/b\\\\`/p%%\"" },
        { "/back\\slash", "\"/back\\\\\\\\slash\"" },
        { "/new\nline", "" },
        { "", "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(DesktopEntry::ExecValue(c.target), c.exec) << c.target;
}

// The scheme may be in capitals, the host may be absent or localhost, and a fragment is dropped.
// Another host, a relative path, a cut-off or non-hexadecimal escape and a zero byte are refused.
TEST(ShellText, FileUrlsDecodeToPaths)
{
    struct Case {
        const char* url;
        bool ok;
        const char* path;
    } cases[] = {
        { "file:///tmp/a%20b/Gr%C3%BC%C3%9Fe.txt", true, "/tmp/a b/Grüße.txt" },
        { "file://localhost/etc/x", true, "/etc/x" },
        { "FILE:/etc/x#frag", true, "/etc/x" },
        { "file://other/etc/x", false, "" },
        { "file:///a%2", false, "" },
        { "file:///a%zz", false, "" },
        { "file:///a%00b", false, "" }, // also a raw 0 byte (below)
        { "file:relative", false, "" },
        { "http://x/y", false, "" },
        { "file://", false, "" },
    };
    for (const Case& c : cases) {
        // Starts with leftover text so that a refused URL is seen to empty the output and not
        // merely leave it alone.
        std::string path = "junk";
        if (std::string_view(c.url) == "file:///a%00b") {
            // The length is given because the text contains a zero byte, at which a plain C string
            // would end: nine characters, the zero and the b make 11.
            std::string raw("file:///a\0b", 11);
            EXPECT_FALSE(ShellText::FileUrlToPath(raw, path));
        }
        EXPECT_EQ(ShellText::FileUrlToPath(c.url, path), c.ok) << c.url;
        EXPECT_EQ(path, c.path) << c.url;
    }
    std::string back;
    // The byte 0xff is never valid in UTF-8, so the round trip shows that paths are converted byte
    // by byte and not as text.
    std::string odd = "/a b/%/\"q\"/\xff";
    EXPECT_TRUE(ShellText::FileUrlToPath(ShellText::PathToFileUrl(odd), back));
    EXPECT_EQ(back, odd);
}
