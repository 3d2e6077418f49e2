/*
 * Exercises a list that pairs names with object pointers, through its messages for defining,
 * finding, replacing, moving, removing and copying. Most tests fill the list with the same four
 * entries, make one change and read everything back, and the reading also checks that lookups by
 * name, by object and by position agree. The list allocates from a system double placed in the
 * system slot before it is made, and once it is released no block may be left.
 */
#include "fwkc/object/Ref.h"
#include "fwkc/sdk/IIndex.h"
#include "fwkc/sdk/INameTree.h"
#include "tests/support/GPFixture.h"
#include "tests/support/SystemDouble.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

using Entries = std::vector<std::pair<std::wstring, uintptr_t>>;

// Turns a small number into a pointer that is compared but points to no object, so the list must
// store it without calling it.
IMObject* Obj(uintptr_t n)
{
    return reinterpret_cast<IMObject*>(n);
}

// Msg takes a non-const pointer, so the const is cast away to pass names.
wchar_t* W(const wchar_t* s)
{
    return const_cast<wchar_t*>(s);
}

class CNameListTest : public GPFixture {
protected:
    void SetUp() override
    {
        GPFixture::SetUp();
        SetSlot(GP_SYSTEM, &sys);
        list.reset(MakeNameList());
        ASSERT_TRUE(list);
    }
    void TearDown() override
    {
        // The list has to go before the blocks are counted, since it still holds some while it
        // lives.
        list.reset();
        EXPECT_EQ(sys.LiveBlocks(), 0u);
        GPFixture::TearDown();
    }

    // Answers 0 for a new name, the previous object when the name was already there, and -1 when
    // the name is refused.
    static MRESULT Define(IMObject* l, const wchar_t* name, uintptr_t obj)
    {
        MSGS_NlDefine rec { name, Obj(obj) };
        return l->Msg(NL_DEFINE, &rec);
    }
    MRESULT Define(const wchar_t* name, uintptr_t obj) { return Define(list.get(), name, obj); }
    void Fill(const Entries& entries)
    {
        for (const auto& [name, obj] : entries)
            Define(name.c_str(), obj);
    }
    // Every entry by position, each checked to be found by its name and by its object.
    static Entries Read(IMObject* l)
    {
        // The objects in the list must be distinct: with one object under two names, the search by
        // object could not give both positions.
        Entries out;
        MRESULT count = l->Msg(NL_COUNT, nullptr);
        for (uintptr_t i = 0; i < uintptr_t(count); ++i) {
            auto* name = reinterpret_cast<const wchar_t*>(l->Msg(NL_IX_NAME, MsgParam(i)));
            if (!name) {
                ADD_FAILURE() << "no name at " << i;
                // A null name cannot be turned into a string, so reading ends here.
                break;
            }
            MRESULT obj = l->Msg(NL_IX_OBJECT, MsgParam(i));
            EXPECT_EQ(l->Msg(NL_OBJECT, W(name)), obj) << i;
            EXPECT_EQ(l->Msg(NL_GET_NAME_IDX, W(name)), MRESULT(i));
            EXPECT_EQ(l->Msg(NL_GET_OBJ_IDX, Obj(obj)), MRESULT(i));
            out.emplace_back(name, static_cast<uintptr_t>(obj));
        }
        // The count itself is the first position past the end and must answer 0 for both.
        EXPECT_EQ(l->Msg(NL_IX_NAME, MsgParam(count)), 0);
        EXPECT_EQ(l->Msg(NL_IX_OBJECT, MsgParam(count)), 0);
        return out;
    }
    Entries Read() { return Read(list.get()); }

    // Declared before the list so that it is destroyed after it.
    SystemDouble sys;
    Ref<INameTree> list;
};

// Each object is the letter's place in the alphabet, so a mismatched pair is easy to see. The
// order is deliberately unsorted, which tells definition order from name order.
const Entries kFour = { { L"d", 4 }, { L"a", 1 }, { L"c", 3 }, { L"b", 2 } };

TEST_F(CNameListTest, DefinesAndLooksUpInDefinitionOrder)
{
    EXPECT_EQ(list->Msg(NL_QUERY, nullptr), 1);
    EXPECT_EQ(list->Msg(NL_COUNT, nullptr), 0);
    EXPECT_EQ(Define(L"A", 0x10), 0);
    EXPECT_EQ(list->Msg(NL_OBJECT, W(L"a")), 0x10);
    EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(list->Msg(NL_NAME, Obj(0x10)))), L"A");
    EXPECT_EQ(list->Msg(NL_GET_NAME_IDX, W(L"A")), 0);
    EXPECT_EQ(list->Msg(NL_IX_OBJECT, MsgParam(0)), 0x10);
    // Names match without regard to case. The entry keeps its first spelling and position, so it
    // still reads "A" below.
    EXPECT_EQ(Define(L"a", 0x20), 0x10); // replaced; the old object comes back
    EXPECT_EQ(list->Msg(NL_COUNT, nullptr), 1);
    Fill(kFour); // its "a" replaces the object of "A" again
    EXPECT_EQ(Read(), (Entries { { L"A", 1 }, { L"d", 4 }, { L"c", 3 }, { L"b", 2 } }));
    EXPECT_EQ(list->Msg(NL_OBJECT, W(L"e")), 0);
    EXPECT_EQ(list->Msg(NL_NAME, Obj(9)), 0);
    EXPECT_EQ(list->Msg(NL_NAME, nullptr), 0);
    // Position searches answer -1 for a miss because 0 is a valid position, while searches for a
    // name or an object answer 0.
    EXPECT_EQ(list->Msg(NL_GET_NAME_IDX, W(L"e")), -1);
    EXPECT_EQ(list->Msg(NL_GET_OBJ_IDX, Obj(9)), -1);
    EXPECT_EQ(Define(nullptr, 5), -1);
    EXPECT_EQ(Define(L"", 5), -1); // an empty name would not show among the names
    EXPECT_EQ(list->Msg(NL_COUNT, nullptr), 4);
}

