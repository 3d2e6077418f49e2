// Registers the built-in pack, whose bytes this library holds.

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IPackMgr.h"
#include "fwkw/rsc/FwkRsc.h"
#include "fwkw/sdk/IWinMgr.h"

void LoadDefaultResources()
{
    MSGS_PbLoadMem rec { fwkrsc, fwkrscSize };
    GPSend(GP_PACK_MGR, PB_LOAD_MEM, &rec);
    // The window manager lets the resource and menu managers read their scripts from every
    // pack and the font manager load its fallback face.
    GPSend(GP_WINMGR, WINMGR_EMBEDDED_PB_ADDED);
}
