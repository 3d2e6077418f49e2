// The chain as a whole: a small tree walked after every insert, move, delete and undo step.

#include "CDbTestNodes.h"

#include "fwkc/sdk/IDbMasterList.h"

#include <gtest/gtest.h>

namespace {

using namespace dbtest;

// Render's notation: children stand in brackets after their parent. "d()" is a sub-list that
// exists but is empty, "d" has none, and a minus marks an erased object.
constexpr const char* kTree = "r(a(b,c),d(e(f,g)),h,i(j))";

class CDbChain : public RootFixture {
protected:
    void SetUp() override
    {
        RootFixture::SetUp();
        Make('r', 0);
        // Each pair is child, then parent. A parent must come before its children, and siblings
        // end up in the order they are made, so "ar" before "dr" puts a ahead of d.
        for (const char* pair : {"ar", "ba", "ca", "dr", "ed", "fe", "ge", "hr", "ir", "ji"})
            Make(pair[0], pair[1]);
        ASSERT_EQ(Render(n['r']), kTree);
    }
    void Make(char label, char parent)
    {
        n[label] = new TestNode(parent ? n[parent] : root, label, &deaths);
    }

    std::map<char, IMObject*> n;  // the nodes by label; n[0] is null
};

struct ChainCase {
    char receiver;
    unsigned int msg;
    char arg;  // 0: no argument
    const char* expected;
};

TEST_F(CDbChain, MovesTakeWholeBlocksToTheirPlace)
{
    // The INS messages and DROP_SEND move the receiver; APPEND moves the argument under the
    // receiver, and APPEND_SL moves the argument's children. INS_NEXT means directly next in the
    // chain: after e, which has a sub-list, h becomes e's first child, but after the childless h,
    // c becomes its sibling.
    const ChainCase cases[] = {
        {'h', DBOBJECT_INS_AFTER, 'a', "r(a(b,c),h,d(e(f,g)),i(j))"},
        {'i', DBOBJECT_INS_BEFORE, 'a', "r(i(j),a(b,c),d(e(f,g)),h)"},
        {'h', DBOBJECT_INS_NEXT, 'e', "r(a(b,c),d(e(h,f,g)),i(j))"},
        {'c', DBOBJECT_INS_NEXT, 'h', "r(a(b),d(e(f,g)),h,c,i(j))"},
        {'d', DBOBJECT_INS_AFTER, 'i', "r(a(b,c),h,i(j),d(e(f,g)))"},
        {'f', DBOBJECT_INS_BEFORE, 'a', "r(f,a(b,c),d(e(g)),h,i(j))"},
        {'j', DBOBJECT_APPEND, 'b', "r(a(c),d(e(f,g)),h,i(j(b)))"},
        {'h', DBOBJECT_DROP_SEND, 'a', "r(a(b,c,h),d(e(f,g)),i(j))"},
        {'g', DBOBJECT_MOVE_TO_FIRST, 0, "r(a(b,c),d(e(g,f)),h,i(j))"},
        {'a', DBOBJECT_MOVE_TO_LAST, 0, "r(d(e(f,g)),h,i(j),a(b,c))"},
        {'h', DBOBJECT_APPEND_SL, 'd', "r(a(b,c),d(),h(e(f,g)),i(j))"},
    };
    for (const ChainCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.receiver << " " << std::hex << c.msg << " " << c.arg);
        // For label 0 the map yields a null pointer, so the cases without an argument send null.
        SendObj(n[c.receiver], c.msg, n[c.arg]);
        EXPECT_EQ(Render(n['r']), c.expected);
        // Move the nodes back into the tree's order, each as its parent's last child.
        for (const char* pair : {"ar", "ba", "ca", "dr", "ed", "fe", "ge", "hr", "ir", "ji"})
            SendObj(n[pair[1]], DBOBJECT_APPEND, n[pair[0]]);
        // Must follow the loop that takes the children home, or DEL_SL would release them. Without
        // it h would render as "h()" and the comparison with kTree would fail.
        Send(n['h'], DBOBJECT_DEL_SL);  // the empty sub-lists that APPEND_SL and APPEND made
        Send(n['j'], DBOBJECT_DEL_SL);
        ASSERT_EQ(Render(n['r']), kTree);
    }
    EXPECT_EQ(deaths, "");
}

