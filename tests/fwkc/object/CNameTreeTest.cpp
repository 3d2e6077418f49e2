/*
 * Exercises the name tree, which keeps names in sorted order without regard to the case of A to Z
 * and pairs each with an object pointer. Indexes are positions in that order, so they shift as
 * names come and go. Plain trees merely store the pointers, which lets tests use small numbers in
 * their place, while owning trees release the objects that leave them, seen here through a shared
 * count of live objects. Tests talk to the tree by message, except one that calls the search
 * directly to see where a missing name would go.
 */
#include "fwkc/object/CNameTree.h"
#include "fwkc/object/Ref.h"
#include "tests/support/GPFixture.h"
#include "tests/support/SystemDouble.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Counts the live objects of its kind, and answers OBJ_COPY with a new one.
class Counted : public IMObject {
public:
    explicit Counted(int* alive)
        : m_alive(alive)
    {
        ++*m_alive;
    }
    ~Counted() override { --*m_alive; }
    MRESULT Msg(unsigned int msg, void* param) override
    {
        // The copy counts on the same counter, so originals and copies add up to one total.
        return msg == OBJ_COPY ? reinterpret_cast<MRESULT>(new Counted(m_alive))
                               : IMObject::Msg(msg, param);
    }

private:
    // Points at a local of the test, which must outlive the objects. The tests therefore declare
    // the counter before the trees, which are destroyed first.
    int* m_alive;
};

// Makes a recognisable pointer that must never be followed. It suits only plain trees, since an
// owning tree would try to release it.
IMObject* Obj(uintptr_t n)
{
    return reinterpret_cast<IMObject*>(n);
}

class CNameTreeTest : public GPFixture {
protected:
    void SetUp() override
    {
        GPFixture::SetUp();
        SetSlot(GP_SYSTEM, &sys);
    }
    void TearDown() override
    {
        EXPECT_EQ(sys.LiveBlocks(), 0u);
        GPFixture::TearDown();
    }

    // Answers -1 for a null name and 0 for a new one. For a name already there, a plain tree hands
    // back the object it replaced, while an owning tree answers 0.
    static MRESULT Define(IMObject* tree, const wchar_t* name, IMObject* obj)
    {
        MSGS_NlDefine rec { name, obj };
        return tree->Msg(NL_DEFINE, &rec);
    }
    static std::vector<std::wstring> Names(IMObject* tree)
    {
        std::vector<std::wstring> names;
        // Runs until the first index without a name. The comparison with NL_COUNT then catches a
        // tree that stops answering too early or too late.
        for (uintptr_t i = 0;; ++i) {
            auto* name = reinterpret_cast<const wchar_t*>(tree->Msg(NL_IX_NAME, MsgParam(i)));
            if (!name)
                break;
            names.emplace_back(name);
        }
        EXPECT_EQ(static_cast<MRESULT>(names.size()), tree->Msg(NL_COUNT, nullptr));
        return names;
    }

    SystemDouble sys;
};

TEST_F(CNameTreeTest, KeepsNamesSortedWithOnlyAToZFolded)
{
    // The expected lists also fix the spelling: in the third case "B" meets "b", so the tree keeps
    // one entry, spelt as first defined. The accented letter in the last case is not folded and
    // sorts by its code, after "e2".
    struct Case {
        std::vector<const wchar_t*> defined;
        std::vector<std::wstring> sorted;
    } cases[] = {
        { { L"beta", L"Alpha", L"gamma" }, { L"Alpha", L"beta", L"gamma" } },
        // '_' lies between 'Z' and 'a': folded, "_x" sorts after "zed".
        { { L"_x", L"zed", L"Zebra", L"a" }, { L"a", L"Zebra", L"zed", L"_x" } },
        { { L"b", L"", L"ab", L"a", L"B" }, { L"", L"a", L"ab", L"b" } },
        { { L"\u00e9", L"E", L"e2" }, { L"E", L"e2", L"\u00e9" } },
    };
    for (const Case& c : cases) {
        Ref<INameTree> tree(MakeNameTree());
        for (size_t i = 0; i < c.defined.size(); ++i)
            Define(tree.get(), c.defined[i], Obj(i + 1));
        EXPECT_EQ(Names(tree.get()), c.sorted);
    }
}

