// The alert box: its layouts, the texts it keeps in resources 700 and 701, the ways it ends
// (Escape, OK, close box) and gp slot 92 and the escape stack afterwards.

#include "tests/fwkw/ctl/CtlFixture.h"

#include "fwkc/sdk/IRscMgr.h"
#include "fwkw/sdk/IAlertTag.h"
#include "fwkw/sdk/IDialog.h"
#include "fwkw/sdk/ILabelCtl.h"
#include "fwkw/sdk/IMakeMgr.h"
#include "tests/support/FakeControl.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

class CDlgAlertTest : public CtlTest {
protected:
    void SetUp() override
    {
        CtlTest::SetUp();
        // Made before any alert, because the tests read the title and text back through tags that
        // stand on these variables.
        GPSend(GP_RSC_MGR, RSCMGR_MAKE_STD_RSC_VARS);
    }

    IMObject* Alert(const wchar_t* title, const wchar_t* text, IImage* image = nullptr)
    {
        // Writable copies that end with this call, so the alert must keep its own texts for the
        // later checks. A null title is passed on as null, while text must not be null.
        std::wstring t = title ? title : L"", m = text;
        IMObject* alert = MakeDlgAlert(title ? t.data() : nullptr, m.data(), image);
        // Work posted while the alert was made is finished before a test looks at it.
        backend->PumpUntilIdle();
        return alert;
    }

    static IMObject* Dialog(IMObject* alert)
    {
        // The message result carries a pointer, good only as long as the alert stands.
        return reinterpret_cast<IMObject*>(alert->Msg(DLG_GET_CTL, nullptr));
    }

    static std::wstring Tag(const wchar_t* name)
    {
        // A tag without a value reads as an empty string, so a missing text fails a comparison
        // instead of crashing the test.
        auto* text = reinterpret_cast<const wchar_t*>(GPSend(GP_WINMGR, TAG_GET_VALUE, const_cast<wchar_t*>(name)));
        return text ? text : L"";
    }

    static int Windows()
    {
        // Walks the siblings from the first control up to the list's end marker, which is not
        // counted. An empty list gives 0.
        int n = 0;
        IMObject* list = GPObj(GP_LIST_CONTROLS);
        auto* end = reinterpret_cast<IMObject*>(list->Msg(DBOBJECT_GET_SL, nullptr));
        for (auto* c = reinterpret_cast<IMObject*>(list->Msg(DBOBJECT_FIRST_SL, nullptr)); c && c != end;
             c = reinterpret_cast<IMObject*>(c->Msg(DBOBJECT_NEXT_MAIN, nullptr)))
            ++n;
        return n;
    }
};

TEST_F(CDlgAlertTest, EscapeOkAndTheCloseBoxEachEndItAndEmptySlot92)
{
    // In the 340 x 200 layout: OK at 140,165 to 200,189; the close box at the title bar's right.
    for (const char* ending : { "key 27\n", "click 160 175\n", "click 325 14\n" }) {
        // Each pass needs the slot and the window list emptied by the pass before, so the three
        // endings also show that an alert can be opened again.
        IMObject* alert = Alert(L"Title", L"Message");
        ASSERT_NE(alert, nullptr) << ending;
        EXPECT_EQ(GPObj(GP_ALERT_SHOWN), alert);
        Play(ending);
        EXPECT_EQ(GPObj(GP_ALERT_SHOWN), nullptr) << ending;
        EXPECT_EQ(Windows(), 0) << ending;
    }
}

TEST_F(CDlgAlertTest, WithoutAPictureTheNarrowLayoutHasNoImageControl)
{
    IMObject* plain = Alert(nullptr, L"Message");
    ASSERT_NE(plain, nullptr);
    IMObject* dialog = Dialog(plain);
    // The right and bottom edges are inclusive: 340 x 200 gives 339 and 199, and the layout with a
    // picture, 500 wide, gives 499.
    EXPECT_EQ(Rect(dialog), (RECT { 0, 0, 339, 199 }));
    // Control 500 holds the picture and 510 the text; without a picture 500 must not exist at all.
    EXPECT_EQ(dialog->Msg(DBOBJECT_FIND_CHILD_ID, MsgParam(500)), 0);
    auto* label = reinterpret_cast<IMObject*>(dialog->Msg(DBOBJECT_FIND_CHILD_ID, MsgParam(510)));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(label->Msg(LABEL_GET_TEXT, nullptr))), L"Message");
    // A null title shows "Alert:".
    EXPECT_EQ(Tag(L"ui_alert_title"), L"Alert:");
    EXPECT_EQ(Tag(L"ui_alert_text"), L"Message");
    Play("key 27\n");

    IImage* picture = MakeImage(16, 16);
    IMObject* framed = Alert(L"T", L"M", picture);
    // The test drops its own reference at once, so the alert goes on with whatever reference it
    // took itself.
    picture->Release();
    ASSERT_NE(framed, nullptr);
    EXPECT_EQ(Rect(Dialog(framed)), (RECT { 0, 0, 499, 199 }));
    EXPECT_NE(Dialog(framed)->Msg(DBOBJECT_FIND_CHILD_ID, MsgParam(500)), 0);
    Play("key 27\n");
    EXPECT_EQ(GPObj(GP_ALERT_SHOWN), nullptr);
}

