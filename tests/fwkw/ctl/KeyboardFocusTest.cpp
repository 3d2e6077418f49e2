// The keyboard alone in a real headless window: Tab and Shift+Tab walk the controls that take
// the focus in the order they were made (past labels, tray buttons and a hidden page, through an
// edit that takes Tab itself), Space clicks the focused button, Tab never clicks a key-click
// button, and the focused control shows a ring.

#include "tests/fwkw/ctl/CtlFixture.h"

#include "fwkw/ctl/CtlPaint.h"
#include "fwkw/sdk/IEditCtl.h"

namespace {

using Entry = NotifyLog::Entry;
using Log = std::vector<Entry>;
constexpr unsigned int FOCUS_SEL = BTN_SELECT_CHANGE;

class KeyboardFocusTest : public CtlTest {
protected:
    void SetUp() override
    {
        CtlTest::SetUp();
        w = Build(L"WINDOW,7,100,100,320,240,0\n{\nCONTAINER,1\n{\n"
                  L"LABEL,10,PARENT,10,10,80,20,0,\"Name\",NONE\n"
                  L"EDIT,11,PARENT,100,10,150,24,0,\"\"\n"
                  L"BUTTON,12,PARENT,10,40,120,20,0,CHECKBOX,\"Option\",\"\",NONE\n"
                  L"BUTTON,13,PARENT,10,70,80,24,0,TRAY,\"Tray\",\"\",NONE\n"
                  L"CONTAINER,2\n{\nBUTTON,14,PARENT,150,70,80,24,0,BTN3D,\"Hidden\",\"\",NONE\n}\n"
                  L"MLTEXT,15,PARENT,10,100,200,120,0\n"
                  L"BUTTON,16,PARENT,220,190,90,29,0,BTN3D,\"Install\",\"\",NONE\n"
                  L"}\n}\nEND\n");
        ASSERT_NE(w, nullptr);
        Find(w, 2)->Msg(CTL_SHOW, nullptr);
        w->Msg(WIN_CTRLS_CHANGED, nullptr);
        // The log records buttons; the edit's Tab notices are another test's.
        Find(w, 11)->Msg(CTL_SET_NOTIFY, nullptr);
        backend->PumpUntilIdle();
    }
    void Key(uint32_t code, uint32_t modifiers = 0)
    {
        platform::Event e = platform::MakeEvent(platform::EventKind::Key, 0);
        e.key = code;
        e.modifiers = modifiers;
        Inject(w, e);
    }
    void Space()
    {
        platform::Event e = platform::MakeEvent(platform::EventKind::Text, 0);
        e.text = U" ";
        Inject(w, e);
    }
    uint32_t FocusId()
    {
        IMObject* focus = GPObj(GP_FOCUS_CTL);
        return focus ? static_cast<uint32_t>(focus->Msg(DBOBJECT_GET_ID, nullptr)) : 0;
    }
    // The ids the focus visits on count presses of Tab (with Shift when back).
    std::vector<uint32_t> Walk(int count, bool back)
    {
        std::vector<uint32_t> ids;
        for (int i = 0; i < count; ++i) {
            Key(platform::KEY_TAB, back ? uint32_t(platform::MOD_SHIFT) : 0u);
            ids.push_back(FocusId());
        }
        return ids;
    }
    uint32_t Pixel(int32_t x, int32_t y)
    {
        std::vector<uint32_t> pixels;
        int32_t width = 0, height = 0;
        backend->Surface(w->PlatformId(), pixels, width, height);
        return pixels.at(static_cast<size_t>(y * width + x));
    }
    void Snap(const std::string& name)
    {
        const char* dir = std::getenv("FWK_SNAP_DIR");
        backend->SavePng(w->PlatformId(), dir ? std::string(dir) + "/" + name : tmp.file(name));
    }

    CWindowMac* w = nullptr;
};

TEST_F(KeyboardFocusTest, TabAndShiftTabWalkTheControlsThatTakeTheFocusAndWrap)
{
    EXPECT_EQ(Walk(5, false), (std::vector<uint32_t> { 11, 12, 15, 16, 11 }));
    EXPECT_EQ(Walk(5, true), (std::vector<uint32_t> { 16, 15, 12, 11, 16 }));
    // Only one control shows the focus at a time.
    EXPECT_EQ(Find(w, 11)->Msg(CTL_HAS_FOCUS, nullptr), 0);
    EXPECT_EQ(Find(w, 16)->Msg(CTL_HAS_FOCUS, nullptr), 1);
    // The page shown again joins the walk where it was made.
    Find(w, 2)->Msg(CTL_SHOW, MsgParam(1));
    GPSend(GP_WINMGR, WINMGR_SET_FOCUS, Find(w, 12));
    EXPECT_EQ(Walk(2, false), (std::vector<uint32_t> { 14, 15 }));
}

TEST_F(KeyboardFocusTest, AnEditThatTakesTabStillPassesTheFocusOn)
{
    // The edit tells its target about Tab first; the target taking it keeps Return's meaning
    // for Return alone.
    struct TabTaker : IMObject {
        MRESULT Msg(unsigned int msg, void*) override
        {
            delims += msg == ED_DELIM;
            return msg == ED_TAB;
        }
        int delims = 0;
    } taker;
    Find(w, 11)->Msg(CTL_SET_NOTIFY, &taker);
    GPSend(GP_WINMGR, WINMGR_SET_FOCUS, Find(w, 11));
    Play("text pw\n");
    Key(platform::KEY_TAB);
    EXPECT_EQ(FocusId(), 12u);
    EXPECT_EQ(taker.delims, 0);
    EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(Find(w, 11)->Msg(ED_GET_TEXT, nullptr))), L"pw");
}

