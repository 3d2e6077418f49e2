#pragma once
// Runs the desktop's file chooser for owner (see MakeDlgFileNameSys in IPrintMgr.h) with the
// given title; the answer is posted to owner later, never during this call.

#include "fwkw/sdk/IDocMgr.h"

void RunSysFileChooser(IMObject* owner, wchar_t* result, const wchar_t* initial, FDLGTYPE kind, const char* title);
