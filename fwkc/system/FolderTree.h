#pragma once
// Making a folder with the folders above it, and deleting a folder tree without ever following
// a symbolic link. Each folder is opened relative
// to the descriptor of its parent with O_NOFOLLOW, read through that descriptor and emptied with
// unlinkat, so a link found anywhere (also one swapped in for a folder between a check and the
// scan) is removed as a link and what it points to stays untouched.

#include <string>

namespace FolderTree {

// Removes path (an operating-system name) with everything below it. A link at path is removed
// itself. False when path is neither a folder nor a link, or when anything could not be
// removed (what could be removed is gone).
bool Delete(const std::string& path);

// Makes path (an operating-system name) and every missing folder above it, private to the user
// (mode 0700) as the XDG base folders are. False when path is no folder afterwards.
bool MakePrivate(const std::string& path);

} // namespace FolderTree
