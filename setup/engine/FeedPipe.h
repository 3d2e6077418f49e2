#pragma once
// Feeding an item's stored bytes to the first stage of a pipe, the same way wherever it runs.

#include "fwkc/sdk/IMObject.h"

#include <cstdint>
#include <functional>

// Resets the pipe, hands it the n bytes at data a piece of at most 1 MiB at a time and then
// flushes it; false (the stream left unfinished) as soon as a stage fails. fed, when given, is
// told after each piece how far the bytes have been taken.
bool FeedPipe(IMObject* head, const unsigned char* data, uint32_t n,
    const std::function<void(const unsigned char* upTo)>& fed = {});
