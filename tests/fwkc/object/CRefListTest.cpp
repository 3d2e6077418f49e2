#include "fwkc/object/Ref.h"
#include "fwkc/sdk/IRefList.h"
#include "tests/support/GPFixture.h"
#include "tests/support/SystemDouble.h"

#include <gtest/gtest.h>

namespace {

class CRefListTest : public GPFixture {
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

    static MRESULT Add(IMObject* table, uintptr_t ptr)
    {
        return table->Msg(REF_ADD, MsgParam(ptr));
    }
    static MRESULT Get(IMObject* table, uintptr_t h) { return table->Msg(REF_GET, MsgParam(h)); }
    static void Del(IMObject* table, uintptr_t h)
    {
        EXPECT_EQ(table->Msg(REF_DEL, MsgParam(h)), 0);
    }

    SystemDouble sys;
};

TEST_F(CRefListTest, HandsOutHandlesRoundRobin)
{
    Ref<IMObject> table(MakeRefList(0x100000));
    ASSERT_TRUE(table);
    EXPECT_EQ(sys.LiveBlocks(), 1u);
    EXPECT_EQ(Add(table.get(), 0xA1), 1);
    EXPECT_EQ(Add(table.get(), 0xA2), 2);
    EXPECT_EQ(Add(table.get(), 0xA3), 3);
    EXPECT_EQ(Get(table.get(), 2), 0xA2);
    Del(table.get(), 2);
    EXPECT_EQ(Get(table.get(), 2), 0);
    EXPECT_EQ(Add(table.get(), 0xA4), 4); // not 2: the search goes on from where it stopped
    EXPECT_EQ(Get(table.get(), 0), 0);
    EXPECT_EQ(Get(table.get(), 0x100000), 0);
    Del(table.get(), 0x100000); // beyond the table: nothing happens
}

TEST_F(CRefListTest, FullTableGivesNoHandleUntilOneIsFreed)
{
    Ref<IMObject> table(MakeRefList(4));
    for (uintptr_t h = 1; h <= 3; ++h)
        EXPECT_EQ(Add(table.get(), 0x10 + h), MRESULT(h));
    EXPECT_EQ(Add(table.get(), 0x20), 0);
    Del(table.get(), 2);
    EXPECT_EQ(Add(table.get(), 0x22), 2);
    EXPECT_EQ(Add(table.get(), 0x23), 0);
    Del(table.get(), 1);
    Del(table.get(), 3);
    EXPECT_EQ(Add(table.get(), 0x24), 3); // from slot 3, after the last handle given (2)
    EXPECT_EQ(Add(table.get(), 0x25), 1); // wraps round past the end to slot 1
    EXPECT_EQ(Get(table.get(), 1), 0x25);
}

TEST_F(CRefListTest, TablesTooSmallAndNullPointersGetNoHandle)
{
    for (unsigned int slots : { 0u, 1u }) {
        Ref<IMObject> table(MakeRefList(slots));
        ASSERT_TRUE(table);
        EXPECT_EQ(Add(table.get(), 0x10), 0);
        EXPECT_EQ(Get(table.get(), 0), 0);
    }
    Ref<IMObject> table(MakeRefList(8));
    EXPECT_EQ(Add(table.get(), 0), 0);
    EXPECT_EQ(Add(table.get(), 0x10), 1);
    sys.failAfter = 0;
    EXPECT_EQ(MakeRefList(8), nullptr);
}

TEST_F(CRefListTest, ALargeTableGrowsAsHandlesAreHandedOut)
{
    // Handles far past the first room stay distinct and readable; a growth the heap refuses
    // gives no handle and leaves the handles already given intact.
    Ref<IMObject> table(MakeRefList(0x100000));
    for (uintptr_t h = 1; h <= 5000; ++h)
        ASSERT_EQ(Add(table.get(), 0x1000 + h), MRESULT(h));
    for (uintptr_t h = 1; h <= 5000; ++h)
        ASSERT_EQ(Get(table.get(), h), MRESULT(0x1000 + h));
    EXPECT_EQ(Get(table.get(), 0xFFFFF), 0); // never handed out, past the room held
    Del(table.get(), 0xFFFFF);
    for (uintptr_t h = 5001; Add(table.get(), 0x1000 + h) != 0; ++h) {
        if (h == 8191) {
            sys.failAfter = 0; // the next handle needs more room
            EXPECT_EQ(Add(table.get(), 0x77), 0);
            sys.failAfter = -1;
            EXPECT_EQ(Get(table.get(), 8191), MRESULT(0x1000 + 8191));
            break;
        }
    }
    EXPECT_EQ(Add(table.get(), 0x88), 8192);
    EXPECT_EQ(sys.LiveBlocks(), 1u);
}

} // namespace
