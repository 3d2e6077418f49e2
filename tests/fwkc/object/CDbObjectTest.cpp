// The database node: navigation, flags, searches, sending over children, attributes and the
// stored text form.

#include "CDbTestNodes.h"

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/IAtrMgr.h"
#include "fwkc/sdk/IDbMasterList.h"
#include "fwkc/sdk/IStr.h"

#include <gtest/gtest.h>

namespace {

using namespace dbtest;

// A small tree without a root: p(a(x,y),b,c).
class CDbObjectTree : public GPFixture {
protected:
    // Each node goes to the end of its parent's sub-list, so the order of construction fixes the
    // shape. The chain then runs p, a, x, y, a's end marker, b, c, p's end marker.
    void SetUp() override
    {
        GPFixture::SetUp();
        p = new TestNode(nullptr, 'p', &deaths);
        a = new TestNode(p, 'a', &deaths);
        x = new TestNode(a, 'x', &deaths);
        y = new TestNode(a, 'y', &deaths);
        b = new TestNode(p, 'b', &deaths);
        c = new TestNode(p, 'c', &deaths);
        ASSERT_EQ(Render(p), "p(a(x,y),b,c)");
    }
    // Releasing p takes along whatever is still in its block. A test that cuts a node out has to
    // put it back or release it itself.
    void TearDown() override
    {
        p->Release();
        GPFixture::TearDown();
    }
    // DBOBJECT_GET_SL answers with the end marker that closes the sub-list, or null for a node
    // that has no sub-list.
    IMObject* EndOf(IMObject* obj) { return Obj(Send(obj, DBOBJECT_GET_SL)); }

