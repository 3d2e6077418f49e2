#pragma once
// CDbSLMarker: the end marker that closes an object's sub-list. It belongs to that object
// (its parent field names the owner) and adds nothing but its type code.

#include "fwkc/object/CDbObject.h"

class CDbSLMarker : public CDbObject {
public:
    CDbSLMarker() : CDbObject(nullptr, 0) {}
    MRESULT Msg(unsigned int msg, void* param) override;
};
