// The database root: its global lists, its undo marks and its release.

#include "CDbTestNodes.h"

#include "fwkc/sdk/IDbMasterList.h"
#include "tests/support/SystemDouble.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using namespace dbtest;

// Drives the database root through messages and checks the lists it makes, the undo marks it moves
// and the objects it lets go. RootFixture supplies a fresh root, and MakeUndoable hangs a node
// under it that takes part in undo. The tests step the mark and read the outcome from Mark(), from
// the node's erased flag and from deaths, which records destroyed nodes in order. A node belongs
// to the mark that was current when it was made, so the order of marking and making decides what
// an undo hides. The release test has its own fixture, since it puts a system double in place
// before making the root.
class CDbMasterList : public RootFixture {
protected:
    // An undoable node made under the root at the current mark.
    TestNode* MakeUndoable(char label)
    {
        auto* n = new TestNode(root, label, &deaths);
        Send(n, DBOBJECT_SET_UNDOABLE, 1);
        return n;
    }
};

TEST_F(CDbMasterList, GlobalListsAreMadeInOrderAndStoredInTheirSlots)
{
    struct ListCase {
        const wchar_t* name;
        unsigned int slot;
        MRESULT type;
    };
    // The rows stand in chain order, not slot order: slot 72 comes fifth. The loop below walks the
    // chain in step with them.
    const ListCase lists[] = {
        {L"Controls", 71, 0x20001},
        {L"Commands", 73, 0x20005},
        {L"Documents", 74, 0x20006},
        {L"Images", 75, 0x20007},
        {L"XP Plug-Ins", 72, 0x20004},
        {L"Integer Fonts", 78, 0x2000a},
        {L"Integer Font Faces", 79, 0x2000a},
        {L"UI Styles", 80, 0x2000c},
    };
    EXPECT_EQ(GPObj(GP_DB_ROOT), root);
    EXPECT_EQ(Send(root, OBJ_TYPE_CODE), DBTYPE_ROOT);
    EXPECT_EQ(Obj(Send(root, DBOBJECT_PARENT)), root);
    EXPECT_EQ(Mark(), 0);

    IMObject* list = Obj(Send(root, DBOBJECT_FIRST_SL));
    for (const ListCase& c : lists) {
        ASSERT_NE(list, nullptr);
        auto* name = reinterpret_cast<const wchar_t*>(Send(list, DBOBJECT_GET_LIST_NAME));
        EXPECT_EQ(std::wstring(name), c.name);
        EXPECT_EQ(GPObj(c.slot), list);
        EXPECT_EQ(Send(list, DBOBJECT_GET_LIST_TYPE), c.type);
        EXPECT_EQ(Send(list, DBOBJECT_SL_EMPTY), 1);
        EXPECT_NE(Send(list, DBOBJECT_GET_SL), 0);
        list = Obj(Send(list, DBOBJECT_NEXT_MAIN));
    }
    // After the eighth list the walk must land on the root's end marker, which proves that no
    // ninth list follows.
    EXPECT_EQ(list, Obj(Send(root, DBOBJECT_GET_SL)));

    EXPECT_EQ(DbMakeMasterList(), root);  // a second call finds the root in slot 70
    // Each empty list takes two places in the chain, itself and its end marker, so eight lists
    // fill indexes 0 to 15. Index 16 would hold something if the second call had added lists.
    EXPECT_EQ(Obj(Send(root, DBOBJECT_GET_SL_ENT, 16)), nullptr);  // still eight lists
}

TEST_F(CDbMasterList, UndoableObjectIsShownHiddenAndFinallyReleasedByTheMarks)
{
    Send(root, DBMASTERLIST_MARK_UNDO);
    EXPECT_EQ(Mark(), 1);
    TestNode* n = MakeUndoable('n');
    Send(root, DBMASTERLIST_MARK_UNDO);
    EXPECT_EQ(Mark(), 2);

    Send(root, DBMASTERLIST_UNDO);  // mark 1: 1 <= 1 < 0xFFFF
    EXPECT_EQ(Mark(), 1);
    EXPECT_EQ(Send(n, DBOBJECT_IS_ERASED), 0);
    EXPECT_EQ(n->CountOf(DBMASTERLIST_NOTIFY_REVIVED), 2u);  // also at the second mark
    Send(root, DBMASTERLIST_UNDO);  // mark 0
    EXPECT_EQ(Send(n, DBOBJECT_IS_ERASED), 1);
    EXPECT_EQ(n->CountOf(DBMASTERLIST_NOTIFY_ERASED), 1u);
    Send(root, DBMASTERLIST_UNDO);  // at the floor: nothing
    EXPECT_EQ(Mark(), 0);
    EXPECT_EQ(n->CountOf(DBMASTERLIST_NOTIFY_ERASED), 1u);

    // A new mark at 0 closes off the undone step. The node was born at mark 1 and no redo can
    // bring it back, so it is released here.
    Send(root, DBMASTERLIST_MARK_UNDO);
    EXPECT_EQ(deaths, "n");
    EXPECT_EQ(Mark(), 1);
}

