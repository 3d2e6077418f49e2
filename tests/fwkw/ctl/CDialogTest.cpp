// Dialogs built from description text: what the owner hears and when, ending by a button, the
// close box, a request or the window closing, Tab between edits, placement, and the first
// generation's own title bar.

#include "tests/fwkw/ctl/CtlFixture.h"

#include "fwkw/sdk/IDialog.h"
#include "fwkw/sdk/IDividerBar.h"
#include "fwkw/sdk/IEditCtl.h"
#include "fwkw/sdk/IMakeMgr.h"
#include "fwkw/sdk/ISessionMgr.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A dialog's owner: "MODAL", "INIT id", "END result" and "N id msg" for passed-on notifications,
// "4127 param" and a divider's step "DIV id dx dy", answered with divider.
class OwnerLog : public IMObject {
public:
    // Writes one line for each message it knows and ignores the others, so a test can compare
    // everything the owner heard, in order, with a single list. Apart from the divider step, the
    // answer is 0.
    MRESULT Msg(unsigned int msg, void* param) override
    {
        switch (msg) {
        case CTL_4127: lines.push_back("4127 " + std::to_string(ParamValue(param))); break;
        case CTL_DIVIDER_CHG: {
            auto* n = static_cast<const MSGS_CtlDividerChg*>(param);
            lines.push_back("DIV " + std::to_string(n->id) + " " + std::to_string(n->dx) + " " + std::to_string(n->dy));
            return divider;
        }
        case DLG_MODAL: lines.push_back("MODAL"); break;
        case DLG_INIT:
            // The parameter is the dialog itself, and its id is read while the message is being
            // handled.
            lines.push_back("INIT " + std::to_string(static_cast<IMObject*>(param)->Msg(DBOBJECT_GET_ID, nullptr)));
            break;
        case DLG_END: lines.push_back("END " + std::to_string(ParamValue(param))); break;
        case BTN_SELECT_CHANGE: {
            auto* n = static_cast<const MSGS_BtnNotify*>(param);
            lines.push_back("N " + std::to_string(n->id) + " " + std::to_string(n->state));
            break;
        }
        default: break;
        }
        return 0;
    }
    std::vector<std::string> lines;
    // Set by a test before the drag, to see whether the owner's answer changes what the bar does.
    MRESULT divider = 0;
};

using Lines = std::vector<std::string>;

// The negative top counts from the bottom edge: -34 in a dialog 200 high puts the button, 24 high,
// at about y 165 to 189, where the click at 160,175 lands.
const wchar_t DIALOG2_OK[] = L"DIALOG2,900,340,200,\"Title\",MODAL\n{\n"
                             L"PUSHBUTTON,598,PARENT,140,-34,60,24,0,\"Ok\",ENDDLG\n}\nEND\n";

class CDialogTest : public CtlTest {
protected:
    // The builder takes a writable buffer, so it gets a copy and the caller's constant text stays
    // untouched. The pump delivers what the build posted before the test looks at the log. A
    // failed build comes back as null.
    IMObject* Open(const std::wstring& text, IMObject* owner, POINT* at = nullptr)
    {
        std::wstring copy = text;
        auto* dialog = reinterpret_cast<IMObject*>(MakeDlgCtl(owner, copy.data(), at));
        backend->PumpUntilIdle();
        return dialog;
    }

    // Walks the global list of controls up to its end object. The tests use a count of 0 as proof
    // that a dialog has closed its window, not just told its owner.
    static int Windows()
    {
        int n = 0;
        IMObject* list = GPObj(GP_LIST_CONTROLS);
        auto* end = reinterpret_cast<IMObject*>(list->Msg(DBOBJECT_GET_SL, nullptr));
        for (auto* c = reinterpret_cast<IMObject*>(list->Msg(DBOBJECT_FIRST_SL, nullptr)); c && c != end;
             c = reinterpret_cast<IMObject*>(c->Msg(DBOBJECT_NEXT_MAIN, nullptr)))
            ++n;
        return n;
    }

    // Returns a copy, so a position taken earlier stays valid after the window moves or goes. The
    // dialog must still have its window.
    static WINPOS Pos(IMObject* dialog)
    {
        auto* window = reinterpret_cast<IMObject*>(dialog->Msg(CTL_WINDOW, nullptr));
        return *reinterpret_cast<const WINPOS*>(window->Msg(WIN_GET_POS, nullptr));
    }

