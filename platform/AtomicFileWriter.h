#pragma once
// AtomicFileWriter: writes a whole file so that the target holds either its old bytes or all
// the new ones, never a part. The bytes go to a new file beside the target, created exclusively
// (so no planted link is followed) and given its final permission bits before any byte goes in
// (those of the file it replaces, else 0666 less the creation mask); Commit puts them on the
// disk and renames the new file over the target. A writer that is not committed removes its file.
// Names are operating-system names (UTF-8). A call that fails leaves errno as the failing system
// call set it, also after the new file is removed.

#include <cstddef>
#include <string>

class AtomicFileWriter {
public:
    AtomicFileWriter() = default;
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Creates the new file beside target; false when it cannot be made.
    bool Open(const std::string& target);
    // Appends n bytes; false (and every later call fails) when a write fails.
    bool Write(const unsigned char* data, size_t n);
    // Syncs, closes and renames the new file over the target; false leaves the target as it was.
    bool Commit();

private:
    void Discard();

    int m_fd = -1;
    bool m_failed = false;
    std::string m_target;
    std::string m_temp;
};
