#pragma once
// CInstallFileSink: the end of the pipe that writes one installed file. It works inside the
// target's folder through an open descriptor of it (so a folder swapped for a link after it was
// opened is not followed), writes into a new file of its own there, takes exactly the expected
// number of bytes, gives the file its mode while it is still private, and gives it the target's
// name only when all is well. The new file has no name while it is written (O_TMPFILE), so an
// installer killed meanwhile leaves nothing; it is linked in at the target when nothing stands
// there, else under a temporary name that is renamed over the old file. Where the file system
// has no unnamed files it is a temporary file created exclusively (so nothing planted there is
// followed) and renamed. Every failure removes the new file, so the target is either the whole
// new file or as it was before. A stop
// request is looked at between chunks of at most kChunk bytes, so a large item ends soon after
// one; it counts as a failure like the others.

#include "fwkc/data/DStreamStage.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <sys/stat.h>

class CInstallFileSink : public DStreamStage {
public:
    enum class Fault {
        None,
        Create, // the temporary file could not be made in the target's folder
        Write, // a write failed (disk full, file too large, I/O error)
        TooLong, // more bytes came than the item's unpacked size
        TooShort, // the data ended before the unpacked size
        Link, // the target is a symbolic link: nothing is installed over it
        Rename, // the finished file could not take the target's name
        Stopped, // the run was asked to stop while the file was being written
    };

    // Bytes written between two looks at the stop request.
    static constexpr size_t kChunk = size_t { 1 } << 20;

    // folder: an open descriptor of the target's folder, which stays the caller's; name: the
    // target's name in it (UTF-8); expected: the item's unpacked size; mode: the permission
    // bits to give, or 0 for what the file system gives a new file (a replaced file keeps its
    // read, write and execute bits, less those of umask, so a world-writable file does not
    // stay so). Only those nine bits are ever set: setuid, setgid and sticky never. stop: the
    // run's stop request, or null.
    CInstallFileSink(int folder, std::string name, uint64_t expected, uint32_t mode,
        uint32_t umask, const std::atomic<bool>* stop);
    ~CInstallFileSink() override;

    // Whether name in folder is a symbolic link (the link itself is looked at); st gets what
    // stands there, and is left as it was when nothing does.
    static bool IsLinkIn(int folder, const std::string& name, struct stat& st);

    bool Committed() const { return m_committed; }
    Fault Failed() const { return m_fault; }
    // errno of the failed call, 0 when none.
    int Error() const { return m_errno; }

private:
    MRESULT OnReset() override;
    MRESULT OnSend(void* param) override;
    MRESULT OnFlush() override;
    MRESULT OnSize() override;

    void Fail(Fault fault, int error);
    void Discard();

    int m_folder;
    std::string m_target;
    std::string m_temp; // the new file's temporary name; empty while it has none (O_TMPFILE)
    uint64_t m_expected;
    uint64_t m_written = 0;
    uint32_t m_mode;
    uint32_t m_umask;
    const std::atomic<bool>* m_stop;
    int m_fd = -1;
    bool m_committed = false;
    Fault m_fault = Fault::None;
    int m_errno = 0;
};
