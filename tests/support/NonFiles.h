#pragma once
// Things that can stand at a file's name and are no regular file: a folder, a FIFO and a bound
// socket, made at a path and told apart again, for the tests that check such a name is refused
// and left as it is.

#include <filesystem>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

inline constexpr const char* kNonFileKinds[] = { "folder", "fifo", "socket" };

// Makes a thing of the kind at path; false when it could not.
inline bool MakeNonFile(const std::string& kind, const std::string& path)
{
    if (kind == "folder")
        return std::filesystem::create_directory(path);
    if (kind == "fifo")
        return mkfifo(path.c_str(), 0644) == 0;
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return false;
    path.copy(address.sun_path, path.size());
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    bool bound = fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0)
        close(fd); // the socket file stays
    return bound;
}

// What a save says of a name where a thing of the kind stands, after the name.
inline std::string NonFileReason(const std::string& kind)
{
    if (kind == "folder")
        return "is a folder, not a file";
    return "is a " + std::string(kind == "fifo" ? "FIFO" : "socket") + ", not a regular file";
}

// Whether the thing at path is still of the kind.
inline bool IsNonFile(const std::string& kind, const std::string& path)
{
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0)
        return false;
    if (kind == "folder")
        return S_ISDIR(st.st_mode);
    if (kind == "fifo")
        return S_ISFIFO(st.st_mode);
    return S_ISSOCK(st.st_mode);
}