TEST_F(CNameTreeTest, BinarySearchFindsAndPlacesEveryName)
{
    // Trees of 0 to 9 names "b", "d", "f", ...; every probe "a" to "t" is found at its index or
    // placed at the index where it belongs, and defining it there keeps the order.
    for (int n = 0; n <= 9; ++n) {
        std::vector<std::wstring> names;
        // Every other letter is taken, so there is a free probe before, between and after the
        // names. With n = 3 the tree holds b, d and f.
        for (int i = 0; i < n; ++i)
            names.push_back(std::wstring(1, wchar_t(L'b' + 2 * i)));
        for (wchar_t probe = L'a'; probe <= L't'; ++probe) {
            SCOPED_TRACE(testing::Message() << n << " names, probe " << char(probe));
            Ref<CNameTree> tree(CNameTree::Create(false));
            for (const std::wstring& name : names)
                Define(tree.get(), name.c_str(), Obj(1));
            std::wstring wanted(1, probe);
            std::wstring upper(1, wchar_t(probe - L'a' + L'A'));
            // The expected index comes from the standard library on the lower-case names, while
            // the tree is searched with the upper-case probe, so folding is tested along with
            // position.
            auto at = std::lower_bound(names.begin(), names.end(), wanted);
            auto index = static_cast<uint32_t>(at - names.begin());
            bool present = at != names.end() && *at == wanted;

            uint32_t found = tree->Search(upper.c_str());
            if (present) {
                EXPECT_EQ(found, index);
                EXPECT_EQ(tree->Msg(NL_GET_NAME_IDX, upper.data()), index);
            } else {
                // For a missing name the search answers with a neighbour and a side, and both ways
                // of naming the same gap are accepted. With b, d and f, the probe c belongs at
                // index 1, so before entry 1 or after entry 0 will do. At index 0 there is no
                // entry to come after.
                EXPECT_TRUE(found == CNameTree::kBefore + index
                    || (index > 0 && found == CNameTree::kAfter + index - 1))
                    << std::hex << found;
                EXPECT_EQ(tree->Msg(NL_GET_NAME_IDX, upper.data()), -1);
                EXPECT_EQ(Define(tree.get(), wanted.c_str(), Obj(2)), 0);
                std::vector<std::wstring> expected = names;
                expected.insert(expected.begin() + index, wanted);
                EXPECT_EQ(Names(tree.get()), expected);
                // The others hold object 1, so a 2 at this index shows that the new name brought
                // its own object along.
                EXPECT_EQ(tree->Msg(NL_IX_OBJECT, MsgParam(index)), 2);
            }
        }
    }
}

TEST_F(CNameTreeTest, LooksUpByNameObjectAndIndex)
{
    Ref<INameTree> tree(MakeNameTree());
    EXPECT_EQ(tree->Msg(NL_QUERY, nullptr), 1);
    EXPECT_EQ(tree->Msg(NL_GET_NAME_IDX, const_cast<wchar_t*>(L"x")), -1);
    Define(tree.get(), L"beta", Obj(2));
    Define(tree.get(), L"Alpha", Obj(1));
    EXPECT_EQ(tree->Msg(NL_OBJECT, const_cast<wchar_t*>(L"ALPHA")), 1);
    EXPECT_EQ(tree->Msg(NL_OBJECT, const_cast<wchar_t*>(L"gamma")), 0);
    EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(tree->Msg(NL_NAME, Obj(2)))), L"beta");
    EXPECT_EQ(tree->Msg(NL_NAME, Obj(9)), 0);
    // "beta" was defined first but sits at index 1, since "Alpha" sorts before it.
    EXPECT_EQ(tree->Msg(NL_GET_OBJ_IDX, Obj(2)), 1);
    EXPECT_EQ(tree->Msg(NL_GET_OBJ_IDX, Obj(9)), -1);
    EXPECT_EQ(tree->Msg(NL_IX_OBJECT, MsgParam(2)), 0);
    EXPECT_EQ(tree->Msg(NL_IX_NAME, MsgParam(2)), 0);
    EXPECT_EQ(Define(tree.get(), nullptr, Obj(3)), -1);
    EXPECT_EQ(Define(tree.get(), L"BETA", Obj(4)), 2); // replaced: the old object comes back
    EXPECT_EQ(tree->Msg(NL_COUNT, nullptr), 2);
    // Index 0 is "Alpha" and answers with its old object, 1. Index 2 is one past the last entry
    // and answers -1.
    MSGS_NlIxReplaceObj replace { 0, Obj(5) }, outside { 2, Obj(6) };
    EXPECT_EQ(tree->Msg(NL_IX_REPLACE_OBJ, &replace), 1);
    EXPECT_EQ(tree->Msg(NL_IX_REPLACE_OBJ, &outside), -1);
    EXPECT_EQ(tree->Msg(NL_OBJECT, const_cast<wchar_t*>(L"alpha")), 5);
}

