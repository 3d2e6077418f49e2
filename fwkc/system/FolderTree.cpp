#include "fwkc/system/FolderTree.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace FolderTree {
namespace {

// Deeper trees are refused: each level holds one descriptor while its entries go.
constexpr int MAX_DEPTH = 256;

bool RemoveEntryAt(int parent, const char* name, int depth);

// Removes everything inside the open folder dir (a descriptor this function takes over).
bool EmptyFolder(int dir, int depth)
{
    DIR* stream = fdopendir(dir);
    if (!stream) {
        close(dir);
        return false;
    }
    std::vector<std::string> names;
    while (const dirent* e = readdir(stream)) {
        std::string_view n(e->d_name);
        if (n != "." && n != "..")
            names.emplace_back(n);
    }
    bool ok = true;
    for (const std::string& n : names)
        ok = RemoveEntryAt(dirfd(stream), n.c_str(), depth + 1) && ok;
    closedir(stream);
    return ok;
}

// Removes the entry name of the folder parent: a folder with its contents, anything else (a
// link to a folder too) as it is.
bool RemoveEntryAt(int parent, const char* name, int depth)
{
    if (depth > MAX_DEPTH)
        return false;
    int dir = openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0) {
        // Not a folder, or a link: the entry itself goes.
        if (errno == ENOTDIR || errno == ELOOP)
            return unlinkat(parent, name, 0) == 0 || errno == ENOENT;
        return errno == ENOENT;
    }
    bool emptied = EmptyFolder(dir, depth);
    return unlinkat(parent, name, AT_REMOVEDIR) == 0 && emptied;
}

} // namespace

bool Delete(const std::string& path)
{
    std::string name = path;
    while (name.size() > 1 && name.back() == '/')
        name.pop_back();
    size_t slash = name.rfind('/');
    std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : name.substr(0, slash);
    std::string leaf = slash == std::string::npos ? name : name.substr(slash + 1);
    if (leaf.empty() || leaf == "." || leaf == "..")
        return false;
    int parent = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0)
        return false;
    struct stat st { };
    bool ok = false;
    if (fstatat(parent, leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISLNK(st.st_mode))
            ok = unlinkat(parent, leaf.c_str(), 0) == 0;
        else if (S_ISDIR(st.st_mode))
            ok = RemoveEntryAt(parent, leaf.c_str(), 0);
    }
    close(parent);
    return ok;
}

bool MakePrivate(const std::string& path)
{
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            std::string part = path.substr(0, i);
            if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
                return false;
        }
    }
    struct stat st {};
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace FolderTree
