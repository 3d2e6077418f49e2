#pragma once
// CEMAcctMgr: the e-mail account stub of gp slot 44. It asks the optional account service of
// gp slot 43 for the account once one is wanted and forwards the metadata questions to it; with
// no service (always, in this program) it answers with nothing.

#include "fwkw/sdk/IEMAcct.h"

class CEMAcctMgr : public IMObject {
public:
    MRESULT Msg(unsigned int msg, void* param) override;

private:
    ~CEMAcctMgr() override;

    IMObject* Account();
    MRESULT OnEnumData(void* param);

    bool m_fetched = false;
    IMObject* m_account = nullptr;
};
