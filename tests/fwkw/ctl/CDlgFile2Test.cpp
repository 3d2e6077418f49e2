// The folder list, the path bar and the file-name dialog on a folder made at run time: the order
// and filters of the list, links and stray bytes, the path bar's climb, and the dialog driven as
// a user drives it, with the result its owner hears (exact bytes) and the current folder after.

#include "tests/fwkw/ctl/CtlFixture.h"
#include "tests/support/DocPathLog.h"

#include "fwkc/sdk/IMsgQueue.h"
#include "fwkc/text/WideText.h"
#include "fwkw/ctl/CDirListCtl.h"
#include "fwkw/ctl/CDirPathCtl.h"
#include "fwkw/ctl/FileDlgNames.h"
#include "fwkw/sdk/IDialog.h"
#include "fwkw/sdk/IDirPath.h"
#include "fwkw/sdk/IDlgFile.h"
#include "fwkw/sdk/IDocMgr.h"
#include "fwkw/sdk/IEditCtl.h"
#include "fwkw/sdk/ISessionMgr.h"
#include "fwkw/sdk/ITreeCtl.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

std::wstring OsName(const std::string& bytes)
{
    // Decoding never yields more characters than there are bytes, so this size is enough; the
    // returned length then cuts off the spare room.
    std::wstring out(bytes.size() + 1, L'\0');
    out.resize(WideText::Utf8DecodeOs(bytes.data(), bytes.size(), out.data()));
    return out;
}

std::string OsBytes(const std::wstring& text)
{
    // Four bytes is the most one character takes in UTF-8, with one more for the terminator.
    // Together with OsName this carries names with stray bytes both ways unchanged.
    std::string out(text.size() * 4 + 1, '\0');
    out.resize(WideText::Utf8EncodeOs(text.c_str(), text.size(), out.data(), out.size()));
    return out;
}

// Hears what the dialog posts.
class ResultLog : public IMObject {
public:
    // Each result becomes one line: the word, the dialog type as a number and, for a name, the
    // full path in bytes. Other messages return early and leave cwd as it was.
    MRESULT Msg(unsigned int msg, void* param) override
    {
        if (msg == DLG_FILE_NAME && param) {
            auto* r = static_cast<const MSGS_DlgFileName*>(param);
            results.push_back("name " + std::to_string(r->kind) + " " + OsBytes(r->name));
        } else if (msg == DLG_FILE_CANCEL) {
            // For a cancel the parameter is the type itself, not a pointer to a structure.
            results.push_back("cancel " + std::to_string(ParamValue(param)));
        } else {
            return 0;
        }
        char buf[4096];
        // Taken at the moment the result arrives, so a test can tell whether the current folder
        // was already back by then. It is empty if getcwd fails.
        cwd = getcwd(buf, sizeof buf) ? buf : "";
        return 0;
    }
    std::vector<std::string> results;
    std::string cwd;
};

class FileDlgTest : public CtlTest {
protected:
    void SetUp() override
    {
        CtlTest::SetUp();
        dir = folders.path() + "/d";
        mkdir(dir.c_str(), 0755);
        // The names hold characters that a path or filter could mistake for syntax, and 0xff, a
        // byte that valid UTF-8 never contains.
        for (const char* f : { "a.txt", "b.png", "README", "#x#", "12:30.txt", "~x", "bad\xff.txt" })
            close(open((dir + "/" + f).c_str(), O_CREAT | O_WRONLY, 0644));
        mkdir((dir + "/sub").c_str(), 0755);
        // Both targets are relative to the link's own folder: "sub" exists there and "nowhere"
        // does not.
        symlink("sub", (dir + "/link").c_str());
        symlink("nowhere", (dir + "/broken").c_str());
        char buf[4096];
        start = getcwd(buf, sizeof buf) ? buf : "";
    }
    void TearDown() override
    {
        // Goes back before the temporary folder is removed, which happens only when the fixture's
        // members are destroyed. An empty start means the folder could not be read in SetUp.
        if (!start.empty())
            chdir(start.c_str());
        CtlTest::TearDown();
    }

