/*
 * Fetches the account on first use and keeps it for later calls; both the direct request and the
 * enumeration go through Account, so either may come first.
 */
#include "fwkw/win/CEMAcctMgr.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IMetadata.h"
#include "fwkw/sdk/ISessionMgr.h"

IMObject* MakeEMAcctMgr()
{
    auto* mgr = new CEMAcctMgr;
    pgp[GP_EMAIL_ACCT] = mgr;
    return mgr;
}

CEMAcctMgr::~CEMAcctMgr()
{
    if (m_fetched && m_account) {
        // The account is told to close while the reference is still held.
        m_account->Msg(EMACCT_CLOSE_ACCOUNT, nullptr);
        m_account->Release();
    }
}

MRESULT CEMAcctMgr::Msg(unsigned int msg, void* param)
{
    switch (msg) {
    case SESSION_GET_ACCOUNT:
        return reinterpret_cast<MRESULT>(Account());
    case MDM_ENUM_DATA:
        return OnEnumData(param);
    case MDM_HAS_DATA:
        return 1;
    default:
        return 0;
    }
}

IMObject* CEMAcctMgr::Account()
{
    // Only a service that exists is asked; without one nothing is fetched.
    if (!m_account && GPObj(GP_EMAIL_SVC)) {
        m_fetched = true;
        // A null answer is not remembered: the next call asks the service again.
        m_account = reinterpret_cast<IMObject*>(GPSend(GP_EMAIL_SVC, EMACCT_GET_ACCOUNT));
    }
    return m_account;
}

MRESULT CEMAcctMgr::OnEnumData(void* param)
{
    if (IMObject* account = Account())
        account->Msg(MDM_ENUM_DATA, param);
    return 0;
}
