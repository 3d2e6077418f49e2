// docprobe run as a program, headless: the document manager with docprobe's test type, the print
// manager writing PDF files and the file dialogs answered by the driver.

#include "tests/support/TestFiles.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Drives docprobe with lists of commands and judges it by its output and by the files it leaves on
// disk. SetUp makes a home folder with Documents, a table of three document types and two small
// text files; Run writes the commands to a file, starts a new process on them, expects a status of
// 0 and returns the text. Tests pick lines out of that text with Lines and count printed pages
// with PdfPages. Documents are numbered afresh in a new process, while files stay for the next Run
// of the same test.
const char* TYPES = ".kv7|Pictures||Bitmap picture|0\n"
                    ".abc|Pictures||Another picture|0\n"
                    ".txt|||Plain text|8\n";

class DocProbe : public ::testing::Test {
protected:
    void SetUp() override
    {
        mkdir(dir.file("home").c_str(), 0700);
        mkdir(dir.file("home/Documents").c_str(), 0700);
        // Two of the types share the category Pictures and the text type has none, which the type
        // list test needs in order to see both a group and a plain entry.
        WriteFileBytes(dir.file("types.txt"), TYPES);
        WriteFileBytes(dir.file("a.txt"), "one\n");
        WriteFileBytes(dir.file("b.txt"), "two\n");
    }

    // Runs docprobe headless on the commands (in a home folder of the test's own); its whole
    // standard output, and its exit status.
    std::string Run(const std::string& commands, const std::string& args = "", const std::string& cwd = "")
    {
        WriteFileBytes(dir.file("cmds.txt"), commands);
        std::string command = (cwd.empty() ? "" : "cd '" + cwd + "' && ") + "HOME=" + dir.file("home") +
            " XDG_CONFIG_HOME= XDG_DATA_HOME= FWK_BACKEND=headless " + FWK_DOCPROBE + " --types=" +
            dir.file("types.txt") + " --commands=" + dir.file("cmds.txt") + " " + args + " 2>&1";
        std::string out;
        FILE* p = popen(command.c_str(), "r");
        for (int c; p && (c = std::fgetc(p)) != EOF;)
            out.push_back(char(c));
        status = p ? pclose(p) : -1;
        // Every run ends cleanly: a sanitizer's report at shutdown makes the status non-zero.
        EXPECT_EQ(status, 0) << out;
        return out;
    }

    // The lines of out that start with prefix, in order.
    static std::vector<std::string> Lines(const std::string& out, const std::string& prefix)
    {
        std::vector<std::string> lines;
        size_t at = 0;
        while (at < out.size()) {
            size_t end = out.find('\n', at);
            std::string line = out.substr(at, end == std::string::npos ? std::string::npos : end - at);
            if (line.rfind(prefix, 0) == 0)
                lines.push_back(line);
            at = end == std::string::npos ? out.size() : end + 1;
        }
        return lines;
    }

    // Pages of a PDF file, counted from its page objects.
    static int PdfPages(const std::string& file)
    {
        std::string pdf = ReadFileBytes(file);
        // [^s] keeps out the /Pages nodes that hold the page tree together. The search runs over
        // raw bytes, so it needs page objects that are not inside compressed streams.
        std::regex page("/Type\\s*/Page[^s]");
        return int(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()));
    }

    TempDir dir;
    int status = 0;
};

