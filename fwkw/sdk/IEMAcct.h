#pragma once
// Interface 0x84: the optional e-mail account service (gp slot 43), which this program never
// installs, and the stub in gp slot 44 that stands between it and the metadata system. The stub
// answers SESSION_GET_ACCOUNT (ISessionMgr.h) and MDM_ENUM_DATA by asking the service.

#include "fwkc/sdk/IMObject.h"

constexpr unsigned int EMACCT_GET_ACCOUNT = 0x8432;    // -> the account object (a reference for the caller) or 0
constexpr unsigned int EMACCT_CLOSE_ACCOUNT = 0x846d;  // sent to an account before it is released

// Makes the e-mail account stub, which stores itself in gp slot 44.
IMObject* MakeEMAcctMgr();
