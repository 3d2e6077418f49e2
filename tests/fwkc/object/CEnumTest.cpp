/*
 * Exercises enumerations, which translate between names, labels and integer values, and the
 * registry that keeps them by name. Everything past creation goes through messages: the fixture
 * helpers pack a record, send it to the object in the registry slot and cast the answer back to a
 * pointer or string. Enumerations made directly are held by a Ref, while a registry stays in its
 * slot until TearDown or the test itself releases it. Teardown then expects no live heap block, so
 * a leak in either kind of object fails the test that caused it.
 */
#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IEnumMgr.h"
#include "tests/support/GPFixture.h"
#include "tests/support/SystemDouble.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Names stand back to back, each with its own terminator. The written final \0 and the one the
// literal adds leave an empty string after the last name, which closes the list.
const wchar_t kCtrlState[] = L"normal\0hover\0selected\0disabled\0";
// The -1 closes the table, so it is not a value that can be looked up.
const int32_t kCtrlStateValues[] = { 0, 1, 2, 3, -1 };
const wchar_t kOdd[] = L"seven\0three\0nine\0";
const int32_t kOddValues[] = { 7, 3, 9, -1 };
// Covers only the first of the three names in kOdd.
const int32_t kShortValues[] = { 5, -1 };

class CEnumTest : public GPFixture {
protected:
    void SetUp() override
    {
        GPFixture::SetUp();
        SetSlot(GP_SYSTEM, &sys);
    }
    void TearDown() override
    {
        // The release has to come before the block count, because the registry holds its
        // enumerations on the heap. A registry already released by its test has left the slot, so
        // it is not released twice.
        if (IMObject* mgr = GPObj(GP_ENUM_MGR))
            mgr->Release();
        EXPECT_EQ(sys.LiveBlocks(), 0u);
        GPFixture::TearDown();
    }

    static IMObject* Register(const wchar_t* name, const wchar_t* names, const int32_t* values)
    {
        MSGS_EnumRegister rec { name, names, values };
        return reinterpret_cast<IMObject*>(GPSend(GP_ENUM_MGR, ENUM_REGISTER, &rec));
    }
    static IMObject* Find(const wchar_t* name)
    {
        return reinterpret_cast<IMObject*>(
            GPSend(GP_ENUM_MGR, ENUM_FIND, const_cast<wchar_t*>(name)));
    }
    // A zero answer becomes a visible text, so a failed lookup shows up as a mismatch instead of
    // building a string from a null pointer.
    static std::wstring Text(MRESULT r)
    {
        return r ? std::wstring(reinterpret_cast<const wchar_t*>(r)) : L"<none>";
    }

    SystemDouble sys;
};

TEST_F(CEnumTest, NamesAndValuesRoundTrip)
{
    struct Case {
        const wchar_t* names;
        const int32_t* values;
        const wchar_t* name;
        MRESULT value;
    } cases[] = {
        { kCtrlState, kCtrlStateValues, L"normal", 0 },
        { kCtrlState, kCtrlStateValues, L"disabled", 3 },
        { kOdd, kOddValues, L"seven", 7 },
        { kOdd, kOddValues, L"three", 3 },
        { kOdd, kOddValues, L"nine", 9 },
        { kOdd, nullptr, L"seven", 0 }, // no table: the value is the 0-based position
        { kOdd, nullptr, L"nine", 2 },
    };
    for (const Case& c : cases) {
        std::wstring upper(c.name);
        // Plain subtraction is enough because the names hold only a to z. The lookups get the
        // upper-case form, while the answers must come back in the stored spelling.
        for (wchar_t& ch : upper)
            ch = ch - L'a' + L'A';
        SCOPED_TRACE(std::string(upper.begin(), upper.end()));
        Ref<IMObject> e(MakeEnum(L"E", c.names, c.values));
        EXPECT_EQ(e->Msg(ENUM_NAME2VALUE, upper.data()), c.value);
        EXPECT_EQ(Text(e->Msg(ENUM_VALUE2NAME, MsgParam(c.value))), c.name);
        EXPECT_EQ(e->Msg(ENUM_LABEL2VALUE, upper.data()), c.value);
        EXPECT_EQ(Text(e->Msg(ENUM_VALUE2LABEL, MsgParam(c.value))), c.name);
    }
}

