// A headless program for the start-up tests: starts the core with InitConApp, prints the
// named-path report and quits. A small log object in slot 28 prints each log line to standard
// output, as the log manager does, and says when shutdown releases it.

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IStr.h"
#include "fwkc/sdk/ISystem.h"
#include "fwkc/system/CSystemMac.h"

#include <cstdio>

namespace {

void Print(const wchar_t* text)
{
    std::string bytes = SysText::ToOs(text);
    fwrite(bytes.data(), 1, bytes.size(), stdout);
}

class PrintingLog : public IMObject {
public:
    ~PrintingLog() override { std::printf("log manager released\n"); }
    MRESULT Msg(unsigned int msg, void* param) override
    {
        if (msg == LOG_W) {
            auto* rec = static_cast<MSGS_LogW*>(param);
            Print(rec->text1);
            Print(rec->text2);
            Print(L"\n");
        }
        return 0;
    }
};

} // namespace

int main(int argc, char** argv)
{
    GetGPAdr();
    InitGPPtrs();
    pgp[GP_LOG_MGR] = new PrintingLog;

    unsigned int error = InitConApp(argc, argv);
    std::printf("error=%u services=%d\n", error, GPObj(GP_SERVICES) != nullptr);

    IStr* report = MakeStr();
    GPSend(GP_SYSTEM, SYSTEM_APND_NAMED_PATHS, report);
    Print(reinterpret_cast<const wchar_t*>(report->Msg(STR_GET_TEXT_W, nullptr)));
    report->Release();

    // Without a window manager or a running console loop, quitting shuts the core down.
    GPSend(GP_SYSTEM, SYSTEM_QUIT);
    std::printf("after quit: system=%d services=%d\n", GPObj(GP_SYSTEM) != nullptr,
        GPObj(GP_SERVICES) != nullptr);
    return 0;
}
