#pragma once
// Writing a whole buffer to a file descriptor: write() may take less than it is given, or be
// interrupted by a signal before it takes anything; both go on until every byte is written.

#include <cstddef>

namespace platform {

// 0 once all n bytes are written; else the errno of the write that failed (ENOSPC for one that
// took nothing).
int WriteFully(int fd, const void* data, size_t n);

} // namespace platform