    // Opens the dialog on the folder (or on start); the types are label and pattern pairs.
    void Open(FDLGTYPE type, const std::vector<std::wstring>& types, const std::string& start = "")
    {
        // Every string keeps its own terminator and one more ends the list: "0-Text", "*.txt"
        // becomes 0-Text\0*.txt\0\0.
        std::wstring packed;
        for (const auto& t : types)
            packed += t + L'\0';
        packed += L'\0';
        std::wstring folder = OsName(start.empty() ? dir + "/" : start);
        // copy() writes no terminator, so the next line adds it. The buffer is a member and is
        // used again, and without the terminator an older, longer path would show through.
        folder.copy(path, folder.size());
        path[folder.size()] = 0;
        // owner, path and typeIndex are fixture members because the dialog uses them after Open
        // has returned.
        handler = MakeDlgFileName(&owner, packed.data(), path, nullptr, type, &typeIndex, nullptr);
        ASSERT_NE(handler, nullptr);
        dialog = reinterpret_cast<IMObject*>(handler->Msg(DLG_GET_CTL, nullptr));
        ASSERT_NE(dialog, nullptr);
        backend->PumpUntilIdle();
    }
    // Hands visit each item the list currently shows. If the list is missing, the test fails and
    // visit is not called.
    template <class F> void ListItems(F visit)
    {
        auto* list = dynamic_cast<CDirListCtl*>(
            reinterpret_cast<IMObject*>(dialog->Msg(DBOBJECT_FIND_CHILD_ID, MsgParam(1240))));
        ASSERT_NE(list, nullptr);
        list->ForEachShown(visit);
    }
    std::vector<std::string> Shown()
    {
        std::vector<std::string> names;
        // The slash in front marks a folder, so a folder listed as a file makes the comparison
        // fail.
        ListItems([&](const CDirListCtl::Item& i) { names.push_back((i.folder ? "/" : "") + OsBytes(i.name)); });
        return names;
    }
    // The list's row n is at y = 82 + 20 n in the first column.
    static std::string Row(int n) { return "click 40 " + std::to_string(82 + 20 * n) + "\n"; }
    static constexpr const char* NAME_FIELD = "click 250 322\n";

    TempDir folders;
    std::string dir, start;
    wchar_t path[FWK_MAX_PATH] = {};
    // Works both ways: a test sets it to choose the starting type, and the dialog writes a newly
    // chosen type back.
    int typeIndex = 0;
    ResultLog owner;
    IMObject* handler = nullptr;
    IMObject* dialog = nullptr;
};

TEST_F(FileDlgTest, ListsFoldersFirstThenTheFilesTheFilterLetsThrough)
{
    Open(FDLG_OPEN, { L"0-All Files", L"*.*", L"0-Text", L"*.txt" });
    // A link to a folder is a folder; a broken link and README are files; stray bytes stay.
    const std::vector<std::string> all { "/link", "/sub", "#x#", "12:30.txt", "README", "a.txt", "b.png", "bad\xff.txt",
        "broken", "~x" };
    EXPECT_EQ(Shown(), all);
    // A typed pattern and Return filter the list instead of answering. Folders stay in view
    // whatever the pattern is.
    Play(NAME_FIELD + std::string("text *.png\nkey 13\n"));
    EXPECT_EQ(Shown(), (std::vector<std::string> { "/link", "/sub", "b.png" }));
    EXPECT_TRUE(owner.results.empty());
}

TEST_F(FileDlgTest, APressOnAFileOpensItWithItsExactName)
{
    struct Case {
        std::string click;
        std::string name;
    };
    // "~x" opens the second column: a click at its place there.
    for (const Case& c : { Case { Row(2), "#x#" }, Case { Row(3), "12:30.txt" }, Case { Row(7), "bad\xff.txt" },
             Case { Row(8), "broken" }, Case { "", "~x" } }) {
        // The owner serves all the passes, so the result of the last one must go before the next
        // is counted.
        owner.results.clear();
        // An empty pattern lets every file through, so the rows match the full list: Row(2) clicks
        // at y = 122, the first entry after the two folders.
        Open(FDLG_OPEN, { L"0-All Files", L"" });
        std::string click = c.click;
        // The place of "~x" is taken from the list itself, two pixels inside its left and bottom
        // edges, so it does not depend on the column width.
        if (click.empty())
            ListItems([&](const CDirListCtl::Item& i) {
                if (i.name == L"~x")
                    click = "click " + std::to_string(i.rect.left + 2) + " " + std::to_string(i.rect.bottom - 2) + "\n";
            });
        Play(click);
        backend->PumpUntilIdle();
        ASSERT_EQ(owner.results.size(), 1u) << c.name;
        EXPECT_EQ(owner.results[0], "name 0 " + dir + "/" + c.name);
        // The current folder must be back by the time the owner hears the name, not only after the
        // dialog has gone.
        EXPECT_EQ(owner.cwd, start);
    }
}

