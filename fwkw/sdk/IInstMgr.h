#pragma once
// The installation-instance data (gp slot 19): a read-only provider of properties for the
// metadata manager (MDM_HAS_DATA, MDM_ENUM_DATA of IMetadata.h) that describes this installation
// of the program: version and build date, client information, folders, network address, time
// zone and command-line parameter.

#include "fwkc/sdk/IMObject.h"

// Makes the installation-instance data, which stores itself in gp slot 19.
IMObject* MakeInstMgr();
