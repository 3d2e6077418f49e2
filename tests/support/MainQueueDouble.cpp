/*
 * Holds posts in a list until a dispatch request or a direct DeliverAll hands them to their
 * targets; other messages go to the recording base.
 */
#include "tests/support/MainQueueDouble.h"

#include "fwkc/sdk/IMsgQueue.h"

MRESULT MainQueueDouble::Msg(unsigned int msg, void* param)
{
    if (msg == MSGQUEUE_POST) {
        auto* rec = static_cast<MSGS_MsgQueuePost*>(param);
        Post post{rec->target, rec->msg, rec->param, {}};
        if (rec->payloadSize)
            post.payload.assign(static_cast<const char*>(rec->param), rec->payloadSize);
        posts.push_back(std::move(post));
        return 0;
    }
    if (msg == MSGQUEUE_DISPATCH) {
        DeliverAll();
        return 0;
    }
    return RecordingObject::Msg(msg, param);
}

size_t MainQueueDouble::DeliverAll()
{
    // Swapped out first, so a post that a target makes during delivery waits for the next call and
    // cannot upset the loop.
    std::vector<Post> batch;
    batch.swap(posts);
    for (Post& p : batch) {
        void* param = p.payload.empty() ? p.param : p.payload.data();
        if (p.target)
            p.target->Msg(p.msg, param);
    }
    return batch.size();
}
