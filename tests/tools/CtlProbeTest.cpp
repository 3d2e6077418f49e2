// ctlprobe run as a program: it prints the control tree of a description, plays the event lines
// it is given, logs the notifications and saves the window as PNG; a bad description fails the
// build.

#include "tests/support/TestFiles.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Runs the ctlprobe program through the shell and compares what it prints, its exit status and the
// files it leaves with fixed expectations. Run writes the description into a temporary folder,
// builds the command line, keeps the output lines the tests look at and hands back the raw wait
// status; the tests then match the text against literals. CtlProbeMeta adds Meta and Value, which
// read the property lines of the meta form in the same way. The temporary folder is also HOME, so
// settings under the real home stay out.
class CtlProbe : public ::testing::Test {
protected:
    // Runs ctlprobe with the description and arguments in a home folder of the test's own; its
    // standard output without the framework's log lines, and its exit status.
    // Without withFile the arguments alone are given (the alert form).
    std::string Run(const std::string& description, const std::string& args, int& status, bool withFile = true)
    {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // desc.txt before the shell starts the program.
        std::ofstream(dir.file("desc.txt")) << description;
        // args goes to the shell as it stands, so a test has to quote an event that holds blanks,
        // such as "click 20 40", to keep it one argument.
        std::string command = "HOME=" + dir.file("") + " XDG_CONFIG_HOME= " + FWK_CTLPROBE + " " +
            (withFile ? dir.file("desc.txt") : std::string()) + " " + args + " 2>&1";
        std::string out, line;
        FILE* p = popen(command.c_str(), "r");
        // c is an int so that EOF stays distinct from the byte 0xff. A failed popen skips the loop
        // and leaves the status at -1. A last line without a line feed is dropped, since lines are
        // taken over at the line feed.
        for (int c; p && (c = std::fgetc(p)) != EOF;) {
            line.push_back(char(c));
            if (c != '\n')
                continue;
            // Tree and notification lines start with an id (or its indentation).
            if (line[0] == ' ' || (line[0] >= '0' && line[0] <= '9') || line.rfind("ctlprobe:", 0) == 0
                || line.rfind("build failed", 0) == 0 || line.rfind("DLG_", 0) == 0 || line.rfind("ui_alert", 0) == 0
                || line.rfind("alert ", 0) == 0 || line.rfind("= ", 0) == 0)
                out += line;
            line.clear();
        }
        // This is the status as pclose gives it, not the exit code: 0 can be compared directly,
        // but an exit with 1 has to be read with WEXITSTATUS.
        status = p ? pclose(p) : -1;
        return out;
    }
    TempDir dir;
};