TEST_F(KeyboardFocusTest, SpaceClicksTheFocusedButtonAndTabNeverClicks)
{
    Find(w, 16)->Msg(BTN_SET_KEY_CLICK, MsgParam(1));
    GPSend(GP_WINMGR, WINMGR_SET_FOCUS, Find(w, 12));
    Space();
    Space();
    EXPECT_EQ(log.entries, (Log { { 12, FOCUS_SEL, 1 }, { 12, FOCUS_SEL, 0 } }));
    EXPECT_EQ(Find(w, 12)->Msg(BTN_GET_STATE, nullptr), 0);
    log.entries.clear();
    // From the check box to the text and on to the key-click button, whose Tab moves on.
    Walk(3, false);
    EXPECT_EQ(FocusId(), 11u);
    EXPECT_TRUE(log.entries.empty());
    Key(platform::KEY_TAB, platform::MOD_SHIFT);
    EXPECT_EQ(FocusId(), 16u);
    Key(platform::KEY_RETURN);
    Space();
    EXPECT_EQ(log.entries, (Log { { 16, FOCUS_SEL, 1 }, { 16, FOCUS_SEL, 0 }, { 16, FOCUS_SEL, 1 }, { 16, FOCUS_SEL, 0 } }));
    // A button without key click takes Space only while it has the focus.
    log.entries.clear();
    Find(w, 16)->Msg(BTN_SET_KEY_CLICK, nullptr);
    Key(platform::KEY_RETURN);
    EXPECT_TRUE(log.entries.empty());
    Space();
    EXPECT_EQ(log.entries, (Log { { 16, FOCUS_SEL, 1 }, { 16, FOCUS_SEL, 0 } }));
    log.entries.clear();
    EXPECT_EQ(Find(w, 12)->Msg(CTL_KEY, MsgParam(' ')), 0);
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(KeyboardFocusTest, TheFocusedControlShowsARing)
{
    const uint32_t ring = CtlPaint::FOCUS_RING_COLOUR;
    // Button 16 at (220,190)-(310,219): the ring runs 5 and 6 pixels inside its edge. Check box 12 at
    // (10,40)-(130,60): the ring starts right of the indicator, one pixel below the top.
    const RECT button = Rect(Find(w, 16)), box = Rect(Find(w, 12)), text = Rect(Find(w, 15));
    EXPECT_NE(Pixel(button.left + 5, button.top + 12), ring);
    Walk(4, false);
    ASSERT_EQ(FocusId(), 16u);
    EXPECT_EQ(Pixel(button.left + 5, button.top + 12), ring);
    EXPECT_EQ(Pixel(button.left + 40, button.bottom - 5), ring);
    EXPECT_EQ(Pixel(button.left + 6, button.top + 12), ring);
    EXPECT_NE(Pixel(button.left + 7, button.top + 12), ring);
    Snap("focus-button.png");
    Walk(1, true);
    EXPECT_NE(Pixel(button.left + 5, button.top + 12), ring);
    // The text's ring takes the place of its frame.
    EXPECT_EQ(Pixel(text.left, text.top + 40), ring);
    EXPECT_EQ(Pixel(text.right - 2, text.bottom - 1), ring);
    EXPECT_NE(Pixel(text.left + 2, text.top + 40), ring);
    Snap("focus-text.png");
    Walk(1, true);
    EXPECT_NE(Pixel(text.left, text.top + 40), ring);
    EXPECT_EQ(Pixel(box.left + 18, box.top + 10), ring);
    EXPECT_EQ(Pixel(box.left + 30, box.top + 1), ring);
    Snap("focus-checkbox.png");
}

TEST_F(KeyboardFocusTest, StyledButtonsAreReachedWithTabAndClickedWithSpace)
{
    w->Msg(WIN_CLOSE, nullptr);
    backend->PumpUntilIdle();
    w = Build(L"WINDOW,7,100,100,320,240,0\n{\nCONTAINER,1\n{\n"
              L"CHECKBOX,30,PARENT,10,10,120,20,0,\"Styled\",NONE\n"
              L"PUSHBUTTON,31,PARENT,10,40,90,29,0,\"Go\",NONE\n"
              L"RADIOBTN,32,PARENT,10,80,120,20,0,7,\"Pick\",\"\",NONE\n"
              L"}\n}\nEND\n");
    ASSERT_NE(w, nullptr);
    int choice = 0;
    Find(w, 32)->Msg(BTN_SET_STATE_VAR, &choice);
    EXPECT_EQ(Walk(4, false), (std::vector<uint32_t> { 30, 31, 32, 30 }));
    // Each key click is heard as the mouse's click: the check box twice with its new state,
    // the push button and the radio button as a press and a release.
    for (int i = 0; i < 3; ++i) {
        Space();
        Key(platform::KEY_TAB);
    }
    EXPECT_EQ(log.entries, (Log { { 30, FOCUS_SEL, 1 }, { 30, FOCUS_SEL, 1 }, { 31, FOCUS_SEL, 1 }, { 31, FOCUS_SEL, 0 }, { 32, FOCUS_SEL, 1 }, { 32, FOCUS_SEL, 0 } }));
    EXPECT_EQ(choice, 7);
    Walk(1, false);
    ASSERT_EQ(FocusId(), 31u);
    const RECT push = Rect(Find(w, 31));
    EXPECT_EQ(Pixel(push.left + 3, push.top + 14), CtlPaint::FOCUS_RING_COLOUR);
    Snap("focus-styled.png");
}

} // namespace