    OwnerLog owner;
};

TEST_F(CDialogTest, NonModalSendsModalBeforeInitAndModalDoesNot)
{
    // Each pair of flags comes with and without EMBEDCTLS, which must make no difference to what
    // the owner hears.
    const std::pair<const wchar_t*, Lines> cases[] = {
        { L"NONMODAL", { "MODAL", "INIT 900" } },
        { L"MODAL", { "INIT 900" } },
        { L"NONMODAL+EMBEDCTLS", { "MODAL", "INIT 900" } },
        { L"MODAL+EMBEDCTLS", { "INIT 900" } },
    };
    for (const auto& [flags, expected] : cases) {
        OwnerLog log;
        IMObject* dialog = Open(std::wstring(L"DIALOG2,900,200,100,\"T\",") + flags + L"\nEND\n", &log);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(log.lines, expected);
        // The log belongs to this round only, so the dialog has to end and be pumped out before
        // the log goes out of scope.
        dialog->Msg(DLG_END, nullptr);
        backend->PumpUntilIdle();
        EXPECT_EQ(Windows(), 0);
    }
}

TEST_F(CDialogTest, AnEndDialogButtonEndsOnceAndTheWindowClosesAfterItsHandler)
{
    IMObject* dialog = Open(DIALOG2_OK, &owner);
    ASSERT_NE(dialog, nullptr);
    Play("click 160 175\n");
    // The click gives state 1 and then state 0, and only after that the end, whose result is the
    // button's id.
    EXPECT_EQ(owner.lines, (Lines { "INIT 900", "N 598 1", "N 598 0", "END 598" }));
    EXPECT_EQ(Windows(), 0);
}

TEST_F(CDialogTest, EndTwiceTellsTheOwnerOnceAndTheWindowClosingEndsWithZero)
{
    IMObject* dialog = Open(DIALOG2_OK, &owner);
    dialog->Msg(DLG_END, MsgParam(7));
    // Sent before anything is pumped, while the first end is still under way. The owner must hear
    // 7 and never 8.
    dialog->Msg(DLG_END, MsgParam(8));
    backend->PumpUntilIdle();
    EXPECT_EQ(owner.lines, (Lines { "INIT 900", "END 7" }));
    EXPECT_EQ(Windows(), 0);

    OwnerLog second;
    dialog = Open(DIALOG2_OK, &second);
    // Here the window is closed from outside and no result was given, so the owner hears 0.
    Play("close\n");
    EXPECT_EQ(second.lines, (Lines { "INIT 900", "END 0" }));
    EXPECT_EQ(Windows(), 0);
}

TEST_F(CDialogTest, TheCloseBoxEndsWithZeroOnceAndARequestEndsAfterTheEvent)
{
    // In a dialog 340 wide, the click at x 325 is 15 pixels in from the right edge, inside the
    // close box.
    ASSERT_NE(Open(DIALOG2_OK, &owner), nullptr);
    // The style manager's close box sits 8 to 24 pixels in from the right of the title bar.
    Play("click 325 14\n");
    EXPECT_EQ(owner.lines, (Lines { "INIT 900", "END 0" }));
    EXPECT_EQ(Windows(), 0);

    OwnerLog second;
    IMObject* dialog = Open(DIALOG2_OK, &second);
    dialog->Msg(CTL_REQ_DLG_END, nullptr);
    // The request only queues the end, so the caller can finish its own event with the dialog
    // still there; the owner hears of it once the queue is pumped.
    EXPECT_EQ(second.lines, (Lines { "INIT 900" }));
    backend->PumpUntilIdle();
    EXPECT_EQ(second.lines, (Lines { "INIT 900", "END 0" }));
}

