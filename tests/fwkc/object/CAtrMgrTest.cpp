/*
 * Drives the attribute manager by messages through its global slot, with a system double standing
 * in the system slot. The factories return fixed objects and count their calls, so the returned
 * address tells which one ran. Each test installs its manager with MakeAtrMgr, and TearDown
 * releases the one still in the slot before it checks that no block is left.
 */
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IAtrMgr.h"
#include "tests/support/GPFixture.h"
#include "tests/support/RecordingObject.h"
#include "tests/support/SystemDouble.h"

#include <gtest/gtest.h>

namespace {

// Factories that record their parameter and return a fixed object.
RecordingObject madeByFirst, madeBySecond;
void* lastParam = nullptr;
int calls = 0;

IMObject* FirstFactory(void* param)
{
    ++calls;
    lastParam = param;
    return &madeByFirst;
}

IMObject* SecondFactory(void*)
{
    ++calls;
    return &madeBySecond;
}

class CAtrMgrTest : public GPFixture {
protected:
    void SetUp() override
    {
        GPFixture::SetUp();
        SetSlot(GP_SYSTEM, &sys);
        calls = 0;
        lastParam = nullptr;
    }
    void TearDown() override
    {
        // The slot is null when the test has already released its manager; releasing must come
        // before the block count below.
        if (IMObject* mgr = GPObj(GP_ATR_MGR))
            mgr->Release();
        EXPECT_EQ(sys.LiveBlocks(), 0u);
        GPFixture::TearDown();
    }

    static MRESULT Make(uint32_t id, void* param)
    {
        MSGS_AtrMakeAtr rec { id, param };
        return GPSend(GP_ATR_MGR, ATRMGR_MAKE_ATR, &rec);
    }
    static void Register(AtrFactory factory, uint32_t id)
    {
        MSGS_AtrRegFactory rec { factory, id };
        EXPECT_EQ(GPSend(GP_ATR_MGR, ATRMGR_REG_FACTORY, &rec), 0);
    }

    SystemDouble sys;
};

TEST_F(CAtrMgrTest, MakesAttributesByIdAndKeepsTheFirstFactory)
{
    IMObject* mgr = MakeAtrMgr();
    ASSERT_NE(mgr, nullptr);
    EXPECT_EQ(GPObj(GP_ATR_MGR), mgr);
    Register(FirstFactory, 7);
    // This also answers 0, as Register expects, yet Make(7) below still returns madeByFirst.
    Register(SecondFactory, 7);
    Register(SecondFactory, 300); // beyond the first 16 ids: the index grows
    int param = 0;
    EXPECT_EQ(Make(7, &param), reinterpret_cast<MRESULT>(&madeByFirst));
    EXPECT_EQ(lastParam, &param);
    EXPECT_EQ(Make(300, nullptr), reinterpret_cast<MRESULT>(&madeBySecond));
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(Make(8, nullptr), 0);
    EXPECT_EQ(Make(100000, nullptr), 0);
    EXPECT_EQ(calls, 2);
}

TEST_F(CAtrMgrTest, ReleaseClearsItsOwnSlotOnly)
{
    IMObject* first = MakeAtrMgr();
    // The baseline for one manager: an equal count after the second is made shows that the first
    // gave its blocks back.
    size_t oneRegistry = sys.LiveBlocks();
    IMObject* second = MakeAtrMgr(); // replaces and releases the first
    EXPECT_NE(first, second);
    EXPECT_EQ(GPObj(GP_ATR_MGR), second);
    EXPECT_EQ(sys.LiveBlocks(), oneRegistry);
    second->Release();
    EXPECT_EQ(GPObj(GP_ATR_MGR), nullptr);
}

} // namespace