    std::string deaths;
    TestNode* p = nullptr;
    TestNode *a = nullptr, *x = nullptr, *y = nullptr, *b = nullptr, *c = nullptr;
};

TEST_F(CDbObjectTree, NewChildIsLastAndNavigationFollowsTheBlocks)
{
    EXPECT_EQ(Obj(Send(p, DBOBJECT_LAST_MAIN_SL)), c);
    EXPECT_EQ(Obj(Send(c, DBOBJECT_NEXT_MAIN)), EndOf(p));
    EXPECT_EQ(Obj(Send(p, DBOBJECT_FIRST_SL)), a);
    // NEXT_MAIN steps over a's whole block to its sibling, while NEXT moves one link along the
    // chain and so enters the block.
    EXPECT_EQ(Obj(Send(a, DBOBJECT_NEXT_MAIN)), b);
    EXPECT_EQ(Obj(Send(a, DBOBJECT_NEXT)), x);
    EXPECT_EQ(Send(a, DBOBJECT_PRIOR_MAIN), 0);          // first child
    EXPECT_EQ(Obj(Send(b, DBOBJECT_PRIOR_MAIN)), a);     // not a's end marker
    EXPECT_EQ(Obj(Send(p, DBOBJECT_LAST_SL)), c);
    // With c and b out, the last link before p's end marker is a's end marker, so the two "last"
    // messages give different answers.
    SendObj(c, DBOBJECT_UNLINK, nullptr);
    SendObj(b, DBOBJECT_UNLINK, nullptr);
    EXPECT_EQ(Obj(Send(p, DBOBJECT_LAST_SL)), EndOf(a));  // in chain order
    EXPECT_EQ(Obj(Send(p, DBOBJECT_LAST_MAIN_SL)), a);    // the direct child
    // Inserting after a means after its whole block, not between a and x. Putting both nodes back
    // also lets TearDown release them with p.
    SendObj(b, DBOBJECT_INS_AFTER, a);
    SendObj(c, DBOBJECT_INS_AFTER, b);
    EXPECT_EQ(Render(p), "p(a(x,y),b,c)");
}

TEST_F(CDbObjectTree, SubListEntriesCountGrandchildrenAndNestedEndMarkers)
{
    // The index counts links of the chain. Index 3 is a's end marker, and index 6, where p's own
    // end marker stands, already gives null.
    IMObject* expected[] = {a, x, y, EndOf(a), b, c, nullptr, nullptr};
    for (uintptr_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(Obj(Send(p, DBOBJECT_GET_SL_ENT, i)), expected[i]) << "index " << i;
    EXPECT_EQ(Send(b, DBOBJECT_GET_SL_ENT, 0), 0);  // no end marker
}

TEST_F(CDbObjectTree, EmptyAndAbsentSubLists)
{
    for (unsigned int msg : {DBOBJECT_FIRST_SL, DBOBJECT_LAST_SL, DBOBJECT_LAST_MAIN_SL,
                             DBOBJECT_HAS_SL, DBOBJECT_GET_SL})
        EXPECT_EQ(Send(b, msg), 0) << std::hex << msg;
    EXPECT_EQ(Send(b, DBOBJECT_SL_EMPTY), 1);

    // Gives b an end marker and nothing else. From here only DBOBJECT_GET_SL tells an empty
    // sub-list from an absent one, which Render shows as "b()" against "b".
    Send(b, DBOBJECT_NEED_SL);
    EXPECT_NE(Send(b, DBOBJECT_GET_SL), 0);
    for (unsigned int msg : {DBOBJECT_FIRST_SL, DBOBJECT_LAST_SL, DBOBJECT_HAS_SL})
        EXPECT_EQ(Send(b, msg), 0) << std::hex << msg;
    EXPECT_EQ(Send(b, DBOBJECT_SL_EMPTY), 1);
    EXPECT_EQ(Render(p), "p(a(x,y),b(),c)");
    EXPECT_EQ(Send(a, DBOBJECT_HAS_SL), 1);
    EXPECT_EQ(Send(a, DBOBJECT_SL_EMPTY), 0);
}

TEST_F(CDbObjectTree, AncestryStopsAtMissingParent)
{
    EXPECT_EQ(SendObj(x, DBOBJECT_IS_CHILD_OF, p), 1);
    EXPECT_EQ(SendObj(x, DBOBJECT_IS_CHILD_OF, a), 1);
    EXPECT_EQ(SendObj(x, DBOBJECT_IS_CHILD_OF, b), 0);
    EXPECT_EQ(SendObj(p, DBOBJECT_IS_CHILD_OF, a), 0);

    p->answers[OBJ_TYPE_CODE] = 0x30005;
    // The second value is a mask: 0x30005 & 0xffff0000 is 0x30000, so p matches. The nearer parent
    // a has the default code 0x10000 and is passed over.
    MSGS_DbFindType window{0x30000, 0xffff0000};
    EXPECT_EQ(Obj(x->Msg(DBOBJECT_FIND_PARENT, &window)), p);
    MSGS_DbFindType none{0x40000, 0xffff0000};
    EXPECT_EQ(x->Msg(DBOBJECT_FIND_PARENT, &none), 0);
}

TEST_F(CDbObjectTree, StaleParentsThatFormACircleDoNotHangTheAncestryWalk)
{
    // b is cut out keeping its parent field p; then p is placed under b.
    Send(b, DBOBJECT_NEED_SL);
    SendObj(b, DBOBJECT_UNLINK, nullptr);
    auto* q = new TestNode(nullptr, 'q', &deaths);
    // Passing through q gives p a parent to lose, and q then serves as a target that the circle
    // does not contain.
    SendObj(q, DBOBJECT_APPEND, p);  // p's parent is q now
    SendObj(q, DBOBJECT_UNLINK, nullptr);
    SendObj(p, DBOBJECT_INS_NEXT, b);  // into b's sub-list: p's parent b, b's parent p
    // The walk goes from a to p, to b and back to p without meeting q. It has to notice the circle
    // and answer 0.
    EXPECT_EQ(SendObj(a, DBOBJECT_IS_CHILD_OF, q), 0);
    MSGS_DbFindType none{0x40000, 0xffff0000};
    EXPECT_EQ(a->Msg(DBOBJECT_FIND_PARENT, &none), 0);
    // p must leave b's sub-list first, or releasing b would take p along and TearDown would
    // release it again. b and q no longer hang under p, so they are released here.
    SendObj(p, DBOBJECT_UNLINK, nullptr);
    b->Release();
    q->Release();
}

TEST_F(CDbObjectTree, FindChildSearchesTheWholeSubListInChainOrder)
{
    EXPECT_EQ(Obj(Send(p, DBOBJECT_FIND_CHILD_ID, 'y')), y);  // a grandchild
    EXPECT_EQ(Obj(Send(p, DBOBJECT_FIND_CHILD_ID, 'c')), c);
    EXPECT_EQ(Send(p, DBOBJECT_FIND_CHILD_ID, 'q'), 0);
    EXPECT_EQ(Send(b, DBOBJECT_FIND_CHILD_ID, 'b'), 0);       // no sub-list

    y->answers[OBJ_TYPE_CODE] = 0x30007;
    c->answers[OBJ_TYPE_CODE] = 0x30007;
    // A full mask asks for the exact code. Both y and c have it, and y wins because a's block
    // comes before c in the chain.
    MSGS_DbFindType code{0x30007, 0xffffffff};
    EXPECT_EQ(Obj(p->Msg(DBOBJECT_FIND_CHILD, &code)), y);
    // End markers take part in a search by type too; the first one inside p's block is the one
    // that closes a.
    MSGS_DbFindType endMarker{DBTYPE_SL_MARKER, 0xffffffff};
    EXPECT_EQ(Obj(p->Msg(DBOBJECT_FIND_CHILD, &endMarker)), EndOf(a));

    // Only p gets the flag. y itself is not erased, yet it can no longer be found through p.
    Send(p, DBOBJECT_SET_ERASED, 1);  // an erased owner hides its children from searches
    EXPECT_EQ(Send(p, DBOBJECT_FIND_CHILD_ID, 'y'), 0);
    EXPECT_EQ(p->Msg(DBOBJECT_FIND_CHILD, &code), 0);
}

TEST_F(CDbObjectTree, SendAllReachesEveryObjectOfTheSubListOnce)
{
    // A flag is used as the message because end markers keep no record of what they receive, but
    // their flag word can be read afterwards.
    MSGS_DbSendMsg mark{DBOBJECT_SET_BIT9, MsgParam(1)};
    p->Msg(DBOBJECT_SEND_ALL, &mark);
    std::string reached;
    for (IMObject* o = Obj(Send(p, DBOBJECT_NEXT)); o != EndOf(p); o = Obj(Send(o, DBOBJECT_NEXT)))
        reached += Send(o, DBOBJECT_GET_BIT9) ? Label(o) : "_";
    EXPECT_EQ(reached, "axy?bc");  // ? is a's end marker
    // The owner and the marker that closes its sub-list are the bounds of the send, not receivers.
    EXPECT_EQ(Send(p, DBOBJECT_GET_BIT9), 0);
    EXPECT_EQ(Send(EndOf(p), DBOBJECT_GET_BIT9), 0);
    // The flag would look the same after two deliveries, so the recorded messages are counted as
    // well.
    for (TestNode* n : {a, x, y, b, c})
        EXPECT_EQ(n->CountOf(DBOBJECT_SET_BIT9), 1u) << n->label;
}

TEST_F(CDbObjectTree, SendAllGoesOnWhenReceiversReleaseThemselves)
{
    // Each receiver leaves the chain while the send is still walking it. The send must find its
    // way on after a has gone together with x and y, which would have come next.
    MSGS_DbSendMsg die{TestNode::kReleaseYourself, nullptr};
    p->Msg(DBOBJECT_SEND_ALL, &die);
    EXPECT_EQ(deaths, "axybc");  // a took its children x and y along
    EXPECT_EQ(Render(p), "p()");
}

TEST_F(CDbObjectTree, DestructorMaySendToItsOwnChildren)
{
    int told = 0;
    // Returns nonzero only for 0x7003, counting it on the way. Other messages give 0 and go on to
    // the node's normal handling.
    for (TestNode* n : {x, y})
        n->onMsg = [&told](unsigned int msg, void*) -> MRESULT { return msg == 0x7003 && ++told; };
    // The hook runs at the start of TestNode's destructor, before the base destructor gives up the
    // sub-list, so x and y are still there to be told.
    a->onDestroy = [](TestNode* self) {
        MSGS_DbSendMsg closing{0x7003, nullptr};
        self->Msg(DBOBJECT_SEND_ALL, &closing);
    };
    a->Release();
    EXPECT_EQ(told, 2);
    EXPECT_EQ(deaths, "axy");
}

TEST_F(CDbObjectTree, SendAtrMsgStopsAtTheFirstNonzeroAnswer)
{
    b->answers[0x7001] = 5;
    c->answers[0x7001] = 6;
    // a is asked first and answers 0, then b answers 5 and ends the send before c.
    MSGS_DbSendAtrMsg all{0, 0x7001, nullptr};
    EXPECT_EQ(p->Msg(DBOBJECT_SEND_ATR_MSG, &all), 5);
    EXPECT_EQ(a->CountOf(0x7001), 1u);
    EXPECT_EQ(x->CountOf(0x7001), 0u);  // direct children only
    EXPECT_EQ(c->CountOf(0x7001), 0u);

    // Now c is the only child of the event kind, so its 6 comes back and b's count stays at 1 from
    // the first send.
    c->SetAtrKind(DBATR_EVENT);
    MSGS_DbSendAtrMsg events{DBATR_EVENT, 0x7001, nullptr};
    EXPECT_EQ(p->Msg(DBOBJECT_SEND_ATR_MSG, &events), 6);
    EXPECT_EQ(b->CountOf(0x7001), 1u);
}

TEST_F(CDbObjectTree, AttributesAreFoundAfterAGivenChild)
{
    auto* e1 = new TestNode(p, '1', &deaths);
    auto* e2 = new TestNode(p, '2', &deaths);
    auto* t = new TestNode(p, 't', &deaths);
    e1->SetAtrKind(DBATR_EVENT);
    e2->SetAtrKind(DBATR_EVENT);
    t->SetAtrKind(DBATR_TAG_ALT);
    // Both events share type 7 and differ only in their id, so a search by type has to rely on the
    // starting child and a search by id on the id.
    e1->answers = {{ATRMGR_GET_EVENT_TYPE, 7}, {ATRMGR_GET_EVENT_ID, 100}};
    e2->answers = {{ATRMGR_GET_EVENT_TYPE, 7}, {ATRMGR_GET_EVENT_ID, 200}};
    EXPECT_EQ(Send(p, DBOBJECT_GET_ATR_KIND), 0);
    EXPECT_EQ(Send(e1, DBOBJECT_GET_ATR_KIND_ALT), DBATR_EVENT);

    MSGS_DbFindAtr atr{DBATR_EVENT, nullptr};
    EXPECT_EQ(Obj(p->Msg(DBOBJECT_FIND_ATTRIBUTE, &atr)), e1);
    atr.after = e1;
    EXPECT_EQ(Obj(p->Msg(DBOBJECT_FIND_ATTRIBUTE, &atr)), e2);
    // A starting child outside the direct children gives no result; the search does not fall back
    // to the beginning.
    atr.after = x;  // not a direct child
    EXPECT_EQ(p->Msg(DBOBJECT_FIND_ATTRIBUTE, &atr), 0);

    MSGS_DbFindEvent ev{7, e1};
    EXPECT_EQ(Obj(p->Msg(DBOBJECT_FIND_EVENT, &ev)), e2);
    // With no starting child the search meets e1 first. Its type fits but its id is 100, so it
    // goes on to e2 with 200.
    MSGS_DbFindEventId evId{7, nullptr, 200};
    EXPECT_EQ(Obj(p->Msg(DBOBJECT_FIND_EVENT_ID, &evId)), e2);
    evId.id = 300;
    EXPECT_EQ(p->Msg(DBOBJECT_FIND_EVENT_ID, &evId), 0);

    // The message is compared before q is read, because param points to a MSGS_AtrMatchTag only
    // for ATRMGR_MATCH_TAG.
    t->onMsg = [](unsigned int msg, void* param) -> MRESULT {
        auto* q = static_cast<MSGS_AtrMatchTag*>(param);
        return msg == ATRMGR_MATCH_TAG && std::wstring(q->tag) == L"toolbar"
            && std::wstring(q->name) == L"Main";
    };
    MSGS_DbFindTag tag{L"toolbar", L"Main", nullptr};
    EXPECT_EQ(Obj(p->Msg(DBOBJECT_FIND_TAG, &tag)), t);
    tag.after = t;
    EXPECT_EQ(p->Msg(DBOBJECT_FIND_TAG, &tag), 0);
    MSGS_DbFindTag other{L"menu", L"Main", nullptr};
    EXPECT_EQ(p->Msg(DBOBJECT_FIND_TAG, &other), 0);
    // Takes just the name as its parameter and finds what the search for the tag "toolbar" found
    // above.
    EXPECT_EQ(Obj(Send(p, DBOBJECT_FIND_TOOLBAR, reinterpret_cast<uintptr_t>(L"Main"))), t);
    EXPECT_EQ(Send(p, DBOBJECT_FIND_TOOLBAR, reinterpret_cast<uintptr_t>(L"Edit")), 0);
    EXPECT_EQ(e1->CountOf(ATRMGR_MATCH_TAG), 0u);  // only tagged kinds are asked

    // Removes both event children, not just the first. t is of another kind and stays.
    Send(p, DBOBJECT_DEL_ATTRIBUTE, DBATR_EVENT);
    EXPECT_EQ(deaths, "12");
    EXPECT_EQ(Render(p), "p(a(x,y),b,c,t)");
}

TEST_F(CDbObjectTree, HasContentsCountsOnlyVisibleOrdinaryChildren)
{
    EXPECT_EQ(Send(p, DBOBJECT_ASK_HAS_CONTENTS), 1);
    // The direct children are ruled out one by one: a and b as erased, c as an attribute.
    for (TestNode* n : {a, b})
        Send(n, DBOBJECT_SET_ERASED, 1);
    c->SetAtrKind(DBATR_TAG);
    EXPECT_EQ(Send(p, DBOBJECT_ASK_HAS_CONTENTS), 0);  // x and y are not direct children
}

using CDbObjectNode = GPFixture;

TEST_F(CDbObjectNode, FlagWordBitsHaveTheirGetAndSetIds)
{
    struct FlagCase {
        unsigned int get, set, clear;  // clear 0: the set id takes a flag
        int bit;
    };
    // Bit 8 has no row, because its set message changes a second bit and would fail the comparison
    // of the whole word.
    const FlagCase cases[] = {
        {DBOBJECT_IS_ERASED, DBOBJECT_SET_ERASED, 0, 0},
        {DBOBJECT_IS_SELECTED, DBOBJECT_SET_SELECTED, 0, 1},
        {DBOBJECT_GET_BIT2, DBOBJECT_SET_BIT2, 0, 2},
        {DBOBJECT_IS_UNDOABLE, DBOBJECT_SET_UNDOABLE, 0, 3},
        {DBOBJECT_IS_NO_UNDO_NOTIFY, DBOBJECT_SET_NO_UNDO_NOTIFY, 0, 4},
        {DBOBJECT_GET_BIT5, DBOBJECT_SET_BIT5, 0, 5},
        {DBOBJECT_GET_BIT6, DBOBJECT_SET_BIT6, DBOBJECT_CLEAR_BIT6, 6},
        {DBOBJECT_GET_BIT7, DBOBJECT_SET_BIT7, DBOBJECT_CLEAR_BIT7, 7},
        {DBOBJECT_GET_BIT9, DBOBJECT_SET_BIT9, 0, 9},
        {DBOBJECT_GET_BIT10, DBOBJECT_SET_BIT10, 0, 10},
        {DBOBJECT_GET_BIT11, DBOBJECT_SET_BIT11, 0, 11},
        {DBOBJECT_GET_BIT12, DBOBJECT_SET_BIT12, 0, 12},
    };
    Ref<IDbObject> obj(DbMakeSLMarker());
    // This is the address of the live flag word, so *word shows the effect of each later message
    // without asking again.
    auto* word = reinterpret_cast<uint16_t*>(Send(obj.get(), DBOBJECT_FLAGS_PTR));
    ASSERT_NE(word, nullptr);
    EXPECT_EQ(*word, 0);
    for (const FlagCase& f : cases) {
        SCOPED_TRACE(f.bit);
        Send(obj.get(), f.set, 1);
        EXPECT_EQ(Send(obj.get(), f.get), 1);
        // Compares the whole word and not just the one bit, so a message that also touched a
        // neighbour would fail.
        EXPECT_EQ(*word, 1u << f.bit);
        Send(obj.get(), f.clear ? f.clear : f.set, 0);
        EXPECT_EQ(Send(obj.get(), f.get), 0);
        EXPECT_EQ(*word, 0);
    }
    // Bit 10 is set even though bit 8 was already clear. The word goes from 0 to 0x400 here, and
    // to 0x500 after the next message.
    Send(obj.get(), DBOBJECT_SET_BIT8, 0);  // bit 8 cleared, and bit 10 records the setting
    EXPECT_EQ(*word, 1u << 10);
    Send(obj.get(), DBOBJECT_SET_BIT8, 1);
    EXPECT_EQ(Send(obj.get(), DBOBJECT_GET_BIT8), 1);
    EXPECT_EQ(*word, (1u << 8) | (1u << 10));
}

TEST_F(CDbObjectNode, TypeCodesIdsAndUnansweredIds)
{
    Ref<IDbObject> end(DbMakeSLMarker());
    Ref<IDbObject> scan(DbMakeScanMarker());
    Ref<IDbObject> list(DbMakeList(nullptr, 0x20042, L"Things"));
    EXPECT_EQ(Send(end.get(), OBJ_TYPE_CODE), DBTYPE_SL_MARKER);
    EXPECT_EQ(Send(scan.get(), OBJ_TYPE_CODE), DBTYPE_SCAN_MARKER);
    EXPECT_EQ(Send(list.get(), OBJ_TYPE_CODE), DBTYPE_PLAIN);
    // A list's type doubles as its id, while its type code stays that of a plain object.
    EXPECT_EQ(Send(list.get(), DBOBJECT_GET_LIST_TYPE), 0x20042);
    EXPECT_EQ(Send(list.get(), DBOBJECT_GET_ID), 0x20042);
    EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(Send(list.get(), DBOBJECT_GET_LIST_NAME))),
              L"Things");
    EXPECT_EQ(Render(list.get()), "Things()");  // made with its sub-list

