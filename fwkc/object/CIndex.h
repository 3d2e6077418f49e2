#pragma once
// CIndex: a table from small unsigned ids to pointer-sized values, 0 marking a free id. The
// table comes from the system allocator and grows in multiples of the grow step. Subscribers
// (not referenced) hear of changes at one id through notices posted to the main message queue.

#include "fwkc/sdk/IIndex.h"

#include <cstdint>

class IArray;

class CIndex : public IMObject {
public:
    // Null when grow is 0 or the table or the subscriber array cannot be had.
    static CIndex* Create(uint32_t size, uint32_t grow);
    ~CIndex() override;
    MRESULT Msg(unsigned int msg, void* param) override;

private:
    explicit CIndex(uint32_t grow)
        : m_grow(grow)
    {
    }

    MRESULT OnIdxQuery(void* param);
    MRESULT OnIdxDataPtr(void* param);
    MRESULT OnIdxGetItem(void* param);
    MRESULT OnIdxSetItem(void* param);
    MRESULT OnIdxFind(void* param);
    MRESULT OnIdxRemove(void* param);
    MRESULT OnIdxCopy(void* param);
    MRESULT OnIdxEmpty(void* param);
    MRESULT OnIdxNew(void* param);
    MRESULT OnIdxChange(void* param);
    MRESULT OnIdxMsg(void* param);
    MRESULT OnIdxSetChangeNotify(void* param);
    MRESULT OnIdxClearChangeNotify(void* param);
    MRESULT OnIdxMoveItem(void* param);
    MRESULT OnIdxSwapItems(void* param);

    // Ensures that id exists: the capacity becomes the smallest multiple of the grow step above
    // id + 1. False (index unchanged) when the table cannot grow.
    bool Grow(uint32_t id);
    // Posts IDX_CHANGED to every subscriber of id whose mask shares a bit with code.
    void Notify(uint32_t id, uint32_t code);

    uintptr_t* m_table = nullptr;
    uint32_t m_capacity = 0;
    uint32_t m_grow;
    IArray* m_subscribers = nullptr;
};
