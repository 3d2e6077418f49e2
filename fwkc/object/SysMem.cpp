/*
 * Routes block requests to the system object when its slot is filled, otherwise to the C heap.
 */
#include "fwkc/object/SysMem.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/ISystem.h"

#include <cstdint>
#include <cstdlib>

void* SysMemAlloc(size_t bytes)
{
    if (bytes > UINT32_MAX)
        return nullptr;
    if (IMObject* sys = GPObj(GP_SYSTEM))
        return reinterpret_cast<void*>(sys->Msg(SYSTEM_MEM_ALLOC, MsgParam(bytes)));
    return std::malloc(bytes ? bytes : 1);
}

void* SysMemResize(void* block, size_t bytes)
{
    // The record's size is 32 bits, so 4294967296 would be cut to 0.
    if (bytes > UINT32_MAX)
        return nullptr;
    if (IMObject* sys = GPObj(GP_SYSTEM)) {
        MSGS_SysMemResize rec{block, static_cast<uint32_t>(bytes)};
        return reinterpret_cast<void*>(sys->Msg(SYSTEM_MEM_RESIZE, &rec));
    }
    // Zero becomes 1, because realloc with size 0 may free block and return null.
    return std::realloc(block, bytes ? bytes : 1);
}

void SysMemFree(void* block)
{
    if (!block)
        return;
    if (IMObject* sys = GPObj(GP_SYSTEM)) {
        sys->Msg(SYSTEM_MEM_FREE, block);
        return;
    }
    std::free(block);
}
