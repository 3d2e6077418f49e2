#pragma once
// Opening the files that a tool's user names as its input. Only regular files are taken: a
// folder, a device such as /dev/null or a FIFO is refused at once with a reason (a FIFO is opened
// without waiting for a writer, so a tool never hangs on one), and read errors are reported
// instead of ending the input early.

#include "platform/FileIdentity.h"

#include <cstdint>
#include <string>

namespace toolio {

// An open regular file, closed with the object.
class InputFile {
public:
    InputFile() = default;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    ~InputFile();

    // Opens path for reading; false with "PATH: reason" in error (PATH shown printable).
    bool Open(const std::string& path, std::string& error);
    // Reads up to cap bytes; got 0 at the end. False with a reason in error.
    bool Read(char* buffer, size_t cap, size_t& got, std::string& error);
    // Back to the first byte.
    bool Rewind(std::string& error);

    uint64_t Size() const { return m_size; }
    // The open descriptor, for reads at chosen offsets (pread); it stays the object's.
    int Descriptor() const { return m_fd; }
    // The path as errors show it.
    const std::string& Shown() const { return m_shown; }
    // Modification time, seconds and nanoseconds since 1970.
    int64_t MTimeSeconds() const { return m_mtimeSeconds; }
    uint32_t MTimeNanoseconds() const { return m_mtimeNanoseconds; }
    // Which file it is: its device and inode.
    uint64_t Device() const { return m_device; }
    uint64_t Inode() const { return m_inode; }

private:
    int m_fd = -1;
    std::string m_shown;  // the path as shown in errors
    uint64_t m_size = 0;
    int64_t m_mtimeSeconds = 0;
    uint32_t m_mtimeNanoseconds = 0;
    uint64_t m_device = 0;
    uint64_t m_inode = 0;
};

// The whole content of a regular file; false with "PATH: reason" in error. A file of more than
// maxBytes is refused before it is read ("PATH: too large (N bytes; at most M)"), so a tool
// whose input is small by nature never spends its time and memory on a huge one.
bool ReadInputFile(const std::string& path, std::string& bytes, std::string& error,
    uint64_t maxBytes = UINT64_MAX);

// Whether both paths name one existing file (the same device and inode), however they are
// written: a tool refuses an output that is one of its inputs, which the output would replace.
// One test for every writer: the platform's.
using platform::SameFile;

} // namespace toolio
