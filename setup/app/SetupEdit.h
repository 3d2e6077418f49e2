#pragma once
// The text editors come with the edit controls' library; until it is part of the build the
// password page has no edit field and the agreement is shown in a wrapped label.

#if __has_include("fwkw/sdk/IEditCtl.h")
#include "fwkw/sdk/IEditCtl.h"
#define SETUP_HAS_EDIT 1
#else
#define SETUP_HAS_EDIT 0
#endif

#if __has_include("fwkw/sdk/IMLText.h")
#include "fwkw/sdk/IMLText.h"
#define SETUP_HAS_MLEDIT 1
#else
#define SETUP_HAS_MLEDIT 0
#endif
