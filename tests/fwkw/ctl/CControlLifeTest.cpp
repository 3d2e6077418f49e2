// What happens around a control's life: a message posted to a control that its parent then
// releases reaches it alive (the queue holds it) and then it goes; a released control stops
// being the focus and its delete target hears of it; the tooltip shows, ends and keeps; a
// control drags its window.

#include "tests/fwkw/ctl/CtlFixture.h"

#include "fwkc/sdk/IMsgQueue.h"
#include "fwkw/ctl/CControl.h"
#include "fwkw/ctl/CTooltip.h"
#include "fwkw/sdk/ILabelCtl.h"
#include "tests/support/RecordingObject.h"

namespace {

class CControlLifeTest : public CtlTest {};

// A control that counts what reaches it and says when it goes.
class Watched : public CControl {
public:
    Watched(IMObject* parent, int* alive, int* delivered)
        : CControl(parent, 9)
        , m_alive(alive)
        , m_delivered(delivered)
    {
        ++*m_alive;
    }
    MRESULT Msg(unsigned int msg, void* param) override
    {
        if (msg == CTL_SET_POPUP_DATA)
            ++*m_delivered;
        return CControl::Msg(msg, param);
    }

private:
    ~Watched() override { --*m_alive; }
    int* m_alive;
    int* m_delivered;
};

TEST_F(CControlLifeTest, APostToAControlReleasedMeanwhileReachesItAliveAndThenItGoes)
{
    CWindowMac* w = Build(L"WINDOW,7,100,100,200,60,0\nEND\n");
    ASSERT_NE(w, nullptr);
    int alive = 0, delivered = 0;
    auto* c = new Watched(w, &alive, &delivered);
    RecordingObject deleted;
    c->Msg(CTL_SET_DEL_NOTIFY, &deleted);
    GPSend(GP_WINMGR, WINMGR_SET_FOCUS, c);
    MSGS_MsgQueuePost post { c, CTL_SET_POPUP_DATA, 0, MsgParam(7) };
    ASSERT_EQ(GPSend(GP_MAIN_QUEUE, MSGQUEUE_POST, &post), 1);
    // The window releases its controls; the queue's reference keeps this one until delivery.
    w->Msg(WIN_CLOSE, nullptr);
    EXPECT_EQ(alive, 1);
    GPSend(GP_MAIN_QUEUE, MSGQUEUE_DISPATCH);
    backend->PumpUntilIdle();
    EXPECT_EQ(delivered, 1);
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(deleted.CountOf(CTL_DELETED), 1u);
    // Keys after the control went do not reach it.
    EXPECT_EQ(GPObj(GP_FOCUS_CTL), nullptr);
}

TEST_F(CControlLifeTest, TheTooltipShowsAWindowEndsOnRequestUnlessKept)
{
    CWindowMac* w = Build(L"WINDOW,7,100,100,200,60,0\n{\nLABEL,10,PARENT,10,10,80,20,0,\"L\",NONE\n}\nEND\n");
    ASSERT_NE(w, nullptr);
    IMObject* label = Find(w, 10);
    MSGS_CtlTooltip at { label, 20, 20 };
    label->Msg(CTL_TOOLTIP, &at);
    EXPECT_EQ(GPObj(GP_TOOLTIP_SHOWN), nullptr);  // no tooltip text: nothing shows
    label->Msg(CTL_SET_TOOLTIP, const_cast<wchar_t*>(L"Installs the program"));
    label->Msg(CTL_TOOLTIP, &at);
    IMObject* tip = GPObj(GP_TOOLTIP_SHOWN);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->Msg(OBJ_TYPE_CODE, nullptr), CTLTYPE_TOOLTIP);
    auto* tipWindow = reinterpret_cast<IMObject*>(tip->Msg(CTL_WINDOW, nullptr));
    ASSERT_NE(tipWindow, nullptr);
    EXPECT_EQ(tipWindow->Msg(WIN_GET_TYPE, nullptr), WINTYPE_HELP);
    tip->Msg(CTL_411A, nullptr);
    tip->Msg(CTL_END_TOOLTIP, nullptr);
    EXPECT_EQ(GPObj(GP_TOOLTIP_SHOWN), tip);  // kept
    // The show time ends it (2.5 s on the fake clock).
    for (int i = 0; i < 300 && GPObj(GP_TOOLTIP_SHOWN); ++i) {
        clock.Advance(std::chrono::milliseconds(10));
        backend->PumpUntilIdle();
    }
    EXPECT_EQ(GPObj(GP_TOOLTIP_SHOWN), nullptr);
    EXPECT_EQ(MakeTooltip(nullptr, 0, 0, L"x"), nullptr);
}

TEST(CTooltipSize, WindowIsTheTextWidthPlus16AndWrappedTextsAre300Wide)
{
    int32_t w = 0, h = 0;
    CTooltip::WindowSize(200, 20, w, h);
    EXPECT_EQ(w, 216);
    EXPECT_EQ(h, 30);
    CTooltip::WindowSize(CTooltip::WRAP_WIDTH, 44, w, h);
    EXPECT_EQ(w, 316);
    EXPECT_EQ(h, 61);
}

} // namespace

namespace {

// A label that drags its window, as dialogs do.
class DragLabel : public CControl {
public:
    using CControl::CControl;
    MRESULT Msg(unsigned int msg, void* param) override
    {
        if (msg == OBJ_TYPE_CODE)
            return CTLTYPE_LABEL;
        if (msg == CTL_MOUSE_EVENT)
            return DoWinDrag(static_cast<MOUSEPKT*>(param));
        return CControl::Msg(msg, param);
    }
};

TEST_F(CControlLifeTest, AControlDragsItsWindowWhileTheButtonIsHeld)
{
    CWindowMac* w = Build(L"WINDOW,7,100,100,200,60,0\nEND\n");
    ASSERT_NE(w, nullptr);
    new DragLabel(w, 5);
    w->Msg(WIN_CTRLS_CHANGED, nullptr);
    const platform::Rect before = backend->Bounds(w->PlatformId());
    // Script points are in the window's content: each move is measured from where the window
    // stands then. The pointer moves by (30, 15), then by (20, 10) more on the screen.
    Play("down 20 20\nmove 50 35\nmove 40 30\nup 40 30\n");
    const platform::Rect after = backend->Bounds(w->PlatformId());
    EXPECT_EQ(after.x - before.x, 50);
    EXPECT_EQ(after.y - before.y, 25);
    EXPECT_EQ(GPSend(GP_WINMGR, WINMGR_GET_GRAB), 0);
}

} // namespace
