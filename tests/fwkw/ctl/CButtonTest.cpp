// Buttons through the headless driver: the notification tables of the first-generation button's
// kinds and of the styled buttons, radio groups sharing a variable, double clicks, presses that
// begin elsewhere, keys, dialog ends passed up through containers, and captions cut to size.

#include "tests/fwkw/ctl/CtlFixture.h"

#include "fwkw/ctl/CControl.h"
#include "fwkw/sdk/IDialog.h"

namespace {

using Entry = NotifyLog::Entry;
using Log = std::vector<Entry>;
// The message in each expected entry; an entry reads as control id, message, value.
constexpr unsigned int SEL = BTN_SELECT_CHANGE;

// Each test builds a window, plays an event script at it and compares what the shared log recorded
// or what the controls answer.
class CButtonTest : public CtlTest {
protected:
    // Puts the control lines inside container 1 of window 7. The closing brace follows them
    // directly, so each line passed in must end with a newline.
    CWindowMac* Window(const std::wstring& controls)
    {
        return Build(L"WINDOW,7,100,100,300,200,0\n{\nCONTAINER,1\n{\n" + controls + L"}\n}\nEND\n");
    }
};

TEST_F(CButtonTest, NotificationTablesOfTheButtonKinds)
{
    struct Case {
        const char* name;
        std::wstring line;
        std::string events;
        Log expected;
    };
    // Every control covers x 10 to 90 and starts at y 10, so 20,20 lies inside it while 150,150
    // and 200,150 lie outside. The values differ by kind: a 3-D button tells 1 on press and 0 on
    // release, a check box tells its new state once per click, and the styled check box tells 1
    // twice.
    const Case cases[] = {
        { "3-D press and release", L"BUTTON,20,PARENT,10,10,80,24,0,BTN3D,\"Go\",\"\",NONE\n", "click 20 20\n",
            { { 20, SEL, 1 }, { 20, SEL, 0 } } },
        { "3-D double click is one press", L"BUTTON,20,PARENT,10,10,80,24,0,BTN3D,\"Go\",\"\",NONE\n",
            "dclick 20 20\n", { { 20, SEL, 1 }, { 20, SEL, 0 } } },
        { "3-D led away and released elsewhere", L"BUTTON,20,PARENT,10,10,80,24,0,BTN3D,\"Go\",\"\",NONE\n",
            "down 20 20\nmove 150 150\nup 150 150\n", { { 20, SEL, 1 } } },
        { "check box toggles twice", L"BUTTON,21,PARENT,10,10,80,24,0,CHECKBOX,\"Opt\",\"\",NONE\n",
            "click 15 20\nclick 15 20\n", { { 21, SEL, 1 }, { 21, SEL, 0 } } },
        { "switch", L"BUTTON,22,PARENT,10,10,80,24,0,SWITCH,\"Off\",\"On\",NONE\n", "click 20 20\n",
            { { 22, SEL, 1 } } },
        { "tray keeps its state", L"BUTTON,23,PARENT,10,10,80,24,0,TRAY,\"T\",\"\",NONE\n", "click 20 20\n",
            { { 23, SEL, 0 } } },
        { "styled check box: press and release", L"CHECKBOX,30,PARENT,10,10,80,20,0,\"Opt\",NONE\n",
            "click 20 20\n", { { 30, SEL, 1 }, { 30, SEL, 1 } } },
        { "styled push button", L"PUSHBUTTON,31,PARENT,10,10,80,24,0,\"Go\",NONE\n", "click 20 20\n",
            { { 31, SEL, 1 }, { 31, SEL, 0 } } },
        { "styled push button: press outside, release inside",
            L"PUSHBUTTON,31,PARENT,10,10,80,24,0,\"Go\",NONE\n", "down 200 150\nmove 20 20\nup 20 20\n", {} },
        { "styled push button ignores a double click", L"PUSHBUTTON,31,PARENT,10,10,80,24,0,\"Go\",NONE\n",
            "dclick 20 20\n", { { 31, SEL, 1 }, { 31, SEL, 0 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log outlives a case, so entries left from the one before would spoil the comparison.
        log.entries.clear();
        CWindowMac* w = Window(c.line);
        ASSERT_NE(w, nullptr);
        Play(c.events);
        EXPECT_EQ(log.entries, c.expected);
        // Closing and then draining the queue takes this window away before the next case builds
        // its own at the same place.
        w->Msg(WIN_CLOSE, nullptr);
        backend->PumpUntilIdle();
    }
}

TEST_F(CButtonTest, RadioButtonsShareTheirVariable)
{
    // The numbers 1, 2 and 7 are what each button writes into the shared variable when chosen. Two
    // first-generation buttons and a styled one are mixed, so the sharing has to work across both
    // kinds.
    CWindowMac* w = Window(L"BUTTON,40,PARENT,10,10,80,24,0,RADIOBTN,1,\"One\",\"\",NONE\n"
                           L"BUTTON,41,PARENT,10,40,80,24,0,RADIOBTN,2,\"Two\",\"\",NONE\n"
                           L"RADIOBTN,42,PARENT,10,70,80,20,0,7,\"Three\",\"\",NONE\n");
    ASSERT_NE(w, nullptr);
    // Starts at the value of button 40. The buttons get its address, so it must stay alive until
    // they are unbound below.
    int choice = 1;
    for (unsigned int id : { 40, 41, 42 })
        Find(w, id)->Msg(BTN_SET_STATE_VAR, &choice);
    // At y 50 the click falls on button 41, which spans 40 to 64, and its value 2 replaces the 1.
    Play("click 20 50\n");
    EXPECT_EQ(choice, 2);
    // Painting reads the variable: the first shows off now, the second on.
    EXPECT_EQ(Find(w, 40)->Msg(BTN_GET_STATE, nullptr), 0);
    EXPECT_EQ(Find(w, 41)->Msg(BTN_GET_STATE, nullptr), 1);
    Play("click 20 78\n");
    EXPECT_EQ(choice, 7);
    // Nobody clicked 41 again; it is off because the variable now holds 7 and not its 2.
    EXPECT_EQ(Find(w, 41)->Msg(BTN_GET_STATE, nullptr), 0);
    // Only clicked buttons tell anything: 40 and 41 go off silently. The styled button adds a 0 on
    // release although it stays chosen.
    EXPECT_EQ(log.entries, (Log { { 41, SEL, 1 }, { 42, SEL, 1 }, { 42, SEL, 0 } }));
    // A null variable unbinds: the buttons go on working on their own state.
    for (unsigned int id : { 40, 41, 42 })
        Find(w, id)->Msg(BTN_SET_STATE_VAR, nullptr);
    Play("click 20 20\nclick 20 78\n");
    EXPECT_EQ(choice, 7);
}

// Choosing back the first of a pair leaves exactly it on, in both generations and whether the
// pair sits in a container, straight in the window or in a dialog: the sibling chosen before
// shows off as soon as the variable holds another value.
TEST_F(CButtonTest, ChoosingBackTheFirstRadioButtonTurnsTheOtherOff)
{
    // Both pairs use the same ids, places and values, so one script and one set of checks serve
    // them all.
    const std::wstring pairs[] = {
        L"RADIOBTN,50,PARENT,10,40,80,20,0,1,\"One\",\"\",NONE\n"
        L"RADIOBTN,51,PARENT,10,70,80,20,0,2,\"Two\",\"\",NONE\n",
        L"BUTTON,50,PARENT,10,40,80,20,0,RADIOBTN,1,\"One\",\"\",NONE\n"
        L"BUTTON,51,PARENT,10,70,80,20,0,RADIOBTN,2,\"Two\",\"\",NONE\n",
    };
    // Text before and after the pair; each tail closes as many braces as its head opens.
    const std::pair<std::wstring, std::wstring> frames[] = {
        { L"WINDOW,7,100,100,300,200,0\n{\nCONTAINER,1\n{\n", L"}\n}\nEND\n" },
        { L"WINDOW,7,100,100,300,200,0\n{\n", L"}\nEND\n" },
        { L"DIALOG2,900,300,200,\"Pick\",MODAL\n{\n", L"}\nEND\n" },
    };
    for (const auto& [head, tail] : frames) {
        for (const std::wstring& pair : pairs) {
            // Labels a run by the first letters of both texts, for example "DIALOG2 BUTTON".
            SCOPED_TRACE(std::string(head.begin(), head.begin() + 7) + " " + std::string(pair.begin(), pair.begin() + 6));
            std::wstring text = head + pair + tail;
            IMObject* w = nullptr;
            // Only the dialog head begins with D. A dialog is made by its own factory and then
            // asked for its window, so the code below can treat all frames alike.
            if (head[0] == L'D') {
                auto* dialog = reinterpret_cast<IMObject*>(MakeDlgCtl(nullptr, text.data(), nullptr));
                ASSERT_NE(dialog, nullptr);
                w = reinterpret_cast<IMObject*>(dialog->Msg(CTL_WINDOW, nullptr));
                backend->PumpUntilIdle();
            } else {
                w = Build(text);
            }
            ASSERT_NE(w, nullptr);
            // Zero matches neither button's value, so both start off.
            int choice = 0;
            for (unsigned int id : { 50, 51 })
                Find(w, id)->Msg(BTN_SET_STATE_VAR, &choice);
            // The first click hits 51 (y 70 to 90) and stores 2, the second hits 50 (y 40 to 60)
            // and stores 1.
            Play("click 20 78\nclick 20 48\n");
            EXPECT_EQ(choice, 1);
            EXPECT_EQ(Find(w, 50)->Msg(BTN_GET_STATE, nullptr), 1);
            EXPECT_EQ(Find(w, 51)->Msg(BTN_GET_STATE, nullptr), 0);
            // The window has to go before choice leaves scope, since its buttons hold that
            // address.
            w->Msg(WIN_CLOSE, nullptr);
            backend->PumpUntilIdle();
        }
    }
}

// A control between the window and the container that hears what reaches the top.
class EndRecorder : public CControl {
public:
    using CControl::CControl;
    // Notes a dialog end and still hands it to the base, so recording does not replace the normal
    // handling.
    MRESULT Msg(unsigned int msg, void* param) override
    {
        if (msg == DLG_END)
            ends.push_back(static_cast<uint32_t>(ParamValue(param)));
        // The base answers no type code of its own; routing looks for a control's.
        return msg == OBJ_TYPE_CODE ? CTLTYPE_CONTAINER : CControl::Msg(msg, param);
    }
    std::vector<uint32_t> ends;
};

TEST_F(CButtonTest, ADialogEndFromAButtonPassesUpThroughContainersAndGroups)
{
    CWindowMac* w = Build(L"WINDOW,7,100,100,300,200,0\nEND\n");
    ASSERT_NE(w, nullptr);
    // Sits between the window and the controls built below, so an end must climb from the button
    // through group box 2 and container 1 to reach it.
    auto* top = new EndRecorder(w, 5);
    IControl* parent = top->AsControl();
    std::wstring lines = L"CONTAINER,1\n{\nGROUPBOX,2,PARENT,0,0,200,100,0,\"G\"\n{\n"
                         L"BUTTON,20,PARENT,10,10,80,24,0,BTN3D,\"Ok\",\"\",ENDDLG\n"
                         L"PUSHBUTTON,21,PARENT,100,10,80,24,0,\"Go\",ENDDLG\n}\n}\nEND\n";
    CtlDescription desc;
    ASSERT_NE(desc.Build(lines, reinterpret_cast<IMObject*>(parent)), nullptr) << desc.error;
    // The controls were added after the window was built, so it is told of the change before any
    // click is played.
    w->Msg(WIN_CTRLS_CHANGED, nullptr);
    Play("click 20 20\nclick 110 20\n");
    // Each end carries the id of the button that caused it, and arrives exactly once, in click
    // order.
    EXPECT_EQ(top->ends, (std::vector<uint32_t> { 20, 21 }));
}

TEST_F(CButtonTest, EscapeOnAPlainControlDoesNotQuitAndKeyClickClicks)
{
    CWindowMac* w = Window(L"LABEL,10,PARENT,10,10,80,20,0,\"L\",NONE\n"
                           L"BUTTON,20,PARENT,10,40,80,24,0,BTN3D,\"Ok\",\"\",NONE\n");
    ASSERT_NE(w, nullptr);
    // 27 is Escape. Neither the label nor the container below takes it, and it must not raise the
    // quit request.
    EXPECT_EQ(Find(w, 10)->Msg(CTL_KEY, MsgParam(27)), 0);
    EXPECT_FALSE(CWinMgr::QuitRequested());
    EXPECT_EQ(Find(w, 1)->Msg(CTL_KEY, MsgParam(27)), 0);
    IMObject* button = Find(w, 20);
    // Return does nothing until key click is switched on; after that it gives the same press and
    // release pair as a mouse click.
    button->Msg(CTL_KEY, MsgParam(13));
    EXPECT_TRUE(log.entries.empty());
    button->Msg(BTN_SET_KEY_CLICK, MsgParam(1));
    button->Msg(CTL_KEY, MsgParam(13));
    EXPECT_EQ(log.entries, (Log { { 20, SEL, 1 }, { 20, SEL, 0 } }));
}

TEST_F(CButtonTest, TextFactoriesCutLongCaptionsAndFailWithoutMovingTheCursor)
{
    CWindowMac* w = Window(L"");
    ASSERT_NE(w, nullptr);
    auto* parent = reinterpret_cast<IControl*>(Find(w, 1));
    // Factories read from the id onwards, so the line has no leading type word.
    std::wstring line = L"20,PARENT,10,10,80,24,0,BTN3D,\"" + std::wstring(300, L'x') + L"\",\"\",NONE";
    wchar_t* cursor = line.data();
    IControl* button = MakeButtonCtl(&cursor, &parent);
    ASSERT_NE(button, nullptr);
    // The cursor must end behind the last field: all 300 caption characters are consumed, however
    // many the button keeps.
    EXPECT_EQ(cursor, line.data() + line.size());
    (void)button;
    // A type word not in the list, and a missing flags field, make nothing.
    for (std::wstring bad : { L"21,PARENT,10,10,80,24,0,ROUND,\"a\",\"\",NONE", L"22,PARENT,10,10,80,24,0,\"a\"" }) {
        std::wstring copy = bad;
        wchar_t* at = copy.data();
        // Only the BUTTON form has a type field, so the ROUND line goes to that factory and the
        // other to the push button's.
        IControl* made = bad.find(L"ROUND") != std::wstring::npos ? MakeButtonCtl(&at, &parent) : MakePushButton(&at, &parent);
        EXPECT_EQ(made, nullptr);
        // A failed factory leaves the cursor at the start of its line.
        EXPECT_EQ(at, copy.data());
    }
    // A second quoted text on a CHECKBOX line is read as its flags word: no dialog end.
    std::wstring check = L"23,PARENT,10,40,80,20,0,\"Match\",\"\",ENDDLG";
    wchar_t* at = check.data();
    ASSERT_NE(MakeCheckBox(&at, &parent), nullptr);
}

} // namespace

namespace {

TEST_F(CButtonTest, AHiddenPageAboveTheShownOneTakesNoClicks)
{
    // Both buttons cover the same rectangle, so the click point lies in each and only the hidden
    // state of container 2 decides who gets it.
    CWindowMac* w = Build(L"WINDOW,7,100,100,300,200,0\n{\n"
                          L"CONTAINER,1\n{\nBUTTON,20,PARENT,10,10,80,24,0,BTN3D,\"Shown\",\"\",NONE\n}\n"
                          L"CONTAINER,2\n{\nBUTTON,30,PARENT,10,10,80,24,0,BTN3D,\"Hidden\",\"\",NONE\n}\n"
                          L"}\nEND\n");
    ASSERT_NE(w, nullptr);
    // A null parameter counts as 0 here, which hides the container.
    Find(w, 2)->Msg(CTL_SHOW, nullptr);
    Play("click 20 20\n");
    EXPECT_EQ(log.entries, (Log { { 20, SEL, 1 }, { 20, SEL, 0 } }));
}

} // namespace
