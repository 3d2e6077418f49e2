// File operations of the system object: thin wrappers over the POSIX calls. Names reach the
// operating system as UTF-8; reads and writes go on over short transfers; failures are results,
// never log lines.

#include "fwkc/system/CSystemMac.h"
#include "platform/WriteFully.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Same unit and starting point as OnTime, but file times stay in UTC, with no local offset added.
constexpr int64_t FILE_TICKS_PER_SECOND = 10000000;
constexpr int64_t FILE_TICKS_1601_TO_1970 = 116444736000000000;

const wchar_t* FileNameParam(const void* param)
{
    return static_cast<const wchar_t*>(param);
}

mode_t ModeOr0666(uint32_t mode)
{
    // 0 stands for "no mode given". On creation the process umask still cuts the bits: 0666 under
    // umask 022 gives 0644.
    return mode ? static_cast<mode_t>(mode & 0xffff) : 0666;
}

} // namespace

std::string CSystemMac::OsNameWithHome(const wchar_t* name) const
{
    // With home "/home/u", "~/x" becomes "/home/u/x". The name must not be null. Handlers that
    // call ToOs directly, such as OnFDelete, OnFCreate and OnFRename, treat "~" as an ordinary
    // character.
    if (name[0] == L'~')
        return SysText::ToOs(Path(NP_HOME)) + SysText::ToOs(name + 1);
    return SysText::ToOs(name);
}

int CSystemMac::OpenFile(const wchar_t* name, int flags) const
{
    if (!name)
        return -1;
    // O_CLOEXEC keeps the descriptor from leaking into programs that this process starts.
    return open(OsNameWithHome(name).c_str(), flags | O_CLOEXEC);
}

