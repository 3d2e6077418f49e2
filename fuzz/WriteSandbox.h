#pragma once
// Confines the files that this process writes to a few folders, for a target whose input chooses
// the names it writes (absolute ones too). In a mount namespace of the process's own (a user
// namespace as well when the process is not root), every mount is made read-only, then each
// given folder is bound onto itself and made writable again; the rest of the machine cannot be
// changed from inside: no file made, written, renamed, removed or given a mode. Only the calling
// thread enters the namespace, so it must be the thread that runs the inputs (libFuzzer's main
// thread, in LLVMFuzzerInitialize).
//
// The result is checked by writing a probe file beside the first folder: ConfineWrites is true
// only when that write fails and the folders themselves take a file.

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace write_sandbox {

inline bool WriteText(const char* path, const std::string& text)
{
    int fd = open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(fd);
    return ok;
}

inline bool EnterNamespace()
{
    if (unshare(CLONE_NEWNS) == 0)
        return true;
    uid_t uid = getuid();
    gid_t gid = getgid();
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
        return false;
    WriteText("/proc/self/setgroups", "deny");
    return WriteText("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1")
        && WriteText("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1");
}

inline bool SetReadOnly(const char* path, bool readOnly, bool recursive)
{
    mount_attr attr {};
    (readOnly ? attr.attr_set : attr.attr_clr) = MOUNT_ATTR_RDONLY;
    return syscall(SYS_mount_setattr, AT_FDCWD, path, recursive ? AT_RECURSIVE : 0, &attr, sizeof attr)
        == 0;
}

// True when a new file can be made in folder (and is removed again).
inline bool TakesAFile(const std::string& folder)
{
    std::string probe = folder + "/.write-sandbox-probe";
    int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    close(fd);
    unlink(probe.c_str());
    return true;
}

} // namespace write_sandbox

// folders: absolute names of existing folders. why: what failed, when it did.
inline bool ConfineWrites(const std::vector<std::string>& folders, std::string& why)
{
    using namespace write_sandbox;
    if (folders.empty())
        return why = "no writable folder given", false;
    if (!EnterNamespace())
        return why = "no mount namespace", false;
    // Changes made in here must not travel back to the machine's own mounts.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return why = "mounts cannot be made private", false;
    for (const std::string& folder : folders)
        if (mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0)
            return why = "cannot bind " + folder, false;
    if (!SetReadOnly("/", true, true))
        return why = "mounts cannot be made read-only", false;
    for (const std::string& folder : folders)
        if (!SetReadOnly(folder.c_str(), false, false) || !TakesAFile(folder))
            return why = "cannot make " + folder + " writable", false;
    std::string outside = folders[0] + "/..";
    if (TakesAFile(outside))
        return why = "the folder beside " + folders[0] + " is still writable", false;
    return true;
}
