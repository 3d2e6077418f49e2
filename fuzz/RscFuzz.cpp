// Parses the input as a UTF-8 resource script, then reads back a few resources of block 0.

#include "fuzz/FuzzSupport.h"
#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IRscMgr.h"
#include "fwkc/sdk/IServices.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzGlobals globals;
    {
        Ref<IServices> services(MakeServices());
        Ref<IMObject> rsc(MakeRscMgr());
        std::string text(reinterpret_cast<const char*>(data), size); // ended by a 0 byte
        rsc->Msg(RSCMGR_LOAD_RSC_MEM, text.data());
        for (uint32_t id : { 2u, 5u, 700u, 0x10005u })
            rsc->Msg(RSCMGR_RSC_OBJ, MsgParam(id));
    }
    return 0;
}
