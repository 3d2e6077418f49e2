/*
 * Answers the end marker's type code and leaves other messages to CDbObject.
 */
#include "fwkc/object/CDbSLMarker.h"

MRESULT CDbSLMarker::Msg(unsigned int msg, void* param)
{
    switch (msg) {
    case OBJ_TYPE_CODE: return DBTYPE_SL_MARKER;
    default: return CDbObject::Msg(msg, param);
    }
}

IDbObject* DbMakeSLMarker()
{
    return new CDbSLMarker();
}
