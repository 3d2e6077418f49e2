/*
 * Builds the named lists of the database: a list has its sublist from construction on, answers
 * messages for its type and name, and goes under the root unless given another parent.
 */
#include "fwkc/object/CDbList.h"

#include "fwkc/sdk/GlobalPtrs.h"

CDbList::CDbList(IMObject* parent, unsigned int type, const wchar_t* name)
    : CDbObject(parent, type), m_type(type), m_name(name)
{
    NeedSubList();
}

MRESULT CDbList::Msg(unsigned int msg, void* param)
{
    switch (msg) {
    case OBJ_TYPE_CODE: return DBTYPE_PLAIN;
    case DBOBJECT_GET_LIST_TYPE: return OnGetListType();
    case DBOBJECT_GET_LIST_NAME: return OnGetListName();
    default: return CDbObject::Msg(msg, param);
    }
}

IDbObject* DbMakeList(IMObject* parent, unsigned int type, const wchar_t* name)
{
    return new CDbList(parent ? parent : GPObj(GP_DB_ROOT), type, name);
}
