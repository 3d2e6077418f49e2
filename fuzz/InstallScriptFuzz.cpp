// Hands the input to the install engine as a package's items (what follows the magic) and runs
// the check of the whole package and the prescan, with a real services toolbox for the install
// folder's expansion; the failure text is built too. Nothing is installed: the run writes files.

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IServices.h"
#include "setup/engine/CInstallEngine.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > UINT32_MAX - 4)
        return 0;
    GetGPAdr();
    InitGPPtrs();
    {
        Ref<IServices> services(MakeServices());
        Ref<CInstallEngine> engine(
            new CInstallEngine(data, static_cast<uint32_t>(size + 4), nullptr));
        if (engine->PreScanScript())
            (void)engine->Options().size();
        (void)engine->FailureMessage();
    }
    InitGPPtrs();
    return 0;
}
