#pragma once
// Interface 0x0f: a subscription list that belongs to one publisher. Subscribers ask for one
// message id of the publisher or for all of them (SUB_ALL); a message sent to the list goes on
// unchanged to its subscribers, and SUB_CHECK wraps it in a SUB_NOTIFY naming the publisher.
// Neither the publisher nor the subscribers are referenced.

#include "fwkc/sdk/IMObject.h"
#include <cstdint>

constexpr unsigned int SUB_CHECK = 0x0f00; // MSGS_SubCheck* -> 0
constexpr unsigned int SUB_SUBSCRIBE = 0x0f01; // MSGS_SubSubscribe* -> 0
constexpr unsigned int SUB_UNSUBSCRIBE = 0x0f02; // subscriber -> 0
constexpr unsigned int SUB_NOTIFY = 0x0f03; // received by subscribers: MSGS_SubNotify*
constexpr unsigned int SUB_ALL = 0x0f04; // subscribe to every message

struct MSGS_SubCheck {
    uint32_t msg;
    void* param;
};

struct MSGS_SubSubscribe {
    uint32_t msg; // a message id or SUB_ALL
    IMObject* subscriber;
};

// Lives only for the call.
struct MSGS_SubNotify {
    IMObject* publisher;
    uint32_t msg;
    void* param;
};

IMObject* MakeSubscribe(IMObject* owner);
