#include "fwkw/win/DesktopEntry.h"

#include "platform/WriteFully.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace DesktopEntry {

namespace {

// The process's file mode mask, read without changing it (umask() sets it while it reads,
// which races with other threads creating files); 022 when the kernel does not say.
mode_t ProcessUmask()
{
    FILE* f = std::fopen("/proc/self/status", "r");
    unsigned mask = 022;
    char line[128];
    while (f && std::fgets(line, sizeof line, f)) {
        if (std::sscanf(line, "Umask: %o", &mask) == 1)
            break;
    }
    if (f)
        std::fclose(f);
    return static_cast<mode_t>(mask & 0777);
}

bool HasControl(std::string_view text)
{
    for (char c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return true;
    }
    return false;
}

// The string escapes of a value: only the backslash needs one once control characters are out.
std::string EscapeString(std::string_view text)
{
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\\\";
        else
            out.push_back(c);
    }
    return out;
}

bool WriteAll(int fd, const std::string& text)
{
    if (int error = platform::WriteFully(fd, text.data(), text.size())) {
        errno = error;
        return false;
    }
    return true;
}

} // namespace

const char* NameProblem(std::string_view name)
{
    if (name.empty())
        return "empty";
    if (name == "." || name == "..")
        return "a folder's name";
    if (name.find('/') != name.npos)
        return "'/'";
    if (HasControl(name))
        return "a control character";
    return nullptr;
}

std::string ExecValue(std::string_view target)
{
    if (target.empty() || HasControl(target))
        return {};
    // Inside a quoted argument ", `, $ and \ take a backslash; the string escapes of the value
    // are applied after that (so a backslash of the path ends up as four).
    std::string quoted = "\"";
    for (char c : target) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted.push_back('\\');
        if (c == '%')
            quoted.push_back('%');
        quoted.push_back(c);
    }
    quoted.push_back('"');
    return EscapeString(quoted);
}

std::string Text(std::string_view name, std::string_view target)
{
    return "[Desktop Entry]\nType=Application\nName=" + EscapeString(name)
        + "\nExec=" + ExecValue(target) + "\nTerminal=false\n";
}

bool Write(
    const std::string& folder, std::string_view name, std::string_view target, std::string& error)
{
    if (const char* problem = NameProblem(name)) {
        error = std::string("refused name (") + problem + ")";
        return false;
    }
    if (ExecValue(target).empty()) {
        error = "the target cannot be started (empty or a control character)";
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::string path = folder + "/" + std::string(name) + ".desktop";
    std::string temp = folder + "/.shortcut-XXXXXX";
    int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        error = std::string("cannot write in the folder: ") + std::strerror(errno);
        return false;
    }
    bool ok = WriteAll(fd, Text(name, target)) && fchmod(fd, 0755 & ~ProcessUmask()) == 0
        && fsync(fd) == 0;
    int writeError = errno;
    ok = close(fd) == 0 && ok;
    struct stat st { };
    if (ok && lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        unlink(temp.c_str());
        error = "an existing entry of that name is not a regular file";
        return false;
    }
    if (!ok || rename(temp.c_str(), path.c_str()) != 0) {
        int e = ok ? errno : writeError;
        unlink(temp.c_str());
        error = std::string("cannot write the file: ") + std::strerror(e);
        return false;
    }
    return true;
}

} // namespace DesktopEntry