TEST_F(CEnumTest, UnknownNamesAndValuesFindNothing)
{
    Ref<IMObject> e(MakeEnum(L"E", kOdd, kOddValues));
    EXPECT_EQ(e->Msg(ENUM_NAME2VALUE, const_cast<wchar_t*>(L"four")), -1);
    EXPECT_EQ(e->Msg(ENUM_VALUE2NAME, MsgParam(4)), 0);
    // -1 must match neither the closing entry of the table nor, further down, a position in an
    // enumeration without one.
    EXPECT_EQ(e->Msg(ENUM_VALUE2NAME, MsgParam(uintptr_t(-1))), 0);
    Ref<IMObject> plain(MakeEnum(L"P", kOdd, nullptr));
    // Three names take positions 0 to 2, so 3 is the first position past the end.
    EXPECT_EQ(plain->Msg(ENUM_VALUE2NAME, MsgParam(3)), 0);
    EXPECT_EQ(plain->Msg(ENUM_VALUE2NAME, MsgParam(uintptr_t(-1))), 0);
    // A table shorter than the list gives the later names no value.
    Ref<IMObject> shortTable(MakeEnum(L"S", kOdd, kShortValues));
    EXPECT_EQ(shortTable->Msg(ENUM_NAME2VALUE, const_cast<wchar_t*>(L"three")), -1);
    EXPECT_EQ(MakeEnum(nullptr, kOdd, nullptr), nullptr);
}

TEST_F(CEnumTest, TablesNameAndLabel)
{
    Ref<IMObject> e(MakeEnum(L"GFTYPE", kOdd, kOddValues));
    EXPECT_EQ(Text(e->Msg(ENUM_GET_NAME, nullptr)), L"GFTYPE");
    EXPECT_EQ(Text(e->Msg(ENUM_GET_LABEL, nullptr)), L"GFTYPE");
    const wchar_t *names = nullptr, *labels = nullptr;
    const int32_t* values = nullptr;
    // The record carries the addresses of the three locals, which the message fills. The pointer
    // comparisons below hold only if the enumeration keeps the caller's arrays and not copies, so
    // those arrays must outlive it.
    MSGS_EnumGetTables get { &names, &labels, &values };
    e->Msg(ENUM_GET_TABLES, &get);
    EXPECT_EQ(names, kOdd);
    EXPECT_EQ(labels, kOdd);
    EXPECT_EQ(values, kOddValues);
    MSGS_EnumTables set { kOdd, kCtrlState, kCtrlStateValues };
    EXPECT_EQ(e->Msg(ENUM_SET_TABLES, &set), 0);
    EXPECT_EQ(Text(e->Msg(ENUM_VALUE2NAME, MsgParam(2))), L"nine"); // position 2 in {0,1,2,3}
    EXPECT_EQ(Text(e->Msg(ENUM_VALUE2LABEL, MsgParam(2))), L"selected");
    EXPECT_EQ(e->Msg(ENUM_LABEL2VALUE, const_cast<wchar_t*>(L"hover")), 1);
}

TEST_F(CEnumTest, RegistryKeepsOneEnumerationPerNameIgnoringCase)
{
    IMObject* mgr = MakeEnumMgr();
    ASSERT_NE(mgr, nullptr);
    EXPECT_EQ(GPObj(GP_ENUM_MGR), mgr);
    IMObject* first = Register(L"GFTYPE", kOdd, kOddValues);
    Register(L"CTRLSTATE", kCtrlState, kCtrlStateValues);
    // The same name again gives a new enumeration in place of the old one. From here on, first is
    // only compared, never sent a message.
    IMObject* second = Register(L"GFTYPE", kCtrlState, kCtrlStateValues);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(Find(L"gftype"), second);
    EXPECT_EQ(second->Msg(ENUM_NAME2VALUE, const_cast<wchar_t*>(L"hover")), 1);
    EXPECT_EQ(Find(L"none"), nullptr);
    EXPECT_EQ(Register(nullptr, kOdd, nullptr), nullptr);
}

TEST_F(CEnumTest, ReplacedRegistryIsReleased)
{
    size_t before = sys.LiveBlocks();
    MakeEnumMgr();
    size_t oneRegistry = sys.LiveBlocks();
    Register(L"GFTYPE", kOdd, kOddValues);
    Register(L"CTRLSTATE", kCtrlState, kCtrlStateValues);
    // Shows that registered enumerations do take blocks, without which the later return to
    // oneRegistry would prove nothing.
    EXPECT_GT(sys.LiveBlocks(), oneRegistry);
    IMObject* second = MakeEnumMgr(); // start-up makes it twice
    EXPECT_EQ(GPObj(GP_ENUM_MGR), second);
    EXPECT_EQ(sys.LiveBlocks(), oneRegistry); // the first, with its enumerations, is gone
    EXPECT_EQ(Find(L"GFTYPE"), nullptr);
    second->Release();
    EXPECT_EQ(sys.LiveBlocks(), before);
    EXPECT_EQ(GPObj(GP_ENUM_MGR), nullptr); // a released registry leaves its slot
}

} // namespace