TEST_F(CDbChain, MoveUnderItsOwnBlockIsRefusedAndChangesNothing)
{
    // The target is the moving node itself or lies inside its block. No case needs the tree
    // restored, since a refused move leaves it as it was.
    const ChainCase cases[] = {
        {'a', DBOBJECT_INS_NEXT, 'a', kTree},
        {'a', DBOBJECT_INS_NEXT, 'b', kTree},
        {'d', DBOBJECT_INS_AFTER, 'f', kTree},
        {'d', DBOBJECT_INS_BEFORE, 'g', kTree},
        {'d', DBOBJECT_APPEND, 'r', kTree},      // r would become d's child
        {'d', DBOBJECT_DROP_SEND, 'f', kTree},   // d dropped into its grandchild
        {'a', DBOBJECT_APPEND_SL, 'r', kTree},   // r's first child is a itself
        {'a', DBOBJECT_APPEND_SL, 'a', kTree},
    };
    for (const ChainCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.receiver << " " << std::hex << c.msg << " " << c.arg);
        SendObj(n[c.receiver], c.msg, n[c.arg]);
        EXPECT_EQ(Render(n['r']), c.expected);
    }
    // GET_SL gives the end marker of e's own sub-list, so a target without a label is refused as
    // well.
    SendObj(n['e'], DBOBJECT_INS_BEFORE, Obj(Send(n['e'], DBOBJECT_GET_SL)));
    EXPECT_EQ(Render(n['r']), kTree);
}

TEST_F(CDbChain, UnlinkedBlockKeepsItsChildrenAndComesBackWithThem)
{
    Send(n['d'], DBOBJECT_UNLINK);
    EXPECT_EQ(Render(n['r']), "r(a(b,c),h,i(j))");
    EXPECT_EQ(Render(n['d']), "d(e(f,g))");
    // A cut-out node loses its neighbour but keeps its parent field, unlike a child that outlives
    // its deleted sub-list.
    EXPECT_EQ(Send(n['d'], DBOBJECT_PREV), 0);
    EXPECT_EQ(Obj(Send(n['d'], DBOBJECT_PARENT)), n['r']);

    SendObj(n['d'], DBOBJECT_INS_AFTER, n['h']);
    EXPECT_EQ(Render(n['r']), "r(a(b,c),h,d(e(f,g)),i(j))");
    EXPECT_EQ(deaths, "");
}

TEST_F(CDbChain, DeletingReleasesEveryObjectOfTheBlockOnce)
{
    Send(n['d'], DBOBJECT_DEL_SL);
    EXPECT_EQ(Render(n['r']), "r(a(b,c),d,h,i(j))");
    EXPECT_EQ(deaths, "efg");

    n['a']->Release();
    EXPECT_EQ(Render(n['r']), "r(d,h,i(j))");
    EXPECT_EQ(deaths, "efgabc");
}

TEST_F(CDbChain, SharedChildOutlivesItsSubListDetachedAndIsReleasedOnce)
{
    n['e']->AddRef();  // someone else holds e
    Send(n['d'], DBOBJECT_DEL_SL);
    EXPECT_EQ(deaths, "");
    EXPECT_EQ(Render(n['r']), "r(a(b,c),d,h,i(j))");
    // Two references less the one DEL_SL gave up. The survivor keeps its own children, so f and g
    // die only with e.
    EXPECT_EQ(n['e']->RefCount(), 1);
    EXPECT_EQ(Send(n['e'], DBOBJECT_PREV), 0);
    EXPECT_EQ(Send(n['e'], DBOBJECT_PARENT), 0);
    EXPECT_EQ(Render(n['e']), "e(f,g)");

    n['e']->Release();
    EXPECT_EQ(deaths, "efg");
}

TEST_F(CDbChain, UndoAndRedoHideAndShowUndoableObjectsInPlace)
{
    Send(root, DBMASTERLIST_MARK_UNDO);  // step 1 begins
    auto* k = new TestNode(n['a'], 'k', &deaths);
    Send(k, DBOBJECT_SET_UNDOABLE, 1);
    Send(n['h'], DBOBJECT_SET_UNDOABLE, 1);
    Send(n['h'], DBOBJECT_ERASE, 1);
    // The move is not part of what undo takes back: i stays before d in every state below, while k
    // and h only switch their erased mark.
    SendObj(n['i'], DBOBJECT_INS_BEFORE, n['d']);
    Send(root, DBMASTERLIST_MARK_UNDO);
    const char* step1 = "r(a(b,c,k),i(j),d(e(f,g)),-h)";
    EXPECT_EQ(Render(n['r']), step1);

    Send(root, DBMASTERLIST_UNDO);  // mark 1: the step's own state
    EXPECT_EQ(Render(n['r']), step1);
    Send(root, DBMASTERLIST_UNDO);  // mark 0: before the step
    EXPECT_EQ(Render(n['r']), "r(a(b,c,-k),i(j),d(e(f,g)),h)");
    Send(root, DBMASTERLIST_REDO);
    EXPECT_EQ(Render(n['r']), step1);
    Send(root, DBMASTERLIST_UNDO);

    // A new step after the undo drops the undone future: k goes, h lives again.
    Send(root, DBMASTERLIST_MARK_UNDO);
    EXPECT_EQ(Render(n['r']), "r(a(b,c),i(j),d(e(f,g)),h)");
    EXPECT_EQ(deaths, "k");
    EXPECT_EQ(Mark(), 1);
    // The new mark discarded the undone step, so redo finds nothing: k does not return and h stays
    // visible.
    Send(root, DBMASTERLIST_REDO);
    EXPECT_EQ(Render(n['r']), "r(a(b,c),i(j),d(e(f,g)),h)");
}

} // namespace
