#pragma once
// Reading files that a caller opens itself: the one rule for what may be read (a regular file,
// never a FIFO or device that would block or never end) and the one read loop.

#include <cstddef>
#include <cstdint>
#include <string>

// Opens path (an operating-system name, see OsFileName) for reading when it is a regular file of
// 1 to maxSize bytes, and gives its length in *size; -1 otherwise (missing, not a regular file,
// empty or too large). The open does not block, so a FIFO named here is refused at once.
int OpenRegularFile(const std::string& path, uint64_t maxSize, uint32_t* size);
// The same rule for a file that is read piece by piece: any length, empty too.
int OpenRegularFile(const std::string& path, uint64_t* size);

// Reads exactly n bytes; false at an error or when the file ends first.
bool ReadAll(int fd, unsigned char* at, size_t n);
// Reads n bytes, or fewer where the file ends: the count read, or -1 at an error.
int64_t ReadUpTo(int fd, unsigned char* at, size_t n);
