#pragma once
// CSessionMgr: the user-interface preferences of the framework (gp slot 18). It fills the
// session record with defaults, reads "%UserAppData/session.ini" when it is made (and again on
// SESSION_LOAD), writes the file at its end only once SESSION_SET_DIRTY was received, and
// publishes the preferences as properties. The file's reading and writing live in
// CSessionMgrFile.cpp, the properties in CSessionMgrProps.cpp.

#include "fwkw/sdk/ISessionMgr.h"

class CSessionMgr : public IMObject {
public:
    // A manager of the named session file; null names "%UserAppData/session.ini".
    explicit CSessionMgr(const wchar_t* file = nullptr);
    MRESULT Msg(unsigned int msg, void* param) override;

private:
    ~CSessionMgr() override;

    // The file (CSessionMgrFile.cpp).
    void Load();
    void Save();

    MRESULT OnTime(void* param);
    MRESULT OnSTime2Time(void* param);
    MRESULT OnLoad(void* param);
    MRESULT OnSetDirty(void* param);
    MRESULT OnGetDfltFontName(void* param);
    MRESULT OnFontMgrInit(void* param);
    MRESULT OnSetDfltFontName(void* param);
    // Properties (CSessionMgrProps.cpp).
    MRESULT OnEntDataChanged(void* param);
    MRESULT OnEnumData(void* param);

    const wchar_t* m_file;
    SESSIONDATA m_data {};
    // Set until someone asks for the file to be written.
    bool m_saveSuppressed = true;
    // The default font name was found in the face list: only then does the list's entry stand
    // for it.
    bool m_fontInList = false;
};
