/*
 * Cuts a byte buffer into pieces for sending and, independently, gathers received pieces under a
 * size limit, with an empty piece marking the end both ways.
 */
#include "platform/sdl/SelectionIncr.h"

#include <algorithm>

namespace platform {

size_t IncrPieceSize(size_t maxRequestBytes)
{
    constexpr size_t header = 100;
    constexpr size_t largest = 256 * 1024;
    // A maximum of 262140 gives 262040; one of 100 or less gives 4096, not a wrapped difference.
    return std::clamp(maxRequestBytes > header ? maxRequestBytes - header : 0, size_t(4096), largest);
}

IncrSender::IncrSender(std::shared_ptr<const std::vector<uint8_t>> data, size_t pieceSize)
    : m_data(std::move(data))
    , m_pieceSize(std::max<size_t>(pieceSize, 1))
{
}

std::span<const uint8_t> IncrSender::Next()
{
    size_t size = m_data ? m_data->size() : 0;
    // Ten bytes in pieces of four go out as 4, 4, 2, then empty; only that fourth call sets
    // m_finished.
    if (m_offset >= size) {
        m_finished = true;
        return {};
    }
    size_t n = std::min(m_pieceSize, size - m_offset);
    std::span<const uint8_t> piece(m_data->data() + m_offset, n);
    m_offset += n;
    return piece;
}

bool IncrReceiver::Add(const uint8_t* piece, size_t size)
{
    if (m_done)
        return false;
    if (size == 0) {
        m_done = true;
        return true;
    }
    // The held size never exceeds m_limit, so the subtraction cannot wrap, as adding size to it
    // could.
    if (size > m_limit - m_data.size()) {
        m_data.clear();
        m_data.shrink_to_fit();
        // Failure also counts as done, so only the false result tells it from a normal end.
        m_done = true;
        return false;
    }
    m_data.insert(m_data.end(), piece, piece + size);
    return true;
}

} // namespace platform
