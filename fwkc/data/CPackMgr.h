#pragma once
// CPackMgr: the pack manager in gp slot 23. It keeps one PackRecord per registered pack in
// load order and answers finds and enumerations over them; it never changes a pack's bytes and
// never inflates an item. Every block is checked when it is registered and refused when it is
// not a well-formed pack, and every walk is bounded by the size kept in the record, so no
// lookup reads outside a block. CPackMgr.cpp holds registration, CPackMgrFind.cpp the lookups.

#include "fwkc/data/PackReader.h"
#include "fwkc/object/Ref.h"
#include "fwkc/sdk/IArray.h"
#include "fwkc/sdk/IPackMgr.h"

#include <map>
#include <memory>
#include <mutex>

class CPackMgr : public IPackMgr {
public:
    CPackMgr();
    ~CPackMgr() override;
    MRESULT Msg(unsigned int msg, void* param) override;

private:
    // Registration (CPackMgr.cpp).
    MRESULT OnGetList(void* param);
    MRESULT OnLoad(void* param);
    MRESULT OnLoadMem(void* param);
    // Checks a block (unless the caller did) and appends its record; false (and one log
    // line) when it is refused.
    bool Register(const unsigned char* block, uint32_t size, uint32_t inMemory,
        const wchar_t* name, bool checked = false);
    // The log line of a refused pack.
    static void Refuse(const wchar_t* name, pack::Fault fault, size_t at);

    // Lookups (CPackMgrFind.cpp).
    MRESULT OnFind(void* param);
    MRESULT OnEnum(void* param);
    MRESULT OnFindItem(void* param);
    MRESULT OnEnumItems(void* param);
    MRESULT OnFindItemEx(void* param);
    MRESULT OnFindBlockImage(void* param);

    uint32_t PackCount() const;
    // Record i, or null; the pointer is good until the next registration.
    const PackRecord* RecordAt(uint32_t i) const;
    // The record whose handle this is, or null for a pointer that is no registered pack.
    const PackRecord* RecordOf(const unsigned char* handle) const;
    // The data of the first item of a pack named name (a to z folded), or null; *size gets
    // its stored size.
    const unsigned char* FindInPack(const PackRecord& rec, const wchar_t* name,
        uint32_t* size) const;
    // The data of an item that a find or an enumeration hands out, or null when it cannot be
    // read. A memory pack's lie in place. A pack file's are read through the file, once, into
    // a copy that the manager keeps for its life, with the 0 byte that follows them in the
    // pack: another program may cut the file while this one runs, and then a find fails (one
    // log line) where using bytes of the mapping would kill the program.
    const unsigned char* ItemData(const PackRecord& rec, const pack::Entry& entry) const;

    Ref<IArray> m_packs;
    mutable std::mutex m_copiesLock; // finds may come from more than one thread
    // The copies of pack file items, by the item's data in the mapping.
    mutable std::map<const unsigned char*, std::unique_ptr<unsigned char[]>> m_copies;
};