TEST_F(CDlgAlertTest, TitleAndTextAreCutToTheirResourceVariables)
{
    // Both are longer than their variables hold: 300 characters come back as 255 and 600 as 511.
    std::wstring title(300, L't'), text(600, L'm');
    ASSERT_NE(Alert(title.c_str(), text.c_str()), nullptr);
    EXPECT_EQ(Tag(L"ui_alert_title"), std::wstring(255, L't'));
    EXPECT_EQ(Tag(L"ui_alert_text"), std::wstring(511, L'm'));
    Play("key 27\n");
}

TEST_F(CDlgAlertTest, WithTwoAlertsAndTheFirstClosedEscapeEndsTheSecond)
{
    IMObject* first = Alert(L"One", L"First");
    IMObject* second = Alert(L"Two", L"Second");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Ends the older alert by message, since a key would go to the newer one. The loop must then
    // run before the result is checked.
    Dialog(first)->Msg(DLG_END, nullptr);
    backend->PumpUntilIdle();
    // Closing the first must not empty a slot that belongs to the second.
    EXPECT_EQ(GPObj(GP_ALERT_SHOWN), second);
    Play("key 27\n");
    EXPECT_EQ(GPObj(GP_ALERT_SHOWN), nullptr);
    EXPECT_EQ(Windows(), 0);
}

TEST_F(CDlgAlertTest, ANewTitleOnlyRetitles)
{
    IMObject* alert = Alert(L"Old", L"Message");
    ASSERT_NE(alert, nullptr);
    alert->Msg(DLG_SET_TITLE, const_cast<wchar_t*>(L"New"));
    backend->PumpUntilIdle();
    // The same alert and a single window show that the message changed the title in place and
    // built nothing new.
    EXPECT_EQ(GPObj(GP_ALERT_SHOWN), alert);
    EXPECT_EQ(Windows(), 1);
    Play("key 27\n");
}

// Refuses every line by returning null, without moving the cursor or setting a parent.
IControl* FailingHeader(wchar_t**, IControl**)
{
    return nullptr;
}

TEST_F(CDlgAlertTest, AnAlertWhoseDialogCannotBeBuiltLeavesNothing)
{
    // Takes over the DIALOG2 keyword, so the alert's layout fails at its header, before any child
    // is made.
    MSGS_MakeRegFactory reg { 0, L"DIALOG2", FailingHeader };
    GPSend(GP_CTL_FACTORY, MAKE_REG_FACTORY, &reg);
    EXPECT_EQ(Alert(L"T", L"M"), nullptr);
    EXPECT_EQ(GPObj(GP_ALERT_SHOWN), nullptr);
    EXPECT_EQ(Windows(), 0);
    // Escape reaches no handler that has gone.
    EXPECT_EQ(GPSend(GP_WINMGR, CTL_KEY, MsgParam(27)), 0);
}

// Hands on what the real control factory builds, and puts into each window it builds, before
// anything of it is painted, a control that counts the window's paint passes.
class PaintCountingFactory : public IMObject {
public:
    explicit PaintCountingFactory(IMObject* real)
        : m_real(real)
    {
    }
    MRESULT Msg(unsigned int msg, void* param) override
    {
        // The real factory runs first and its answer is returned unchanged, so the alert is built
        // as usual. The counter is added before the caller gets the window back, and so before the
        // loop can paint it.
        const MRESULT made = m_real->Msg(msg, param);
        if (msg == MAKE_BUILD && made) {
            if (auto* window = reinterpret_cast<IMObject*>(reinterpret_cast<IMObject*>(made)->Msg(CTL_WINDOW, nullptr)))
                counter = new FakeControl(window, 9999, RECT {});
        }
        return made;
    }
    // Stays null until a window is built; the test checks this before it reads the count.
    FakeControl* counter = nullptr;

private:
    // Borrowed from the slot and never released here.
    IMObject* m_real;
};

TEST_F(CDlgAlertTest, IsPaintedOnceBeforeItsFirstFrame)
{
    IMObject* factory = GPObj(GP_CTL_FACTORY);
    PaintCountingFactory counting(factory);
    SetSlot(GP_CTL_FACTORY, &counting);
    IMObject* alert = Alert(L"Title", L"Message"); // made, then the loop runs until idle
    // The real factory goes back before the first ASSERT, because an early return would leave the
    // slot pointing at a local object.
    SetSlot(GP_CTL_FACTORY, factory);
    ASSERT_NE(alert, nullptr);
    ASSERT_NE(counting.counter, nullptr);
    // Read while the alert is still open, before Escape takes its window down.
    EXPECT_EQ(counting.counter->draws, 1);
    // That one paint is the frame on the screen: the title bar, the text and OK.
    std::vector<uint32_t> pixels;
    int32_t w = 0, h = 0;
    ASSERT_TRUE(backend->Surface(backend->FrontWindow(), pixels, w, h));
    EXPECT_EQ(w, 340);
    // A blank frame would hold a single colour; three or more show that something was really
    // drawn.
    EXPECT_GE(std::set<uint32_t>(pixels.begin(), pixels.end()).size(), 3u);
    Play("key 27\n");
}

} // namespace
