#pragma once
// Stands in for the window manager (gp slot 3) and the application object (gp slot 0), as the
// core expects them: the requests are recorded; the answers a core caller reads are settable.

#include "tests/support/RecordingObject.h"

#include <string>

class WinMgrDouble : public RecordingObject {
public:
    // The answer to the Escape-pending question that the keystroke player asks before each key.
    void SetEscapePending(bool pending);
};

class AppDouble : public RecordingObject {
public:
    MRESULT Msg(unsigned int msg, void* param) override;

    // Empty values answer 0 (none), as an application without them would.
    std::wstring name;
    std::wstring version;
    std::string date;
};