TEST_F(DocProbe, OpenTypeListGroupsACategoryAfterTheTypesWithout)
{
    std::string out = Run("typelist open\n");
    // The digit is the level: the picture types stand at 1 below their group at 0, whose pattern
    // joins both extensions. The table lists .kv7 before .abc, but the list has .abc first, so its
    // order is not that of the table.
    std::vector<std::string> expected = { "0-All Files|*.*", "0+Plain text|*.txt", "0+All Pictures|*.abc;*.kv7",
        "1+Another picture|*.abc", "1+Bitmap picture|*.kv7" };
    std::vector<std::string> got = Lines(out, "0");
    for (const std::string& l : Lines(out, "1"))
        got.push_back(l);
    std::sort(got.begin(), got.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(got, expected);
    // In order: the list as the dialog shows it.
    size_t all = out.find("0-All Files"), plain = out.find("0+Plain"), group = out.find("0+All Pictures"),
           another = out.find("1+Another"), bitmap = out.find("1+Bitmap");
    EXPECT_TRUE(all < plain && plain < group && group < another && another < bitmap) << out;
    EXPECT_EQ(status, 0);
}

TEST_F(DocProbe, SwitchAndSwitchBackWalkTheHistory)
{
    std::string a = dir.file("a.txt"), b = dir.file("b.txt");
    // The history works out as a (doc 1), b (doc 2), then back to a and back to b again. Going
    // back loads the file anew, so the two steps back give doc 3 and doc 4 instead of the old
    // numbers.
    std::string out = Run("load " + a + "\ndoswitch " + b + "\ncur\nback\ncur\nback\ncur\n");
    EXPECT_EQ(Lines(out, "current:"), (std::vector<std::string> { "current: doc 2 " + b, "current: doc 3 " + a,
                                          "current: doc 4 " + b }))
        << out;
    // The document switched from is saved first and closed after.
    EXPECT_NE(out.find("doc 1 0x6712 autosave"), std::string::npos);
    EXPECT_NE(out.find("doc 1 0x67fd closed"), std::string::npos);
}

TEST_F(DocProbe, RestoreLoadsThePriorVersionUnderTheDocumentsName)
{
    std::string a = dir.file("a.txt");
    // The first save leaves "one" as the prior version, the second replaces that with "one" and
    // "more". restore loads those two lines as doc 2 but gives it the path of a.txt; the file
    // itself keeps its third line, since nothing saves after the restore.
    std::string out = Run("load " + a + "\nedit more\nsave\nedit third\nsave\nrestore\ncur\n");
    EXPECT_EQ(ReadFileBytes(dir.file("a.prior.txt")), "one\nmore\n");
    EXPECT_EQ(ReadFileBytes(a), "one\nmore\nthird\n");
    EXPECT_NE(out.find("Loading doc file: " + dir.file("a.prior.txt")), std::string::npos) << out;
    EXPECT_NE(out.find("doc 2 0x670a set path " + a), std::string::npos);
    EXPECT_EQ(Lines(out, "current:"), std::vector<std::string> { "current: doc 2 " + a });
}

// A document its type cannot read (a FIFO, a folder, a file larger than a document of the type
// holds), named to load or on the command line, ends the run at once with one line on standard
// error and status 1: nothing waits on the FIFO and nothing reads the large file.
TEST_F(DocProbe, ADocumentThatCannotBeReadEndsTheRunWithOneLine)
{
#if defined(__SANITIZE_ADDRESS__)
    // The address sanitizer's own memory comes on top: some 80 MiB for this program.
    constexpr long kPeakKiB = 192 << 10;
#else
    constexpr long kPeakKiB = 64 << 10;
#endif
    ASSERT_EQ(mkfifo(dir.file("fifo.txt").c_str(), 0600), 0);
    mkdir(dir.file("folder.txt").c_str(), 0700);
    // A gigabyte without disk blocks.
    WriteFileBytes(dir.file("huge.txt"), "");
    ASSERT_EQ(truncate(dir.file("huge.txt").c_str(), 1 << 30), 0);
    const std::pair<std::string, std::string> cases[] = {
        { "--commands=" + dir.file("fifo.cmd"), "fifo.txt: not a regular file" },
        { "--commands=" + dir.file("folder.cmd"), "folder.txt: is a folder, not a file" },
        { "--commands=" + dir.file("huge.cmd"), "huge.txt: too large (1073741824 bytes; at most 16777216)" },
        { dir.file("huge.txt"), "huge.txt: too large (1073741824 bytes; at most 16777216)" },
    };
    for (const char* name : { "fifo", "folder", "huge" })
        WriteFileBytes(dir.file(name + std::string(".cmd")), "load " + dir.file(name + std::string(".txt")) + "\ncur\n");
    for (const auto& [args, said] : cases) {
        std::string command = "HOME=" + dir.file("home") + " XDG_CONFIG_HOME= XDG_DATA_HOME= FWK_BACKEND=headless "
            + "/usr/bin/time -f %M -o " + dir.file("peak") + " timeout 20 " + FWK_DOCPROBE + " --types="
            + dir.file("types.txt") + " " + args + " 2>" + dir.file("err") + " >/dev/null";
        // timeout ends a run that waits on the FIFO after 20 seconds with status 124, and time
        // passes on the status of what it ran, so the check for 1 catches a hang as well. Run is
        // no use here, because it expects status 0.
        int status = std::system(command.c_str());
        EXPECT_EQ(WEXITSTATUS(status), 1) << args;
        const std::string err = ReadFileBytes(dir.file("err"));
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << args << ": " << err;
        EXPECT_NE(err.find(said), std::string::npos) << args << ": " << err;
        // Peak resident memory in KiB: a small part of the gigabyte.
        const std::string peak = ReadFileBytes(dir.file("peak"));
        // When the command fails, GNU time writes a line about its exit status before the number,
        // so the last line is taken: rfind starts at size - 2 to step over the closing line feed,
        // and if it finds none, npos + 1 is 0 and the whole text is used.
        EXPECT_LT(std::stol(peak.substr(peak.rfind('\n', peak.size() - 2) + 1)), kPeakKiB) << args << ": " << peak;
    }
}

// A document opened through a link is saved into the file the link names, the link kept; a save
// that fails says why.
TEST_F(DocProbe, ASaveGoesThroughALinkAndAFailedOneSaysWhy)
{
    ASSERT_EQ(symlink("a.txt", dir.file("link.txt").c_str()), 0);
    std::string out = Run("load " + dir.file("link.txt") + "\nedit more\nsave\n");
    EXPECT_NE(out.find("doc 1 save " + dir.file("link.txt") + ": saved\n"), std::string::npos) << out;
    struct stat st {};
    // lstat looks at the link itself where stat would follow it, so S_ISLNK fails if the save has
    // put a plain file in its place. The prior version is named after the target, a.prior.txt, not
    // after the link.
    ASSERT_EQ(lstat(dir.file("link.txt").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(ReadFileBytes(dir.file("a.txt")), "one\nmore\n");
    EXPECT_EQ(ReadFileBytes(dir.file("a.prior.txt")), "one\n");
    // A folder that is not there.
    out = Run("new " + dir.file("gone/n.txt") + "\nedit x\nsave\n");
    EXPECT_NE(out.find("doc 1 save " + dir.file("gone/n.txt") + ": not saved: No such file or directory\n"),
        std::string::npos) << out;
}

TEST_F(DocProbe, RevertAndSwitchLeaveTheDocumentTheyLoadCurrentAndItTakesTheEdits)
{
    WriteFileBytes(dir.file("c.txt"), "three\n");
    std::string a = dir.file("a.txt"), b = dir.file("b.txt"), c = dir.file("c.txt");
    // A and B loaded, B current; B saved once, so that revert has a prior version to load.
    std::string start = "load " + a + "\nload " + b + "\nedit saved\nsave\n";
    // restore loads the text from before the save, "two", as doc 3. The line "saved" is therefore
    // gone, and the next edit and save give "two" and "after revert". a.txt being unchanged shows
    // that the edit did not go to the other loaded document.
    std::string out = Run(start + "restore\ncur\nedit after revert\nsave\n");
    EXPECT_EQ(Lines(out, "current:"), std::vector<std::string> { "current: doc 3 " + b }) << out;
    EXPECT_EQ(ReadFileBytes(b), "two\nafter revert\n");
    EXPECT_EQ(ReadFileBytes(a), "one\n");

    WriteFileBytes(b, "two\n");
    out = Run("load " + a + "\nload " + b + "\ndoswitch " + c + "\ncur\nedit after switch\nsave\n");
    EXPECT_EQ(Lines(out, "current:"), std::vector<std::string> { "current: doc 3 " + c }) << out;
    EXPECT_EQ(ReadFileBytes(c), "three\nafter switch\n");
    EXPECT_EQ(ReadFileBytes(a), "one\n");
    EXPECT_EQ(ReadFileBytes(b), "two\n");
}

TEST_F(DocProbe, LoadDocLinesGoOutAtExitAndComeBackAtStart)
{
    std::string a = dir.file("a.txt");
    std::string out = Run("load " + a + "\nexit\n");
    ASSERT_EQ(Lines(out, "LOADDOC"), std::vector<std::string> { "LOADDOC \"" + a + "\"" }) << out;
    WriteFileBytes(dir.file("start.txt"), "LOADDOC \"" + a + "\"\nLOADDOC \"" + dir.file("b.txt") + "\"\n");
    // The start file has the same LOADDOC form as the lines printed at exit. The result is 1
    // although two documents load, so it is not a count.
    out = Run("initload " + dir.file("start.txt") + "\n");
    EXPECT_EQ(Lines(out, "doc "), (std::vector<std::string> { "doc 1 0x67a7 loaded at start",
                                      "doc 2 0x67a7 loaded at start" }))
        << out;
    EXPECT_EQ(Lines(out, "initload"), std::vector<std::string> { "initload -> 1" });
}

TEST_F(DocProbe, ClosingTheLastDocumentQuits)
{
    // The first close leaves doc 1 current; the second closes the last document and asks to quit,
    // so the cur after it adds no second "current:" line.
    std::string out = Run("load " + dir.file("a.txt") + "\nload " + dir.file("b.txt") + "\nclose\ncur\nclose\ncur\n");
    EXPECT_EQ(Lines(out, "current:"), std::vector<std::string> { "current: doc 1 " + dir.file("a.txt") }) << out;
    EXPECT_NE(out.find("docprobe: quit requested by the program"), std::string::npos);
}

TEST_F(DocProbe, AutosaveEveryHalfMinuteSavesInPlaceAndNothingElse)
{
    // asavemin 0.5 is 30 seconds and the sleep is in milliseconds, so 91000 covers the saves at
    // 30, 60 and 90 and stops short of 120. The fake clock makes the times exact.
    std::string out = Run("load " + dir.file("a.txt") + "\nasavemin 0.5\nedit x\nsleep 91000\n", "--fake-clock");
    EXPECT_EQ(Lines(out, "doc 1 0x6712"), (std::vector<std::string> { "doc 1 0x6712 autosave at 30.00 s",
                                              "doc 1 0x6712 autosave at 60.00 s", "doc 1 0x6712 autosave at 90.00 s" }))
        << out;
    EXPECT_EQ(ReadFileBytes(dir.file("a.txt")), "one\nx\n");
    EXPECT_EQ(ReadFileBytes(dir.file("a.prior.txt")), "one\n");
    // Beside the document only its prior version; nothing in the home folder's Documents.
    std::vector<std::string> names;
    DIR* d = opendir(dir.path().c_str());
    for (dirent* e; d && (e = readdir(d));)
        names.push_back(e->d_name);
    if (d)
        closedir(d);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string> { ".", "..", "a.prior.txt", "a.txt", "b.txt", "cmds.txt", "home",
                         "types.txt" }));
}

TEST_F(DocProbe, CommandLineFilesArriveAsOpenDocumentsEventsWithAbsolutePaths)
{
    // (A file that is not there ends the run before it starts: tools/bad-input.sh.)
    std::string out = Run("cur\n", "a.txt", dir.path());
    EXPECT_NE(out.find("Loading doc file: " + dir.file("a.txt") + "\n"), std::string::npos) << out;
    // The driver's opendoc is the same event.
    out = Run("opendoc " + dir.file("b.txt") + "\n");
    EXPECT_NE(out.find("type: open (mode 0) " + dir.file("b.txt")), std::string::npos) << out;
}

TEST_F(DocProbe, PrintingTextMakesFramedPagesAndNeverReplacesAJob)
{
    WriteFileBytes(dir.file("empty.txt"), "");
    std::string lines;
    // 130 lines on 3 equally filled pages means that a page takes from 44 to 64 of them: 3 times
    // 43 is 129, too few, and 2 times 65 is 130, which would fit on 2. The empty file still makes
    // one page.
    for (int i = 1; i <= 130; ++i)
        lines += "Line " + std::to_string(i) + "\n";
    WriteFileBytes(dir.file("l130.txt"), lines);
    std::string out = Run("printtext " + dir.file("empty.txt") + "\nprinttext " + dir.file("l130.txt") + "\n");
    std::string docs = dir.file("home/Documents/");
    EXPECT_EQ(Lines(out, "Print:"), (std::vector<std::string> { "Print: wrote " + docs + "qolm print job.pdf (1 pages)",
                                         "Print: wrote " + docs + "qolm print job 2.pdf (3 pages)" }))
        << out;
    EXPECT_EQ(PdfPages(docs + "qolm print job.pdf"), 1);
    EXPECT_EQ(PdfPages(docs + "qolm print job 2.pdf"), 3);
    EXPECT_EQ(ReadFileBytes(docs + "qolm print job.pdf").rfind("%PDF-", 0), 0u);
}

TEST_F(DocProbe, PrintDialogAnswersAfterItWasAsked)
{
    std::string out = Run("load " + dir.file("a.txt") + "\nprint\nanswer cancel\nprint\nanswer " + dir.file("job.pdf") + "\n");
    EXPECT_EQ(Lines(out, "doc 1 0x6b"), (std::vector<std::string> { "doc 1 0x6b0a print cancelled",
                                            "doc 1 0x6b09 print accepted" }))
        << out;
    EXPECT_EQ(PdfPages(dir.file("job.pdf")), 1);
}

TEST_F(DocProbe, FileDialogAnswersReachTheOwnerLater)
{
    // The name has letters outside ASCII and must come back unchanged. The third answer is a path
    // of 301 characters; it is logged as too long and the owner hears the same 0x4366 as for a
    // cancel.
    std::string name = dir.file("Grüße.txt");
    std::string out = Run("dialog saveas " + dir.file("x.txt") + "\nanswer " + name + "\ndialog 2\nanswer cancel\n"
        "dialog 2\nanswer /" + std::string(300, 'n') + "\n");
    EXPECT_EQ(Lines(out, "owner"), (std::vector<std::string> { "owner 0x4365 2 " + name, "owner 0x4366 2",
                                       "owner 0x4366 2" }))
        << out;
    EXPECT_NE(out.find("File dialog: the chosen path is too long"), std::string::npos);
}

} // namespace

