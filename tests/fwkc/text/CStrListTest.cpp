/*
 * Drives a string list through its messages and checks the answers against the strings that its
 * packed buffer holds. The fixture puts a system double in its slot, makes a list for each test
 * and, once that list is released, checks that no block is left. Fill sets the contents, a message
 * changes them, and Read walks the buffer and compares the count, so a table of cases can share
 * one list. The double can also refuse blocks, which lets the growth tests show when the list asks
 * for more memory.
 */
#include "fwkc/object/Ref.h"
#include "fwkc/sdk/IStrList.h"
#include "fwkc/text/PackedList.h"
#include "tests/support/GPFixture.h"
#include "tests/support/SystemDouble.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::wstring>;

class CStrListTest : public GPFixture {
protected:
    void SetUp() override
    {
        GPFixture::SetUp();
        // The double must be in its slot before the list is made, so that the list's blocks are
        // counted from the first one.
        SetSlot(GP_SYSTEM, &sys);
        list.reset(MakeStrList());
        ASSERT_TRUE(list);
    }
    void TearDown() override
    {
        // The list has to go first: while it lives, its buffer would still count as a live block.
        list.reset();
        EXPECT_EQ(sys.LiveBlocks(), 0u);
        GPFixture::TearDown();
    }

    MRESULT Append(const wchar_t* s) { return list->Msg(STRLIST_APPEND, const_cast<wchar_t*>(s)); }
    void Fill(const Strings& strings)
    {
        list->Msg(STRLIST_EMPTY, nullptr);
        for (const std::wstring& s : strings)
            Append(s.c_str());
    }
    // The strings as the buffer reads, checked against the count.
    static Strings Read(IMObject* l)
    {
        // The strings lie one after another, each with its terminating zero, and an empty string
        // ends them, so an empty list reads as a zero at once.
        auto* buffer = reinterpret_cast<const wchar_t*>(l->Msg(STRLIST_GET_BUFFER, nullptr));
        Strings out;
        for (const wchar_t* p = buffer; *p; p = PackedList::Next(p))
            out.emplace_back(p);
        EXPECT_EQ(l->Msg(STRLIST_COUNT, nullptr), static_cast<MRESULT>(out.size()));
        return out;
    }
    Strings Read() { return Read(list.get()); }

    SystemDouble sys;
    Ref<IStrList> list;
};

TEST_F(CStrListTest, AppendsAndFindsStrings)
{
    EXPECT_EQ(list->Msg(STRLIST_IS_STR_LIST, nullptr), 1);
    auto* buffer = reinterpret_cast<const wchar_t*>(list->Msg(STRLIST_GET_BUFFER, nullptr));
    EXPECT_EQ(PackedList::Length(buffer), 1u);
    EXPECT_EQ(Append(L"a"), 1);
    EXPECT_EQ(Append(L"bb"), 2);
    EXPECT_EQ(Read(), (Strings { L"a", L"bb" }));
    // Find ignores case and counts from 1, so that 0 can mean absent: BB finds bb as 2. GET_STR
    // below counts from 0, where the same string is index 1.
    EXPECT_EQ(list->Msg(STRLIST_FIND_STR, const_cast<wchar_t*>(L"BB")), 2);
    EXPECT_EQ(list->Msg(STRLIST_FIND_STR, const_cast<wchar_t*>(L"c")), 0);
    EXPECT_EQ(
        std::wstring(reinterpret_cast<const wchar_t*>(list->Msg(STRLIST_GET_STR, MsgParam(1)))),
        L"bb");
    EXPECT_EQ(list->Msg(STRLIST_GET_STR, MsgParam(2)), 0);
    MSGS_StrListContains contains { L"B", 0 };
    EXPECT_EQ(list->Msg(STRLIST_CONTAINS, &contains), 2);
    // Extends the last string instead of adding one. The result 3 is not the count, since Read
    // still finds two strings.
    EXPECT_EQ(list->Msg(STRLIST_CONCAT, const_cast<wchar_t*>(L"cd")), 3);
    EXPECT_EQ(Read(), (Strings { L"a", L"bbcd" }));
    list->Msg(STRLIST_EMPTY, nullptr);
    EXPECT_EQ(Read(), Strings {});
    EXPECT_EQ(list->Msg(STRLIST_CONCAT, const_cast<wchar_t*>(L"x")), 1);
    EXPECT_EQ(Read(), Strings { L"x" });
}

