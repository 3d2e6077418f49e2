#pragma once
// Writing the file a tool's user names as its output so that it is either as it was or the
// whole new content. The bytes go to a new file of the tool's own in the output's folder,
// created exclusively under a fresh name: a link, a FIFO or a file of the user's that stands at
// any name there is never opened, followed or written through. Commit renames the new file over
// the output; every failure, and an object destroyed before Commit, removes it. Only a process
// killed while writing leaves it behind, as a hidden ".NAME.XXXXXXXX.part" beside the output.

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

    int m_fd = -1;
    int m_errno = 0; // the first failed write's or seek's
    std::string m_path;
    std::string m_temp;
    std::vector<char> m_buffer;
    std::ostream m_stream;
};

} // namespace toolio
