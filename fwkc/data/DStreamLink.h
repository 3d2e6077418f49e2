#pragma once
// DStreamLink: the three fields every pipe stage begins with (its upstream stage, its
// downstream stage and its error code) and the link and error messages that all stages answer
// alike, so that each stage class only adds what it does with the bytes.

#include "fwkc/sdk/IDStream.h"

#include <cstddef>

struct DStreamLink {
    IMObject* source = nullptr;
    IMObject* sink = nullptr;
    uint32_t error = PIPE_ERR_NONE;

    // PIPE_SOURCE: stores the upstream stage and tells it that self is its sink.
    MRESULT OnSource(IMObject* self, void* param);
    // PIPE_SINK.
    MRESULT OnSink(void* param);
    // PIPE_ERROR: a non-zero code is stored, a zero code asks for the stored one; the code goes on
    // to the sink, whose answer is the result (without a sink, the code itself).
    MRESULT OnError(void* param);
    // Asks for the code of the whole pipe downstream of and including this stage.
    uint32_t Ask() { return static_cast<uint32_t>(OnError(MsgParam(error))); }

    // Hands n bytes to the sink, again from where it stopped until all are taken, asking for the
    // error after every send. False when an error is set, or the sink takes nothing without one
    // (a pipe stage must take all it is given or fail; this keeps a faulty one from hanging us).
    bool SendOn(const unsigned char* data, size_t n);
    // Passes the flush on, or, when an error is set, makes sure the stages downstream have it and
    // flushes nothing: an output that failed on the way is never completed (or written).
    void FlushOn();
};
