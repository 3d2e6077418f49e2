#pragma once
// CEnumMgr: the enumeration registry (gp slot 48). An owning name tree maps each enumeration's
// name (letters a to z folded) to its CEnum; the registry holds the only reference to each.

#include "fwkc/sdk/IEnumMgr.h"

class INameTree;

class CEnumMgr : public IMObject {
public:
    // Null when the tree cannot be had.
    static CEnumMgr* Create();
    ~CEnumMgr() override;
    MRESULT Msg(unsigned int msg, void* param) override;

private:
    CEnumMgr() = default;

    MRESULT OnEnumRegister(void* param);
    MRESULT OnEnumFind(void* param);

    INameTree* m_enums = nullptr;
};
