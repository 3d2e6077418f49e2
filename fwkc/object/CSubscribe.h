#pragma once
// CSubscribe: the subscription list of one publisher. Records {message id or SUB_ALL,
// subscriber} are kept in order; unsubscribing frees a record (subscriber 0) for the next
// subscription to reuse. Neither the publisher nor the subscribers are referenced.

#include "fwkc/sdk/ISubscribe.h"

#include <cstdint>

class IArray;

class CSubscribe : public IMObject {
public:
    // Null when the record array cannot be had.
    static CSubscribe* Create(IMObject* owner);
    ~CSubscribe() override;
    MRESULT Msg(unsigned int msg, void* param) override;

private:
    struct Record {
        uint32_t msg;
        IMObject* subscriber; // 0: the record is free
    };

    explicit CSubscribe(IMObject* owner)
        : m_owner(owner)
    {
    }

    MRESULT OnSubCheck(void* param);
    MRESULT OnSubSubscribe(void* param);
    MRESULT OnSubUnsubscribe(void* param);
    // Any other id: sent on unchanged.
    MRESULT OnForward(unsigned int msg, void* param);

    // Sends msg with param to every subscriber of msg or of SUB_ALL, in record order.
    void Deliver(uint32_t match, unsigned int msg, void* param);

    IMObject* m_owner;
    IArray* m_records = nullptr;
};
