#include "tools/ctlprobe/MetaCommand.h"

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IMetadata.h"
#include "fwkc/sdk/IStr.h"
#include "fwkc/sdk/ISystem.h"
#include "fwkw/sdk/IWinMgr.h"
#include "tools/ctlprobe/ProbeOutput.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// The slot number, or -1 when the text is not one.
long SlotOf(const char* text)
{
    char* end = nullptr;
    long slot = std::strtol(text, &end, 10);
    return end != text && !*end && slot >= 0 && slot < long(GP_SLOT_COUNT) ? slot : -1;
}

// The framework's log writes to standard output; while it runs, its lines go to standard error,
// so that standard output holds the property lines alone.
class LogToStderr {
public:
    LogToStderr()
    {
        std::fflush(stdout);
        m_saved = dup(STDOUT_FILENO);
        dup2(STDERR_FILENO, STDOUT_FILENO);
    }
    ~LogToStderr() { Restore(); }
    void Restore()
    {
        if (m_saved < 0)
            return;
        std::fflush(stdout);
        dup2(m_saved, STDOUT_FILENO);
        close(m_saved);
        m_saved = -1;
    }

private:
    int m_saved = -1;
};

} // namespace

int RunMeta(int argc, char** argv)
{
    long slot = argc > 2 ? SlotOf(argv[2]) : -1;
    if (slot < 0) {
        std::fprintf(stderr, "usage: ctlprobe meta SLOT\n");
        return 2;
    }
    setenv("FWK_BACKEND", "headless", 1);
    LogToStderr log;
    GetGPAdr();
    InitGPPtrs();
    // The whole command line goes to the system object, as any program's does.
    if (unsigned int error = InitWinApp(argc, argv, nullptr)) {
        std::fprintf(stderr, "ctlprobe: the window layer did not start (%u)\n", error);
        return 1;
    }
    int status = 1;
    if (IMObject* provider = GPObj(static_cast<unsigned int>(slot))) {
        Ref<IStr> text(MakeStr());
        MSGS_MdmStr save { provider, text.get() };
        GPSend(GP_METADATA_MGR, MDM_SAVE_STR, &save);
        std::string lines = NarrowText(reinterpret_cast<const wchar_t*>(text->Msg(STR_GET_TEXT_W, nullptr)));
        std::erase(lines, '\r'); // lines end as the system's text files do
        log.Restore();
        std::fputs(lines.c_str(), stdout);
        std::fflush(stdout);
        status = 0;
    } else {
        std::fprintf(stderr, "ctlprobe: gp slot %ld is empty\n", slot);
    }
    LogToStderr quiet;
    GPSend(GP_SYSTEM, SYSTEM_QUIT);
    RunWinApp();
    return status;
}
