#include "tools/ctlprobe/ProbeInput.h"

#include "fwkw/ctl/CtlLineReader.h"
#include "tools/ctlprobe/ProbeOutput.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool ReadInputFile(const std::string& path, std::string& out, std::string& error)
{
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        error = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        error = path + " is a folder, not a file";
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = path + " is not a regular file";
        return false;
    }
    // Opened without blocking: the name may have become a FIFO since it was looked at.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    out.clear();
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = "cannot read " + path + ": " + std::strerror(errno);
            close(fd);
            return false;
        }
        if (n == 0)
            break;
        out.append(buffer, size_t(n));
    }
    close(fd);
    return true;
}

std::string BuildFailure(const std::wstring& description)
{
    const CtlLineReader::Failure& f = CtlLineReader::LastFailure();
    if (!f.field)
        return "build failed";
    // The failing line is the first whose text after its keyword is what the reader saw.
    size_t at = 0;
    for (int number = 1; at <= description.size(); ++number) {
        size_t end = description.find(L'\n', at);
        if (end == std::wstring::npos)
            end = description.size();
        std::wstring line = description.substr(at, end - at);
        if (!line.empty() && line.back() == L'\r')
            line.pop_back();
        at = end + 1;
        if (line.size() < f.line.size() || line.compare(line.size() - f.line.size(), f.line.size(), f.line) != 0)
            continue;
        const std::wstring keyword = line.substr(0, line.find_first_of(L", (\t"));
        return "build failed: line " + std::to_string(number) + ", " + NarrowText(keyword.c_str()) + ": field " +
            std::to_string(f.field) + " (" + NarrowText(f.expected) + ") does not scan: " + NarrowText(f.at.c_str());
    }
    return "build failed: field " + std::to_string(f.field) + " (" + NarrowText(f.expected) +
        ") does not scan: " + NarrowText(f.at.c_str());
}
