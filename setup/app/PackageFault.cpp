#include "setup/app/PackageFault.h"

#include "fwkc/data/PackReader.h"
#include "fwkc/system/MappedFile.h"
#include "fwkc/system/OsFileName.h"
#include "setup/app/SetupTexts.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::wstring Widen(std::string_view ascii)
{
    return std::wstring(ascii.begin(), ascii.end());
}

} // namespace

std::wstring PackageFault(const wchar_t* file)
{
    std::string path;
    struct stat st {};
    if (!file || !OsFileName(file, path) || stat(path.c_str(), &st) != 0)
        return SetupTexts::kNoPackage;
    // It is there: whatever keeps it from loading is said, not that it is missing. The open
    // does not wait: a FIFO there would hold it until a writer came, with no window shown.
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd >= 0 && fstat(fd, &st) != 0)
        st.st_mode = 0;
    if (fd < 0 || !S_ISREG(st.st_mode)) {
        std::string why = fd < 0 ? std::strerror(errno) : "not a regular file";
        if (fd >= 0)
            close(fd);
        return SetupTexts::kUnreadablePackage + Widen(why) + L").";
    }
    close(fd);
    pack::Fault fault = pack::Fault::TooShort;
    size_t at = 0;
    uint32_t size = 0;
    // An empty file maps to nothing: it is too short to be a pack.
    if (const unsigned char* block = MapFileReadOnly(path, &size)) {
        fault = pack::Validate(block, size, &at);
        UnmapFile(block, size);
    }
    if (fault == pack::Fault::None)
        return SetupTexts::kNoPackage;
    return SetupTexts::kDamagedPackage + Widen(pack::FaultText(fault)) + L" at offset "
        + std::to_wstring(at) + L").";
}
