/*
 * Checks that the global pointer table is reachable by both its names, that initialising it clears
 * every slot, and that sending to an empty slot answers 0.
 */
#include "fwkc/sdk/GlobalPtrs.h"
#include "tests/support/GPFixture.h"
#include "tests/support/RecordingObject.h"

#include <gtest/gtest.h>

namespace {

using GlobalPtrs = GPFixture;

TEST_F(GlobalPtrs, AddressIsTheTableAndInitClearsEverySlot)
{
    EXPECT_EQ(GetGPAdr(), gp);
    EXPECT_EQ(pgp, gp);
    // Adding 1 makes slot 0 non-null too, so a slot left uncleared would show.
    for (unsigned int i = 0; i < GP_SLOT_COUNT; ++i)
        pgp[i] = reinterpret_cast<void*>(uintptr_t{i} + 1);
    InitGPPtrs();
    for (unsigned int i = 0; i < GP_SLOT_COUNT; ++i)
        ASSERT_EQ(gp[i], nullptr) << "slot " << i;
    EXPECT_EQ(sizeof(gp), GP_SLOT_COUNT * sizeof(void*));
}

TEST_F(GlobalPtrs, EmptyOptionalSlotAnswersZero)
{
    EXPECT_EQ(GPObj(GP_KEY_TARGET), nullptr);
    EXPECT_EQ(GPSend(GP_EMAIL_SVC, 0x1234, nullptr), 0);

    RecordingObject target;
    target.answers[0x1234] = 7;
    SetSlot(GP_EMAIL_SVC, &target);
    EXPECT_EQ(GPSend(GP_EMAIL_SVC, 0x1234, nullptr), 7);
    EXPECT_EQ(target.CountOf(0x1234), 1u);
}

} // namespace
