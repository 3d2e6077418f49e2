#pragma once
// CNameList: a name dictionary in definition order. Its names lie in a string list; its objects
// in an id index, where id k holds the object of the name at 1-based position k. The list owns
// its two parts but holds no references to the objects.

#include "fwkc/sdk/INameTree.h"

#include <cstdint>

class CNameList : public INameTree {
public:
    // Null when the parts cannot be had.
    static CNameList* Create();
    ~CNameList() override;
    MRESULT Msg(unsigned int msg, void* param) override;

private:
    CNameList(IMObject* names, IMObject* objects, uint32_t count)
        : m_names(names)
        , m_objects(objects)
        , m_count(count)
    {
    }

    MRESULT OnNlQuery(void* param);
    MRESULT OnNlCopy(void* param);
    MRESULT OnNlEmpty(void* param);
    MRESULT OnNlCount(void* param);
    MRESULT OnNlRemove(void* param);
    MRESULT OnNlIxRemove(void* param);
    MRESULT OnNlDefine(void* param);
    MRESULT OnNlObject(void* param);
    MRESULT OnNlName(void* param);
    MRESULT OnNlIxObject(void* param);
    MRESULT OnNlIxName(void* param);
    MRESULT OnNlGetNameIdx(void* param);
    MRESULT OnNlGetObjIdx(void* param);
    MRESULT OnNlIxReplaceObj(void* param);
    MRESULT OnNlIxMoveItem(void* param);
    MRESULT OnNlGetIndex(void* param);

    // The 0-based position of the name, or -1.
    MRESULT PositionOf(const wchar_t* name) const;
    uintptr_t ObjectAt(uint32_t position) const;
    // Removes the name at position and closes the gap in the index; returns its object.
    MRESULT RemoveAt(uint32_t position);

    IMObject* m_names; // CStrList; its count is one above m_count (see Create)
    IMObject* m_objects; // CIndex
    uint32_t m_count;
};
