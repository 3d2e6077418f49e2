#include "setup/app/PackageFault.h"

#include "fwkc/data/PackIndex.h"
#include "fwkc/system/OsFileName.h"
#include "setup/app/SetupTexts.h"

#include <cerrno>
#include <cstdint>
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
    // Checked through the file, not a mapping: another program may cut it meanwhile, and a read
    // past its new end then finds a fault instead of killing the installer. A file too large
    // for the pack manager's 32-bit count is refused as before, as no pack.
    size_t at = 0;
    const auto size = static_cast<uint64_t>(st.st_size);
    const pack::Fault fault = size > UINT32_MAX
        ? pack::Fault::TooShort
        : pack::ReadFileEntries(fd, size, &at, [](uint64_t, const pack::Entry&) {});
    close(fd);
    if (fault == pack::Fault::None)
        return SetupTexts::kNoPackage;
    return SetupTexts::kDamagedPackage + Widen(pack::FaultText(fault)) + L" at offset "
        + std::to_wstring(at) + L").";
}
