#pragma once
// Blocks of strings, arrays and images come from the system object (gp slot 1), so that a
// block handed from one object to another is always given back to the same heap. Before the
// system object exists (early start-up, small tools) the same platform heap is used directly.

#include <cstddef>

void* SysMemAlloc(size_t bytes);
// Resizes a block (null: allocates); null when the heap refuses, the old block then stays valid.
void* SysMemResize(void* block, size_t bytes);
void SysMemFree(void* block);
