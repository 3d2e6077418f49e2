#pragma once
// CDbScanMarker: the position of a walk (an enumerator) kept in the chain itself. Everything
// that looks at children passes over it, and deleting a sub-list leaves it in place.

#include "fwkc/object/CDbObject.h"

class CDbScanMarker : public CDbObject {
public:
    CDbScanMarker() : CDbObject(nullptr, 0) {}
    MRESULT Msg(unsigned int msg, void* param) override;
};
