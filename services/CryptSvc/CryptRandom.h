#pragma once
// The encryption service's random generator: 96 words of state in a process-wide table, each
// draw combining six of them. It is guarded by one lock, so any thread may draw or reseed.

#include <cstdint>

// The next 32-bit value.
uint32_t RandomUInt();
// Reseeds from the low four bits of count seed bytes and draws 6048 values; returns the last.
// The state never ends up all zero, so the generator cannot stick at 0.
uint32_t InitRandom(int count, const char* seed);
