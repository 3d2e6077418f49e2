#pragma once
// CRefList: the handle table. Slot n holds the pointer of handle n (0: free); handle 0 is never
// given out. Handles are handed out round-robin from where the last search stopped, so a freed
// handle is reused only when the search comes round to it again. The table is made with room
// for a few handles and grows as handles are handed out, so a large capacity costs nothing until
// it is used: every slot past the room held so far is free.

#include "fwkc/sdk/IRefList.h"

#include <cstdint>

class CRefList : public IMObject {
public:
    // Null when the slots cannot be had.
    static CRefList* Create(uint32_t slots);
    ~CRefList() override;
    MRESULT Msg(unsigned int msg, void* param) override;

private:
    CRefList() = default;

    MRESULT OnRefAdd(void* param);
    MRESULT OnRefGet(void* param);
    MRESULT OnRefDel(void* param);
    // Makes room for slot; false when the heap refuses (the table is then unchanged).
    bool Reach(uint32_t slot);

    uintptr_t* m_slots = nullptr;
    uint32_t m_capacity = 0; // handles 1 to m_capacity - 1
    uint32_t m_room = 0;     // slots held in m_slots, at most m_capacity
    uint32_t m_next = 1; // where the search for a free slot starts
};
