#pragma once
// ZStream: one zlib stream, deflating or inflating, with the output buffer its calls write into.
// It starts the stream when first needed and ends it exactly once, so zlib's state is never
// leaked or ended twice. The pipe's compress and uncompress stages drive it; its inflate loop
// needs no pipe around it, so any writer that takes compressed sends can use it as they do.

#include <cstdint>
#include <functional>
#include <zlib.h>

class ZStream {
public:
    enum class Kind { Deflate, Inflate };

    // level: the deflate level (an inflating stream has none). The buffer is allocated at once;
    // a stream whose buffer could not be had never starts.
    ZStream(Kind kind, int level, uint32_t bufferSize);
    ~ZStream();
    ZStream(const ZStream&) = delete;
    ZStream& operator=(const ZStream&) = delete;

    // Starts the stream unless it runs; false when it cannot be started.
    bool Start();
    // Ends the stream when it was started.
    void End();
    bool Started() const { return m_started; }

    // Grows the buffer to size when it is smaller; a buffer that cannot grow stays as it is.
    // Nothing in it outlives a call's hand-on, so the new one needs none of the old bytes.
    void Reserve(uint32_t size);
    uint32_t BufferSize() const { return m_bufferSize; }
    const unsigned char* Output() const { return m_buffer; }

    // The input of the next calls; it is the caller's and must outlive them.
    void SetInput(const void* data, uint32_t n);
    void DropInput();
    // The input is used up and the last call left room in the buffer: the stream holds nothing
    // back (a call that filled the buffer may have more to give).
    bool Drained() const { return m_strm.avail_in == 0 && m_strm.avail_out != 0; }

    // One deflate or inflate call with flush into the first room bytes of the buffer (room at
    // most BufferSize()); its zlib result goes to result. Returns the bytes it wrote.
    uint32_t Call(int flush, uint32_t room, int& result);

    // Why an inflate loop stopped early.
    enum class Fault { None, Corrupt, TooLong };
    // A piece of inflated output; fault says that the loop ends with this piece.
    struct Piece {
        const unsigned char* data;
        uint32_t n;
        Fault fault;
    };
    using Take = std::function<bool(const Piece&)>;
    // Inflates the input until it is used up and a call left room in the buffer, handing each
    // call's output to take at once; after the end of the compressed stream, the rest of the
    // input is dropped (it is not ours). At most allowed bytes are handed on: a stream that would
    // give more ends with the TooLong piece, cut at the limit; corrupt data end with the Corrupt
    // piece, which holds what came out before the fault. True when the input was used up
    // cleanly; false after a fault or when take says no.
    bool Inflate(uint64_t allowed, const Take& take);
    // The end of the compressed stream was reached since the stream started.
    bool Ended() const { return m_ended; }

private:
    Kind m_kind;
    int m_level;
    bool m_started = false;
    bool m_ended = false;
    unsigned char* m_buffer = nullptr;
    uint32_t m_bufferSize = 0;
    z_stream m_strm {};
};