namespace {

TEST_F(DocProbe, AMissingDocumentsFolderIsMadeForTheFirstJobPrivateWithItsParents)
{
    rmdir(dir.file("home/Documents").c_str());
    mkdir(dir.file("home/.config").c_str(), 0700);
    // An empty XDG_CONFIG_HOME means $HOME/.config, which is where this file is read. The folder
    // it names has a blank in its path and a missing parent, so both My Files and Papers have to
    // be made.
    WriteFileBytes(dir.file("home/.config/user-dirs.dirs"), "XDG_DOCUMENTS_DIR=\"$HOME/My Files/Papers\"\n");
    std::string out = Run("printtext " + dir.file("a.txt") + "\n");
    std::string docs = dir.file("home/My Files/Papers/");
    EXPECT_EQ(Lines(out, "Print:"), std::vector<std::string> { "Print: wrote " + docs + "qolm print job.pdf (1 pages)" })
        << out;
    for (const std::string& folder : { dir.file("home/My Files"), dir.file("home/My Files/Papers") }) {
        struct stat st {};
        ASSERT_EQ(stat(folder.c_str(), &st), 0) << folder;
        EXPECT_EQ(st.st_mode & 0777, 0700u) << folder;
    }
}

TEST_F(DocProbe, WithoutAFolderForThePdfNoPrintJobStarts)
{
    rmdir(dir.file("home/Documents").c_str());
    // A plain file at the name blocks both use and creation of the folder; the job is given up
    // with a message and the program still ends with 0.
    WriteFileBytes(dir.file("home/Documents"), "a file, not a folder");
    std::string out = Run("printtext " + dir.file("a.txt") + "\n");
    EXPECT_NE(out.find("Print: cannot make a PDF file"), std::string::npos) << out;
    EXPECT_EQ(out.find("Print: wrote"), std::string::npos);
    EXPECT_EQ(status, 0);
}

} // namespace

