// A headless program for the start-up tests: starts the core with InitConApp, prints the
// named-path report through the log manager and quits. The log manager in slot 28 is wrapped so
// that the program says when shutdown releases it.

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IStr.h"
#include "fwkc/sdk/ISystem.h"
#include "fwkc/system/CSystemMac.h"

#include <cstdio>

namespace {

// Passes every message to the log manager and says when it is released.
class ReleaseReportingLog : public IMObject {
public:
    explicit ReleaseReportingLog(IMObject* log)
        : m_log(log)
    {
    }
    ~ReleaseReportingLog() override
    {
        m_log->Release();
        std::printf("log manager released\n");
    }
    MRESULT Msg(unsigned int msg, void* param) override { return m_log->Msg(msg, param); }

private:
    IMObject* m_log;
};

} // namespace

int main(int argc, char** argv)
{
    GetGPAdr();
    InitGPPtrs();

    unsigned int error = InitConApp(argc, argv);
    std::printf("error=%u services=%d\n", error, GPObj(GP_SERVICES) != nullptr);
    if (IMObject* log = GPObj(GP_LOG_MGR))
        pgp[GP_LOG_MGR] = new ReleaseReportingLog(log);

    IStr* report = MakeStr();
    GPSend(GP_SYSTEM, SYSTEM_APND_NAMED_PATHS, report);
    MSGS_LogMsg line { reinterpret_cast<const wchar_t*>(report->Msg(STR_GET_TEXT_W, nullptr)) };
    GPSend(GP_SYSTEM, LOG_MSG, &line);
    report->Release();

    // Without a window manager or a running console loop, quitting shuts the core down.
    GPSend(GP_SYSTEM, SYSTEM_QUIT);
    std::printf("after quit: system=%d services=%d\n", GPObj(GP_SYSTEM) != nullptr,
        GPObj(GP_SERVICES) != nullptr);
    return 0;
}
