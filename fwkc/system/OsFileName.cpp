// Expansion through SVC_FULL_FILE_NAME, conversion through the system layer's one conversion.

#include "fwkc/system/OsFileName.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IServices.h"
#include "fwkc/system/CSystemMac.h"

bool OsFileName(const wchar_t* name, std::string& path)
{
    IMObject* services = GPObj(GP_SERVICES);
    if (!name || !services)
        return false;
    wchar_t full[FWK_MAX_PATH];
    MSGS_SvcFullFileName expand { full, name };
    // The path is assigned only after an expansion that succeeded and left some text, so on false
    // the caller's string keeps its old content.
    if (!services->Msg(SVC_FULL_FILE_NAME, &expand) || !full[0])
        return false;
    path = SysText::ToOs(full);
    return true;
}
