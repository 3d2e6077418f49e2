#include "setup/engine/FeedPipe.h"

#include "fwkc/sdk/IDStream.h"

#include <algorithm>

bool FeedPipe(IMObject* head, const unsigned char* data, uint32_t n,
    const std::function<void(const unsigned char* upTo)>& fed)
{
    constexpr uint32_t kPiece = 1u << 20;
    head->Msg(PIPE_RESET, nullptr);
    for (uint32_t at = 0; at < n;) {
        uint32_t piece = std::min(kPiece, n - at);
        MSGS_PipeSend send { data + at, piece };
        auto taken = static_cast<uint32_t>(head->Msg(PIPE_SEND, &send));
        // A stage takes all it is given or sets an error.
        if (head->Msg(PIPE_ERROR, nullptr) != PIPE_ERR_NONE || taken != piece)
            return false;
        at += piece;
        if (fed)
            fed(data + at);
    }
    head->Msg(PIPE_FLUSH, nullptr);
    return true;
}
