#pragma once
// Read-only mappings of whole files. A pack is mapped rather than read so that opening a large
// package costs the same as opening a small one: its entry headers are read through the file
// (PackIndex), and only the bytes of the items used are ever read.
//
// Another program may cut or rewrite a mapped file while it is mapped (a copy over it that
// truncates it, a share that goes away), and touching a page past the file's new end then kills
// the program with SIGBUS. So the bytes of a mapping that are read after the file was opened
// are read through the file instead (ReadMappedBytes), which answers such a file with an error;
// each mapping keeps its own descriptor of the file for that until it is given back.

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

// Copies the n bytes at p to out. When they lie in a mapping made by MapFileReadOnly they are
// read through its file, and the file must still be as it was mapped: not cut, not written to
// since. Other memory is copied as it is. Empty on success; otherwise why the bytes could not
// be read, as a short English text ("the file was cut to 1024 of its 4096 bytes"). Any thread.
std::string ReadMappedBytes(const unsigned char* p, size_t n, unsigned char* out);
