#pragma once
// CDbList: a named list of the database (the global lists "Controls", "Documents", ...).
// The name is kept, not copied: it must outlive the list.

#include "fwkc/object/CDbObject.h"

class CDbList : public CDbObject {
public:
    CDbList(IMObject* parent, unsigned int type, const wchar_t* name);
    MRESULT Msg(unsigned int msg, void* param) override;

private:
    MRESULT OnGetListType() { return m_type; }
    MRESULT OnGetListName() { return reinterpret_cast<MRESULT>(m_name); }

    uint32_t m_type;
    const wchar_t* m_name;
};