TEST_F(FileDlgTest, SwitchingOpensAsOpenDoesAndTellsItsOwnType)
{
    Open(FDLG_SWITCH, { L"0-All Files", L"*.*" });
    Play(Row(5));
    backend->PumpUntilIdle();
    // The leading number is the dialog type: 4 for switching, where opening tells 0 and saving
    // under a name tells 2.
    EXPECT_EQ(owner.results, (std::vector<std::string> { "name 4 " + dir + "/a.txt" }));
}

TEST_F(FileDlgTest, ALabelUnderTwoCharactersIsSkipped)
{
    // The label "x" is too short, so its pattern goes with it. Without that, "*.png" would be the
    // filter or would be read as the next label.
    Open(FDLG_OPEN, { L"x", L"*.png", L"0-Text", L"*.txt" });
    EXPECT_EQ(Shown(), (std::vector<std::string> { "/link", "/sub", "12:30.txt", "a.txt", "bad\xff.txt" }));
    // Skipped pairs are not counted, so the text type has index 0.
    EXPECT_EQ(typeIndex, 0);
}

TEST_F(FileDlgTest, TheTypeComboListsTheLabelsStartsOnTheTypeAndFiltersOnAChoice)
{
    // Must be set before Open, which hands the dialog the index of its first type.
    typeIndex = 1;
    Open(FDLG_OPEN, { L"0-All Files", L"*.*", L"0-Text", L"*.txt", L"0-Images", L"*.png" });
    IMObject* combo = reinterpret_cast<IMObject*>(dialog->Msg(DBOBJECT_FIND_CHILD_ID, MsgParam(1220)));
    ASSERT_NE(combo, nullptr);
    std::vector<std::wstring> labels;
    for (uintptr_t i = 0; i < 3; ++i)
        labels.push_back(reinterpret_cast<const wchar_t*>(combo->Msg(TREE_GET_ITEM_TEXT, MsgParam(i))));
    // The first two characters of a label, here "0-", do not belong to the shown text.
    EXPECT_EQ(labels, (std::vector<std::wstring> { L"All Files", L"Text", L"Images" }));
    EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(combo->Msg(ED_GET_TEXT, nullptr))), L"Text");
    EXPECT_EQ(Shown(), (std::vector<std::string> { "/link", "/sub", "12:30.txt", "a.txt", "bad\xff.txt" }));
    // The combo's button, then "Images" in its list below the combo.
    Play("click 427 353\nclick 150 424\n");
    EXPECT_EQ(Shown(), (std::vector<std::string> { "/link", "/sub", "b.png" }));
    // The choice is written back through the pointer given to Open, so the caller's index follows
    // from 1 to 2.
    EXPECT_EQ(typeIndex, 2);
    EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(combo->Msg(ED_GET_TEXT, nullptr))), L"Images");
    // The chosen type is the one a typed name takes.
    Play(NAME_FIELD + std::string("text pic\nkey 13\n"));
    backend->PumpUntilIdle();
    EXPECT_EQ(owner.results, (std::vector<std::string> { "name 0 " + dir + "/pic.png" }));
}

TEST_F(FileDlgTest, AStartTypeInsideAClosedGroupFilters)
{
    // Types inside a group count like the rest: All Files is 0, All Pictures 1 and Images 2, even
    // while the group is closed.
    typeIndex = 2;
    Open(FDLG_OPEN, { L"0-All Files", L"*.*", L"0+All Pictures", L"*.png;*.gif", L"1+Images", L"*.png" });
    EXPECT_EQ(Shown(), (std::vector<std::string> { "/link", "/sub", "b.png" }));
    EXPECT_EQ(typeIndex, 2);
    Play("click 490 354\n");
}

