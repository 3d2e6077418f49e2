// Database enumerators: their options, and walks that go on while objects are deleted.

#include "CDbTestNodes.h"

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/IDbEnumObj.h"

#include <gtest/gtest.h>

namespace {

using namespace dbtest;

class CDbEnumObj : public RootFixture {
protected:
    void SetUp() override
    {
        RootFixture::SetUp();
        r = Make('r', root);
        a = Make('a', r);
        x = Make('x', a);
        y = Make('y', a);
        b = Make('b', r);
        c = Make('c', r);
        z = Make('z', c);
        ASSERT_EQ(Render(r), "r(a(x,y),b,c(z))");
    }
    TestNode* Make(char label, IMObject* parent, MRESULT typeCode = 0x10000)
    {
        return new TestNode(parent, label, &deaths, typeCode);
    }
    // An enumerator over r's sub-list.
    Ref<IMObject> EnumR() { return Ref<IMObject>(Obj(Send(r, DBOBJECT_GET_ENUM))); }
    static std::string Next(IMObject* e)
    {
        IMObject* obj = Obj(Send(e, DBENUMOBJ_NEXT));
        return obj ? Label(obj) : "0";
    }
    static std::string Walk3(IMObject* e)
    {
        std::string out;
        for (int i = 0; i < 3; ++i)
            out += Next(e);
        return out;
    }
    static std::string Walk(IMObject* e)
    {
        std::string out;
        for (int guard = 0; guard < 100; ++guard) {
            IMObject* obj = Obj(Send(e, DBENUMOBJ_NEXT));
            if (!obj)
                return out;
            out += Label(obj);
        }
        return out + "...";
    }

