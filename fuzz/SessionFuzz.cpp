// Reads the input as a session file, and lets the manager write it back as a dirty session. The
// written file, read and written once more, must not change.

#include "fuzz/FuzzSupport.h"
#include "fwkc/object/Ref.h"
#include "fwkc/object/SysMem.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IServices.h"
#include "fwkw/win/CSessionMgr.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

const std::wstring& FileName()
{
    static const std::wstring name = ScratchFile("session", "session.ini");
    return name;
}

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

void ReadAndWrite()
{
    IMObject* session = new CSessionMgr(FileName().c_str());
    session->Msg(SESSION_SET_DIRTY, nullptr);
    session->Release();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzGlobals globals;
    {
        Ref<IServices> services(MakeServices());
        MSGS_SvcSaveFile save { FileName().c_str(), data, static_cast<uint32_t>(size) };
        if (size <= (1u << 20) && GPSend(GP_SERVICES, SVC_SAVE_FILE, &save)) {
            ReadAndWrite();
            std::string first = Bytes();
            ReadAndWrite();
            if (Bytes() != first)
                __builtin_trap();
        }
    }
    return 0;
}
