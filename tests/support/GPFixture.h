#pragma once
// The one way tests set and clear global-pointer slots: every test that touches gp derives
// from GPFixture, which starts from a cleared table and clears it again afterwards, so no
// object leaks from one test into the next.

#include "fwkc/sdk/GlobalPtrs.h"

#include <gtest/gtest.h>

class GPFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        GetGPAdr();
        InitGPPtrs();
    }
    void TearDown() override { InitGPPtrs(); }

    // Puts obj into a slot for the length of the test; the test keeps ownership.
    void SetSlot(unsigned int slot, void* obj) { pgp[slot] = obj; }
    void ClearSlot(unsigned int slot) { pgp[slot] = nullptr; }
};