TEST_F(FileDlgTest, SaveAsAddsTheFiltersTypeButNoWildcard)
{
    // "*.txt" turns foo into foo.txt, while "*.*" has no real type to give and leaves foo as it
    // is.
    Open(FDLG_SAVE_AS, { L"0-Text", L"*.txt" });
    Play(NAME_FIELD + std::string("text foo\nkey 13\n"));
    backend->PumpUntilIdle();
    Open(FDLG_SAVE_AS, { L"0-All Files", L"*.*" });
    Play(NAME_FIELD + std::string("text foo\nkey 13\n"));
    backend->PumpUntilIdle();
    // Both dialogs answer the same owner, so the two results stand in the order the dialogs ended.
    EXPECT_EQ(owner.results, (std::vector<std::string> { "name 2 " + dir + "/foo.txt", "name 2 " + dir + "/foo" }));
}

TEST_F(FileDlgTest, SaveAsWaitsForReturnAfterAPressOnAFile)
{
    Open(FDLG_SAVE_AS, { L"0-All Files", L"*.*" });
    Play(Row(5));
    backend->PumpUntilIdle();
    // When saving, the press only picks the name. The answer comes with Return, so a click alone
    // cannot choose a file to overwrite.
    EXPECT_TRUE(owner.results.empty());
    Play(std::string(NAME_FIELD) + "key 13\n");
    backend->PumpUntilIdle();
    EXPECT_EQ(owner.results, (std::vector<std::string> { "name 2 " + dir + "/a.txt" }));
}

TEST_F(FileDlgTest, OpensWithTheNameFieldFocusedWhenANameIsAskedElseTheList)
{
    // 1240 is the list and 1210 the name field.
    const std::pair<FDLGTYPE, uintptr_t> cases[] = { { FDLG_OPEN, 1240 }, { FDLG_CREATE, 1210 }, { FDLG_SAVE_AS, 1210 },
        { FDLG_RENAME, 1210 }, { FDLG_SWITCH, 1240 } };
    for (const auto& [type, id] : cases) {
        Open(type, { L"0-All Files", L"*.*" });
        auto* focus = static_cast<IMObject*>(GPObj(GP_FOCUS_CTL));
        // With no focus at all the id reads as 0, which matches neither control.
        EXPECT_EQ(focus ? uintptr_t(focus->Msg(DBOBJECT_GET_ID, nullptr)) : 0u, id) << type;
        // Every dialog is closed before the next one opens, so the focus that is read belongs to
        // the dialog under test.
        Play("click 490 354\n");  // Cancel
    }
    // A press on a file and Return: saved under that name, with no click in the field first.
    owner.results.clear();
    Open(FDLG_SAVE_AS, { L"0-All Files", L"*.*" });
    Play(Row(5) + "key 13\n");
    backend->PumpUntilIdle();
    EXPECT_EQ(owner.results, (std::vector<std::string> { "name 2 " + dir + "/a.txt" }));
}