TEST_F(CStrListTest, InsertPutsTheStringAtThePosition)
{
    // The result is 0 when the string goes in before another one, and the new count when the
    // position is at or past the end: two strings plus x give 3.
    struct Case {
        uint32_t position;
        MRESULT result;
        Strings after;
    } cases[] = {
        { 0, 0, { L"x", L"a", L"bb" } },
        { 1, 0, { L"a", L"x", L"bb" } },
        { 2, 3, { L"a", L"bb", L"x" } }, // at the count: appended
        { 9, 3, { L"a", L"bb", L"x" } },
    };
    for (const Case& c : cases) {
        Fill({ L"a", L"bb" });
        MSGS_StrListInsert insert { L"x", c.position };
        EXPECT_EQ(list->Msg(STRLIST_INSERT, &insert), c.result) << c.position;
        EXPECT_EQ(Read(), c.after) << c.position;
    }
    MSGS_StrListInsert empty { L"", 0 }; // would end the list early
    list->Msg(STRLIST_INSERT, &empty);
    EXPECT_EQ(Read().size(), 3u);
}

TEST_F(CStrListTest, StringsOfTheListItselfCanBeAddedAgain)
{
    // A string of the list shifts when strings are inserted before it, and moves with the
    // buffer when it grows (1200 characters twice pass the first 5200 bytes).
    const std::wstring big(1200, L'x');
    struct Case {
        Strings before;
        unsigned int msg;
        uint32_t from, position;
        Strings after;
    } cases[] = {
        { { L"a", L"bb", L"ccc" }, STRLIST_INSERT, 2, 0, { L"ccc", L"a", L"bb", L"ccc" } },
        { { L"a", L"bb", L"ccc" }, STRLIST_INSERT, 2, 1, { L"a", L"ccc", L"bb", L"ccc" } },
        { { big }, STRLIST_INSERT, 0, 0, { big, big } },
        { { big }, STRLIST_APPEND, 0, 0, { big, big } },
        { { big }, STRLIST_CONCAT, 0, 0, { big + big } },
    };
    for (const Case& c : cases) {
        Fill(c.before);
        // Fetched after Fill because it points into the list's own buffer. In the first case the
        // insertion at 0 moves the old strings up by 4 characters, three letters and a zero, while
        // own keeps the old address.
        auto* own = reinterpret_cast<const wchar_t*>(list->Msg(STRLIST_GET_STR, MsgParam(c.from)));
        ASSERT_NE(own, nullptr);
        MSGS_StrListInsert insert { own, c.position };
        // Insert takes a record; append and concat take the text itself, so position plays no part
        // for them.
        void* param = c.msg == STRLIST_INSERT ? static_cast<void*>(&insert)
                                              : const_cast<wchar_t*>(own);
        list->Msg(c.msg, param);
        EXPECT_EQ(Read(), c.after) << std::hex << c.msg << std::dec << " " << c.from;
    }
}

