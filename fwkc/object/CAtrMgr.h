#pragma once
// CAtrMgr: the attribute registry (gp slot 34). An id index maps attribute ids to factory
// functions, so that attribute objects can be made by id. The first factory registered for an
// id stays.

#include "fwkc/sdk/IAtrMgr.h"

class CAtrMgr : public IMObject {
public:
    // Null when the index cannot be had.
    static CAtrMgr* Create();
    // Clears gp slot 34 when it still holds this registry.
    ~CAtrMgr() override;
    MRESULT Msg(unsigned int msg, void* param) override;

private:
    CAtrMgr() = default;

    MRESULT OnAtrMgrRegFactory(void* param);
    MRESULT OnAtrMgrMakeAtr(void* param);

    IMObject* m_factories = nullptr; // CIndex: id -> AtrFactory
};
