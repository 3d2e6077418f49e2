#pragma once
// Stands in for the application object (gp slot 0) as the core expects it: every request is
// recorded; the name, version and date that the settings file asks for are settable.

#include "tests/support/RecordingObject.h"

#include <string>

class AppDouble : public RecordingObject {
public:
    MRESULT Msg(unsigned int msg, void* param) override;

    // Empty values answer 0 (none), as an application without them would.
    std::wstring name;
    std::wstring version;
    std::string date;
};