    Send(end.get(), DBOBJECT_SET_ID, 77);
    EXPECT_EQ(Send(end.get(), DBOBJECT_GET_ID), 77);
    // These must answer 0, not something arbitrary, since callers test for it: Label takes a
    // nonzero DBOBJECT_GET_LIST_NAME for a pointer to text.
    for (unsigned int msg : {0x0108u, DBOBJECT_GET_LIST_TYPE, DBOBJECT_GET_LIST_NAME, 0x0147u,
                             0x014bu, 0x0163u, 0x016au, DBOBJECT_ENUM_CHECK,
                             DBOBJECT_ENUM_DESCEND, DBOBJECT_ENUM_ALLOW_DESCENT, 0x0170u,
                             DBMASTERLIST_GET_MARK, OBJ_COPY})
        EXPECT_EQ(Send(end.get(), msg), 0) << std::hex << msg;
}

TEST_F(CDbObjectNode, TextIsStoredAsSixteenBitUnits)
{
    Ref<IStr> s(MakeStr(L"Ab\u00e9"));
    // Three characters and the terminating zero make four units of two bytes.
    EXPECT_EQ(CDbObject::SizeText(s.get()), 8u);
    unsigned char block[10];
    // The filler shows a write past the end: the byte after the eight stored ones must still be
    // 0xee.
    std::fill(std::begin(block), std::end(block), 0xee);
    unsigned char* pos = block;
    CDbObject::SaveText(&pos, s.get());
    EXPECT_EQ(pos, block + 8);
    const unsigned char expected[] = {'A', 0, 'b', 0, 0xe9, 0, 0, 0, 0xee};
    EXPECT_TRUE(std::equal(std::begin(expected), std::end(expected), block));

    // The old text is longer than the new one, so a load that did not replace it completely would
    // leave a tail.
    Ref<IStr> back(MakeStr(L"old text"));
    // SaveText moved pos past the text, so it has to go back to the start before loading.
    pos = block;
    CDbObject::LoadText(&pos, back.get());
    EXPECT_EQ(pos, block + 8);
    EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(Send(back.get(), STR_GET_TEXT_W))),
              L"Ab\u00e9");
}

