// Reads the input as a settings file, asks for a few values of each kind, and lets the manager
// write the file back. The written file, read and written once more, must not change.

#include "fuzz/FuzzSupport.h"
#include "fwkc/object/Ref.h"
#include "fwkc/object/SysMem.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IServices.h"
#include "fwkc/sdk/ISettingsMgr.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

const std::wstring& FileName()
{
    static const std::wstring name = ScratchFile("settings", "settings.ini");
    return name;
}

void ReadValues(ISettingsMgr* mgr)
{
    for (const wchar_t* section : { L"A", L"Application", L"" }) {
        MSGS_SmgrGetValue text { section, L"x", L"d" };
        mgr->Msg(SMGR_GET_VALUE, &text);
        int32_t i = 0;
        MSGS_SmgrGetInt num { section, L"n", L"7", &i };
        mgr->Msg(SMGR_GET_INT, &num);
        int64_t l = 0;
        MSGS_SmgrGetInt64 big { section, L"N", L"-1", &l };
        mgr->Msg(SMGR_GET_INT64, &big);
        double d = 0;
        MSGS_SmgrGetDbl dbl { section, L"d", L"1.5", &d };
        mgr->Msg(SMGR_GET_DBL, &dbl);
        MSGS_SmgrSetValue set { section, L"s", L"v=w" };
        mgr->Msg(SMGR_SET_VALUE, &set);
    }
}

// The file's bytes, or an empty string when it cannot be loaded.
std::string Bytes()
{
    unsigned char* block = nullptr;
    uint32_t size = 0;
    MSGS_SvcLoadFile load { FileName().c_str(), &block, &size };
    if (!GPSend(GP_SERVICES, SVC_LOAD_FILE, &load))
        return {};
    std::string bytes(reinterpret_cast<char*>(block), size);
    SysMemFree(block);
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzGlobals globals;
    {
        Ref<IServices> services(MakeServices());
        MSGS_SvcSaveFile save { FileName().c_str(), data, static_cast<uint32_t>(size) };
        if (size <= (1u << 20) && GPSend(GP_SERVICES, SVC_SAVE_FILE, &save)) {
            {
                Ref<ISettingsMgr> mgr(MakeSettingsMgr(FileName().c_str()));
                ReadValues(mgr.get());
            }
            std::string first = Bytes();
            Ref<ISettingsMgr> reread(MakeSettingsMgr(FileName().c_str()));
            reread.reset();
            if (Bytes() != first)
                __builtin_trap();
        }
    }
    return 0;
}
