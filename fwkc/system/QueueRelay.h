#pragma once
// QueueRelay: lets a service post to itself through the main queue without the queue keeping
// it alive. A queue holds each posted target until delivery; a service that its owner releases
// must go at once and must not get its own queued messages afterwards. So the service posts to
// its relay instead: the queue holds the relay, and the relay passes messages on only while its
// service is attached.

#include "fwkc/sdk/IMObject.h"

#include <cstdint>

class QueueRelay : public IMObject {
public:
    // A new relay for owner, or null when there is no memory.
    static QueueRelay* Make(IMObject* owner);

    MRESULT Msg(unsigned int msg, void* param) override;

    // Posts msg (no payload) through the main queue to the owner; 0 when nothing was queued.
    MRESULT PostToOwner(unsigned int msg, void* param = nullptr);
    // Called from the owner's destructor: drops what the main queue still holds for the relay,
    // stops passing messages on and gives up the owner's reference to the relay.
    void Detach();

private:
    explicit QueueRelay(IMObject* owner)
        : m_owner(owner)
    {
    }

    IMObject* m_owner;
};
