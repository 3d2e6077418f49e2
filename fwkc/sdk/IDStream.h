#pragma once
// Interface 0x25: data pipes. A pipe moves bytes from a source through optional transform
// stages into a sink; every stage answers these ids. The caller links each stage to its
// upstream with PIPE_SOURCE, runs the whole pipe with PIPE_RESET to the source, reads the
// outcome with PIPE_ERROR 0 (or PIPE_SIZE) at the sink and releases the objects. Linking adds no
// references: the caller keeps every stage alive until the pipe has run.

#include "fwkc/sdk/IMObject.h"
#include <cstdint>

class IArray;
class IStr;

class IDStream : public IMObject {};

constexpr unsigned int PIPE_SOURCE = 0x2500;  // upstream stage or null -> 0; links both ways
constexpr unsigned int PIPE_SINK = 0x2501;    // downstream stage -> 0
constexpr unsigned int PIPE_RESET = 0x2502;   // -> 0; to a source: runs the whole pipe
constexpr unsigned int PIPE_ERROR = 0x2503;   // code (0: ask) -> the last stage's code
constexpr unsigned int PIPE_FLUSH = 0x2504;   // -> 0; ends the stream downstream
constexpr unsigned int PIPE_SEND = 0x2505;    // MSGS_PipeSend* -> bytes taken (all, or 0)
constexpr unsigned int PIPE_SIZE = 0x2506;    // sinks: bytes gathered, 0 after an error

// Pipe error codes.
constexpr uint32_t PIPE_ERR_NONE = 0;
constexpr uint32_t PIPE_ERR_LOAD = 1;         // a file source could not read its file, or
                                              // inflate could not start
constexpr uint32_t PIPE_ERR_DATA = 2;         // deflate could not start, or the compressed
                                              // data is corrupt or cut short
constexpr uint32_t PIPE_ERR_DEFLATE = 3;      // deflate failed
constexpr uint32_t PIPE_ERR_SINK_FULL = 4;    // the sink's target cannot take the bytes
constexpr uint32_t PIPE_ERR_WRITE = 5;        // a file sink could not write its file

struct MSGS_PipeSend {
    const void* data;
    uint32_t n;
};

// Factories; each returns a new stage with a reference count of 1 (the caller releases it).
// A source of n bytes; with owns, the block (from the system allocator) is freed with the source.
IDStream* MakeDSMemSource(void* data, unsigned int n, bool owns);
// A source of a whole file. text: the file is read as text and the string's characters, as
// stored (4 bytes each, no terminator), are the data; otherwise the file's bytes.
IDStream* MakeDSFileSource(const wchar_t* name, bool text);
// Deflate at level 4, and inflate. Inflate hands on at most maxOutput bytes: a stream that
// would give more ends the run with PIPE_ERR_DATA, so a few bytes of hostile input cannot grow a
// sink without bound. Give the size the caller expects (an install item's unpacked size); the
// default suits data whose size is not known beforehand.
constexpr uint64_t PIPE_INFLATE_DEFAULT_MAX = uint64_t { 256 } << 20;
IDStream* MakeCompressZLib();
IDStream* MakeUncompressZLib(uint64_t maxOutput = PIPE_INFLATE_DEFAULT_MAX);
// Sinks. The caller's targets are not referenced and stay the caller's.
IMObject* MakeDSArySink(IArray* target);                     // appends to a byte array
IMObject* MakeDSMemSink(unsigned char* base, unsigned int capacity);
IMObject* MakeDSStrSink(IStr* target);                       // appends 4-byte characters
// Gathers into a string (text) or a byte array of its own and writes the file at flush.
IMObject* MakeDSFileSink(const wchar_t* name, bool text);
