#pragma once
// Interface 0x0e: message queues. A posted message waits in the queue's ring and is later
// delivered by calling the target's Msg, on the main thread (MQTYPE_MAIN) or on the queue's
// own worker thread (MQTYPE_WORKER), which starts at the first post and runs until the queue
// has stayed empty for a short idle time. The queue holds a reference to each posted target
// until the message is delivered or discarded. Releasing a queue discards what it still holds
// (letting go of those targets) and joins its worker thread.

#include "fwkc/sdk/IMObject.h"
#include <cstdint>

class IMsgQueue : public IMObject {};

enum MQTYPE : uint32_t {
    MQTYPE_MAIN = 0,
    MQTYPE_WORKER = 1,
};

constexpr unsigned int MSGQUEUE_POST = 0x0e01;          // MSGS_MsgQueuePost* -> 1 queued, 0 refused
constexpr unsigned int MSGQUEUE_DISPATCH = 0x0e04;      // -> 1 when the queue went away meanwhile
constexpr unsigned int MSGQUEUE_DISCARD = 0x0e05;
constexpr unsigned int MSGQUEUE_DISCARD_MSG = 0x0e06;   // MSGS_MsgQueueDiscard*
constexpr unsigned int MSGQUEUE_STOP_MARK = 0x0e07;
constexpr unsigned int MSGQUEUE_ABORT = 0x0e08;
constexpr unsigned int MSGQUEUE_IS_ABORTED = 0x0e09;
constexpr unsigned int MSGQUEUE_WAIT = 0x0e0a;
constexpr unsigned int MSGQUEUE_FREE = 0x0e0b;
constexpr unsigned int MSGQUEUE_DONE_MARK = 0x0e0c;
constexpr unsigned int MSGQUEUE_SHUTDOWN = 0x0e0d;
constexpr unsigned int MSGQUEUE_GET_THREAD = 0x0e0e;
constexpr unsigned int MSGQUEUE_DETACH_THREAD = 0x0e0f;
constexpr unsigned int MSGQUEUE_SUSPEND = 0x0e10;
constexpr unsigned int MSGQUEUE_WAKE = 0x0e11;

struct MSGS_MsgQueuePost {
    IMObject* target;
    uint32_t msg;
    uint32_t payloadSize;  // 0: param is stored as it is; else payloadSize bytes are copied
    void* param;
};

// Pending records that match are skipped by dispatch; a 0 target or a 0 id matches any.
struct MSGS_MsgQueueDiscard {
    IMObject* target;
    uint32_t msg;
};

// A new queue of that kind (reference count 1), or null. The factory stores it nowhere; the
// system object puts its main queue into gp slot 11.
IMsgQueue* MakeMsgQueue2(MQTYPE type);
