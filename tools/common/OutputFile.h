#pragma once
// Writing the file a tool's user names as its output so that it is either as it was or the
// whole new content, through AtomicFileWriter (platform/AtomicFileWriter.h), which decides what
// the output may be for every writer: a folder, a FIFO, a socket or a device at the name is
// refused and left as it was; a link is followed to the file it leads to, which is replaced
// while the link stays; a replaced file's mode is kept. The bytes go to a new file beside it,
// created exclusively under a fresh name, so nothing planted there is opened or followed.
// Commit renames the new file over the output; every failure, and an object destroyed before
// Commit, removes it. Only a process killed while writing leaves it behind, as a hidden
// ".NAME.XXXXXXXX.part" beside the output.

#include "platform/AtomicFileWriter.h"

#include <cstddef>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

namespace toolio {

class OutputFile : private std::streambuf {
public:
    OutputFile();
    ~OutputFile() override;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Creates the new file in the folder of path; false with "cannot write PATH: reason" in
    // error (PATH shown printable).
    bool Create(const std::string& path, std::string& error);
    // The new file's content, written through a buffer; it may seek.
    std::ostream& Stream() { return m_stream; }
    // Writes out what is buffered, closes the new file and renames it over the output; false
    // with a reason in error, the new file removed.
    bool Commit(std::string& error);
    // True, with "cannot write PATH: reason" in error, once a write or a seek has failed: the
    // stream itself knows only that it failed, not why.
    bool WriteFailed(std::string& error) const;

private:
    int overflow(int c) override;
    std::streamsize xsputn(const char* bytes, std::streamsize n) override;
    int sync() override;
    pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode which) override;
    pos_type seekpos(pos_type pos, std::ios_base::openmode which) override;

    // Writes n bytes to the file; false, the cause kept, when it cannot.
    bool WriteAll(const char* bytes, size_t n);
    // Writes out the buffered bytes and empties the buffer.
    bool Drain();
    void Discard();

    AtomicFileWriter m_file;
    std::string m_failure; // why the first failed write or seek failed
    std::string m_path;
    std::vector<char> m_buffer;
    std::ostream m_stream;
};

} // namespace toolio