    TestNode *r = nullptr, *a = nullptr, *x = nullptr, *y = nullptr, *b = nullptr, *c = nullptr,
             *z = nullptr;
};

TEST_F(CDbEnumObj, OptionsChooseWhatIsReturned)
{
    // b erased; a, x and z selected; c a container that lets the walk into its children;
    // q a plain node that is never returned.
    Make('q', r, DBTYPE_PLAIN);
    Send(b, DBOBJECT_SET_ERASED, 1);
    for (TestNode* n : {a, x, z})
        Send(n, DBOBJECT_SET_SELECTED, 1);
    c->answers = {{DBOBJECT_ENUM_CHECK, 1}, {DBOBJECT_ENUM_DESCEND, 1}};

    struct OptionCase {
        std::vector<unsigned int> options;
        const char* expected;
    };
    const OptionCase cases[] = {
        {{}, "az"},
        {{DBENUMOBJ_ALL_LEVELS}, "axycz"},
        {{DBENUMOBJ_ALL_LEVELS, DBENUMOBJ_INCL_ERASED}, "axy-bcz"},
        {{DBENUMOBJ_INCL_ERASED}, "a-bz"},
        {{DBENUMOBJ_SELECTED_ONLY}, "az"},
        {{DBENUMOBJ_SELECTED_ONLY, DBENUMOBJ_ALL_LEVELS}, "axz"},
        {{DBENUMOBJ_OPT_4}, "c"},
        {{DBENUMOBJ_OPT_5}, "a"},  // c does not allow the descent
    };
    for (const OptionCase& oc : cases) {
        Ref<IMObject> e = EnumR();
        for (unsigned int option : oc.options)
            Send(e.get(), option);
        EXPECT_EQ(Walk(e.get()), oc.expected) << "options " << oc.options.size();
    }
    EXPECT_EQ(Render(r), "r(a(x,y),-b,c(z),q)");  // the walks leave no scan marker behind
}

TEST_F(CDbEnumObj, EmptyRangeEndsAtOnceAndRestartBeginsAgain)
{
    Ref<IMObject> empty(Obj(GPSend(GP_LIST_DOCUMENTS, DBOBJECT_GET_ENUM, nullptr)));
    EXPECT_EQ(Next(empty.get()), "0");
    EXPECT_EQ(Send(b, DBOBJECT_GET_ENUM), 0);  // no sub-list

    Ref<IMObject> e = EnumR();
    EXPECT_EQ(Walk(e.get()), "abc");
    EXPECT_EQ(Next(e.get()), "0");
    Send(e.get(), DBENUMOBJ_RESTART);
    EXPECT_EQ(Walk(e.get()), "abc");
}

TEST_F(CDbEnumObj, WholeDatabaseEnumeratorPassesOverListsAndMarkers)
{
    Ref<IMObject> top(DbMakeEnumObjAll());
    EXPECT_EQ(Walk(top.get()), "r");
    Ref<IMObject> all(DbMakeEnumObjAll());
    Send(all.get(), DBENUMOBJ_ALL_LEVELS);
    Make('k', GPObj(GP_LIST_CONTROLS));
    EXPECT_EQ(Walk(all.get()), "kraxybcz");
}

TEST_F(CDbEnumObj, SelectSubListMarksEveryObjectOfAllLevels)
{
    Send(r, DBOBJECT_SELECT_SL, 1);
    for (TestNode* n : {a, x, y, b, c, z})
        EXPECT_EQ(Send(n, DBOBJECT_IS_SELECTED), 1) << n->label;
    EXPECT_EQ(Send(r, DBOBJECT_IS_SELECTED), 0);
    Send(r, DBOBJECT_SELECT_SL, 0);
    EXPECT_EQ(Send(z, DBOBJECT_IS_SELECTED), 0);
}

TEST_F(CDbEnumObj, ReleasingTheCurrentObjectLetsTheWalkGoOnAfterIt)
{
    Ref<IMObject> flat = EnumR();
    Ref<IMObject> deep = EnumR();
    Send(deep.get(), DBENUMOBJ_ALL_LEVELS);
    EXPECT_EQ(Next(flat.get()), "a");
    EXPECT_EQ(Next(deep.get()), "a");
    EXPECT_EQ(Next(deep.get()), "x");  // deep now stands among a's children
    a->Release();
    EXPECT_EQ(deaths, "axy");
    EXPECT_EQ(Walk(flat.get()), "bc");
    EXPECT_EQ(Walk(deep.get()), "bcz");
}

TEST_F(CDbEnumObj, DeletingASubListKeepsTheScanMarkerInPlace)
{
    Ref<IMObject> deep = EnumR();
    Send(deep.get(), DBENUMOBJ_ALL_LEVELS);
    EXPECT_EQ(Next(deep.get()), "a");
    Send(a, DBOBJECT_DEL_SL);  // the scan marker stands first in a's sub-list
    EXPECT_EQ(deaths, "xy");
    EXPECT_EQ(Render(r), "r(^,a,^,b,c(z))");  // where the range began, and where the walk stands
    EXPECT_EQ(Walk(deep.get()), "bcz");
    deep.reset();
    EXPECT_EQ(Render(r), "r(a,b,c(z))");
}

TEST_F(CDbEnumObj, DeletingTheWholeRangeEndsTheWalk)
{
    Ref<IMObject> e = EnumR();
    EXPECT_EQ(Next(e.get()), "a");
    Send(r, DBOBJECT_DEL_SL);
    EXPECT_EQ(deaths, "axybcz");
    EXPECT_EQ(Next(e.get()), "0");
    Send(e.get(), DBENUMOBJ_RESTART);
    EXPECT_EQ(Next(e.get()), "0");
}

TEST_F(CDbEnumObj, RestartAfterTheFirstObjectWasReleasedBeginsWhereItStood)
{
    Ref<IMObject> e = EnumR();
    EXPECT_EQ(Walk(e.get()), "abc");
    a->Release();
    Send(e.get(), DBENUMOBJ_RESTART);
    EXPECT_EQ(Walk(e.get()), "bc");
}

TEST_F(CDbEnumObj, RestartAfterTheFirstObjectWasReleasedIsNotMisledByANewObjectInItsPlace)
{
    // The allocator as a rule hands a's block to the next object of its size: that object,
    // made outside the range, is not the range's first object.
    Ref<IMObject> e = EnumR();
    EXPECT_EQ(Walk(e.get()), "abc");
    a->Release();
    Make('n', root);
    Send(e.get(), DBENUMOBJ_RESTART);
    EXPECT_EQ(Walk(e.get()), "bc");
}

TEST_F(CDbEnumObj, RestartBeginsBeforeTheFirstObjectWhereverItNowStands)
{
    Ref<IMObject> e = EnumR();
    EXPECT_EQ(Walk(e.get()), "abc");
    Send(a, DBOBJECT_MOVE_TO_LAST);
    EXPECT_EQ(Render(r), "r(^,b,c(z),a(x,y))"); // ^: the marker where the range began
    Send(e.get(), DBENUMOBJ_RESTART);
    EXPECT_EQ(Next(e.get()), "a");
}

TEST_F(CDbEnumObj, ReleasingTheRootUnderARunningWalkEndsIt)
{
    Ref<IMObject> all(DbMakeEnumObjAll());
    Send(all.get(), DBENUMOBJ_ALL_LEVELS);
    EXPECT_EQ(Next(all.get()), "r");
    EXPECT_EQ(Next(all.get()), "a");
    root->Release();
    EXPECT_EQ(deaths, "raxybcz");
    EXPECT_EQ(Next(all.get()), "0");
    Send(all.get(), DBENUMOBJ_RESTART);
    EXPECT_EQ(Next(all.get()), "0");
}

TEST_F(CDbEnumObj, WalksInsideACutOutBlockEndQuietlyWhenTheBlockGoes)
{
    // Two walks stand among a's children; a is cut out of the chain, its old parent r goes,
    // and then a goes. The walks' markers are left alone outside the chain: each walk must pass
    // over the other's marker without reading the parent fields that named r or a.
    Ref<IMObject> one(DbMakeEnumObjAll());
    Ref<IMObject> two(DbMakeEnumObjAll());
    for (IMObject* e : {one.get(), two.get()}) {
        Send(e, DBENUMOBJ_ALL_LEVELS);
        EXPECT_EQ(Walk3(e), "rax");
    }
    Send(a, DBOBJECT_UNLINK);
    r->Release();
    EXPECT_EQ(deaths, "rbcz");
    a->Release();
    EXPECT_EQ(deaths, "rbczaxy");
    EXPECT_EQ(Next(one.get()), "0");
    EXPECT_EQ(Next(two.get()), "0");
    Send(one.get(), DBENUMOBJ_RESTART);
    EXPECT_EQ(Walk(one.get()), "");
}

} // namespace
