#pragma once
// Shared by the string scanning tests: the string fixture with a services stand-in in slot 2
// whose file-name expansion puts "/cur/" before a name, and short ways to run a scanner and show
// what it stored.

#include "fwkc/sdk/IServices.h"
#include "tests/fwkc/text/CStrFixture.h"
#include "tests/support/RecordingObject.h"

#include <charconv>
#include <cwchar>
#include <functional>
#include <string>

class PrefixingServices : public RecordingObject {
public:
    MRESULT Msg(unsigned int msg, void* param) override
    {
        if (msg != SVC_FULL_FILE_NAME)
            return RecordingObject::Msg(msg, param);
        auto* rec = static_cast<MSGS_SvcFullFileName*>(param);
        std::wstring full = L"/cur/" + std::wstring(rec->input);
        std::wcsncpy(rec->output, full.c_str(), FWK_MAX_PATH - 1);
        rec->output[FWK_MAX_PATH - 1] = 0;
        return reinterpret_cast<MRESULT>(rec->output);
    }
};

class StrScanTest : public StrTest {
protected:
    void SetUp() override
    {
        StrTest::SetUp();
        SetSlot(GP_SERVICES, &services);
    }
    PrefixingServices services;
};

// The shortest text that reads back as the same double.
inline std::wstring Num(double v)
{
    char buffer[64];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
    return std::wstring(buffer, end);
}

inline uint32_t ScanPos(IStr* s)
{
    return static_cast<uint32_t>(s->Msg(STR_GET_SCAN_POS, nullptr));
}
