#pragma once
// The one rule for what a save to a named file may replace, used by every writer of whole files
// (AtomicFileWriter and what is built on it: the tools' output files, snapshots, the framework's
// file saves, settings and logs):
// - nothing at the name: a new file, of mode 0666 less the process's creation mask;
// - a regular file: it is replaced, and the new file keeps its mode;
// - a link: the save goes to the file the link leads to, which is replaced as above, and the
//   link stays as it is (a user who keeps a file elsewhere and links it here saves into it);
//   a link that leads nowhere, or to anything but a regular file, is refused;
// - a folder, a FIFO, a socket or a device node is refused, and stays as it was: a save never
//   replaces the system's /dev/null, nor blocks on a FIFO.

#include <cerrno>
#include <string>
#include <sys/types.h>

namespace platform {

struct SaveTarget {
    std::string path;    // the file to replace: the name, or where the link at the name leads
    mode_t mode = 0;     // the permission bits the saved file gets
    bool exists = false; // a file stands there now
};

// The errno of a refusal for what is not a regular file (EISDIR for a folder).
constexpr int kNotRegularFile = ENOTSUP;

// 0 with target filled in; else the errno of the refusal or of the system call that failed,
// with reason saying why in words that follow the name ("is a FIFO, not a regular file").
int FindSaveTarget(const std::string& name, SaveTarget& target, std::string& reason);

// What a file of this mode that is not a regular file is, in words ("a FIFO"); null for a
// regular file, a link or another kind.
const char* KindOfFile(mode_t mode);

// The process's file-creation mask, read without changing it for other threads.
mode_t CreationMask();

} // namespace platform