namespace {

TEST_F(DocProbe, PathsDifferingInCaseAreDifferentDocumentsButTypesFoldCase)
{
    WriteFileBytes(dir.file("A.TXT"), "upper\n");
    std::string a = dir.file("a.txt"), upper = dir.file("A.TXT");
    // History a, A, a: switching back from a goes to A, not to a itself.
    std::string out = Run("load " + a + "\ndoswitch " + upper + "\ndoswitch " + a + "\nback\ncur\n");
    EXPECT_NE(out.find("type: open (mode 0) " + upper), std::string::npos) << out;
    // a.txt is doc 1, A.TXT doc 2, a.txt again doc 3, and back gives A.TXT as doc 4. The
    // upper-case .TXT still finds the type of .txt. This needs a file system that tells the two
    // names apart.
    EXPECT_EQ(Lines(out, "current:"), std::vector<std::string> { "current: doc 4 " + upper }) << out;
}

TEST_F(DocProbe, CommandPInAMultiLineEditPrintsItsTextOnceEachTime)
{
    WriteFileBytes(dir.file("ml.txt"), "WINDOW,7,100,100,240,120,0\n{\nMLEDIT,20,PARENT,10,10,-10,-10,0\n}\nEND\n");
    // This one runs ctlprobe, not docprobe, so it cannot use Run. Key 16 is the control code of P;
    // pressing it twice must give two jobs, the second under a name with 2 in it. The click at
    // 50,50 lands in the edit field, which starts at 10,10 and ends 10 short of the window's far
    // edges.
    std::string cmd = "HOME=" + dir.file("home") + " XDG_CONFIG_HOME= " + FWK_CTLPROBE + " " + dir.file("ml.txt") +
        " 'click 50 50' 'text to the printer' 'key 16' 'key 16' 2>&1";
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    for (int c; p && (c = std::fgetc(p)) != EOF;)
        out.push_back(char(c));
    if (p)
        pclose(p);
    std::string docs = dir.file("home/Documents/");
    EXPECT_EQ(Lines(out, "Print:"), (std::vector<std::string> { "Print: wrote " + docs + "qolm print job.pdf (1 pages)",
                                         "Print: wrote " + docs + "qolm print job 2.pdf (1 pages)" }))
        << out;
}

} // namespace

