// The headless event script: commands reach the front window's controls through the window's own
// handlers, dump lists the visible controls, and a failed wait or a bad line fails the script
// with one line.

#include "tests/fwkw/win/WinAppFixture.h"

#include "fwkc/sdk/IStr.h"
#include "fwkw/win/EventScript.h"
#include "platform/Clipboard.h"
#include "tests/support/RecordingObject.h"
#include "tests/support/TestFiles.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

class EventScriptTest : public WinAppTest {
protected:
    // Plays the script; returns its status and leaves what it printed in printed.
    int Play(const std::string& script)
    {
        std::FILE* out = std::tmpfile();
        int status = EventScript::Play(script, out);
        std::rewind(out);
        // Emptied on each call, so printed holds the output of the latest script and nothing from
        // earlier ones.
        printed.clear();
        // The character is kept in an int because EOF must stay distinct from a byte of 0xFF.
        for (int c; (c = std::fgetc(out)) != EOF;)
            printed.push_back(char(c));
        std::fclose(out);
        return status;
    }
    std::string printed;
};

TEST_F(EventScriptTest, CommandsReachTheControlsOfTheFrontWindow)
{
    CWindowMac* w = Open();
    auto* button = new FakeControl(w, 801, { 10, 10, 60, 30 });
    // The key and text commands go to the focus, while the mouse commands go to what lies at their
    // point.
    GPSend(GP_WINMGR, WINMGR_SET_FOCUS, button);
    // The comment and the empty line do nothing. The click gives 2, 3, the dclick 2, 3, 14, 3 and
    // the move 6. Key codes may be hexadecimal or decimal, and the UTF-8 text becomes one key per
    // character, so é is a single 0xE9.
    EXPECT_EQ(Play("# a comment\n\nclick 20 15\ndclick 20 15\nmove 30 20\nkey 0xF001\nkey 13\ntext h\xc3\xa9\n"), 0);
    std::vector<uint32_t> kinds;
    for (const MOUSEPKT& p : button->packets)
        kinds.push_back(p.event);
    EXPECT_EQ(kinds, (std::vector<uint32_t> { 2, 3, 2, 3, 14, 3, 6 }));
    EXPECT_EQ(button->packets[0].x, 20);
    EXPECT_EQ(button->keys, (std::vector<uint32_t> { 0xF001, 13, 'h', 0xE9 }));
    EXPECT_EQ(printed, "");
}

TEST_F(EventScriptTest, DumpListsTheVisibleControlsAndWaitsSeeThemChange)
{
    CWindowMac* w = Open();
    new FakeControl(w, 801, { 10, 10, 60, 30 });
    auto* hidden = new FakeControl(w, 802, { 0, 40, 50, 60 });
    // The hidden control must be missing from the dump and satisfy wait-hidden at once, even with
    // a limit of 0.
    hidden->visible = 0;
    EXPECT_EQ(Play("dump\nwait-visible 801 0\nwait-hidden 802 0\n"), 0);
    EXPECT_EQ(printed, "801 0x30005 10,10,60,30\n");
    // The second number is the limit in milliseconds, kept short so the failure comes quickly. The
    // script ends at the failed wait: the one line printed is about the wait, and the click after
    // it is not played.
    EXPECT_EQ(Play("wait-visible 802 30\nclick 1 1\n"), EventScript::FAILED);
    EXPECT_EQ(printed, "event script: failed: wait-visible 802 30\n");
    EXPECT_EQ(Play("wait-hidden 801 0\n"), EventScript::FAILED);
    // A word that is no command and a known command with too few numbers both fail, but with
    // different messages, each repeating the line as written.
    EXPECT_EQ(Play("jump 1 2\n"), EventScript::FAILED);
    EXPECT_EQ(printed, "event script: unknown command: jump 1 2\n");
    EXPECT_EQ(Play("click 1\n"), EventScript::FAILED);
    EXPECT_EQ(printed, "event script: bad line: click 1\n");
}