TEST(FileDlgNames, OnlyTypedNamesAreExpandedAndDotsFoldAtSlashesAlone)
{
    struct Case { const wchar_t* folder; const wchar_t* typed; const wchar_t* path; };
    // A typed backslash becomes a slash, but one in the folder's own name stays. Only whole
    // components of dots fold, so "x./" is kept. A typed absolute path drops the folder: in
    // /u/./v/../w the dot goes and .. takes v away, leaving /u/w. Climbing from /t/ gives the
    // root, and an empty name stays empty.
    const Case cases[] = {
        { L"/t/Backup 12:30/", L"../x", L"/t/x" },
        { L"/t/a\\b/", L"doc.txt", L"/t/a\\b/doc.txt" },
        { L"/t/a\\b/", L"../c", L"/t/c" },
        { L"/t/x./", L"y", L"/t/x./y" },
        { L"/t/", L"a\\b", L"/t/a/b" },
        { L"/t/", L"/u/./v/../w", L"/u/w" },
        { L"/t/", L"..", L"/" },
        { L"/t/", L"sub/", L"/t/sub/" },
        { L"/t/", L"//localhost/u", L"/u" },
        { L"/t/", L"", L"" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileDlgNames::Typed(c.folder, c.typed), c.path) << c.folder << " " << c.typed;
}

TEST_F(FileDlgTest, NamesFromTheDiskAreJoinedAndScannedAsTheyStand)
{
    // "a" has to exist before "a/b" can be made. The folder "a\b" and the path "a/b" then stand
    // side by side with different files in them.
    for (const char* f : { "a\\b", "a", "a/b", "Backup 12:30" })
        mkdir((dir + "/" + f).c_str(), 0755);
    close(open((dir + "/a\\b/in.txt").c_str(), O_CREAT | O_WRONLY, 0644));
    close(open((dir + "/a/b/other.txt").c_str(), O_CREAT | O_WRONLY, 0644));
    // A folder whose name holds a backslash lists its own files.
    Open(FDLG_OPEN, { L"0-All Files", L"*.*" }, dir + "/a\\b/");
    // other.txt here would mean that the backslash had been read as a separator.
    EXPECT_EQ(Shown(), std::vector<std::string> { "in.txt" });
    Play("click 490 354\n");
    // Save As of a document there answers its own path.
    owner.results.clear();
    // The start path ends in a file name, which fills the name field, so Return alone answers it.
    // The file need not exist.
    Open(FDLG_SAVE_AS, { L"0-All Files", L"*.*" }, dir + "/a\\b/doc.txt");
    Play(NAME_FIELD + std::string("key 13\n"));
    // ".." typed in a folder whose name holds ':' climbs out of that folder.
    Open(FDLG_SAVE_AS, { L"0-All Files", L"*.*" }, dir + "/Backup 12:30/");
    // One step up from "Backup 12:30" is the test folder, so the answer is x directly in it.
    Play(NAME_FIELD + std::string("text ../x\nkey 13\n"));
    backend->PumpUntilIdle();
    EXPECT_EQ(owner.results, (std::vector<std::string> { "name 2 " + dir + "/a\\b/doc.txt", "name 2 " + dir + "/x" }));
}

TEST_F(FileDlgTest, TwoDialogsOfTheDocumentManagerAnswerTheirOwnNames)
{
    DocPathLog maker;
    FTMREGDATA text { &maker, L".txt", nullptr, nullptr, L"Text", FTM_CREATE, 0 };
    // The type must be registered before a dialog is asked for; maker then records the paths the
    // document manager hands it.
    GPSend(GP_DOC_MGR, DOCMGR_REG_DOC_TYPE_MGR, &text);
    reinterpret_cast<SESSIONDATA*>(GPSend(GP_SESSION_MGR, SESSION_GET_DATA))->sysFileDlgs = 0;
    std::wstring folder = OsName(dir + "/");
    GPSend(GP_DOC_MGR, DOCMGR_NEW_DOC_DLG, folder.data());
    // A new dialog gives its name field the focus, so the field has to be read now, before the
    // second dialog takes the focus over.
    auto* first = static_cast<IMObject*>(GPObj(GP_FOCUS_CTL));
    GPSend(GP_DOC_MGR, DOCMGR_NEW_DOC_DLG, folder.data());
    auto* second = static_cast<IMObject*>(GPObj(GP_FOCUS_CTL));
    ASSERT_TRUE(first && second && first != second);
    // The first ends with a name; before its answer is delivered, the second enters a folder.
    auto typeInto = [](IMObject* field, const wchar_t* name) {
        // The messages go straight to the field and no loop runs here, so an answer that is posted
        // stays in the queue until the test dispatches it.
        GPSend(GP_WINMGR, WINMGR_SET_FOCUS, field);
        field->Msg(ED_SET_TEXT, const_cast<wchar_t*>(name));
        field->Msg(CTL_KEY, MsgParam(13));
    };
    typeInto(first, L"new.txt");
    typeInto(second, L"sub");
    // Only now is the first answer delivered, after the second dialog has already changed its
    // folder.
    GPSend(GP_MAIN_QUEUE, MSGQUEUE_DISPATCH);
    // One path, and it is in the folder the first dialog stood in: the second's move into sub must
    // not turn it into sub/new.txt, nor count as an answer.
    EXPECT_EQ(maker.paths, std::vector<std::wstring> { OsName(dir + "/new.txt") });
    Play("click 490 354\n");  // the second's Cancel
    backend->PumpUntilIdle();
}

TEST_F(FileDlgTest, AFolderIsEnteredNeverReturned)
{
    Open(FDLG_SAVE_AS, { L"0-All Files", L"*.*" });
    Play(NAME_FIELD + std::string("text sub\nkey 13\n"));
    backend->PumpUntilIdle();
    // Return on the name of a folder goes into it, even in a dialog that saves, and the owner
    // hears nothing.
    EXPECT_TRUE(owner.results.empty());
    wchar_t shown[FWK_MAX_PATH] = {};
    reinterpret_cast<IMObject*>(dialog->Msg(DBOBJECT_FIND_CHILD_ID, MsgParam(1230)))->Msg(DIRPATH_GET, shown);
    // The path bar shows the entered folder with a slash at the end, ready for a name to be joined
    // to it.
    EXPECT_EQ(OsBytes(shown), dir + "/sub/");
    Play("click 490 354\n");  // Cancel
    backend->PumpUntilIdle();
    // A cancel carries the dialog type as a name does, 2 for saving.
    EXPECT_EQ(owner.results, (std::vector<std::string> { "cancel 2" }));
    EXPECT_EQ(owner.cwd, start);
}

TEST_F(FileDlgTest, ClimbingPastTheRootShowsItAndPicksJoinIt)
{
    Open(FDLG_OPEN, { L"0-All Files", L"*.*" });
    // The path bar's climb from "/" hands the dialog the empty path.
    handler->Msg(DIRPATH_SET, const_cast<wchar_t*>(L""));
    // Stands for a press on a folder called tmp in the list, sent by hand so that the test does
    // not depend on what the root holds besides it.
    MSGS_DirListPicked tmpFolder { L"tmp", 1, 0 };
    handler->Msg(DIRLIST_PICKED, &tmpFolder);
    wchar_t shown[FWK_MAX_PATH] = {};
    reinterpret_cast<IMObject*>(dialog->Msg(DBOBJECT_FIND_CHILD_ID, MsgParam(1230)))->Msg(DIRPATH_GET, shown);
    // The empty path counts as the root, so the pick joins to /tmp/ and not to a relative tmp/.
    EXPECT_EQ(std::wstring(shown), L"/tmp/");
    EXPECT_TRUE(owner.results.empty());
    Play("click 490 354\n");
}

TEST_F(FileDlgTest, ListCopiesAreBoundedAndTheFirstColumnClamped)
{
    CWindowMac* w = Build(L"WINDOW,7,100,100,300,140,0\n{\nCONTAINER,1\n{\n"
                          L"DIRLIST,1240,PARENT,10,10,280,120,0\n}\n}\nEND\n");
    ASSERT_NE(w, nullptr);
    IMObject* list = Find(w, 1240);
    // Longer than a path buffer, so the list has to cut it when it is set or when it is read.
    std::wstring longPath = OsName(dir + "/") + std::wstring(2000, L'x');
    list->Msg(DIRLIST_SET, longPath.data());
    wchar_t out[FWK_MAX_PATH];
    list->Msg(DIRLIST_GET, out);
    // The text and its terminator fill the buffer exactly; one character more would write past its
    // end.
    EXPECT_EQ(std::wstring(out).size(), size_t(FWK_MAX_PATH - 1));
    // The string ends with this statement, so the list must have copied the path by then.
    list->Msg(DIRLIST_SET, OsName(dir + "/").data());
    list->Msg(CTL_DRAW, nullptr);
    // Ten entries in columns of four: three columns; a position far past them shows the last.
    IMObject* bar = reinterpret_cast<IMObject*>(list->Msg(DBOBJECT_FIND_CHILD_ID, MsgParam(2)));
    double pos = 1e6;
    bar->Msg(SB_SET_POS, &pos);
    // The list is told of the change by hand, and reads the position from the bar when it handles
    // this.
    list->Msg(SB_CHANGE, nullptr);
    auto* dl = dynamic_cast<CDirListCtl*>(list);
    int shown = 0;
    dl->ForEachShown([&](const CDirListCtl::Item&) { ++shown; });
    // The columns hold 4, 4 and 2 entries. A first column taken unclamped from the position would
    // leave nothing to visit.
    EXPECT_EQ(shown, 10);
    Play("click 20 30\n");  // a press in view after the clamp reaches no freed or far column
}

TEST(DirPathClimb, RemovesTheLastComponent)
{
    // A slash at the end does not count as a component, so /a/b/c and /a/b/c/ both climb to /a/b/.
    // The result keeps its slash until the root, which climbs to the empty path, and that stays
    // empty.
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        { L"/a/b/c", L"/a/b/" }, { L"/a/b/c/", L"/a/b/" }, { L"/a/", L"/" }, { L"/", L"" }, { L"", L"" },
    };
    for (const auto& [path, up] : cases)
        EXPECT_EQ(CDirPathCtl::Climb(path), up) << std::wstring(path).size();
}

} // namespace
