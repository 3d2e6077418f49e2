#pragma once
// CNameList: a name dictionary in definition order. Its names lie in an array; its objects in an
// id index, where id k holds the object of the name at 1-based position k. A hash of the folded
// names finds a name without a walk, so defining the 100,000th name costs what the 10th does;
// removing or moving names only marks the hash for a rebuild at the next look-up. The list owns
// its parts but holds no references to the objects.

#include "fwkc/sdk/INameTree.h"

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

class CNameList : public INameTree {
public:
    // Null when the parts cannot be had.
    static CNameList* Create();
    ~CNameList() override;
    MRESULT Msg(unsigned int msg, void* param) override;

private:
    CNameList(std::deque<std::wstring> names, IMObject* objects)
        : m_names(std::move(names))
        , m_objects(objects)
        , m_count(static_cast<uint32_t>(m_names.size()))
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

    // Hash and equality of names with the letters a to z folded, as names compare.
    struct FoldedHash {
        size_t operator()(std::wstring_view name) const;
    };
    struct FoldedEqual {
        bool operator()(std::wstring_view a, std::wstring_view b) const;
    };

    // A deque: appending moves no name, so the hash may look at them in place.
    std::deque<std::wstring> m_names;
    IMObject* m_objects; // CIndex
    uint32_t m_count;
    // Name -> position; rebuilt when stale.
    mutable std::unordered_map<std::wstring_view, uint32_t, FoldedHash, FoldedEqual> m_lookup;
    mutable bool m_lookupStale = true;
};
