#include "tests/support/AllocFailure.h"

#include <cstdlib>
#include <new>

namespace {

thread_local bool tl_armed = false;
thread_local int tl_left = 0;
thread_local int tl_refused = 0;

void* Allocate(std::size_t n)
{
    if (tl_armed) {
        if (tl_left == 0) {
            ++tl_refused;
            throw std::bad_alloc();
        }
        --tl_left;
    }
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}

} // namespace

ScopedAllocFailure::ScopedAllocFailure(int after)
{
    tl_left = after;
    tl_refused = 0;
    tl_armed = true;
}

ScopedAllocFailure::~ScopedAllocFailure()
{
    tl_armed = false;
}

int ScopedAllocFailure::Refused() const
{
    return tl_refused;
}

void* operator new(std::size_t n)
{
    return Allocate(n);
}

void* operator new[](std::size_t n)
{
    return Allocate(n);
}

void* operator new(std::size_t n, const std::nothrow_t&) noexcept
{
    try {
        return Allocate(n);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void* operator new[](std::size_t n, const std::nothrow_t&) noexcept
{
    try {
        return Allocate(n);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// These operators pair with the malloc of Allocate. Where g++ inlines one into a caller that it
// sees using the library's operator new (a unity batch at -O1), it takes free() for a mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete[](void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

#pragma GCC diagnostic pop
