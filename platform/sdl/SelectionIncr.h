#pragma once
// Large selection data in pieces (the X11 INCR protocol), as plain state without a display.
// The owner writes the first piece once the requestor has deleted the INCR property, each next
// one when the requestor has deleted the last, and an empty piece to end; the receiver deletes
// each piece as it reads it and stops at the empty one.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace platform {

// How long the other program may take over each step of a transfer (an answer, the next piece)
// before the transfer is given up.
inline constexpr std::chrono::seconds INCR_STEP_TIME { 3 };

// The piece size for a server whose requests may hold maxRequestBytes: room for the request's
// own header, and no more than 256 KiB, so that one piece never holds the server up for long.
size_t IncrPieceSize(size_t maxRequestBytes);

class IncrSender {
public:
    IncrSender(std::shared_ptr<const std::vector<uint8_t>> data, size_t pieceSize);
    // The next piece to write: the data's pieces in order, then the empty closing piece.
    std::span<const uint8_t> Next();
    // The closing piece has been given.
    bool Finished() const { return m_finished; }

private:
    std::shared_ptr<const std::vector<uint8_t>> m_data;
    size_t m_pieceSize;
    size_t m_offset = 0;
    bool m_finished = false;
};

class IncrReceiver {
public:
    explicit IncrReceiver(size_t limit)
        : m_limit(limit)
    {
    }
    // Takes one piece; an empty one ends the transfer. False when the whole would pass the
    // limit: the data are then dropped and the transfer has failed.
    bool Add(const uint8_t* piece, size_t size);
    bool Done() const { return m_done; }
    // The bytes taken so far.
    size_t Size() const { return m_data.size(); }
    std::vector<uint8_t> Take() { return std::move(m_data); }

private:
    size_t m_limit;
    std::vector<uint8_t> m_data;
    bool m_done = false;
};

} // namespace platform