TEST_F(CStrListTest, DeleteMoveAndSwapKeepTheOtherStrings)
{
    // A move takes string a out first and counts b in what is left: 0 to 3 turns a b c d into b c
    // d, then into b c d a. A target past the end means the end, but a source that does not exist
    // gives 0 and changes nothing. A swap needs both strings to exist. Delete answers 0 whether or
    // not it found a string, so only the contents tell.
    struct Case {
        unsigned int msg;
        uint32_t a, b;
        MRESULT result;
        Strings after;
    } cases[] = {
        { STRLIST_MOVE_ITEM, 0, 1, 1, { L"b", L"a", L"c", L"d" } },
        { STRLIST_MOVE_ITEM, 0, 3, 1, { L"b", L"c", L"d", L"a" } },
        { STRLIST_MOVE_ITEM, 3, 1, 1, { L"a", L"d", L"b", L"c" } },
        { STRLIST_MOVE_ITEM, 1, 99, 1, { L"a", L"c", L"d", L"b" } },
        { STRLIST_MOVE_ITEM, 4, 0, 0, { L"a", L"b", L"c", L"d" } },
        { STRLIST_SWAP_ITEMS, 0, 1, 1, { L"b", L"a", L"c", L"d" } },
        { STRLIST_SWAP_ITEMS, 3, 1, 1, { L"a", L"d", L"c", L"b" } },
        { STRLIST_SWAP_ITEMS, 0, 3, 1, { L"d", L"b", L"c", L"a" } },
        { STRLIST_SWAP_ITEMS, 2, 2, 1, { L"a", L"b", L"c", L"d" } },
        { STRLIST_SWAP_ITEMS, 0, 4, 0, { L"a", L"b", L"c", L"d" } },
        { STRLIST_DELETE, 0, 0, 0, { L"b", L"c", L"d" } },
        { STRLIST_DELETE, 3, 0, 0, { L"a", L"b", L"c" } },
        { STRLIST_DELETE, 4, 0, 0, { L"a", L"b", L"c", L"d" } }, // no string there
    };
    for (const Case& c : cases) {
        Fill({ L"a", L"b", L"c", L"d" });
        MSGS_StrListPair pair { c.a, c.b };
        void* param = c.msg == STRLIST_DELETE ? MsgParam(c.a) : &pair;
        EXPECT_EQ(list->Msg(c.msg, param), c.result)
            << std::hex << c.msg << " " << c.a << " " << c.b;
        EXPECT_EQ(Read(), c.after) << std::hex << c.msg << " " << c.a << " " << c.b;
    }
}

TEST_F(CStrListTest, BufferGrowsInStepsOf512BytesPastTheFirst5200)
{
    // With the terminating zero this is 100 characters of 4 bytes.
    const std::wstring s99(99, L's'); // 400 bytes counted each
    sys.failAfter = 0; // no block may grow from here
    for (int i = 0; i < 12; ++i) // counted: 2 + 12 * 400 = 4802
        ASSERT_EQ(Append(s99.c_str()), i + 1);
    EXPECT_EQ(Append(s99.c_str()), 0); // 5202 > 5200: growth refused, nothing changed
    EXPECT_EQ(Read().size(), 12u);
    // Allows a single block. 5632 is 11 * 512, the first multiple of 512 that holds 5202 bytes;
    // the later append to 6002 would need a second block and is refused.
    sys.failAfter = 1;
    EXPECT_EQ(Append(s99.c_str()), 13); // grows to 5632
    EXPECT_EQ(Append(s99.c_str()), 14); // 5602 still fits
    EXPECT_EQ(Append(s99.c_str()), 0); // 6002 does not
    EXPECT_EQ(Read().size(), 14u);
}

TEST_F(CStrListTest, DeletedStringsGiveTheirRoomBack)
{
    const std::wstring s99(99, L's');
    sys.failAfter = 0;
    // If deleted strings kept their room, the thirteenth round would need 2 + 13 * 400 = 5202
    // bytes, and its append would fail because no block may be had.
    for (int round = 0; round < 100; ++round) {
        ASSERT_EQ(Append(s99.c_str()), 1) << round;
        MSGS_StrListPair move { 0, 0 };
        ASSERT_EQ(list->Msg(STRLIST_MOVE_ITEM, &move), 1);
        list->Msg(STRLIST_DELETE, MsgParam(0));
    }
    EXPECT_EQ(Read(), Strings {});
}

TEST_F(CStrListTest, CopyIsIndependent)
{
    Fill({ L"one", L"two" });
    // Held by a local Ref, so the copy is gone before TearDown counts the live blocks.
    Ref<IMObject> copy(reinterpret_cast<IMObject*>(list->Msg(STRLIST_COPY, nullptr)));
    ASSERT_TRUE(copy);
    // Both lists are changed after the copy, one by one, to show that neither change reaches the
    // other.
    Append(L"three");
    EXPECT_EQ(Read(copy.get()), (Strings { L"one", L"two" }));
    copy->Msg(STRLIST_APPEND, const_cast<wchar_t*>(L"four"));
    EXPECT_EQ(Read(copy.get()), (Strings { L"one", L"two", L"four" }));
    EXPECT_EQ(Read(), (Strings { L"one", L"two", L"three" }));
}

} // namespace