namespace {

// The framework's file-name dialog as docprobe's front window: its name field and buttons.
const std::string NAME_FIELD_END = "click 430 322\n";
// The positions are fixed to the dialog's present layout, so moving its field or buttons means
// changing the numbers here.
const std::string CANCEL = "click 490 354\n";

std::string Typed(const std::string& name, int erase = 0)
{
    std::string keys = NAME_FIELD_END;
    // Key 8 is Backspace, once for each character to erase: 5 clears x.txt or x.kv7 before n or m
    // is typed. Key 13 then accepts the dialog.
    for (int i = 0; i < erase; ++i)
        keys += "key 8\n";
    return keys + "text " + name + "\nkey 13\n";
}

TEST_F(DocProbe, TheSessionChoosesWhichFileDialogOpensAndBothLoadTheChoice)
{
    struct Case {
        const char* sysFileDlgs;
        std::string answer;
        size_t ownDialogs;
    };
    // With 0 the framework's own dialog opens and is worked by clicks and keys; with 1 the
    // driver's answer command supplies the file. ownDialogs counts the log lines of the
    // framework's dialog, 1 and 0, while the loaded document is the same.
    for (const Case& c : { Case { "0", Typed("b.txt"), 1 }, Case { "1", "answer " + dir.file("b.txt") + "\n", 0 } }) {
        std::string out = Run(std::string("sysfiledlgs ") + c.sysFileDlgs + "\nopen " + dir.path() + "/\n" + c.answer);
        EXPECT_EQ(Lines(out, "Dir dialog make: ").size(), c.ownDialogs) << out;
        EXPECT_NE(out.find("type: open (mode 0) " + dir.file("b.txt") + " -> doc 1"), std::string::npos) << out;
    }
}

TEST_F(DocProbe, OwnDialogSwitchesAndACancelledSwitchLetsTheNextOneOpen)
{
    // The cancelled switch saves nothing, so the whole run has one autosave of doc 1, from the
    // switch that goes through. The sleep leaves time for the dialog's answer and the switch
    // behind it before cur asks.
    std::string out = Run("load " + dir.file("a.txt") + "\nsysfiledlgs 0\nswitch " + dir.path() + "/\n" + CANCEL +
        "switch " + dir.path() + "/\n" + Typed("b.txt") + "sleep 50\ncur\n");
    EXPECT_EQ(Lines(out, "Dir dialog make: ").size(), 2u) << out;
    EXPECT_EQ(Lines(out, "doc 1 0x6712").size(), 1u) << out;
    EXPECT_EQ(Lines(out, "current:"), std::vector<std::string> { "current: doc 2 " + dir.file("b.txt") }) << out;
}

TEST_F(DocProbe, OwnDialogAddsTheStartTypeOrTheDocumentsToANameWithoutOne)
{
    // Create starts on the type of its name (Plain text); save as asks the document for its type.
    std::string out = Run("sysfiledlgs 0\ncreate " + dir.file("x.txt") + "\n" + Typed("n", 5) + "load " +
        dir.file("a.txt") + "\nsaveas " + dir.file("x.kv7") + "\n" + Typed("m", 5));
    EXPECT_NE(out.find("type: new " + dir.file("n.txt") + " -> doc 1"), std::string::npos) << out;
    // m gets .txt from the loaded a.txt, not .kv7 from the name offered in the dialog.
    EXPECT_NE(out.find("doc 2 0x670c save as " + dir.file("m.txt")), std::string::npos) << out;
}

} // namespace
