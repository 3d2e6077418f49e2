#pragma once
// Feeding an item's stored bytes to the first stage of a pipe, the same way wherever it runs.

#include "fwkc/sdk/IMObject.h"

#include <cstdint>
#include <string>

enum class FeedResult {
    Whole, // every byte went in and the pipe was flushed
    StageFailed, // a stage failed
    Unreadable, // the bytes could not be read: the package's file was cut or is gone
};

// Resets the pipe, reads the n bytes at data a piece at a time (through the pack's file when
// they lie in a mapped one: ReadMappedBytes, so a package cut meanwhile is an error, not a
// fault) and hands each piece to the pipe, then flushes it. The stream is left unfinished as
// soon as a stage fails or a piece cannot be read; *unreadable then says why the read failed.
FeedResult FeedPipe(IMObject* head, const unsigned char* data, uint32_t n, std::string* unreadable);