TEST_F(CDialogTest, TabFromTheLastOfThreeEditsWrapsToTheFirst)
{
    IMObject* dialog = Open(L"DIALOG2,900,300,200,\"Edits\",MODAL\n{\nEDIT,1,PARENT,20,40,200,24,0,\"\"\n"
                            L"EDIT,2,PARENT,20,70,200,24,0,\"\"\nEDIT,3,PARENT,20,100,200,24,0,\"\"\n}\nEND\n",
        &owner);
    ASSERT_NE(dialog, nullptr);
    // The click at y 110 falls in the third edit, which covers 100 to 124. After Tab the second
    // text must arrive in the first edit.
    Play("click 30 110\ntext ccc\nkey 9\ntext aaa\n");
    auto text = [&](unsigned int id) {
        auto* edit = reinterpret_cast<IMObject*>(dialog->Msg(DBOBJECT_FIND_CHILD_ID, MsgParam(id)));
        return std::wstring(reinterpret_cast<const wchar_t*>(edit->Msg(ED_GET_TEXT, nullptr)));
    };
    EXPECT_EQ(text(3), L"ccc");
    EXPECT_EQ(text(1), L"aaa");
    // Checked apart from the texts: the focus itself must have moved, not only the typed
    // characters.
    EXPECT_EQ(GPObj(GP_FOCUS_CTL), reinterpret_cast<IMObject*>(dialog->Msg(DBOBJECT_FIND_CHILD_ID, MsgParam(1))));
    dialog->Msg(DLG_END, nullptr);
}

TEST_F(CDialogTest, PlacementComesFromTheGivenPointForThatBuildOnly)
{
    POINT at { 200, 150 };
    // The second dialog below gets no point, so finding it elsewhere proves that this one was not
    // remembered.
    IMObject* placed = Open(DIALOG2_OK, &owner, &at);
    EXPECT_EQ(Pos(placed).x, 200);
    EXPECT_EQ(Pos(placed).y, 150);
    placed->Msg(DLG_END, nullptr);
    // Without a point and before any mouse packet, a styled dialog opens at (50, 50).
    OwnerLog second;
    IMObject* dialog = Open(DIALOG2_OK, &second);
    EXPECT_EQ(Pos(dialog).x, 50);
    EXPECT_EQ(Pos(dialog).y, 50);
    dialog->Msg(DLG_END, nullptr);
}

TEST_F(CDialogTest, AStyledDialogIsDraggedByItsTitleBar)
{
    POINT at { 200, 150 };
    IMObject* dialog = Open(DIALOG2_OK, &owner, &at);
    // Script points are in the window's content, which moves with the window: each move below
    // is 30 right and 20 down on the screen.
    Play("down 100 10\nmove 130 30\nmove 130 30\nup 130 30\n");
    // The window starts at 200,150 and follows two moves of 30,20, which makes 260,190. Releasing
    // at the same content point adds no further move.
    EXPECT_EQ(Pos(dialog).x, 260);
    EXPECT_EQ(Pos(dialog).y, 190);
    dialog->Msg(DLG_END, nullptr);
}

TEST_F(CDialogTest, AFailedDescriptionLeavesNoWindowAndNoOwnerCall)
{
    // A control line the build refuses, a description without its END, and no text at all must
    // fail alike.
    EXPECT_EQ(Open(L"DIALOG2,900,340,200,\"T\",MODAL\n{\nGSAMPLE,1,PARENT,0,0,10,10,0\n}\nEND\n", &owner), nullptr);
    EXPECT_EQ(Open(L"DIALOG2,900,340,200,\"T\",MODAL\n", &owner), nullptr);
    EXPECT_EQ(MakeDlgCtl(&owner, static_cast<wchar_t*>(nullptr), nullptr), nullptr);
    // Empty means not even MODAL or INIT was sent, so an owner never learns of a dialog that did
    // not come to be.
    EXPECT_TRUE(owner.lines.empty());
    EXPECT_EQ(Windows(), 0);
}

TEST_F(CDialogTest, TheOwnerIsHeldUntilItHearsTheEnd)
{
    // Allocated on the heap because this test lets reference counting end its life; the other
    // owners are locals or fixture members.
    auto* held = new OwnerLog;
    IMObject* dialog = Open(DIALOG2_OK, held);
    ASSERT_NE(dialog, nullptr);
    held->AddRef();
    // AddRef followed by Release leaves the count as it was and serves only to read it.
    EXPECT_EQ(held->Release(), 2);  // the creator's reference and the dialog's
    held->Release();                // the creator lets go; the dialog still holds it
    // The dialog's reference is the last one, so held must not be touched from here on. What
    // remains to check is that the window closes.
    dialog->Msg(DLG_END, MsgParam(5));
    backend->PumpUntilIdle();
    EXPECT_EQ(Windows(), 0);
}