// The existence and size checks open the file only to look: without O_NONBLOCK, a FIFO would
// hold them until a writer came, which may be never.
MRESULT CSystemMac::OnFExist(void* param)
{
    // The test is whether the name opens for reading: a folder counts as existing, a file without
    // read permission does not.
    int fd = OpenFile(FileNameParam(param), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return 0;
    close(fd);
    return 1;
}

MRESULT CSystemMac::OnFDelete(void* param)
{
    if (!param)
        return 1;
    // 0 is success and 1 failure here, the reverse of OnFWrite and OnFSeek.
    return unlink(SysText::ToOs(FileNameParam(param)).c_str()) == 0 ? 0 : 1;
}

MRESULT CSystemMac::OnFSize(void* param)
{
    int fd = OpenFile(FileNameParam(param), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return 0;
    off_t end = lseek(fd, 0, SEEK_END);
    close(fd);
    // An empty file, a failed open and a failed seek all answer 0. Sizes are cut to 32 bits:
    // 4,294,967,306 bytes gives 10.
    return end < 0 ? 0 : static_cast<MRESULT>(static_cast<uint64_t>(end) & 0xffffffffu);
}

MRESULT CSystemMac::OnFOpen(void* param)
{
    // The result is the descriptor itself, so failure is -1 and 0 is a valid answer. The file must
    // exist already.
    return OpenFile(FileNameParam(param), O_RDWR);
}

MRESULT CSystemMac::OnFOpenRO(void* param)
{
    return OpenFile(FileNameParam(param), O_RDONLY);
}

MRESULT CSystemMac::OnFCreate(void* param)
{
    auto* rec = static_cast<MSGS_SysFileMode*>(param);
    if (!rec || !rec->name)
        return -1;
    // An existing file is emptied and keeps its permissions; the mode counts only for a new one.
    return open(SysText::ToOs(rec->name).c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC,
        ModeOr0666(rec->mode));
}

MRESULT CSystemMac::OnFRead(void* param)
{
    auto* rec = static_cast<MSGS_SysFileIo*>(param);
    if (!rec || (!rec->buffer && rec->count))
        return -1;
    auto* at = static_cast<char*>(rec->buffer);
    size_t done = 0;
    // One read may bring less than was asked: of 100 bytes a pipe may give 60, then 40. A signal
    // that interrupts the call just repeats it.
    while (done < rec->count) {
        ssize_t n = read(rec->fd, at + done, rec->count - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
        } else if (n == 0) {
            break; // end of file
        } else if (errno != EINTR) {
            // Bytes already taken from the file are still handed over.
            return done ? static_cast<MRESULT>(done) : -1;
        }
    }
    return static_cast<MRESULT>(done);
}

MRESULT CSystemMac::OnFWrite(void* param)
{
    auto* rec = static_cast<MSGS_SysFileIo*>(param);
    if (!rec || (!rec->buffer && rec->count))
        return 0;
    return platform::WriteFully(rec->fd, rec->buffer, rec->count) == 0 ? 1 : 0;
}

MRESULT CSystemMac::OnFSeek(void* param)
{
    auto* rec = static_cast<MSGS_SysFileSeek*>(param);
    if (!rec)
        return 0;
    // Any other origin value counts from the start of the file.
    int whence = rec->origin == SYSTEM_SEEK_CUR ? SEEK_CUR
        : rec->origin == SYSTEM_SEEK_END        ? SEEK_END
                                                : SEEK_SET;
    return lseek(rec->fd, static_cast<off_t>(rec->offset), whence) < 0 ? 0 : 1;
}

MRESULT CSystemMac::OnFClose(void* param)
{
    // The descriptor travels as the pointer's value, not behind it.
    close(static_cast<int>(reinterpret_cast<intptr_t>(param)));
    return 0;
}

MRESULT CSystemMac::OnFileTime(void* param)
{
    auto* rec = static_cast<MSGS_SysFileTime*>(param);
    if (!rec || !rec->name || !rec->time)
        return 0;
    struct stat st { };
    // lstat does not follow a symbolic link, so a link gives its own time, not its target's.
    if (lstat(SysText::ToOs(rec->name).c_str(), &st) != 0)
        return 0;
    *rec->time = static_cast<int64_t>(st.st_mtim.tv_sec) * FILE_TICKS_PER_SECOND
        + st.st_mtim.tv_nsec / 100 + FILE_TICKS_1601_TO_1970;
    // A file changed 1.5 seconds into 1970 gives 10,000,000 + 5,000,000 + 116444736000000000 =
    // 116444736015000000.
    return 1;
}

MRESULT CSystemMac::OnSetFileTime(void*)
{
    return 1; // file times are not set on this platform
}

MRESULT CSystemMac::OnSetFileFlags(void* param)
{
    auto* rec = static_cast<MSGS_SysFileMode*>(param);
    if (!rec || !rec->name)
        return EINVAL;
    // Failure answers the errno value. chmod ignores the umask, so a mode of 0 sets exactly 0666.
    return chmod(SysText::ToOs(rec->name).c_str(), ModeOr0666(rec->mode)) == 0 ? 0 : errno;
}

MRESULT CSystemMac::OnFRename(void* param)
{
    auto* rec = static_cast<MSGS_SysFileRename*>(param);
    if (!rec || !rec->oldName || !rec->newName)
        return -1;
    // An existing file at the new name is replaced; a move to another file system fails.
    return rename(SysText::ToOs(rec->oldName).c_str(), SysText::ToOs(rec->newName).c_str()) == 0
        ? 0
        : -1;
}

MRESULT CSystemMac::OnGetTempName(void* param)
{
    auto* out = static_cast<wchar_t*>(param);
    if (!out)
        return 0;
    // The result is 0 in every case, so an empty buffer is how the caller sees a failure.
    out[0] = 0;
    const char* dir = getenv("TMPDIR");
    std::string templ = std::string(dir && dir[0] == '/' ? dir : "/tmp") + "/fwkXXXXXX";
    // mkstemp writes the chosen name over the X characters, so it needs the string's own writable
    // buffer.
    int fd = mkstemp(templ.data());
    if (fd < 0)
        return 0;
    // The empty file stays on disk to hold the name; deleting it is left to the caller.
    close(fd);
    // A name that does not fit the caller's buffer is not left behind.
    if (!SysText::CopyPath(out, SysText::FromOs(templ)))
        unlink(templ.c_str());
    return 0;
}
