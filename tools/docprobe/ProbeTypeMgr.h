#pragma once
// docprobe's type manager: makes and opens ProbeDoc documents for every type of the type list
// text, logging each request.

#include "fwkc/sdk/IMObject.h"

class ProbeTypeMgr : public IMObject {
public:
    MRESULT Msg(unsigned int msg, void* param) override;
};