TEST_F(CNameListTest, ReplaceByPosition)
{
    Fill(kFour);
    // Position 4 equals the count and is refused with -1. A successful replacement gives back the
    // old object, here 3.
    MSGS_NlIxReplaceObj replace { 2, Obj(30) }, atCount { 4, Obj(40) };
    EXPECT_EQ(list->Msg(NL_IX_REPLACE_OBJ, &replace), 3);
    EXPECT_EQ(list->Msg(NL_IX_REPLACE_OBJ, &atCount), -1);
    EXPECT_EQ(Read(), (Entries { { L"d", 4 }, { L"a", 1 }, { L"c", 30 }, { L"b", 2 } }));
}

// Removes the first, middle and last entries, both ways, from a freshly filled list. Removal by
// position answers the removed object, removal by name answers 0.
TEST_F(CNameListTest, RemovingKeepsEveryLaterNameWithItsObject)
{
    for (uint32_t position = 0; position < 4; ++position) {
        for (bool byName : { false, true }) {
            SCOPED_TRACE(testing::Message() << position << (byName ? " by name" : " by position"));
            list->Msg(NL_EMPTY, nullptr);
            Fill(kFour);
            Entries expected = kFour;
            expected.erase(expected.begin() + position);
            if (byName)
                EXPECT_EQ(list->Msg(NL_REMOVE, W(kFour[position].first.c_str())), 0);
            else
                EXPECT_EQ(
                    list->Msg(NL_IX_REMOVE, MsgParam(position)), MRESULT(kFour[position].second));
            EXPECT_EQ(Read(), expected);
            // The freed id is reused by the next name.
            Define(L"e", 5);
            expected.emplace_back(L"e", 5);
            EXPECT_EQ(Read(), expected);
        }
    }
    // A miss answers 0 and changes nothing. The last round left three entries plus "e", so the
    // count stays 4.
    EXPECT_EQ(list->Msg(NL_REMOVE, W(L"none")), 0);
    EXPECT_EQ(list->Msg(NL_IX_REMOVE, MsgParam(99)), 0);
    EXPECT_EQ(list->Msg(NL_COUNT, nullptr), 4);
}

TEST_F(CNameListTest, MovingKeepsEveryNameWithItsObject)
{
    // The start order is "dacb". The target is the position after the move: from 0 to 2, "d"
    // leaves "acb" and goes in at 2, giving "acdb". Moving a name onto itself still answers 1.
    struct Case {
        uint32_t from, to;
        MRESULT result;
        const wchar_t* order;
    } cases[] = {
        { 0, 2, 1, L"acdb" }, { 3, 0, 1, L"bdac" },
        { 1, 99, 1, L"dcba" }, // the target is limited to the last name
        { 2, 2, 1, L"dacb" }, { 4, 0, 0, L"dacb" }, // no name at position 4
    };
    for (const Case& c : cases) {
        list->Msg(NL_EMPTY, nullptr);
        Fill(kFour);
        MSGS_NlMoveItem move { c.from, c.to };
        EXPECT_EQ(list->Msg(NL_IX_MOVE_ITEM, &move), c.result);
        Entries entries = Read();
        std::wstring order;
        for (const auto& [name, obj] : entries) {
            order += name;
            // Works the object out from the letter, so "c" must still have 3 wherever it has
            // moved.
            EXPECT_EQ(obj, uintptr_t(name[0] - L'a' + 1)) << "name " << char(name[0]);
        }
        EXPECT_EQ(order, c.order) << c.from << "->" << c.to;
    }
}

TEST_F(CNameListTest, GetIndexLendsTheIndexAndCopyHasItsOwn)
{
    Fill(kFour);
    auto* index = reinterpret_cast<IMObject*>(list->Msg(NL_GET_INDEX, nullptr));
    ASSERT_NE(index, nullptr);
    // The index is lent, so the caller must not release it.
    EXPECT_EQ(index->RefCount(), 1); // no reference added
    EXPECT_EQ(index->Msg(IDX_GET_ITEM, MsgParam(2)), 1); // "a" at 1-based position 2

    Ref<IMObject> copy(reinterpret_cast<IMObject*>(list->Msg(OBJ_COPY, nullptr)));
    ASSERT_TRUE(copy);
    EXPECT_NE(copy->Msg(NL_GET_INDEX, nullptr), reinterpret_cast<MRESULT>(index));
    // One change on each side shows that nothing is shared: the copy grows from 4 to 5, the
    // original shrinks to 3, and the copy still begins with the removed "d".
    list->Msg(NL_IX_REMOVE, MsgParam(0));
    Define(copy.get(), L"z", 26);
    EXPECT_EQ(Read(copy.get()).size(), 5u);
    EXPECT_EQ(Read().size(), 3u);
    EXPECT_EQ(Read(copy.get())[0], (std::pair<std::wstring, uintptr_t> { L"d", 4 }));
}

TEST_F(CNameListTest, EmptyStartsOver)
{
    Fill(kFour);
    EXPECT_EQ(list->Msg(NL_EMPTY, nullptr), 0);
    EXPECT_EQ(Read(), Entries {});
    EXPECT_EQ(list->Msg(NL_OBJECT, W(L"a")), 0);
    // The emptied list must be usable again, with the next name at position 0.
    Define(L"x", 7);
    EXPECT_EQ(Read(), (Entries { { L"x", 7 } }));
}

} // namespace
