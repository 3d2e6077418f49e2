// The control base's layout: each location type turns into its rectangle (docking shrinks the
// area in creation order), hidden parents are neither resized nor hit, and the hit test takes
// the last created of overlapping siblings and leaves right and bottom edges out. A window's
// paint reaches a control inside a container once, through the container.

#include "tests/fwkw/ctl/CtlFixture.h"

#include "fwkw/sdk/IDraw.h"
#include "tests/support/FakeControl.h"

namespace {

class CControlLayoutTest : public CtlTest {};

TEST_F(CControlLayoutTest, EachLocationTypeGivesItsRectangle)
{
    // A 300 x 200 dialog window: its client is 0,0,299,199.
    CWindowMac* w = Build(L"WINDOW,7,100,100,300,200,0\n{\nCONTAINER,1\n{\n"
                          L"LABEL,10,LEFT,0,0,0,0,30,\"\",NONE\n"
                          L"LABEL,11,TOP,0,0,0,0,20,\"\",NONE\n"
                          L"LABEL,12,RIGHT,0,0,0,0,10,\"\",NONE\n"
                          L"LABEL,13,BOTTOM,0,0,0,0,15,\"\",NONE\n"
                          L"LABEL,14,ALL,0,0,0,0,0,\"\",NONE\n"
                          L"LABEL,15,PARENT,10,20,-10,-20,0,\"\",NONE\n"
                          L"LABEL,16,CENTERED,0,0,100,40,0,\"\",NONE\n"
                          L"LABEL,17,CENTERED,0,0,400,40,0,\"\",NONE\n"
                          L"LABEL,18,SCALED,0,0,5000,10000,0,\"\",NONE\n"
                          L"LABEL,19,ARECT,5,5,-5,-5,0,\"\",NONE\n"
                          L"}\n}\nEND\n");
    ASSERT_NE(w, nullptr);
    struct Case {
        unsigned int id;
        RECT rect;
    };
    // Docked strips of the given size leave a 1-pixel gap; ALL and the area types that come
    // after them (CENTERED, SCALED, ARECT) take what the strips left: 31,21,288,183.
    const Case cases[] = {
        { 10, { 0, 0, 30, 199 } },
        { 11, { 31, 0, 299, 20 } },
        { 12, { 289, 21, 299, 199 } },
        { 13, { 31, 184, 288, 199 } },
        { 14, { 31, 21, 288, 183 } },
        { 15, { 10, 20, 289, 179 } },
        { 16, { 109, 82, 209, 122 } },
        { 17, { 31, 82, 288, 122 } },
        { 18, { 31, 21, 159, 183 } },
        { 19, { 36, 26, 283, 178 } },
    };
    for (const Case& c : cases) {
        IMObject* control = Find(w, c.id);
        ASSERT_NE(control, nullptr) << c.id;
        EXPECT_EQ(Rect(control), c.rect) << "control " << c.id;
    }
}

TEST_F(CControlLayoutTest, DockSizeZeroIsTheTextHeightPlusNine)
{
    CWindowMac* w = Build(L"WINDOW,7,100,100,200,100,0\n{\nLABEL,10,LEFT,0,0,0,0,0,\"\",NONE\n"
                          L"LABEL,11,ALL,0,0,0,0,0,\"\",NONE\n}\nEND\n");
    ASSERT_NE(w, nullptr);
    IMObject* draw = reinterpret_cast<IMObject*>(Find(w, 10)->Msg(CTL_GET_DRAW, nullptr));
    auto strip = static_cast<int32_t>(draw->Msg(DRAW_TEXT_HEIGHT, nullptr) + 9);
    EXPECT_GT(strip, 9);
    EXPECT_EQ(Rect(Find(w, 10)), (RECT { 0, 0, strip, 99 }));
    EXPECT_EQ(Rect(Find(w, 11)).left, strip + 1);
}

TEST_F(CControlLayoutTest, HitTestTakesTheLastOfOverlappingSiblingsAndLeavesEdgesOut)
{
    CWindowMac* w = Build(L"WINDOW,7,100,100,200,100,0\n{\nCONTAINER,1\n{\n"
                          L"LABEL,10,PARENT,10,10,50,50,0,\"\",NONE\n"
                          L"LABEL,11,PARENT,30,30,50,50,0,\"\",NONE\n"
                          L"}\n}\nEND\n");
    ASSERT_NE(w, nullptr);
    IMObject* container = Find(w, 1);
    auto at = [&](int32_t x, int32_t y) {
        POINT p { x, y };
        auto* hit = reinterpret_cast<IMObject*>(container->Msg(CTL_FIND_XY, &p));
        return hit ? static_cast<int>(hit->Msg(DBOBJECT_GET_ID, nullptr)) : -1;
    };
    EXPECT_EQ(at(15, 15), 10);
    EXPECT_EQ(at(40, 40), 11);   // both cover it: the later one
    EXPECT_EQ(at(59, 15), 10);
    EXPECT_EQ(at(60, 15), 1);    // x = right of 10 is outside it: the container
    EXPECT_EQ(at(15, 60), 1);
    // A hidden control is not hit, and its children are neither hit nor resized.
    container->Msg(CTL_SHOW, nullptr);
    EXPECT_EQ(at(15, 15), -1);
    IMObject* label = Find(w, 10);
    label->Msg(CTL_SET_LOC, const_cast<CTRLLOC*>(&static_cast<const CTRLLOC&>(CTRLLOC { LOC_PARENT, 0, 0, 5, 5, 0 })));
    RECT area { 0, 0, 199, 99 };
    container->Msg(CTL_RESIZE, &area);
    EXPECT_EQ(Rect(label), (RECT { 10, 10, 60, 60 }));
    container->Msg(CTL_SHOW, MsgParam(1));
    container->Msg(CTL_RESIZE, &area);
    EXPECT_EQ(Rect(label), (RECT { 0, 0, 5, 5 }));
}

TEST_F(CControlLayoutTest, APaintOfTheWindowReachesAControlInAContainerOnceThroughTheContainer)
{
    CWindowMac* w = Build(L"WINDOW,7,100,100,200,100,0\n{\nCONTAINER,1\n{\n"
                          L"LABEL,10,PARENT,10,10,50,50,0,\"\",NONE\n"
                          L"}\n}\nEND\n");
    ASSERT_NE(w, nullptr);
    auto* inner = new FakeControl(Find(w, 1), 20, { 60, 10, 90, 40 });
    w->Msg(CTL_DRAW, nullptr);
    EXPECT_EQ(inner->draws, 1);
    w->Msg(WIN_REDRAW, nullptr);
    EXPECT_EQ(inner->draws, 2);
}

} // namespace
