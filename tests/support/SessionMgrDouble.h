#pragma once
// Stands in for the session manager (gp slot 18) in tests of the drawing engine and the fonts:
// answers SESSION_GET_DATA with a zeroed session record whose anti-aliasing switch a test sets,
// and SESSION_GET_DFLT_FONT_NAME with the default font's file name. Every message is recorded.

#include "fwkw/sdk/ISessionMgr.h"
#include "tests/support/RecordingObject.h"

#include <cstdint>
#include <string>

class SessionMgrDouble : public RecordingObject {
public:
    MRESULT Msg(unsigned int msg, void* param) override
    {
        RecordingObject::Msg(msg, param);
        if (msg == SESSION_GET_DFLT_FONT_NAME)
            return reinterpret_cast<MRESULT>(defaultFont.c_str());
        return msg == SESSION_GET_DATA ? reinterpret_cast<MRESULT>(&data) : 0;
    }
    void SetAntiAlias(bool on) { data.antialiasing = on ? 1 : 0; }

    SESSIONDATA data {};
    std::wstring defaultFont = L"DejaVuSans.ttf";
};
