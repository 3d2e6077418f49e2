/*
 * Asks stat for each name's device and inode and compares them; an empty or unreachable name
 * matches nothing, not even itself.
 */
#include "platform/FileIdentity.h"

#include <sys/stat.h>

namespace platform {

bool IdOfFile(const std::string& name, FileId& id)
{
    struct stat st;
    if (name.empty() || stat(name.c_str(), &st) != 0)
        return false;
    id = FileId { static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino) };
    return true;
}

bool SameFile(const std::string& a, const std::string& b)
{
    FileId ia, ib;
    return IdOfFile(a, ia) && IdOfFile(b, ib) && ia == ib;
}

} // namespace platform