TEST_F(EventScriptTest, AControlOnAHiddenPageIsNotShownAndDumpPrintsTexts)
{
    // A wizard's page hidden with the label on it, whose own flag stays set.
    CWindowMac* w = Open();
    auto* page = new FakeControl(w, 810, { 0, 0, 100, 100 });
    // The label is a child of the page, so whether it is shown depends on the page's flag as well
    // as on its own.
    auto* label = new FakeControl(page, 811, { 10, 10, 90, 30 });
    label->text = L"two\nlines \\ caf\u00e9";
    page->visible = 0;
    EXPECT_EQ(Play("wait-visible 811 30\n"), EventScript::FAILED);
    EXPECT_EQ(printed, "event script: failed: wait-visible 811 30\n");
    EXPECT_EQ(Play("wait-hidden 811 0\ndump\n"), 0);
    // With the page hidden the dump leaves out both, the page and the label on it.
    EXPECT_EQ(printed, "");
    page->visible = 1;
    EXPECT_EQ(Play("wait-visible 811 0\ndump\n"), 0);
    // The dump writes a line break as \n and a backslash as two, so each control stays on one line
    // whatever its text. The parent comes before its child, and a control without text ends after
    // its rectangle.
    EXPECT_EQ(printed, "810 0x30005 0,0,100,100\n811 0x30005 10,10,90,30 two\\nlines \\\\ caf\xc3\xa9\n");
}

TEST_F(EventScriptTest, CloseClosesTheFrontWindowAndTheScriptStopsWhenTheProgramQuits)
{
    CWindowMac* w = Open();
    w->Msg(WIN_SET_QUIT_ON_CLOSE, nullptr);
    // Stopping because the program quit counts as success, so the status is 0 although a line is
    // left over.
    EXPECT_EQ(Play("close\nclick 5 5\n"), 0); // the click is never played: the program quit
    EXPECT_TRUE(backend->ZOrder().empty());
    EXPECT_EQ(printed, "");
}

// The application's side of drops: where each landed and what text it carried.
class DropRecorder : public IMObject {
public:
    // Asks for the HTML format whatever was dropped and notes "-" when there is none. The string
    // is released after its text has been copied into got.
    MRESULT Msg(unsigned int msg, void* param) override
    {
        if (msg != WIN_DROP_DATA)
            return 0;
        auto* drop = static_cast<MSGS_WinDropData*>(param);
        MSGS_WinMgrDropGet get { drop->pasteboard, CLIPFMT_HTML };
        auto* html = reinterpret_cast<IMObject*>(GPSend(GP_WINMGR, WINMGR_GET_DROP_STR, &get));
        got.push_back(std::to_wstring(drop->x) + L"," + std::to_wstring(drop->y) + L" "
            + (html ? reinterpret_cast<const wchar_t*>(html->Msg(STR_GET_TEXT_W, nullptr)) : L"-"));
        if (html)
            html->Release();
        return 1;
    }
    std::vector<std::wstring> got;
};

TEST_F(EventScriptTest, ADragCrossesWindowsAtScreenPointsAndADropLandsInTheWindowUnderIt)
{
    RecordingObject docA, docB;
    DropRecorder app;
    SetSlot(GP_APP, &app);
    CWindowMac* a = Open(); // content at 100,50, 200x100
    a->Msg(CTL_SET_DOC_CONTEXT, &docA);
    IMObject* b = MakeWindow(WINTYPE_DIALOG, nullptr, 400, 50, 200, 100, true, false);
    b->Msg(CTL_SET_DOC_CONTEXT, &docB);
    backend->PumpUntilIdle();
    // Drag commands take screen points: (150, 80) lies in the first window, which covers x from
    // 100 to 300, and the second covers 400 to 600.
    EXPECT_EQ(Play("drag-enter 150 80\n"), 0);
    EXPECT_EQ(GPObj(GP_DRAG_DOC), &docA);
    // The first move stays in the first window and the second crosses into the other, which must
    // make that window's document the drag document without a drag-enter in the script.
    EXPECT_EQ(Play("drag-move 160 90\ndrag-move 450 80\n"), 0); // the drag goes on from the last play
    EXPECT_EQ(GPObj(GP_DRAG_DOC), &docB);
    EXPECT_EQ(Play("drag-leave\ndrop 420 60 html <p>one\\ntwo</p>\n"), 0);
    // The screen point (420, 60) less the window's corner (400, 50) gives (20, 10). The two
    // characters \n in the script line have become a real line break.
    EXPECT_EQ(app.got, std::vector<std::wstring> { L"20,10 <p>one\ntwo</p>" });
    // A point over no window fails the script, and the message names the reason and the line.
    EXPECT_EQ(Play("drag-enter 900 900\n"), EventScript::FAILED);
    EXPECT_EQ(printed, "event script: no window at: drag-enter 900 900\n");
    ClearSlot(GP_APP);
    // The documents go before the windows close.
    a->Msg(CTL_SET_DOC_CONTEXT, nullptr);
    b->Msg(CTL_SET_DOC_CONTEXT, nullptr);
}