TEST_F(CDbMasterList, ObjectWithoutUndoNoticesIsHiddenSilently)
{
    // Without this mark the node would be born at the floor, and the undo below would have nothing
    // to step back over.
    Send(root, DBMASTERLIST_MARK_UNDO);
    TestNode* n = MakeUndoable('n');
    Send(n, DBOBJECT_SET_NO_UNDO_NOTIFY, 1);
    Send(root, DBMASTERLIST_UNDO);
    EXPECT_EQ(Send(n, DBOBJECT_IS_ERASED), 1);
    EXPECT_EQ(n->CountOf(DBMASTERLIST_NOTIFY_ERASED), 0u);
}

TEST_F(CDbMasterList, RedoAndFlipMoveTheMarkWithinFloorAndCeiling)
{
    for (unsigned int msg : {DBMASTERLIST_REDO, DBMASTERLIST_REDO_ALL})
        Send(root, msg);  // no ceiling yet
    EXPECT_EQ(Mark(), 0);

    // Three marks and three undos leave the mark at 0 with a ceiling of 3, which gives the redo
    // steps room to move.
    for (int i = 0; i < 3; ++i)
        Send(root, DBMASTERLIST_MARK_UNDO);
    for (int i = 0; i < 3; ++i)
        Send(root, DBMASTERLIST_UNDO);
    EXPECT_EQ(Mark(), 0);
    Send(root, DBMASTERLIST_REDO);
    EXPECT_EQ(Mark(), 1);
    Send(root, DBMASTERLIST_FLIP);  // the last step was a redo: flip undoes
    EXPECT_EQ(Mark(), 0);
    Send(root, DBMASTERLIST_FLIP);  // and now redoes
    EXPECT_EQ(Mark(), 1);
    Send(root, DBMASTERLIST_REDO_ALL);
    EXPECT_EQ(Mark(), 3);
    Send(root, DBMASTERLIST_REDO);
    EXPECT_EQ(Mark(), 3);

    Send(root, DBMASTERLIST_UNDO_AND_MARK);  // undo to 2, close the step there, stay at 2
    EXPECT_EQ(Mark(), 2);
    // The step to 3 is gone, because the ceiling came down to 2 with the message before.
    Send(root, DBMASTERLIST_REDO);
    EXPECT_EQ(Mark(), 2);
}

TEST_F(CDbMasterList, PurgeReleasesHiddenUndoableObjectsAndStartsANewHistory)
{
    Send(root, DBMASTERLIST_MARK_UNDO);
    TestNode* kept = MakeUndoable('k');
    TestNode* erased = MakeUndoable('e');
    auto* child = new TestNode(erased, 'c', &deaths);
    Send(erased, DBOBJECT_ERASE, 1);
    Send(root, DBMASTERLIST_MARK_UNDO);
    // The mark stood at 2, and the purge moves it to 3. The erased node goes and takes its child
    // along; its own label comes first because TestNode writes it before the base destructor lets
    // the sub-list go.
    Send(root, DBMASTERLIST_PURGE);
    EXPECT_EQ(deaths, "ec");
    EXPECT_EQ(Mark(), 3);
    Send(root, DBMASTERLIST_UNDO);  // the floor is the new mark
    EXPECT_EQ(Mark(), 3);
    EXPECT_EQ(Send(kept, DBOBJECT_IS_ERASED), 0);
    (void)child;

    Send(root, DBMASTERLIST_MARK_LIMIT);
    EXPECT_EQ(Mark(), 4);
    Send(root, DBMASTERLIST_UNDO);
    EXPECT_EQ(Mark(), 4);
}

TEST_F(CDbMasterList, PurgeSentToAPlainObjectCoversItsSubList)
{
    auto* owner = new TestNode(root, 'o', &deaths);
    // Makes two hidden undoable nodes in the same state, one inside owner and one directly under
    // the root. Only their place can decide which of them the purge takes.
    for (IMObject* parent : {static_cast<IMObject*>(owner), root}) {
        auto* n = new TestNode(parent, parent == root ? 'r' : 'i', &deaths);
        Send(n, DBOBJECT_SET_UNDOABLE, 1);
        Send(n, DBOBJECT_ERASE, 1);
    }
    Send(owner, DBMASTERLIST_PURGE);
    EXPECT_EQ(deaths, "i");
    EXPECT_EQ(Mark(), 1);  // the root's mark limit
    Send(root, DBMASTERLIST_UNDO);
    EXPECT_EQ(Mark(), 1);
}

