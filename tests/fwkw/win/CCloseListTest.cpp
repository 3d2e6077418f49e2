// The close list through the window manager: pairs listed once, an owner's windows closed and
// objects released, and a window that closes by itself dropped from the list.

#include "tests/fwkw/win/WinAppFixture.h"
#include "tests/support/RecordingObject.h"

namespace {

using EventKind = platform::EventKind;

class CloseListTest : public WinAppTest {
protected:
    MRESULT Send(unsigned int msg, IMObject* owner, IMObject* target)
    {
        MSGS_WinMgrTarget rec { owner, target };
        return GPSend(GP_WINMGR, msg, &rec);
    }

    // Whether the window is still a child of the "Controls" list.
    static bool Listed(IMObject* window)
    {
        IMObject* list = GPObj(GP_LIST_CONTROLS);
        auto* end = reinterpret_cast<IMObject*>(list->Msg(DBOBJECT_GET_SL, nullptr));
        for (auto* obj = reinterpret_cast<IMObject*>(list->Msg(DBOBJECT_FIRST_SL, nullptr)); obj && obj != end;
             obj = reinterpret_cast<IMObject*>(obj->Msg(DBOBJECT_NEXT_MAIN, nullptr)))
            if (obj == window)
                return true;
        return false;
    }

    RecordingObject ownerA, ownerB;
};

TEST_F(CloseListTest, APairIsListedOnceAndRemovedOnce)
{
    RecordingObject target;
    EXPECT_EQ(Send(WINMGR_ADD_TARGET, &ownerA, &target), 0);
    EXPECT_EQ(Send(WINMGR_ADD_TARGET, &ownerA, &target), 0);
    EXPECT_EQ(Send(WINMGR_RMV_TARGET, &ownerA, &target), 1);
    EXPECT_EQ(Send(WINMGR_RMV_TARGET, &ownerA, &target), 0);
}

TEST_F(CloseListTest, AControlStandsForItsWindow)
{
    CWindowMac* w = Open();
    RecordingObject inWindow, loose;
    inWindow.answers[CTL_WINDOW] = reinterpret_cast<MRESULT>(static_cast<IMObject*>(w));
    EXPECT_EQ(Send(WINMGR_ADD_CTL_WINDOW, &ownerA, &loose), 0);
    EXPECT_EQ(Send(WINMGR_ADD_CTL_WINDOW, &ownerA, &inWindow), 1);
    EXPECT_EQ(Send(WINMGR_RMV_CTL_WINDOW, &ownerA, &loose), 0);
    EXPECT_EQ(Send(WINMGR_RMV_TARGET, &ownerA, w), 1);
    EXPECT_EQ(Send(WINMGR_RMV_CTL_WINDOW, &ownerA, &inWindow), 0);
}

TEST_F(CloseListTest, ClosingAnOwnersTargetsClosesItsWindowsReleasesItsObjectsAndKeepsOthers)
{
    CWindowMac* w = Open();
    auto* object = new RecordingObject;
    object->AddRef();  // the test's own, to read the count afterwards
    RecordingObject keptB;
    Send(WINMGR_ADD_TARGET, &ownerA, w);
    Send(WINMGR_ADD_TARGET, &ownerB, &keptB);
    Send(WINMGR_ADD_TARGET, &ownerA, object);
    ASSERT_TRUE(Listed(w));

    EXPECT_EQ(GPSend(GP_WINMGR, WINMGR_CLOSE_TARGETS, &ownerA), 0);
    backend->PumpUntilIdle();
    EXPECT_FALSE(Listed(w));
    EXPECT_EQ(object->RefCount(), 1);
    EXPECT_EQ(keptB.calls.size(), 0u);
    EXPECT_EQ(Send(WINMGR_RMV_TARGET, &ownerB, &keptB), 1);
    EXPECT_EQ(Send(WINMGR_RMV_TARGET, &ownerA, object), 0);
    object->Release();
}

TEST_F(CloseListTest, AWindowClosedByItsCloseBoxIsNeverTouchedAgain)
{
    CWindowMac* w = Open();
    CWindowMac* owned = Open();
    Send(WINMGR_ADD_TARGET, &ownerA, w);
    Send(WINMGR_ADD_TARGET, w, owned);
    Inject(w, platform::MakeEvent(EventKind::Close, 0));
    ASSERT_FALSE(Listed(w));
    // Gone as target and as owner: the address-sanitizer build sees any use of the freed window.
    EXPECT_EQ(GPSend(GP_WINMGR, WINMGR_CLOSE_TARGETS, &ownerA), 0);
    EXPECT_EQ(Send(WINMGR_RMV_TARGET, &ownerA, w), 0);
    EXPECT_EQ(Send(WINMGR_RMV_TARGET, w, owned), 0);
    EXPECT_TRUE(Listed(owned));
}

} // namespace