class CDbObjectMarks : public RootFixture {};

TEST_F(CDbObjectMarks, BirthMarkIsTheRootMarkAndEraseSetsTheDeathMark)
{
    auto* owner = new TestNode(root, 'o', &deaths);  // made at mark 0
    Send(root, DBMASTERLIST_MARK_UNDO);
    auto* seen = new TestNode(owner, 's', &deaths);
    auto* gone = new TestNode(owner, 'g', &deaths);
    // Starts with junk in both fields, so that the checks can pass only if the message writes
    // them.
    MSGS_DbOTime t{0xdead, 0xbeef};
    seen->Msg(DBOBJECT_OTIME, &t);
    EXPECT_EQ(t.birthMark, 1u);
    EXPECT_EQ(t.zero, 0u);
    SendObj(owner, DBOBJECT_MOVE_TO_FIRST, nullptr);
    owner->Msg(DBOBJECT_OTIME, &t);
    EXPECT_EQ(t.birthMark, 0u);  // a move at a later mark keeps the birth mark 0

    // Visible at a mark while birth <= mark < death: SEND_IMMEDIATE reaches only those.
    Send(gone, DBOBJECT_ERASE, 1);
    EXPECT_EQ(Send(gone, DBOBJECT_IS_ERASED), 1);
    MSGS_DbSendMsg ping{0x7002, nullptr};
    // At mark 1 seen passes with 1 <= 1 and no death yet. gone has birth 1 and death 1, and 1 < 1
    // fails.
    owner->Msg(DBOBJECT_SEND_IMMEDIATE, &ping);
    EXPECT_EQ(seen->CountOf(0x7002), 1u);
    EXPECT_EQ(gone->CountOf(0x7002), 0u);  // died at mark 1
    // Takes the erase back, so gone is visible at mark 1 again and receives the second ping only.
    Send(gone, DBOBJECT_ERASE, 0);
    EXPECT_EQ(Send(gone, DBOBJECT_IS_ERASED), 0);
    owner->Msg(DBOBJECT_SEND_IMMEDIATE, &ping);
    EXPECT_EQ(gone->CountOf(0x7002), 1u);
}

class CDbObjectBirth : public GPFixture {
protected:
    std::string deaths;
};

TEST_F(CDbObjectBirth, ObjectMadeBeforeTheRootIsStampedWhenFirstPlaced)
{
    // There is no root yet and so no mark to take a birth mark from.
    auto* early = new TestNode(nullptr, 'e', &deaths);
    IMObject* root = DbMakeMasterList();
    Send(root, DBMASTERLIST_MARK_UNDO);
    Send(root, DBMASTERLIST_MARK_UNDO);
    // The first placing happens at mark 2, which becomes the birth mark. The move at mark 3 below
    // must not stamp the node again.
    SendObj(root, DBOBJECT_APPEND, early);
    Send(root, DBMASTERLIST_MARK_UNDO);
    SendObj(early, DBOBJECT_MOVE_TO_FIRST, nullptr);
    MSGS_DbOTime t{};
    early->Msg(DBOBJECT_OTIME, &t);
    EXPECT_EQ(t.birthMark, 2u);
    // The root's chain holds the only reference to the appended node, so it goes with the root.
    root->Release();
    EXPECT_EQ(deaths, "e");
}

} // namespace
