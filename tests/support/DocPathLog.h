#pragma once
// A document type manager that notes the paths it is asked to make documents from (the document
// manager's DOCMGR_FTM_NEW_FROM_FILE) and makes none.

#include "fwkw/sdk/IDocMgr.h"

#include <string>
#include <vector>

class DocPathLog : public IMObject {
public:
    MRESULT Msg(unsigned int msg, void* param) override
    {
        if (msg == DOCMGR_FTM_NEW_FROM_FILE)
            paths.push_back(static_cast<const MSGS_FtmNewFromFile*>(param)->path);
        return 0;
    }
    std::vector<std::wstring> paths;
};
