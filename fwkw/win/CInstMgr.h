#pragma once
// CInstMgr: the installation-instance data of gp slot 19. It gathers, once when it is made, what
// describes this installation (client information, install path, network address, time zone,
// command-line parameter) and publishes it with the application's version and build date and
// five expanded folders as sixteen read-only properties of the metadata system.

#include "fwkw/sdk/IInstMgr.h"

#include <cstdint>

class IStr;

class CInstMgr : public IMObject {
public:
    CInstMgr();
    MRESULT Msg(unsigned int msg, void* param) override;

private:
    static constexpr int FOLDER_COUNT = 5;

    ~CInstMgr() override;

    MRESULT OnEnumData(void* param);
    // Asked of the application on the first enumeration; empty when it has no answer.
    void ReadAppStamp();
    void ExpandFolders();

    IStr* m_clientName = nullptr;
    IStr* m_consultingFor = nullptr;
    IStr* m_email = nullptr;
    IStr* m_installPath = nullptr;
    IStr* m_hostName = nullptr;
    IStr* m_company = nullptr;
    IStr* m_version = nullptr;
    IStr* m_buildDate = nullptr;
    IStr* m_folders[FOLDER_COUNT] = {};
    IStr* m_cmdParm = nullptr;
    uint32_t m_ipAdr = 0;
    double m_timeZoneDelta = 0;
};
