// Enumerators walking while the chain changes under them at random: objects are made, moved,
// cut out, held, erased, purged by the undo marks and released, sub-lists deleted. Run under
// AddressSanitizer this shows any touch of a freed object by the walks or the chain.

#include "CDbTestNodes.h"

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/IDbEnumObj.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>

namespace {

using namespace dbtest;

class CDbChurn : public RootFixture {
protected:
    void SetUp() override
    {
        RootFixture::SetUp();
        TestNode* r = Make(root);
        for (TestNode* parent : {r, Make(r), r, Make(r)})
            Make(parent);
        for (size_t i = 0; i < std::size(kOptions); ++i) {
            StartWalk(DbMakeEnumObjAll(), i);
            StartWalk(Obj(Send(r, DBOBJECT_GET_ENUM)), i);
        }
    }
    void TearDown() override
    {
        walks.clear();
        for (TestNode* n : held)
            ReleaseIfAlive(n);
        EXPECT_EQ(Render(root).find('^'), std::string::npos);  // the walks took their markers
        root->Release();
        // What is left was cut out of the chain and belongs to nobody.
        for (TestNode* n : std::vector<TestNode*>(live))
            ReleaseIfAlive(n);
        EXPECT_TRUE(live.empty());
        RootFixture::TearDown();
    }

    TestNode* Make(IMObject* parent)
    {
        auto* n = new TestNode(parent, 'n', &deaths);
        live.push_back(n);
        n->onDestroy = [this](TestNode* self) { std::erase(live, self); };
        return n;
    }
    bool Alive(IMObject* obj) const
    {
        return std::any_of(live.begin(), live.end(),
                           [obj](TestNode* n) { return static_cast<IMObject*>(n) == obj; });
    }
    void ReleaseIfAlive(TestNode* n)
    {
        if (Alive(n))
            n->Release();
    }
    bool Held(TestNode* n) const { return std::find(held.begin(), held.end(), n) != held.end(); }
    TestNode* Pick() { return live.empty() ? nullptr : live[rng() % live.size()]; }
    void StartWalk(IMObject* walk, size_t options)
    {
        for (unsigned int option : kOptions[options % std::size(kOptions)])
            Send(walk, option);
        walks.emplace_back(walk);
    }
    // Replaces a walk by one over obj's sub-list, or over the whole database.
    void ReplaceWalk(IMObject* walk)
    {
        size_t i = rng() % walks.size();
        walks.erase(walks.begin() + static_cast<std::ptrdiff_t>(i));
        StartWalk(walk ? walk : DbMakeEnumObjAll(), i);
    }

    // One random change; n and to are live objects or null.
    void Change(TestNode* n, TestNode* to)
    {
        static const unsigned int kMoves[] = {DBOBJECT_INS_BEFORE, DBOBJECT_INS_NEXT,
                                              DBOBJECT_INS_AFTER, DBOBJECT_APPEND,
                                              DBOBJECT_APPEND_SL};
        static const unsigned int kUndo[] = {DBMASTERLIST_MARK_UNDO, DBMASTERLIST_UNDO,
                                             DBMASTERLIST_REDO, DBMASTERLIST_FLIP,
                                             DBMASTERLIST_UNDO_AND_MARK, DBMASTERLIST_PURGE};
        IMObject* toEnd = to ? Obj(Send(to, DBOBJECT_GET_SL)) : nullptr;
        switch (rng() % 16) {
        case 0: case 1: case 2: case 3:
            Make(n ? static_cast<IMObject*>(n) : root);
            break;
        case 4:  // the owner gives its reference up (held objects would stay in the chain)
            if (n && !Held(n))
                n->Release();
            break;
        case 5:
            if (n)
                Send(n, DBOBJECT_DEL_SL);
            break;
        case 6: case 7:
            if (n && to)
                SendObj(n, kMoves[rng() % std::size(kMoves)], to);
            break;
        case 8:  // next to an end marker: into or out of a sub-list
            if (n && toEnd)
                SendObj(n, kMoves[rng() % 3], toEnd);
            break;
        case 9:
            if (n)
                Send(n, DBOBJECT_UNLINK);
            break;
        case 10:
            if (n) {
                n->AddRef();
                held.push_back(n);
            }
            break;
        case 11:
            if (!held.empty()) {
                TestNode* h = held[rng() % held.size()];
                held.erase(std::find(held.begin(), held.end(), h));
                ReleaseIfAlive(h);
            }
            break;
        case 12:
            if (n) {
                Send(n, rng() % 2 ? DBOBJECT_SET_SELECTED : DBOBJECT_SET_UNDOABLE, 1);
                Send(n, DBOBJECT_ERASE, rng() % 2);
            }
            break;
        case 13:
            Send(root, kUndo[rng() % std::size(kUndo)]);
            break;
        case 14:
            ReplaceWalk(n && toEnd ? DbMakeEnumObj(n, toEnd) : nullptr);
            break;
        default:
            ReplaceWalk(n ? Obj(Send(n, DBOBJECT_GET_ENUM)) : nullptr);
            break;
        }
    }

    static constexpr std::initializer_list<unsigned int> kOptions[] = {
        {},
        {DBENUMOBJ_ALL_LEVELS},
        {DBENUMOBJ_ALL_LEVELS, DBENUMOBJ_INCL_ERASED},
        {DBENUMOBJ_SELECTED_ONLY},
        {DBENUMOBJ_SELECTED_ONLY, DBENUMOBJ_ALL_LEVELS},
    };
    std::mt19937 rng{20240605};
    std::vector<TestNode*> live;  // every test node not yet destroyed
    std::vector<TestNode*> held;  // one entry per reference the test holds
    std::vector<Ref<IMObject>> walks;
};

TEST_F(CDbChurn, WalksReturnOnlyLivingObjectsAndTheChainStaysWhole)
{
    size_t returned = 0;
    for (int step = 0; step < 3000 && !HasFailure(); ++step) {
        SCOPED_TRACE(step);
        TestNode* n = Pick();
        Change(n, Pick());
        for (Ref<IMObject>& walk : walks) {
            IMObject* got = Obj(Send(walk.get(), DBENUMOBJ_NEXT));
            if (!got)
                Send(walk.get(), DBENUMOBJ_RESTART);
            else
                EXPECT_TRUE(Alive(got)) << "a walk returned a destroyed object";
            returned += got != nullptr;
        }
        Render(root);  // checks every link and parent field of the chain, scan markers too
    }
    EXPECT_GT(returned, 1000u);
}

} // namespace
