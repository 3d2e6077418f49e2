#pragma once
// Shared by the array tests: a system object double in slot 1 for every test, and a check at
// the end of each test that every block an array took was given back. Arrays live in the test
// body (Ref<IArray>), never in the fixture, so they are gone before that check.

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/IArray.h"
#include "fwkc/sdk/IStr.h"
#include "tests/support/GPFixture.h"
#include "tests/support/SystemDouble.h"

#include <string>

class ArrayTest : public GPFixture {
protected:
    void SetUp() override
    {
        GPFixture::SetUp();
        SetSlot(GP_SYSTEM, &sys);
    }
    void TearDown() override
    {
        EXPECT_EQ(sys.LiveBlocks(), 0u) << "blocks not given back to the system object";
        GPFixture::TearDown();
    }

    SystemDouble sys;
};

inline MRESULT Send(IArray* a, unsigned int msg, void* param = nullptr)
{
    return a->Msg(msg, param);
}

inline MRESULT SendV(IArray* a, unsigned int msg, uintptr_t value)
{
    return a->Msg(msg, MsgParam(value));
}

inline unsigned char* DataOf(IArray* a)
{
    return reinterpret_cast<unsigned char*>(Send(a, ARY_DATA_PTR));
}

inline uint32_t CountOf(IArray* a)
{
    return static_cast<uint32_t>(Send(a, ARY_COUNT));
}

inline uint32_t CapacityOf(IArray* a)
{
    return static_cast<uint32_t>(Send(a, ARY_CAPACITY));
}

inline uint32_t StrideOf(IArray* a)
{
    return static_cast<uint32_t>((Send(a, ARY_END_PTR) - Send(a, ARY_DATA_PTR)) / CapacityOf(a));
}

// The first n bytes of the storage; by default those the count covers (a byte stream).
inline std::string BytesOf(IArray* a, size_t n = SIZE_MAX)
{
    if (n == SIZE_MAX)
        n = static_cast<size_t>(CountOf(a)) * StrideOf(a);
    return std::string(reinterpret_cast<const char*>(DataOf(a)), n);
}

// A string that answers the two questions the array asks of one.
class TextStr : public IStr {
public:
    explicit TextStr(std::wstring t)
        : text(std::move(t))
    {
    }
    MRESULT Msg(unsigned int msg, void* param) override
    {
        if (msg == STR_GET_COUNT)
            return static_cast<MRESULT>(text.size());
        if (msg == STR_GET_TEXT_W)
            return reinterpret_cast<MRESULT>(text.c_str());
        return IStr::Msg(msg, param);
    }
    std::wstring text;
};

// An object that counts its destruction, to see an owning array release it.
class Counted : public IMObject {
public:
    explicit Counted(int* destroyed)
        : m_destroyed(destroyed)
    {
    }
    ~Counted() override { ++*m_destroyed; }

private:
    int* m_destroyed;
};