TEST_F(CtlProbe, PrintsTheTreePlaysEventsLogsNotificationsAndSavesThePicture)
{
    // The window's corners are inclusive: 240 by 120 gives 0,0,239,119. The button at 10,30 with
    // size 80 by 24 gives 10,30,90,54, start plus size. Label 10 uses TOP with size 20 and takes
    // the whole width, 0 to 239.
    const std::string desc = "WINDOW,7,100,100,240,120,0\n{\nCONTAINER,1\n{\n"
                             "LABEL,10,TOP,0,0,0,0,20,\"Title\",NONE\n"
                             "BUTTON,20,PARENT,10,30,80,24,0,BTN3D,\"Next\",\"\",NONE\n"
                             "BUTTON,21,PARENT,100,30,90,24,0,CHECKBOX,\"Option\",\"\",NONE\n"
                             "}\n}\nEND\n";
    int status = -1;
    std::string png = dir.file("shot.png");
    // 20,40 lies in button 20 (10 to 90, 30 to 54) and 105,42 in check box 21 (100 to 190, same
    // rows). The push button reports 0x4d01 twice for one click, with 1 and then 0, the check box
    // once, with 1.
    std::string out = Run(desc, "--style \"Light Blue\" --png " + png + " \"click 20 40\" \"click 105 42\"", status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(out, "1 0x30003 0,0,239,119\n"
                   "  10 0x30009 0,0,239,20\n"
                   "  20 0x30008 10,30,90,54\n"
                   "  21 0x30008 100,30,190,54\n"
                   "20 0x4d01 1\n"
                   "20 0x4d01 0\n"
                   "21 0x4d01 1\n");
    struct stat st {};
    ASSERT_EQ(stat(png.c_str(), &st), 0);
    EXPECT_GT(st.st_size, 100);
}

TEST_F(CtlProbe, LogsAnEditsNotificationsWithItsIdAndTextLength)
{
    // A negative width counts from the parent's right edge: 239 - 10 = 229 is the right side of
    // the edit field, while the height of 34 is added to the top, 10 + 34 = 44.
    const std::string desc = "WINDOW,7,100,100,240,120,0\n{\nCONTAINER,1\n{\n"
                             "EDIT,30,PARENT,10,10,-10,34,0,\"\"\n"
                             "}\n}\nEND\n";
    int status = -1;
    std::string out = Run(desc, "\"click 20 20\" \"text abc\" \"key 13\" \"key 9\"", status);
    EXPECT_EQ(status, 0) << out;
    // Return sends ED_DELIM; Tab offers ED_TAB, which the probe does not take, then ED_DELIM.
    EXPECT_EQ(out, "1 0x30003 0,0,239,119\n"
                   "  30 0x3000a 10,10,229,44\n"
                   "30 0x4803 3\n"
                   "30 0x4807 3\n"
                   "30 0x4803 3\n");
}

TEST_F(CtlProbe, ALineThatDoesNotScanFailsTheBuildAndNamesTheField)
{
    // The field numbers count a location as one field: in BUTTON,20,PARENT,1,1,8,8,0,ROUND the id
    // is field 1, PARENT through 0 is field 2 and ROUND is field 3. After the colon comes the rest
    // of the line from the failing field on, which is nothing in the DIVIDERBAR case, whose line
    // ends before field 4.
    const std::pair<std::string, std::string> cases[] = {
        { "BUTTON,20,PARENT,1,1,8,8,0,ROUND,\"a\",\"\",NONE",
            "line 3, BUTTON: field 3 (a keyword of its list) does not scan: ROUND,\"a\",\"\",NONE" },
        { "LABEL,10,PARENT,1,1,8,8,0,Hello,NONE", "line 3, LABEL: field 3 (a quoted text) does not scan: Hello,NONE" },
        { "EDIT,2,NOWHERE,1,1,8,8,0,\"\"",
            "line 3, EDIT: field 2 (a location: its keyword, then x, y, width, height and size) does not scan: "
            "NOWHERE,1,1,8,8,0,\"\"" },
        { "DIVIDERBAR,802,TOP,0,0,0,0,6,0", "line 3, DIVIDERBAR: field 4 (a whole number) does not scan: " },
    };
    for (const auto& [line, said] : cases) {
        int status = -1;
        std::string out = Run("WINDOW,7,100,100,240,120,0\n{\n" + line + "\n}\nEND\n", "", status);
        EXPECT_EQ(WEXITSTATUS(status), 1) << line;
        EXPECT_EQ(out, "build failed: " + said + "\n");
    }
}

TEST_F(CtlProbe, AnIdThatAPartOfAnEarlierControlHoldsIsRefused)
{
    // The list's scroll bar takes the list's id + 1: a grid of that id after the list would be
    // missed by every line that names 13. The container's id 1 comes before the combo box's
    // field, which has id 1 too: a search finds the container, so that one is fine.
    const std::string head = "WINDOW,7,100,100,320,240,0\n{\nCONTAINER,1\n{\nLISTBOX,12,PARENT,10,10,200,100,0\n";
    int status = -1;
    std::string out = Run(head + "DATAGRID,13,PARENT,10,120,200,100,0\n}\n}\nEND\n", "", status);
    EXPECT_EQ(WEXITSTATUS(status), 1) << out;
    EXPECT_EQ(out, "ctlprobe: control id 13 is also the id of a part (type 0x30011) of control 12: give it another id\n");
    out = Run(head + "DATAGRID,14,PARENT,10,120,200,100,0\nCOMBOBOX,20,PARENT,10,230,200,24,0,100\n}\n}\nEND\n", "", status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << out;
}

TEST_F(CtlProbe, DescriptionsThatDoNotBuildPrintBuildFailed)
{
    std::string deep = "WINDOW,7,100,100,240,120,0\n";
    for (int i = 0; i < 70; ++i)
        deep += "{\nCONTAINER,1\n";
    // Here the output is the bare "build failed", without the reason that a field that does not
    // scan gets. The indented brace differs from the description that builds at the end of this
    // test by its two blanks and the case of END, and small letters are accepted there, so the
    // blanks are what fails.
    const std::pair<const char*, std::string> cases[] = {
        { "unknown keyword", "WINDOW,7,100,100,240,120,0\n{\nGSAMPLE,1,PARENT,0,0,10,10,0\n}\nEND\n" },
        { "no END", "WINDOW,7,100,100,240,120,0\n" },
        { "indented brace", "WINDOW,7,100,100,240,120,0\n  {\nCONTAINER,1\n}\nEND\n" },
        { "70 levels", deep + "END\n" },
        { "5,000-character line", "WINDOW,7,100,100,240,120,0\n{\nLABEL,1,PARENT,0,0,9,9,0,\"" +
                std::string(5000, 'x') + "\",NONE\n}\nEND\n" },
        { "dialog", "DIALOG2,900,340,200,\"T\",MODAL\n{\nGSAMPLE,1,PARENT,0,0,10,10,0\n}\nEND\n" },
    };
    for (const auto& [what, desc] : cases) {
        int status = -1;
        EXPECT_EQ(Run(desc, "", status), "build failed\n") << what;
        EXPECT_EQ(WEXITSTATUS(status), 1) << what;
    }
    int status = -1;
    EXPECT_EQ(Run("WINDOW,7,100,100,240,120,0\n{\nCONTAINER,1\n}\nend\n", "", status), "1 0x30003 0,0,239,119\n");
    EXPECT_EQ(status, 0);
}

TEST_F(CtlProbe, ADialogTextOpensWithAnOwnerThatLogsWhatItHears)
{
    // Negative values count from the inclusive far edge of the 340 by 200 dialog: the label ends
    // at 339 - 20 = 319 and 199 - 44 = 155, and the button starts at 199 - 34 = 165 and ends 24
    // further down, at 189.
    const std::string alert = "DIALOG2,900,340,200,\"Alert Message\",MODAL\n{\n"
                              "LABEL2,510,PARENT,20,34,-20,-44,0,\"Alert message\",WRAP\n"
                              "PUSHBUTTON,598,PARENT,140,-34,60,24,0,\"Ok\",ENDDLG\n}\nEND\n";
    int status = -1;
    // The click at 160,175 falls on the Ok button, whose ENDDLG ends the dialog with the button's
    // own id, 598, after the press and the release were reported.
    EXPECT_EQ(Run(alert, "\"click 160 175\"", status), "DLG_INIT 900\n"
                                                         "900 0x3001d 0,0,339,199\n"
                                                         "  510 0x30009 20,34,319,155\n"
                                                         "  598 0x30008 140,165,200,189\n"
                                                         "598 0x4d01 1\n"
                                                         "598 0x4d01 0\n"
                                                         "DLG_END 598\n");
    EXPECT_EQ(status, 0);
    // Non-modal: DLG_MODAL comes first; the close box ends with 0.
    std::string nonmodal = alert;
    nonmodal.replace(nonmodal.find("MODAL"), 5, "NONMODAL");
    // 325 is 14 short of the dialog's right edge at 339, which puts the click on the close box in
    // the corner.
    std::string out = Run(nonmodal, "\"click 325 14\"", status);
    EXPECT_EQ(out.substr(0, 23), "DLG_MODAL\nDLG_INIT 900\n");
    EXPECT_NE(out.find("\nDLG_END 0\n"), std::string::npos);
    EXPECT_EQ(out.find("DLG_END 0\nDLG_END"), std::string::npos);
}

TEST_F(CtlProbe, ADialogsControlWhoseIdAPartHoldsIsRefused)
{
    int status = -1;
    std::string out = Run("DIALOG2,900,300,200,\"Find\",MODAL\n{\nLISTBOX,12,PARENT,10,40,200,100,0\n"
                          "PUSHBUTTON,13,PARENT,10,150,80,24,0,\"Apply\",NONE\n}\nEND\n",
        "", status);
    EXPECT_EQ(WEXITSTATUS(status), 1) << out;
    EXPECT_NE(out.find("ctlprobe: control id 13 is also the id of a part (type 0x30011) of control 12: give it another id\n"),
        std::string::npos) << out;
}

// Return presses the dialog's default button, whatever has the focus but an edit field, and
// radio buttons sharing a parent act as a group: the one clicked last is on, the other off.
TEST_F(CtlProbe, ReturnPressesTheDefaultButtonAndAClickedRadioButtonShowsOn)
{
    const std::string find = "DIALOG2,900,300,160,\"Find\",MODAL\n{\n"
                             "RADIOBTN,41,PARENT,10,76,90,20,0,1,\"Small\",\"\",NONE\n"
                             "RADIOBTN,42,PARENT,110,76,90,20,0,2,\"Large\",\"\",NONE\n"
                             "PUSHBUTTON,31,PARENT,-180,-34,80,24,0,\"Find\",DEFAULT+ENDDLG\n"
                             "PUSHBUTTON,32,PARENT,-90,-34,80,24,0,\"Cancel\",ENDDLG\n}\nEND\n";
    int status = -1;
    // Large is clicked first and Small second, so Small being on and Large off shows that the
    // second click changed both. A send prints its answer as a line that starts with an equals
    // sign: 1 for button 41, 0 for button 42.
    std::string out = Run(find, "'click 120 86' 'click 20 86' 'send 41 BTN_GET_STATE' 'send 42 BTN_GET_STATE' 'key 13'", status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("41 0x4d01 0\n= 1\n= 0\n31 0x4d01 1\n31 0x4d01 0\nDLG_END 31\n"), std::string::npos) << out;
    // The first generation's form in a window, the same way.
    out = Run("WINDOW,7,100,100,240,120,0\n{\nCONTAINER,1\n{\n"
              "BUTTON,52,PARENT,10,10,80,20,0,RADIOBTN,1,\"A\",\"\",NONE\n"
              "BUTTON,53,PARENT,10,40,80,20,0,RADIOBTN,2,\"B\",\"\",NONE\n}\n}\nEND\n",
        "'click 20 48' 'click 20 18' 'send 52 BTN_GET_STATE' 'send 53 BTN_GET_STATE'", status);
    EXPECT_NE(out.find("= 1\n= 0\n"), std::string::npos) << out;
}

TEST_F(CtlProbe, ReturnReachesTheDefaultButtonPastAFocusedCheckBoxButNotPastAFirstGenerationButton)
{
    // Tab goes to the check box, then to the first generation's button.
    const std::string dialog = "DIALOG2,900,300,160,\"Find\",MODAL\n{\n"
                               "CHECKBOX,30,PARENT,10,40,120,20,0,\"Bold\",NONE\n"
                               "BUTTON,20,PARENT,140,40,80,24,0,BTN3D,\"Old\",\"\",NONE\n"
                               "PUSHBUTTON,31,PARENT,-90,-34,80,24,0,\"Find\",DEFAULT+ENDDLG\n}\nEND\n";
    int status = -1;
    std::string out = Run(dialog, "'key 9' 'key 13'", status);
    EXPECT_NE(out.find("31 0x4d01 0\nDLG_END 31\n"), std::string::npos) << out;
    // With a second Tab the focus is on button 20, which keeps Return for itself: button 31
    // reports nothing and the dialog ends with 0, not with 31.
    out = Run(dialog, "'key 9' 'key 9' 'key 13'", status);
    EXPECT_EQ(out.find("31 0x4d01"), std::string::npos) << out;
    EXPECT_NE(out.find("DLG_END 0\n"), std::string::npos) << out;
}

TEST_F(CtlProbe, EscapeInTheNameFieldCancelsTheCreateSaveAsAndRenameDialogs)
{
    // These dialogs open with the focus in the name field; a script types a name, then Escape.
    std::ofstream(dir.file("esc.script")) << "text notes\nkey 27\n";
    for (const char* type : { "2", "1", "3" }) {
        int status = -1;
        std::string out = Run("", "--script " + dir.file("esc.script") + " filedlg " + type + " " + dir.file("") +
                " 0-Text '*.txt'", status, false);
        EXPECT_EQ(out, std::string("DLG_FILE_CANCEL ") + type + "\n");
        EXPECT_EQ(status, 0) << type;
    }
}

TEST_F(CtlProbe, ArgumentsThatAreNoDescriptionOrMenuFileOrStyleGetOneLineAndAFailure)
{
    mkdir(dir.file("folder").c_str(), 0700);
    // A plain open of a FIFO for reading waits for a writer, and none exists here, so a run that
    // did not look at the kind of file first would hang the test.
    mkfifo(dir.file("fifo").c_str(), 0600);
    std::ofstream(dir.file("empty"));
    // 150 MiB without disk blocks: far more than any dialog, refused before it is read.
    std::ofstream(dir.file("huge"));
    ASSERT_EQ(truncate(dir.file("huge").c_str(), 150 << 20), 0);
    std::ofstream(dir.file("window")) << "WINDOW,7,100,100,240,120,0\nEND\n";
    // A gigabyte: larger than any image file can be.
    std::ofstream(dir.file("huge.png"));
    ASSERT_EQ(truncate(dir.file("huge.png").c_str(), 1 << 30), 0);
    mkfifo(dir.file("fifo.png").c_str(), 0600);
    // The two menu files fail at different checks: "Menus" is no set number, while "12 apples"
    // passes that check and the file then fails because none of its lines is an item.
    std::ofstream(dir.file("text.mnu")) << "Menus\nare made of lines.\n";
    std::ofstream(dir.file("noitem.mnu")) << "12 apples\nand pears\n";
    // The first string is the whole argument list, the second a piece of the one line expected. A
    // description may have 1048576 bytes and a script 16777216, so the same file of 150 << 20 =
    // 157286400 bytes is refused with a different limit in each role.
    const std::pair<std::string, std::string> cases[] = {
        { dir.file("folder"), "is a folder, not a file" },
        { dir.file("fifo"), ": not a regular file" },
        { "/dev/null", ": not a regular file" },
        { dir.file("empty"), "is empty: no description to build" },
        { dir.file("none"), ": No such file or directory" },
        { dir.file("huge"), ": too large (157286400 bytes; at most 1048576)" },
        { "--mnu=" + dir.file("folder"), "is a folder, not a file" },
        { "--mnu=" + dir.file("fifo"), ": not a regular file" },
        { "--mnu=" + dir.file("empty"), "is empty: no menu to load" },
        { "--mnu=" + dir.file("none"), ": No such file or directory" },
        { "--mnu=" + dir.file("text.mnu"), "text.mnu: not a menu file: its first line does not start with a set number" },
        { "--mnu=" + dir.file("noitem.mnu"), "noitem.mnu: not a menu file: no line of it is a menu item" },
        { "alert T X " + dir.file("huge.png"), "huge.png: too large (1073741824 bytes; an image file of at most" },
        { "alert T X " + dir.file("fifo.png"), "fifo.png: not a regular file" },
        { "--script " + dir.file("huge") + " " + dir.file("window"), ": too large (157286400 bytes; at most 16777216)" },
        // A picture that would replace what the probe reads.
        { "--png " + dir.file("window") + " " + dir.file("window"), "window: is the input" },
        { "--png " + dir.file("window") + " --script " + dir.file("./window") + " " + dir.file("empty"),
            "which the picture would replace" },
        { "--png " + dir.file("window") + " --mnu=" + dir.file("window"), "which the picture would replace" },
    };
    // In the case with ./window the picture and the script are one file under two spellings, so
    // comparing the path texts would not find the clash.
    for (const auto& [path, said] : cases) {
        int status = -1;
        std::string out = Run("", path, status, false);
        EXPECT_EQ(WEXITSTATUS(status), 1) << path;
        EXPECT_NE(out.find(said), std::string::npos) << path << ": " << out;
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    }
    // Cases above named this file as the target of --png; its unchanged bytes show that the
    // refusal came before it was opened for writing.
    EXPECT_EQ(ReadFileBytes(dir.file("window")), "WINDOW,7,100,100,240,120,0\nEND\n");
    int status = -1;
    std::string out = Run("WINDOW,7,100,100,240,120,0\nEND\n", "--style Nope", status);
    EXPECT_EQ(WEXITSTATUS(status), 2) << out;
    EXPECT_EQ(out, "ctlprobe: no style \"Nope\" (the styles: tools/README.md, \"ctlprobe\")\n");
}

TEST_F(CtlProbe, TheFileDialogClosedByItsCloseBoxTellsItsOwnerAndEndsCleanly)
{
    // The dialog's own close box in its title bar, and the window's close box.
    for (const char* close : { "click 535 14", "close" }) {
        int status = -1;
        // The -- ends the list of labels and patterns, so that the event after it is not taken for
        // another file type.
        std::string out = Run("", "filedlg 2 " + dir.file("") + " 0-All '*.*' -- '" + close + "'", status, false);
        EXPECT_EQ(out, "DLG_FILE_CANCEL 2\n") << close;
        EXPECT_EQ(status, 0) << close;
    }
}

TEST_F(CtlProbe, TheAlertFormPrintsItsTagsAndClosesOnEscape)
{
    int status = -1;
    // A title of - stands for the default, printed as "Alert:". No event is given here, yet the
    // output must still end with "alert closed". The tree has the same positions as the dialog 900
    // description above, so the click at 160,175 further down hits the button here too.
    std::string out = Run("", "alert - \"Hello there\"", status, false);
    EXPECT_EQ(out, "ui_alert_title=Alert:\n"
                   "ui_alert_text=Hello there\n"
                   "900 0x3001d 0,0,339,199\n"
                   "  510 0x30009 20,34,319,155\n"
                   "  598 0x30008 140,165,200,189\n"
                   "alert closed\n");
    EXPECT_EQ(status, 0);
    out = Run("", "alert Title Text \"click 160 175\"", status, false);
    EXPECT_EQ(out.substr(0, 21), "ui_alert_title=Title\n");
    EXPECT_NE(out.find("alert closed\n"), std::string::npos);
}

// --png writes the picture to the name as given, blanks and line feeds included, in every form
// that takes it; a name where no file can be written is one line on standard error.
TEST_F(CtlProbe, ThePictureGoesToExactlyTheNameGivenOrTheCauseIsSaid)
{
    const std::string desc = "WINDOW,7,100,100,240,120,0\n{\nCONTAINER,1\n}\nEND\n";
    mkdir(dir.file("fold.png").c_str(), 0700);
    const std::pair<const char*, bool> forms[] = { { "", true }, { "alert T X", false },
        { "filedlg 2 . 0-All '*.*'", false } };
    for (const auto& [form, withFile] : forms) {
        // The names show different ways of being split: "desc.txt x.png" cut at its blank would
        // hit the description itself, "my shot.png" would leave a file "my", and the one with a
        // line feed could leave "line" or "break.png".
        for (const std::string name : { "desc.txt x.png", "my shot.png", "line\nbreak.png" }) {
            int status = -1;
            std::string out = Run(desc, "--png '" + dir.file(name) + "' " + form, status, withFile);
            EXPECT_EQ(status, 0) << form << name << out;
            EXPECT_EQ(ReadFileBytes(dir.file(name)).substr(0, 4), "\x89PNG") << form << name;
            EXPECT_EQ(ReadFileBytes(dir.file("desc.txt")), desc) << form << name;
            unlink(dir.file(name).c_str());
        }
        for (const char* stray : { "desc.txt x.png", "my", "line", "break.png" })
            EXPECT_NE(access(dir.file(stray).c_str(), F_OK), 0) << form << stray;
        // A folder at the name: its reason, alone on standard error, and a failure.
        std::string command = "cd " + dir.path() + " && HOME=" + dir.path() + " XDG_CONFIG_HOME= " + FWK_CTLPROBE +
            " --png fold.png " + (withFile ? "desc.txt " : "") + form + " 2>&1 >/dev/null";
        // The redirections work from left to right: standard error goes to the pipe first and
        // standard output to /dev/null after, so err receives error text alone.
        std::string err;
        FILE* p = popen(command.c_str(), "r");
        for (int c; p && (c = std::fgetc(p)) != EOF;)
            err.push_back(char(c));
        int status = p ? pclose(p) : -1;
        EXPECT_EQ(WEXITSTATUS(status), 1) << form << err;
        // Either wording of the cause passes. The dot does not match a line feed in this grammar
        // and regex_match has to cover the whole text, so a second line makes it fail.
        EXPECT_TRUE(std::regex_match(err, std::regex("ctlprobe: cannot write fold\\.png: (Is a directory|is a folder.*)\n")))
            << form << err;
    }
}

// The alert's picture is found under a name of any letters, and shows as the same picture under
// a plain name does.
TEST_F(CtlProbe, TheAlertShowsAPictureWhoseNameIsNotAscii)
{
    int status = -1;
    Run("WINDOW,7,100,100,40,40,0\n{\nCONTAINER,1\n}\nEND\n", "--style \"Light Blue\" --png " + dir.file("pic.png"),
        status);
    ASSERT_EQ(status, 0);
    const std::string picture = ReadFileBytes(dir.file("pic.png"));
    WriteFileBytes(dir.file("gr\u00fcn.png"), picture);
    WriteFileBytes(dir.file("gruen.png"), picture);
    for (const char* name : { "gr\u00fcn.png", "gruen.png", "" }) {
        std::string out = Run("", "--png " + dir.file(std::string("shot-") + name) + " alert T X " +
                (*name ? dir.file(name) : ""), status, false);
        EXPECT_EQ(status, 0) << name << out;
    }
    const std::string plain = ReadFileBytes(dir.file("shot-gruen.png"));
    EXPECT_EQ(ReadFileBytes(dir.file("shot-gr\u00fcn.png")), plain);
    // Without this the two equal shots could both be alerts that show no picture at all.
    EXPECT_NE(ReadFileBytes(dir.file("shot-")), plain);
}

// ctlprobe meta: the properties of a gp slot's provider as the metadata manager saves them.
class CtlProbeMeta : public CtlProbe {
protected:
    // Standard output alone (the framework's log goes to standard error), split into lines.
    std::vector<std::string> Meta(const std::string& args, const std::string& tz = "UTC", int* status = nullptr)
    {
        // Empty XDG variables count as unset, so the folders follow from HOME, and TZ fixes the
        // zone whatever the machine uses. Unlike Run, this needs no filter on lines, since the log
        // goes to /dev/null.
        std::string command = "HOME=" + dir.path() + " XDG_CONFIG_HOME= XDG_DATA_HOME= TZ=" + tz + " " +
            FWK_CTLPROBE + " meta " + args + " 2>/dev/null";
        std::vector<std::string> lines;
        std::string line;
        FILE* p = popen(command.c_str(), "r");
        for (int c; p && (c = std::fgetc(p)) != EOF;) {
            if (c != '\n') {
                line.push_back(char(c));
                continue;
            }
            lines.push_back(line);
            line.clear();
        }
        int raw = p ? pclose(p) : -1;
        if (status)
            *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        return lines;
    }

    // The value of the named line, or "<none>".
    static std::string Value(const std::vector<std::string>& lines, const std::string& name)
    {
        // The equals sign is part of the search, so a name that is the beginning of another one
        // does not match it. Text values keep their quotes: an empty one comes back as two quote
        // characters, distinct from the text for a missing name.
        for (const std::string& l : lines)
            if (l.rfind(name + "=", 0) == 0)
                return l.substr(name.size() + 1);
        return "<none>";
    }
};

TEST_F(CtlProbeMeta, InstanceDataListsItsSixteenPropertiesInOrder)
{
    int status = -1;
    std::vector<std::string> lines = Meta("19", "UTC", &status);
    EXPECT_EQ(status, 0);
    std::vector<std::string> names;
    for (const std::string& l : lines)
        names.push_back(l.substr(0, l.find('=')));
    EXPECT_EQ(names, (std::vector<std::string> { "Version", "BuildDate", "Client Name", "Consulting For", "Company",
                         "email", "Install Path", "Host Name", "ipadr", "time zone delta", "%AppData", "%UserAppData",
                         "%Documents", "%InstalledAt", "%RscPath", "Cmd Parm" }));
    // No application object in the probe: no version or date.
    EXPECT_EQ(Value(lines, "Version"), "\"\"");
    EXPECT_EQ(Value(lines, "Host Name"), "\"\"");
    std::string program = FWK_CTLPROBE;
    std::string programDir = program.substr(0, program.rfind('/'));
    // With the XDG variables empty, the folders are the standard places under HOME, .local/share
    // and .config, with the program's name added; %RscPath is a folder below %AppData.
    EXPECT_EQ(Value(lines, "%AppData"), "\"" + dir.path() + "/.local/share/ctlprobe\"");
    EXPECT_EQ(Value(lines, "%UserAppData"), "\"" + dir.path() + "/.config/ctlprobe\"");
    EXPECT_EQ(Value(lines, "%Documents"), "\"" + dir.path() + "/Documents\"");
    EXPECT_EQ(Value(lines, "%InstalledAt"), "\"" + programDir + "\"");
    EXPECT_EQ(Value(lines, "%RscPath"), "\"" + dir.path() + "/.local/share/ctlprobe/rsc\"");
}

TEST_F(CtlProbeMeta, TheCommandParameterIsTheFourthArgument)
{
    const std::pair<const char*, const char*> cases[] = { { "19", "\"\"" }, { "19 x", "\"x\"" }, { "19 x y", "\"x\"" } };
    for (auto [args, value] : cases)
        EXPECT_EQ(Value(Meta(args), "Cmd Parm"), value) << args;
}

TEST_F(CtlProbeMeta, TheSessionListsEachArgumentAsACommandLineParameter)
{
    std::vector<std::string> params;
    for (const std::string& l : Meta("18 a b"))
        if (l.rfind("CmdLine parm=", 0) == 0)
            params.push_back(l.substr(13));
    ASSERT_EQ(params.size(), 5u); // the program, "meta", the slot, a, b
    EXPECT_EQ(params[1], "\"meta\"");
    EXPECT_EQ(params[3], "\"a\"");
    EXPECT_EQ(params[4], "\"b\"");
}

TEST_F(CtlProbeMeta, TheTimeZoneDeltaIsTheHoursEastOfUtcWithTheirFraction)
{
    // India is 5 hours 30 minutes ahead, written as 5.5 with no quotes, and a whole number of
    // hours has no decimal point. None of the three zones has daylight saving time, so the values
    // do not depend on the day of the run.
    const std::pair<const char*, const char*> cases[] = { { "UTC", "0" }, { "Asia/Kolkata", "5.5" },
        { "America/Caracas", "-4" } };
    for (auto [tz, value] : cases)
        EXPECT_EQ(Value(Meta("19", tz), "time zone delta"), value) << tz;
}

TEST_F(CtlProbeMeta, TheAccountStubHasNoPropertiesAndABadSlotIsRefused)
{
    int status = -1;
    EXPECT_TRUE(Meta("44", "UTC", &status).empty());
    EXPECT_EQ(status, 0);
    Meta("nine", "UTC", &status);
    EXPECT_EQ(status, 2);
}

} // namespace
