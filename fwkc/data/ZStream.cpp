/*
 * Runs a zlib stream over caller-owned input, one bufferful of output at a time. The calls go
 * Start, SetInput, then Call or Inflate, and End or the destructor releases zlib's state. Inflate
 * loops over Call and hands each piece to take before the next call overwrites the buffer.
 */
#include "fwkc/data/ZStream.h"

#include "fwkc/object/SysMem.h"

ZStream::ZStream(Kind kind, int level, uint32_t bufferSize)
    : m_kind(kind)
    , m_level(level)
    , m_buffer(static_cast<unsigned char*>(SysMemAlloc(bufferSize)))
    , m_bufferSize(m_buffer ? bufferSize : 0)
{
}

ZStream::~ZStream()
{
    End();
    SysMemFree(m_buffer);
}

bool ZStream::Start()
{
    // A stream past its end still counts as started, so End must come before a fresh one.
    if (m_started)
        return true;
    if (!m_buffer)
        return false;
    // This wipes the input pointers too, so input set before the stream starts is lost.
    m_strm = z_stream {};
    m_ended = false;
    int result = m_kind == Kind::Deflate ? deflateInit(&m_strm, m_level) : inflateInit(&m_strm);
    m_started = result == Z_OK;
    return m_started;
}

void ZStream::End()
{
    if (m_started)
        m_kind == Kind::Deflate ? deflateEnd(&m_strm) : inflateEnd(&m_strm);
    m_started = false;
    m_ended = false;
    m_strm = z_stream {};
}

void ZStream::Reserve(uint32_t size)
{
    if (size <= m_bufferSize)
        return;
    auto* grown = static_cast<unsigned char*>(SysMemAlloc(size));
    if (!grown)
        return;
    SysMemFree(m_buffer);
    m_buffer = grown;
    m_bufferSize = size;
}

void ZStream::SetInput(const void* data, uint32_t n)
{
    m_strm.next_in = static_cast<Bytef*>(const_cast<void*>(data));
    m_strm.avail_in = n;
}

void ZStream::DropInput()
{
    m_strm.next_in = nullptr;
    m_strm.avail_in = 0;
}

uint32_t ZStream::Call(int flush, uint32_t room, int& result)
{
    m_strm.next_out = m_buffer;
    m_strm.avail_out = room;
    result = m_kind == Kind::Deflate ? deflate(&m_strm, flush) : inflate(&m_strm, flush);
    if (result == Z_STREAM_END)
        m_ended = true;
    return room - m_strm.avail_out;
}

bool ZStream::Inflate(uint64_t allowed, const Take& take)
{
    for (;;) {
        if (m_ended) {
            DropInput();
            return true;
        }
        // Room for one byte past the limit at most: enough to tell a stream that goes past it.
        uint32_t room = allowed < m_bufferSize ? static_cast<uint32_t>(allowed) + 1 : m_bufferSize;
        int result = Z_OK;
        Piece piece { m_buffer, Call(Z_SYNC_FLUSH, room, result), Fault::None };
        // Z_BUF_ERROR with the input used up only says that no progress was possible.
        if (result != Z_OK && result != Z_STREAM_END
            && !(result == Z_BUF_ERROR && m_strm.avail_in == 0))
            piece.fault = Fault::Corrupt;
        // With 10 bytes allowed and a larger buffer, room is 11; if all 11 are filled, the piece
        // is cut to 10 and marked TooLong.
        if (piece.n > allowed) {
            piece.n = static_cast<uint32_t>(allowed);
            piece.fault = Fault::TooLong;
        }
        allowed -= piece.n;
        if (!take(piece) || piece.fault != Fault::None)
            return false;
        // Output that exactly filled the buffer brings another round without input, so take may
        // get a piece of 0 bytes.
        if (Drained())
            return true;
    }
}
