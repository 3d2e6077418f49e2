#include "platform/SaveTarget.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// What stands at a name that is not a regular file, in words that follow the name.
std::string NotRegular(mode_t mode)
{
    if (S_ISDIR(mode))
        return "is a folder, not a file";
    const char* kind = KindOfFile(mode);
    return kind ? std::string("is ") + kind + ", not a regular file" : "is not a regular file";
}

int Refuse(int error, const std::string& why, std::string& reason)
{
    reason = why;
    return error;
}

// Where the open descriptor leads, as the kernel reached it.
bool PathOf(int fd, std::string& path)
{
    char buffer[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = readlink(link.c_str(), buffer, sizeof buffer);
    if (n <= 0 || static_cast<size_t>(n) >= sizeof buffer || buffer[0] != '/')
        return false;
    path.assign(buffer, static_cast<size_t>(n));
    return true;
}

} // namespace

const char* KindOfFile(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISSOCK(mode))
        return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    return nullptr;
}

mode_t CreationMask()
{
    if (FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[128];
        unsigned int mask = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, status))
            found = std::sscanf(line, "Umask: %o", &mask) == 1;
        std::fclose(status);
        if (found)
            return static_cast<mode_t>(mask & 0777);
    }
    return 022;
}

int FindSaveTarget(const std::string& name, SaveTarget& target, std::string& reason)
{
    target = SaveTarget {};
    reason.clear();
    if (name.empty())
        return Refuse(ENOENT, std::strerror(ENOENT), reason);
    struct stat at { };
    if (lstat(name.c_str(), &at) != 0) {
        const int error = errno;
        if (error != ENOENT)
            return Refuse(error, std::strerror(error), reason);
        // Nothing there: the file is new (a missing folder fails when the file is made).
        target.path = name;
        target.mode = 0666 & ~CreationMask();
        return 0;
    }
    target.path = name;
    struct stat st = at;
    if (S_ISLNK(at.st_mode)) {
        // The link is followed by the kernel, with its own rules for links in shared folders;
        // the path it reached is where the file is replaced.
        const int fd = open(name.c_str(), O_PATH | O_CLOEXEC);
        if (fd < 0) {
            const int error = errno;
            return Refuse(error, error == ENOENT ? "is a link that leads nowhere" : std::strerror(error), reason);
        }
        errno = 0;
        const bool found = fstat(fd, &st) == 0 && (!S_ISREG(st.st_mode) || PathOf(fd, target.path));
        const int error = errno;
        close(fd);
        if (!found)
            return Refuse(error ? error : ENOENT, std::strerror(error ? error : ENOENT), reason);
    }
    if (!S_ISREG(st.st_mode))
        return Refuse(S_ISDIR(st.st_mode) ? EISDIR : kNotRegularFile, NotRegular(st.st_mode), reason);
    target.mode = st.st_mode & 07777;
    target.exists = true;
    return 0;
}

} // namespace platform
