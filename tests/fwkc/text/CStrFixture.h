#pragma once
// Shared by the string tests: a system object that also notes the byte size of every block it
// hands out or resizes (the string's capacity is observable only there), a fixture that checks
// no block outlives a test, and short ways to send messages and read a string's text.

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/IServices.h"
#include "fwkc/sdk/IStr.h"
#include "fwkc/sdk/ISystem.h"
#include "tests/support/GPFixture.h"
#include "tests/support/SystemDouble.h"

#include <string>
#include <vector>

class SizingSystem : public SystemDouble {
public:
    MRESULT Msg(unsigned int msg, void* param) override
    {
        if (msg == SYSTEM_MEM_ALLOC)
            allocs.push_back(static_cast<uint32_t>(ParamValue(param)));
        else if (msg == SYSTEM_MEM_RESIZE)
            resizes.push_back(static_cast<MSGS_SysMemResize*>(param)->byteCount);
        return SystemDouble::Msg(msg, param);
    }
    std::vector<uint32_t> allocs; // bytes asked for
    std::vector<uint32_t> resizes; // bytes asked for
};

class StrTest : public GPFixture {
protected:
    void SetUp() override
    {
        GPFixture::SetUp();
        SetSlot(GP_SYSTEM, &system);
    }
    void TearDown() override
    {
        EXPECT_EQ(system.LiveBlocks(), 0u) << "a string block outlived the test";
        GPFixture::TearDown();
    }

    SizingSystem system;
};

// The string fixture with the real services toolbox in slot 2, for the operations that format
// numbers and dates through it.
class StrWithServicesTest : public StrTest {
protected:
    void SetUp() override
    {
        StrTest::SetUp();
        services.reset(MakeServices());
    }
    void TearDown() override
    {
        services.reset();
        StrTest::TearDown();
    }
    Ref<IServices> services;
};

using StrRef = Ref<IStr>;

inline StrRef Str(const wchar_t* text)
{
    return StrRef(MakeStr(text));
}

inline MRESULT Send(IStr* s, unsigned int msg, uintptr_t value = 0)
{
    return s->Msg(msg, MsgParam(value));
}

template <class Rec> MRESULT SendRec(IStr* s, unsigned int msg, Rec rec)
{
    return s->Msg(msg, &rec);
}

inline const wchar_t* TextPtr(IStr* s)
{
    return reinterpret_cast<const wchar_t*>(s->Msg(STR_GET_TEXT_W, nullptr));
}

// The text as its length counts it, after checking that the terminator stands at the length.
inline std::wstring Text(IStr* s)
{
    const wchar_t* t = TextPtr(s);
    auto n = static_cast<size_t>(s->Msg(STR_GET_COUNT, nullptr));
    EXPECT_EQ(t[n], L'\0') << "no terminator at the length";
    return std::wstring(t, n);
}
