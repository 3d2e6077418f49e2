#pragma once
// Makes operator new fail on the calling thread: while a ScopedAllocFailure lives, the first
// `after` allocations through operator new succeed and every later one throws std::bad_alloc.
// A test program that uses it has operator new replaced for all its code; other allocations
// (malloc, the system object's heap) are not touched.

class ScopedAllocFailure {
public:
    explicit ScopedAllocFailure(int after = 0);
    ~ScopedAllocFailure();
    ScopedAllocFailure(const ScopedAllocFailure&) = delete;
    ScopedAllocFailure& operator=(const ScopedAllocFailure&) = delete;
    // Allocations refused so far.
    int Refused() const;
};