// The application's side of one drop: every item of its pasteboard, as "flavour data".
class DropItems : public IMObject {
public:
    // Reads the pasteboard directly and not through the window manager, because a string request
    // returns a single item and this test is about all of them. Each drop message adds one entry,
    // so three items in one drop look different from three drops.
    MRESULT Msg(unsigned int msg, void* param) override
    {
        if (msg != WIN_DROP_DATA)
            return 0;
        auto* board = static_cast<platform::Pasteboard*>(static_cast<MSGS_WinDropData*>(param)->pasteboard);
        std::vector<std::string> items;
        for (const platform::PasteItem& item : board->Items()) {
            for (const platform::Flavour& f : item)
                items.push_back(f.type + " " + std::string(f.data.begin(), f.data.end()));
        }
        drops.push_back(items);
        return 1;
    }
    std::vector<std::vector<std::string>> drops;
};

TEST_F(EventScriptTest, OneDropOfTwoFilesAndHtmlIsOneDropOfThreeItems)
{
    DropItems app;
    SetSlot(GP_APP, &app);
    Open();
    // Each drop-item line adds to the drop that follows, whose own item comes last. The second
    // drop carries its text alone, so the first one must have used up the waiting items. The file
    // name runs to the end of the line, blanks included.
    EXPECT_EQ(Play("drop-item file /tmp/one.txt\ndrop-item file /tmp/two words.txt\n"
                   "drop 150 80 html <b>bold</b>\ndrop 150 80 text alone\n"), 0);
    using Items = std::vector<std::string>;
    EXPECT_EQ(app.drops, (std::vector<Items> { { "public.file-url file:///tmp/one.txt",
                                                  "public.file-url file:///tmp/two%20words.txt", "public.html <b>bold</b>" },
                             { std::string(platform::FLAVOUR_UTF8_TEXT) + " alone" } }));
    ClearSlot(GP_APP);
}

TEST_F(EventScriptTest, ASnapNeverReplacesAFileTheProgramReadsNorWhatIsNoRegularFile)
{
    Open();
    TempDir dir;
    ASSERT_TRUE(WriteFileBytes(dir.file("d.txt"), "the description"));
    // The link's target is relative and so resolves inside the temporary folder, to the input file
    // itself.
    ASSERT_EQ(symlink("d.txt", dir.file("to-d.png").c_str()), 0);
    // Opening a FIFO for writing normally waits for a reader, so the snap has to refuse it
    // beforehand or the test would hang.
    ASSERT_EQ(mkfifo(dir.file("fifo.png").c_str(), 0600), 0);
    // Tells the script that the program reads this file, which makes it one that a snap must not
    // overwrite under any spelling.
    EventScript::AddInput(dir.file("d.txt"));
    // The file read, by its name, by a link or spelled another way; a FIFO; a folder.
    for (const std::string& name : { dir.file("d.txt"), dir.file("to-d.png"), dir.path() + "/./d.txt",
             dir.file("fifo.png"), dir.path() }) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Play("snap " + name + "\n"), EventScript::FAILED);
    }
    EXPECT_EQ(ReadFileBytes(dir.file("d.txt")), "the description");
    struct stat st { };
    // lstat looks at the name itself without following links, so this shows that the FIFO is still
    // there and was not replaced by a picture.
    ASSERT_EQ(lstat(dir.file("fifo.png").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    // A name that begins like the input's is another file: the whole rest of the line names it.
    EXPECT_EQ(Play("snap " + dir.file("d.txt x.png") + "\n"), 0);
    // A PNG file starts with a byte that is not a letter, followed by "PNG", hence the three
    // characters from position 1.
    EXPECT_EQ(ReadFileBytes(dir.file("d.txt x.png")).substr(1, 3), "PNG");
    EXPECT_EQ(ReadFileBytes(dir.file("d.txt")), "the description");
}

} // namespace

