#pragma once
// A real services toolbox in slot 2 beside a system double in slot 1 that knows a few named
// paths and a current folder, so that every expansion has a known answer.

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IServices.h"
#include "fwkc/sdk/IStr.h"
#include "tests/support/GPFixture.h"
#include "tests/support/SystemDouble.h"

#include <gtest/gtest.h>
#include <string>

class ServicesTest : public GPFixture {
protected:
    void SetUp() override
    {
        GPFixture::SetUp();
        sys.namedPaths = {
            { L"%Home", L"/h" },
            { L"%LogicalPgmPath", L"/p" },
            { L"%InstalledAt", L"/i" },
            { L"%UserAppData", L"/u" },
            { L"%Documents", L"/docs" },
            { L"%AppPath", L"/p/bin/prog.x" },
        };
        sys.curDir = L"/cur";
        SetSlot(GP_SYSTEM, &sys);
        services.reset(MakeServices());
    }

    void TearDown() override
    {
        services.reset();
        GPFixture::TearDown();
    }

    MRESULT Send(unsigned int msg, const void* param = nullptr)
    {
        return services->Msg(msg, const_cast<void*>(param));
    }

    // SVC_FULL_FILE_NAME of name; "<fail>" when the operation answers 0.
    std::wstring Full(const wchar_t* name)
    {
        wchar_t out[FWK_MAX_PATH] = L"junk";
        MSGS_SvcFullFileName rec { out, name };
        if (!Send(SVC_FULL_FILE_NAME, &rec))
            return out[0] ? L"<fail, output not emptied>" : L"<fail>";
        return out;
    }

    SystemDouble sys;
    Ref<IServices> services;
};

// The text of a string that an operation returned, and the string released.
inline std::wstring TakeStr(MRESULT result)
{
    Ref<IStr> s(reinterpret_cast<IStr*>(result));
    if (!s)
        return L"<null>";
    return reinterpret_cast<const wchar_t*>(s->Msg(STR_GET_TEXT_W, nullptr));
}
