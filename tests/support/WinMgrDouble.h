#pragma once
// Stands in for the window manager (gp slot 3) as the core expects it: the requests are
// recorded; the answers a core caller reads are settable. The application object's double,
// which tests of the same callers use beside it, comes with it.

#include "tests/support/AppDouble.h"
#include "tests/support/RecordingObject.h"

class WinMgrDouble : public RecordingObject {
public:
    // The answer to the Escape-pending question that the keystroke player asks before each key.
    void SetEscapePending(bool pending);
};
