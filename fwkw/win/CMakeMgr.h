#pragma once
// CMakeMgr: the control factory in gp slot 13. It keeps two tables, keyword -> text factory and
// make id -> text factory, and builds dialog description text through them (CMakeMgrBuild.cpp).
// The built-in keywords are registered from one table (CMakeMgrRegistry.cpp).

#include "fwkw/sdk/IMakeMgr.h"

#include <vector>

class CMakeMgr : public IMObject {
public:
    CMakeMgr();
    MRESULT Msg(unsigned int msg, void* param) override;

    // The factory registered under the keyword, or null.
    CtlTextFactory Lookup(const wchar_t* keyword);

protected:
    ~CMakeMgr() override;

private:
    MRESULT OnRegFactory(void* param);
    MRESULT OnMakeById(unsigned int msg, void* param);
    MRESULT OnBuild(void* param);
    // Releases what a failed build made under its given parent: a window or a dialog's window
    // is closed, any other control released.
    static void Discard(const std::vector<IMObject*>& made);

    IMObject* m_keywords = nullptr;
    IMObject* m_ids = nullptr;
    uint32_t m_nextId = MAKE_ID_FREE_FIRST;
};

// The built-in registrations, in their order (CMakeMgrRegistry.cpp).
void RegisterBuiltInFactories(IMObject* makeMgr);
