#pragma once
// Stands in for the session manager (gp slot 18) until the window system exists: answers
// SESSION_GET_DATA with a record of 32-bit words whose word 25 allows anti-aliased lines, and
// SESSION_GET_DFLT_FONT_NAME with the default font's file name. Every message is recorded.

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
        return msg == SESSION_GET_DATA ? reinterpret_cast<MRESULT>(words) : 0;
    }
    void SetAntiAlias(bool on) { words[SESSION_DATA_AA_WORD] = on ? 1 : 0; }

    uint32_t words[64] = {};
    std::wstring defaultFont = L"DejaVuSans.ttf";
};
