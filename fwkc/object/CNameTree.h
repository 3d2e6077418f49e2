#pragma once
// CNameTree: a dictionary from wide names to objects, kept sorted by name (letters a to z
// folded) and searched by binary search. The names lie one after the other in a pool of wide
// characters; each entry holds its object and the pool position of its name. An owning tree
// takes the reference given with each object, releases an object that leaves it and copies the
// objects when the tree is copied.

#include "fwkc/sdk/INameTree.h"

#include <cstdint>

class IArray;

class CNameTree : public INameTree {
public:
    // Search results: a found name gives its entry index (below kBefore); a missing one gives
    // kBefore + the index of the entry it belongs before, or kAfter + the index of the entry it
    // belongs after. An empty tree gives kBefore.
    static constexpr uint32_t kBefore = 0x20000000;
    static constexpr uint32_t kAfter = 0x40000000;

    // Null when the arrays cannot be had.
    static CNameTree* Create(bool owns);
    ~CNameTree() override;
    MRESULT Msg(unsigned int msg, void* param) override;

    uint32_t Search(const wchar_t* name) const;

private:
    struct Entry {
        IMObject* obj;
        uint32_t pos; // of the name's first character in the pool
    };

    explicit CNameTree(bool owns)
        : m_owns(owns)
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

    Entry* Entries() const;
    const wchar_t* Pool() const;
    const wchar_t* NameAt(uint32_t index) const { return Pool() + Entries()[index].pos; }
    // Removes entry index; returns its object (an owning tree has released it and returns 0).
    MRESULT RemoveAt(uint32_t index);
    // Hands an object that leaves the tree back: released by an owning tree (0), else returned.
    MRESULT Leave(IMObject* obj);

    IArray* m_pool = nullptr; // wide characters: each name and its 0
    IArray* m_entries = nullptr; // Entry records, sorted by name
    uint32_t m_count = 0;
    bool m_owns;
};