TEST_F(CDialogTest, Ctl4127GoesToTheOwnerWithoutItsParameter)
{
    for (const wchar_t* header : { L"DIALOG2", L"DIALOG" }) {
        OwnerLog log;
        IMObject* dialog = Open(std::wstring(header) + L",900,200,100,\"T\",NONMODAL\nEND\n", &log);
        ASSERT_NE(dialog, nullptr);
        // Drops the MODAL and INIT lines from opening, so that only the passed-on message is
        // compared.
        log.lines.clear();
        EXPECT_EQ(dialog->Msg(CTL_4127, MsgParam(77)), 0);
        // 77 went in and 0 arrives: the dialog passes the message on but not its parameter.
        EXPECT_EQ(log.lines, (Lines { "4127 0" }));
        dialog->Msg(DLG_END, nullptr);
        backend->PumpUntilIdle();
        // Without an owner it goes nowhere.
        dialog = Open(std::wstring(header) + L",900,200,100,\"T\",NONMODAL\nEND\n", nullptr);
        EXPECT_EQ(dialog->Msg(CTL_4127, MsgParam(77)), 0);
        dialog->Msg(DLG_END, nullptr);
        backend->PumpUntilIdle();
    }
}

TEST_F(CDialogTest, ADividerBarInAStyledDialogFollowsThePointer)
{
    // A label docked at the top of the dialog's area, 60 high, and a 6-pixel bar under it.
    const wchar_t text[] = L"DIALOG2,900,300,260,\"Divider\",MODAL\n{\n"
                           L"LABEL2,10,TOP,0,0,0,0,60,\"Top\",NONE\nDIVIDERBAR,802,TOP,0,0,0,0,6,0,0\n"
                           L"LABEL2,11,ALL,0,0,0,0,0,\"Rest\",NONE\n}\nEND\n";
    struct Case {
        const char* name;
        bool owned;
        MRESULT answer; // the owner's answer to each step
    };
    // All three cases must end with the same layout: neither the owner's answer nor having no
    // owner may stop the bar.
    const Case cases[] = { { "owner silent", true, 0 }, { "owner accepts", true, 1 }, { "no owner", false, 0 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OwnerLog log;
        log.divider = c.answer;
        IMObject* dialog = Open(text, c.owned ? &log : nullptr);
        ASSERT_NE(dialog, nullptr);
        auto* label = reinterpret_cast<IMObject*>(dialog->Msg(DBOBJECT_FIND_CHILD_ID, MsgParam(10)));
        auto* bar = reinterpret_cast<IMObject*>(dialog->Msg(DBOBJECT_FIND_CHILD_ID, MsgParam(802)));
        ASSERT_TRUE(label && bar);
        ASSERT_EQ(Rect(label).bottom - Rect(label).top, 60);
        const RECT r = Rect(bar);
        const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
        auto at = [&](int dy) { return std::to_string(x) + " " + std::to_string(y + dy) + "\n"; };
        // The pointer stands 10, 25 and then 15 pixels below the point where it was pressed.
        Play("down " + at(0) + "move " + at(10) + "move " + at(25) + "move " + at(15) + "up " + at(15));
        // The steps of 10, 15 and -10 add up to 15, and 60 + 15 = 75.
        EXPECT_EQ(Rect(label).bottom - Rect(label).top, 75);
        // Docked controls keep a gap of one pixel, so the bar begins right after the label's
        // bottom edge.
        EXPECT_EQ(Rect(bar).top, Rect(label).bottom + 1);
        if (c.owned) {
            // Each step is measured from the previous pointer position, not from the press, which
            // is why the last one is negative.
            EXPECT_EQ(log.lines, (Lines { "INIT 900", "DIV 802 0 10", "DIV 802 0 15", "DIV 802 0 -10" }));
        }
        dialog->Msg(DLG_END, nullptr);
        backend->PumpUntilIdle();
    }
}

TEST_F(CDialogTest, MakeByIdBuildsAFirstGenerationHeader)
{
    // There is no DIALOG keyword in front, since the message number already says what to build.
    // The factory gets the address of the cursor, not the text itself.
    wchar_t line[] = L"700,200,100,\"T\",MODAL";
    wchar_t* cursor = line;
    auto* dialog = reinterpret_cast<IMObject*>(GPSend(GP_CTL_FACTORY, 0x100F, &cursor));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Msg(OBJ_TYPE_CODE, nullptr), CTLTYPE_DIALOG);
    // The first generation's window is a dialog window; the styled one's a tool window.
    auto* window = reinterpret_cast<IMObject*>(dialog->Msg(CTL_WINDOW, nullptr));
    EXPECT_EQ(window->Msg(WIN_GET_TYPE, nullptr), MRESULT(WINTYPE_DIALOG));
    // Closed through the window this time, which must take the dialog with it.
    window->Msg(WIN_CLOSE, nullptr);
}

