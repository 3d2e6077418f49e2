#pragma once
// Which file a name leads to: its device and inode, a link at the name followed. Two names that
// lead to one file (a hard link, a link, another spelling such as "./a" or "x/../a") are the
// same file; a writer uses it to refuse an output that is one of its inputs.

#include <cstdint>
#include <string>

namespace platform {

struct FileId {
    uint64_t device = 0;
    uint64_t inode = 0;
    bool operator==(const FileId&) const = default;
};

// False when nothing can be reached at the name.
bool IdOfFile(const std::string& name, FileId& id);

// Whether both names lead to one existing file.
bool SameFile(const std::string& a, const std::string& b);

} // namespace platform
