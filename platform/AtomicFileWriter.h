#pragma once
// AtomicFileWriter: writes a whole file so that the target holds either its old bytes or all
// the new ones, never a part. What the target may be is decided by FindSaveTarget
// (platform/SaveTarget.h): a folder, a FIFO, a socket or a device at the name is refused and left
// as it was, a link is followed to the file it leads to, which is replaced while the link stays,
// and the new file keeps the replaced file's mode. The bytes go to a new file beside the file
// replaced, ".NAME.XXXXXXXX.part", created exclusively under an unguessable name (so nothing
// planted there is followed) and given its final permission bits before any byte goes in;
// Commit puts them on the disk and renames the new file over the target. A writer that is not
// committed removes its file; only a process killed while writing leaves it behind.
// Names are operating-system names (UTF-8). A call that fails leaves errno as the failing system
// call set it (or as FindSaveTarget refused), also after the new file is removed, and Reason()
// says it in words.

#include <cstddef>
#include <string>

class AtomicFileWriter {
public:
    AtomicFileWriter() = default;
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Creates the new file for target; false when target is refused or the file cannot be made.
    bool Open(const std::string& target);
    // Appends n bytes; false (and every later call fails) when a write fails.
    bool Write(const void* data, size_t n);
    // Syncs, closes and renames the new file over the target; false leaves the target as it was.
    bool Commit();
    // Removes the new file; the target stays as it was.
    void Discard();

    // The new file's descriptor while it is open (for seeks), else -1.
    int Descriptor() const { return m_fd; }
    // Why the last call failed, in words that follow the target's name: what stands there
    // ("is a FIFO, not a regular file") or the system's reason ("No space left on device").
    const std::string& Reason() const { return m_reason; }

private:
    bool Fail(int error);

    int m_fd = -1;
    bool m_failed = false;
    std::string m_target; // the file replaced: the name given, or where a link there leads
    std::string m_temp;
    std::string m_reason;
};
