#pragma once
// Read-only mappings of whole files. A pack is mapped rather than read so that opening a large
// package costs the same as opening a small one: only the pages that are looked at (the entry
// headers, then each item as it is used) are ever read from the disk.

#include <cstdint>
#include <string>

// The bytes of the regular file at path (an operating-system name, see OsFileName), mapped
// read-only; null when it is missing, not a regular file, empty, larger than a 32-bit count or
// cannot be mapped. *size receives its length.
const unsigned char* MapFileReadOnly(const std::string& path, uint32_t* size);
// Gives back a mapping made by MapFileReadOnly.
void UnmapFile(const unsigned char* data, uint32_t size);