namespace {

TEST(EventScriptParse, LinesReadIntoCommandsOrFailures)
{
    using C = EventScript::Command;
    // The fields every line is checked against; those a command does not use are expected to be 0
    // or empty.
    struct Case {
        const char* line;
        C::Kind kind;
        uint32_t value;
        const char* text;
    };
    for (const Case& c : { Case { "  # note", C::Skip, 0, "" }, Case { "key 0x1F600", C::Key, 0x1F600, "" },
             Case { "key 0", C::Bad, 0, "" }, Case { "key 0x110000", C::Bad, 0, "" }, Case { "key 12x", C::Bad, 0, "" },
             Case { "sleep -1", C::Bad, 0, "" }, Case { "wait-hidden 7", C::WaitHidden, 7, "" },
             Case { "text  two words", C::Text, 0, " two words" }, Case { "snap", C::Bad, 0, "" },
             Case { "snap  shot of d.txt.png", C::Snap, 0, " shot of d.txt.png" },
             Case { "dclick 3", C::Bad, 0, "" }, Case { "wheel 5 6", C::Bad, 0, "" },
             Case { "jump", C::Unknown, 0, "" },
             Case { "rclick 4 5", C::RClick, 0, "" }, Case { "rdown 4 5", C::RDown, 0, "" },
             Case { "rup 4", C::Bad, 0, "" }, Case { "windows", C::Windows, 0, "" },
             Case { "drag-enter 5", C::Bad, 0, "" }, Case { "drag-move 5 6", C::DragMove, 0, "" },
             Case { "drag-leave", C::DragLeave, 0, "" }, Case { "drop 1 2 text  a\\\\b\\rc", C::Drop, 0, " a\\b\rc" },
             Case { "drop 1 2 pdf x", C::Bad, 0, "" }, Case { "drop 1 2 html", C::Bad, 0, "" },
             Case { "drop-item file /a b", C::DropItem, 0, "/a b" }, Case { "drop-item 1 2 file /a", C::Bad, 0, "" } }) {
        C got = EventScript::Parse(c.line);
        EXPECT_EQ(got.kind, c.kind) << c.line;
        EXPECT_EQ(got.value, c.value) << c.line;
        EXPECT_EQ(got.text, c.text) << c.line;
    }
    // A wait without a limit gets 5000 milliseconds.
    EXPECT_EQ(EventScript::Parse("wait-visible 3").ms, 5000);
    C wheel = EventScript::Parse("wheel 5 6 -2");
    EXPECT_EQ(wheel.kind, C::Wheel);
    EXPECT_EQ(wheel.x, 5);
    EXPECT_EQ(wheel.y, 6);
    // The wheel's third number is signed and is required: "wheel 5 6" is bad in the table above.
    EXPECT_EQ(wheel.notches, -2);
    C drop = EventScript::Parse("drop 7 8 html <p>\\n</p>");
    EXPECT_EQ(drop.dropKind, platform::DROP_HTML);
    EXPECT_EQ(drop.x, 7);
    EXPECT_EQ(drop.text, "<p>\n</p>");
}

} // namespace
