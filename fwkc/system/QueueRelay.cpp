/*
 * Forwards messages to an owner that may go away while its posts are still queued.
 */
#include "fwkc/system/QueueRelay.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IMsgQueue.h"

#include <new>

QueueRelay* QueueRelay::Make(IMObject* owner)
{
    return new (std::nothrow) QueueRelay(owner);
}

MRESULT QueueRelay::Msg(unsigned int msg, void* param)
{
    IMObject* owner = m_owner;
    if (!owner)
        return 0;
    // The owner's handler may release the owner: it stays until the handler returns.
    owner->AddRef();
    MRESULT result = owner->Msg(msg, param);
    owner->Release();
    return result;
}

MRESULT QueueRelay::PostToOwner(unsigned int msg, void* param)
{
    MSGS_MsgQueuePost post { this, msg, 0, param };
    return GPSend(GP_MAIN_QUEUE, MSGQUEUE_POST, &post);
}

void QueueRelay::Detach()
{
    // Cleared first, so a message arriving from here on is answered with 0. The release comes last
    // because it may destroy the relay.
    m_owner = nullptr;
    MSGS_MsgQueueDiscard queued { this, 0 };
    GPSend(GP_MAIN_QUEUE, MSGQUEUE_DISCARD_MSG, &queued);
    Release();
}