// The first generation paints its own title bar and close box only in a frame of its own.
class CDialogCustomFrameTest : public CDialogTest {
protected:
    // The base set-up runs first because the session manager is reached through it. If the
    // assertion fails, GoogleTest skips the test body, so no test runs with the wrong frame.
    void SetUp() override
    {
        CDialogTest::SetUp();
        auto* session = reinterpret_cast<SESSIONDATA*>(GPSend(GP_SESSION_MGR, SESSION_GET_DATA));
        ASSERT_NE(session, nullptr);
        // Has to be set before a dialog is opened, since it decides which frame the dialog gets.
        session->untitledDocWins = 1;
    }
};

TEST_F(CDialogCustomFrameTest, TheCloseBoxEdgeEndsACustomFramedDialogButNotAStandardOne)
{
    const wchar_t text[] = L"DIALOG,700,200,100,\"First\",MODAL\nEND\n";
    IMObject* dialog = Open(text, &owner);
    ASSERT_NE(dialog, nullptr);
    RECT r = Rect(dialog);
    // The close box's top-left corner: 20 in from the right, 4 down from the top.
    Play("click " + std::to_string(r.right - 20) + " " + std::to_string(r.top + 4) + "\n");
    // A DIALOG header sends MODAL before INIT even with the MODAL flag, unlike DIALOG2.
    EXPECT_EQ(owner.lines, (Lines { "MODAL", "INIT 700", "END 0" }));

    auto* session = reinterpret_cast<SESSIONDATA*>(GPSend(GP_SESSION_MGR, SESSION_GET_DATA));
    // This changes the live session data, so the dialog opened next has a standard frame, and the
    // same click must end nothing.
    session->untitledDocWins = 0;
    OwnerLog second;
    dialog = Open(text, &second);
    r = Rect(dialog);
    Play("click " + std::to_string(r.right - 20) + " " + std::to_string(r.top + 4) + "\n");
    EXPECT_EQ(second.lines, (Lines { "MODAL", "INIT 700" }));
    dialog->Msg(DLG_END, nullptr);
}

TEST_F(CDialogCustomFrameTest, ALongTitleAndAppendedTitleAreCutWhenPainted)
{
    IMObject* dialog = Open(L"DIALOG,700,200,100,\"First\",MODAL\nEND\n", &owner);
    ASSERT_NE(dialog, nullptr);
    // The second text is added to the first, so each title is asked to hold 800 characters, far
    // more than a dialog 200 or 340 wide can show.
    std::wstring long1(400, L'a'), long2(400, L'b');
    dialog->Msg(DLG_SET_TITLE, long1.data());
    dialog->Msg(DLG_APND_TITLE, long2.data());
    // Painted directly, so that the long title is drawn here and not left to a later repaint.
    dialog->Msg(CTL_DRAW, nullptr);
    OwnerLog second;
    IMObject* styled = Open(DIALOG2_OK, &second);
    styled->Msg(DLG_SET_TITLE, long1.data());
    styled->Msg(DLG_APND_TITLE, long2.data());
    dialog->Msg(DLG_END, nullptr);
    styled->Msg(DLG_END, nullptr);
    backend->PumpUntilIdle();
    EXPECT_EQ(Windows(), 0);
}

} // namespace