TEST_F(CNameTreeTest, RemovingANameKeepsTheOthersFindable)
{
    // Takes out the first, middle and last entry in turn. The names are defined in sorted order,
    // so i is both the order of definition and the index.
    for (uintptr_t removed = 0; removed < 3; ++removed) {
        Ref<INameTree> tree(MakeNameTree());
        const wchar_t* names[] = { L"first", L"second", L"third" };
        for (uintptr_t i = 0; i < 3; ++i)
            Define(tree.get(), names[i], Obj(i + 1));
        if (removed == 0)
            EXPECT_EQ(tree->Msg(NL_REMOVE, const_cast<wchar_t*>(L"FIRST")), 1);
        else
            EXPECT_EQ(tree->Msg(NL_IX_REMOVE, MsgParam(removed)), MRESULT(removed + 1));
        std::vector<std::wstring> left;
        for (uintptr_t i = 0; i < 3; ++i) {
            MRESULT obj = tree->Msg(NL_OBJECT, const_cast<wchar_t*>(names[i]));
            EXPECT_EQ(obj, i == removed ? 0 : MRESULT(i + 1)) << i;
            if (i != removed)
                left.emplace_back(names[i]);
        }
        EXPECT_EQ(Names(tree.get()), left);
        // The pool shrank with the name: a new name still reads back whole.
        Define(tree.get(), L"zz", Obj(7));
        EXPECT_EQ(tree->Msg(NL_OBJECT, const_cast<wchar_t*>(L"zz")), 7);
    }
    Ref<INameTree> tree(MakeNameTree());
    // Removing from an empty tree answers 0, by name and by index.
    EXPECT_EQ(tree->Msg(NL_REMOVE, const_cast<wchar_t*>(L"none")), 0);
    EXPECT_EQ(tree->Msg(NL_IX_REMOVE, MsgParam(0)), 0);
}

TEST_F(CNameTreeTest, OwningTreeReleasesObjectsThatLeave)
{
    int alive = 0;
    Ref<INameTree> tree(MakeObjNameTree());
    Define(tree.get(), L"a", new Counted(&alive));
    Define(tree.get(), L"b", new Counted(&alive));
    Define(tree.get(), L"c", new Counted(&alive));
    auto* replacement = new Counted(&alive);
    // Four objects exist for a moment, then the old "a" is released and three remain. The answer
    // is 0 and not the old pointer, which would no longer be valid.
    EXPECT_EQ(Define(tree.get(), L"A", replacement), 0);
    EXPECT_EQ(alive, 3);
    EXPECT_EQ(
        tree->Msg(NL_OBJECT, const_cast<wchar_t*>(L"a")), reinterpret_cast<MRESULT>(replacement));
    EXPECT_EQ(tree->Msg(NL_COUNT, nullptr), 3);
    EXPECT_EQ(tree->Msg(NL_IX_REMOVE, MsgParam(1)), 0);
    EXPECT_EQ(alive, 2);
    // The tree takes over the new object and releases the one at index 0, so the count stays at 2.
    MSGS_NlIxReplaceObj replace { 0, new Counted(&alive) };
    EXPECT_EQ(tree->Msg(NL_IX_REPLACE_OBJ, &replace), 0);
    EXPECT_EQ(alive, 2);
    tree->Msg(NL_EMPTY, nullptr);
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(tree->Msg(NL_COUNT, nullptr), 0);
    // An emptied tree can be filled again, and its destruction releases what it then holds.
    Define(tree.get(), L"d", new Counted(&alive));
    tree.reset();
    EXPECT_EQ(alive, 0);
}

TEST_F(CNameTreeTest, CopyOfAnOwningTreeHoldsCopiesOfTheObjects)
{
    int alive = 0;
    Ref<INameTree> tree(MakeObjNameTree());
    auto* original = new Counted(&alive);
    Define(tree.get(), L"one", original);
    // An entry without an object must survive the copy as a name and add nothing to the count.
    Define(tree.get(), L"none", nullptr);
    Ref<IMObject> copy(reinterpret_cast<IMObject*>(tree->Msg(OBJ_COPY, nullptr)));
    ASSERT_TRUE(copy);
    EXPECT_EQ(alive, 2);
    MRESULT copied = copy->Msg(NL_OBJECT, const_cast<wchar_t*>(L"one"));
    EXPECT_NE(copied, 0);
    EXPECT_NE(copied, reinterpret_cast<MRESULT>(original));
    EXPECT_EQ(Names(copy.get()), (std::vector<std::wstring> { L"none", L"one" }));
    // Each tree owns its own objects: dropping the original leaves just the copy's one alive.
    tree.reset();
    EXPECT_EQ(alive, 1);
    copy.reset();
    EXPECT_EQ(alive, 0);

    Ref<INameTree> plain(MakeNameTree());
    Define(plain.get(), L"x", Obj(5));
    Ref<IMObject> plainCopy(reinterpret_cast<IMObject*>(plain->Msg(NL_COPY, nullptr)));
    // The plain copy holds the same pointer value. Asking for a copy of the object would have
    // followed the made-up address 5.
    EXPECT_EQ(plainCopy->Msg(NL_OBJECT, const_cast<wchar_t*>(L"x")), 5);
}

} // namespace
