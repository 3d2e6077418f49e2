#include "fwkc/system/SmallTextFile.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IServices.h"
#include "fwkc/system/CSystemMac.h"
#include "fwkc/system/FileRead.h"

#include <unistd.h>

SmallFileLoad LoadSmallFile(const wchar_t* fullName, uint32_t maxBytes, std::string& bytes)
{
    bytes.clear();
    if (!fullName || !fullName[0])
        return SmallFileLoad::Absent;
    uint64_t size = 0;
    int fd = OpenRegularFile(SysText::ToOs(fullName), &size);
    if (fd < 0)
        return SmallFileLoad::Absent;
    if (size > maxBytes) {
        close(fd);
        return SmallFileLoad::TooLarge;
    }
    // One byte past the cap tells a file that grew since it was measured.
    bytes.resize(size_t(maxBytes) + 1);
    int64_t got = ReadUpTo(fd, reinterpret_cast<unsigned char*>(bytes.data()), bytes.size());
    close(fd);
    if (got > static_cast<int64_t>(maxBytes)) {
        bytes.clear();
        return SmallFileLoad::TooLarge;
    }
    bytes.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return bytes.empty() ? SmallFileLoad::Absent : SmallFileLoad::Loaded;
}

SmallFileLoad LoadSmallTextFile(const wchar_t* fullName, uint32_t maxBytes, Ref<IStr>& text)
{
    text.reset();
    std::string bytes;
    SmallFileLoad result = LoadSmallFile(fullName, maxBytes, bytes);
    if (result != SmallFileLoad::Loaded)
        return result;
    // The text reader ends 8-bit text at a 0 byte and 32-bit text at a 0 character; eight 0
    // bytes end either, whatever the length of the last character.
    bytes.append(8, '\0');
    text.reset(reinterpret_cast<IStr*>(GPSend(GP_SERVICES, SVC_LOAD_TEXT_MEM, bytes.data())));
    return text ? SmallFileLoad::Loaded : SmallFileLoad::Absent;
}
