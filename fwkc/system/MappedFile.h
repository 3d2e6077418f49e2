#pragma once
// Read-only mappings of whole files. A pack is mapped rather than read so that opening a large
// package costs the same as opening a small one: its entry headers are read through the file
// (PackIndex), and only the pages of the items used are ever read through the mapping.

#include <cstddef>
#include <cstdint>
#include <string>

// The bytes of the regular file at path (an operating-system name, see OsFileName), mapped
// read-only; null when it is missing, not a regular file, empty, larger than a 32-bit count or
// cannot be mapped. *size receives its length.
const unsigned char* MapFileReadOnly(const std::string& path, uint32_t* size);
// The same for a regular file the caller opened, of size bytes (at least 1); the caller closes fd.
const unsigned char* MapFileReadOnly(int fd, uint32_t size);
// Gives back a mapping made by MapFileReadOnly.
void UnmapFile(const unsigned char* data, uint32_t size);
// Drops this process's copies of the pages that hold [data, data + n) of a mapping made by
// MapFileReadOnly: the bytes stay in the system's file cache and are read again from there when
// used again, but they no longer count as this process's memory. Reading a large package from
// front to back this way keeps the installer's memory flat. Never call it on other memory: a
// heap block's pages would read back as zeros.
void ReleaseMappedPages(const unsigned char* data, size_t n);
