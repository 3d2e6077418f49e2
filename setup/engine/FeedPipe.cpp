#include "setup/engine/FeedPipe.h"

#include "fwkc/sdk/IDStream.h"
#include "fwkc/system/MappedFile.h"

#include <algorithm>
#include <memory>

FeedResult FeedPipe(IMObject* head, const unsigned char* data, uint32_t n, std::string* unreadable)
{
    // Each thread that feeds reads into one buffer of its own, kept for its next item.
    constexpr uint32_t kPiece = 256u << 10;
    thread_local std::unique_ptr<unsigned char[]> buffer;
    if (!buffer && n)
        buffer.reset(new unsigned char[kPiece]);
    head->Msg(PIPE_RESET, nullptr);
    for (uint32_t at = 0; at < n;) {
        uint32_t piece = std::min(kPiece, n - at);
        std::string why = ReadMappedBytes(data + at, piece, buffer.get());
        if (!why.empty()) {
            if (unreadable)
                *unreadable = why;
            return FeedResult::Unreadable;
        }
        MSGS_PipeSend send { buffer.get(), piece };
        auto taken = static_cast<uint32_t>(head->Msg(PIPE_SEND, &send));
        // A stage takes all it is given or sets an error.
        if (head->Msg(PIPE_ERROR, nullptr) != PIPE_ERR_NONE || taken != piece)
            return FeedResult::StageFailed;
        at += piece;
    }
    head->Msg(PIPE_FLUSH, nullptr);
    return FeedResult::Whole;
}
