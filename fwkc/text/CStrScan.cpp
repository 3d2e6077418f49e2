// CStr: reading text at the scan position (the ids IsStrScanMsg names).

#include "fwkc/text/CStr.h"

MRESULT CStr::MsgScan(unsigned int, void*)
{
    // No scanning id is answered yet.
    return 0;
}
