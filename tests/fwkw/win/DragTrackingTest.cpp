// Another program's drag over our windows: each window it enters makes its document the drag
// document (slot 200) and the current one, comes to the front when the session rolls windows
// over during drags, and shows the drag highlight until the drag leaves or drops.

#include "tests/fwkw/win/WinAppFixture.h"

#include "fwkw/sdk/ISessionMgr.h"
#include "tests/support/RecordingObject.h"

namespace {

using platform::EventKind;

class DragTrackingTest : public WinAppTest {
protected:
    // Opens a 120 x 80 window with the given document and a green control that leaves a margin of
    // 20 pixels. The pump finishes the first draw, so the pixels can be read as soon as this
    // returns.
    CWindowMac* OpenAt(int x, int y, IMObject* doc)
    {
        IWindow* win = MakeWindow(WINTYPE_DIALOG, nullptr, x, y, 120, 80, true, false);
        auto* w = reinterpret_cast<CWindowMac*>(static_cast<IMObject*>(win));
        w->Msg(CTL_SET_DOC_CONTEXT, doc);
        new FakeControl(w, 1, { 20, 20, 100, 60 }, 0xFF00FF00);
        backend->PumpUntilIdle();
        return w;
    }
    // The drag is always at (30, 30), inside the green control, so the highlight at the window's
    // edge does not depend on the pointer being there.
    void Drag(CWindowMac* w, EventKind kind)
    {
        platform::Event e = platform::MakeEvent(kind, 0);
        e.x = 30;
        e.y = 30;
        Inject(w, e);
    }
    // What the window shows at x, y.
    uint32_t Shown(CWindowMac* w, int32_t x, int32_t y)
    {
        std::vector<uint32_t> pixels;
        int32_t width = 0, height = 0;
        backend->Surface(w->PlatformId(), pixels, width, height);
        // The surface is stored row by row from the top, so x and y must lie inside the window.
        return pixels[size_t(y) * width + x];
    }
    SESSIONDATA& Session()
    {
        // Casting the const away gives the live session data, so a test changes the settings by
        // assigning to the result.
        return *const_cast<SESSIONDATA*>(reinterpret_cast<const SESSIONDATA*>(GPSend(GP_SESSION_MGR, SESSION_GET_DATA)));
    }

    // Members and not locals, so that the documents still exist when a test body ends with its
    // windows open.
    RecordingObject docA, docB;
};

TEST_F(DragTrackingTest, EachWindowEnteredMakesItsDocumentTheDragAndCurrentOneAndComesToTheFront)
{
    Session().rolloverDrag = 1;
    Session().rolloverAlways = 0;
    CWindowMac* a = OpenAt(100, 100, &docA);
    CWindowMac* b = OpenAt(300, 100, &docB);
    // The window opened last is in front, so finding the first one there later must be the drag's
    // doing.
    ASSERT_EQ(backend->ZOrder().front(), b->PlatformId());
    Drag(a, EventKind::DragEnter);
    EXPECT_EQ(GPObj(GP_DRAG_DOC), &docA);
    EXPECT_EQ(GPObj(GP_CUR_DOC), &docA);
    EXPECT_EQ(GPObj(GP_CUR_WINDOW), static_cast<IMObject*>(a));
    EXPECT_EQ(GPObj(GP_ROLLOVER_CTL), static_cast<IMObject*>(a));
    EXPECT_EQ(backend->ZOrder().front(), a->PlatformId());
    // The drag leaves one window before it enters the next; the slots must then name the second
    // window and its document.
    Drag(a, EventKind::DragLeave);
    Drag(b, EventKind::DragEnter);
    EXPECT_EQ(GPObj(GP_DRAG_DOC), &docB);
    EXPECT_EQ(GPObj(GP_CUR_DOC), &docB);
    EXPECT_EQ(GPObj(GP_CUR_WINDOW), static_cast<IMObject*>(b));
    EXPECT_EQ(backend->ZOrder().front(), b->PlatformId());
}

TEST_F(DragTrackingTest, WithoutRolloverTheWindowsStayWhereTheyAre)
{
    Session().rolloverDrag = 0;
    Session().rolloverAlways = 0;
    CWindowMac* a = OpenAt(100, 100, &docA);
    CWindowMac* b = OpenAt(300, 100, &docB);
    // Emptied after the windows are opened, so a null afterwards shows that the drag did not fill
    // it.
    pgp[GP_ROLLOVER_CTL] = nullptr;
    Drag(a, EventKind::DragEnter);
    EXPECT_EQ(GPObj(GP_DRAG_DOC), &docA);
    EXPECT_EQ(GPObj(GP_CUR_DOC), &docA);
    EXPECT_EQ(GPObj(GP_ROLLOVER_CTL), nullptr);
    EXPECT_EQ(backend->ZOrder().front(), b->PlatformId());
}

TEST_F(DragTrackingTest, TheHighlightShowsWhileTheDragIsOverTheWindowOnly)
{
    CWindowMac* a = OpenAt(100, 100, &docA);
    // Colours before the drag, which must return once the highlight is gone.
    const uint32_t edge = Shown(a, 1, 1), inside = Shown(a, 30, 30);
    Drag(a, EventKind::DragEnter);
    const uint32_t band = Shown(a, 0, 0);
    EXPECT_NE(band, edge);
    // The band is 3 pixels thick: (2, 2) is its innermost corner pixel, x = 119 the last column of
    // 120 and y = 77 the third row from the bottom of 80. (3, 3), checked next, is already outside
    // it.
    for (POINT p : { POINT { 2, 2 }, POINT { 119, 40 }, POINT { 60, 77 } })
        EXPECT_EQ(Shown(a, p.x, p.y), band) << p.x << "," << p.y;
    EXPECT_EQ(Shown(a, 3, 3), edge);
    EXPECT_EQ(Shown(a, 30, 30), inside);
    Drag(a, EventKind::DragMove);
    EXPECT_EQ(Shown(a, 0, 0), band);
    Drag(a, EventKind::DragLeave);
    EXPECT_EQ(Shown(a, 1, 1), edge);
    EXPECT_EQ(Shown(a, 30, 30), inside);

    // A drop ends the drag too.
    Drag(a, EventKind::DragEnter);
    // No DragLeave is sent before the drop, so the drop itself has to remove the highlight.
    platform::Event drop = platform::MakeEvent(EventKind::Drop, 0);
    drop.drops = { { platform::DROP_TEXT, U"dropped" } };
    Inject(a, drop);
    EXPECT_EQ(Shown(a, 1, 1), edge);
}

} // namespace