TEST_F(CDbMasterList, ReleasedHiddenObjectThatIsHeldElsewhereLeavesTheChainForItsHolder)
{
    // Purge and a closed step give up the chain's reference. A held object is cut out, so that
    // no later walk meets it and releases its holder's reference as the chain's.
    struct HideCase {
        const char* name;
        void (*hideAndRelease)(IMObject* root, IMObject* n);
    };
    const HideCase cases[] = {
        {"purge", [](IMObject* root, IMObject* n) {
             // The node is hidden by an erase and the step is closed, so the purge finds it
             // hidden.
             Send(n, DBOBJECT_ERASE, 1);
             Send(root, DBMASTERLIST_MARK_UNDO);
             Send(root, DBMASTERLIST_PURGE);
         }},
        {"step closed after an undo", [](IMObject* root, IMObject*) {
             // The undo goes below the node's birth mark, and the next mark gives up what a redo
             // could have shown again.
             Send(root, DBMASTERLIST_UNDO);
             Send(root, DBMASTERLIST_MARK_UNDO);
         }},
    };
    for (const HideCase& c : cases) {
        SCOPED_TRACE(c.name);
        deaths.clear();
        Send(root, DBMASTERLIST_MARK_UNDO);
        TestNode* held = MakeUndoable('h');
        // The count is now 2, one for the chain and one for the test. Giving up the chain's share
        // must leave exactly 1.
        held->AddRef();
        c.hideAndRelease(root, held);
        EXPECT_EQ(deaths, "");
        EXPECT_EQ(held->RefCount(), 1);
        EXPECT_EQ(Send(held, DBOBJECT_PREV), 0);
        EXPECT_EQ(Send(held, DBOBJECT_PARENT), 0);
        // Walks the chain again. Were the node still linked, its last reference would be dropped
        // here and "h" would show too early.
        Send(root, DBMASTERLIST_PURGE);
        Send(root, DBMASTERLIST_MARK_UNDO);
        EXPECT_EQ(deaths, "");
        held->Release();
        EXPECT_EQ(deaths, "h");
    }
}

TEST_F(CDbMasterList, MarksStopBelowTheLivingDeathMark)
{
    // 0x10005 steps would run past 0xFFFF, the death mark of a living object. Visibility needs
    // mark < death, so at 0xFFFF living objects would count as dead; the mark therefore stays at
    // 0xFFFE.
    for (int i = 0; i < 0x10005; ++i)
        Send(root, DBMASTERLIST_MARK_UNDO);
    EXPECT_EQ(Mark(), 0xFFFE);
    TestNode* n = MakeUndoable('n');
    Send(root, DBMASTERLIST_MARK_UNDO);
    EXPECT_EQ(Send(n, DBOBJECT_IS_ERASED), 0);
    Send(root, DBMASTERLIST_PURGE);
    EXPECT_EQ(Mark(), 0xFFFE);
    EXPECT_EQ(deaths, "");
}

class CDbMasterListRelease : public GPFixture {
protected:
    SystemDouble sys;
    std::string deaths;
};

TEST_F(CDbMasterListRelease, ReleasingTheRootDestroysEachObjectOnceButNotThoseHeldElsewhere)
{
    // The double has to be in its slot before the first node is made, or that node's block would
    // not be counted.
    SetSlot(GP_SYSTEM, &sys);
    IMObject* root = DbMakeMasterList();
    auto* w = new TestNode(GPObj(GP_LIST_CONTROLS), 'w', &deaths);
    new TestNode(w, 'a', &deaths);
    auto* held = new TestNode(w, 'h', &deaths);
    new TestNode(held, 'x', &deaths);
    new TestNode(GPObj(GP_LIST_IMAGES), 'i', &deaths);
    auto* undoable = new TestNode(root, 'u', &deaths);
    Send(undoable, DBOBJECT_SET_UNDOABLE, 1);
    held->AddRef();
    // One block for each of the six test nodes; the root and its lists add none to the count.
    EXPECT_EQ(sys.LiveBlocks(), 6u);

    root->Release();
    // Sorting leaves the order of destruction open but still shows a label twice if a node were
    // destroyed twice.
    std::sort(deaths.begin(), deaths.end());
    EXPECT_EQ(deaths, "aiuw");
    for (unsigned int slot : {70u, 71u, 72u, 73u, 74u, 75u, 78u, 79u, 80u})
        EXPECT_EQ(GPObj(slot), nullptr) << slot;
    EXPECT_EQ(Render(held), "h(x)");  // detached with its own sub-list
    EXPECT_EQ(Send(held, DBOBJECT_PARENT), 0);
    EXPECT_EQ(Send(held, DBOBJECT_PREV), 0);
    EXPECT_EQ(held->RefCount(), 1);

    held->Release();
    std::sort(deaths.begin(), deaths.end());
    EXPECT_EQ(deaths, "ahiuwx");
    EXPECT_EQ(sys.LiveBlocks(), 0u);

    // A new root after the old one went starts afresh.
    IMObject* again = DbMakeMasterList();
    EXPECT_NE(GPObj(GP_LIST_CONTROLS), nullptr);
    again->Release();
}

} // namespace
