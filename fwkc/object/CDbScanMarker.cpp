/*
 * Answers the scan marker's type code and leaves other messages to CDbObject.
 */
#include "fwkc/object/CDbScanMarker.h"

MRESULT CDbScanMarker::Msg(unsigned int msg, void* param)
{
    switch (msg) {
    case OBJ_TYPE_CODE: return DBTYPE_SCAN_MARKER;
    default: return CDbObject::Msg(msg, param);
    }
}

IDbObject* DbMakeScanMarker()
{
    return new CDbScanMarker();
}
