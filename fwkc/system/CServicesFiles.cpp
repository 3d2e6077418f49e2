// Whole files and text files. Every name is expanded first (SVC_FULL_FILE_NAME rules) and
// reaches the operating system as UTF-8. Loads and saves use the POSIX calls directly: a save
// goes through AtomicFileWriter, so a failed save leaves the old file as it was. Folder trees
// are deleted without following any link (FolderTree).

#include "fwkc/system/CServices.h"

#include "fwkc/object/Ref.h"
#include "fwkc/object/SysMem.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IStr.h"
#include "fwkc/sdk/ISystem.h"
#include "platform/AtomicFileWriter.h"
#include "fwkc/system/CSystemMac.h"
#include "fwkc/system/FileRead.h"
#include "fwkc/system/FolderTree.h"
#include "fwkc/system/SaveFailure.h"
#include "fwkc/text/WideText.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Closes a descriptor on every way out.
class Fd {
public:
    explicit Fd(int fd)
        : m_fd(fd)
    {
    }
    ~Fd() { Close(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    // The result of close: a delayed write error shows here.
    bool Close()
    {
        int fd = m_fd;
        m_fd = -1;
        return fd < 0 || close(fd) == 0;
    }

private:
    int m_fd;
};

// Writes the bytes as the whole file target: a new file beside it, renamed over it once
// complete and on the disk (AtomicFileWriter).
// A failure is noted with the writer's words (SaveFailure.h); errno stays as the writer left it.
bool WriteWholeFile(const std::string& target, const unsigned char* data, size_t n)
{
    AtomicFileWriter out;
    if (out.Open(target) && out.Write(data, n) && out.Commit())
        return true;
    const int error = errno;
    NoteSaveFailure(error, out.Reason());
    errno = error;
    return false;
}

// A block of the file's bytes and two 0 bytes, from the system object's heap; null on failure.
unsigned char* LoadWholeFile(const std::string& name, uint32_t& size)
{
    // Room for the two 0 bytes must stay within a 32-bit count.
    Fd fd(OpenRegularFile(name, UINT32_MAX - 2, &size));
    if (fd.get() < 0)
        return nullptr;
    auto* block = static_cast<unsigned char*>(SysMemAlloc(size_t(size) + 2));
    if (!block)
        return nullptr;
    if (!ReadAll(fd.get(), block, size)) {
        SysMemFree(block);
        return nullptr;
    }
    block[size] = block[size + 1] = 0;
    return block;
}

struct BlockFree {
    void operator()(unsigned char* block) const { SysMemFree(block); }
};
using Block = std::unique_ptr<unsigned char, BlockFree>;

uint32_t ReadU32(const unsigned char* p, bool bigEndian)
{
    return bigEndian ? uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]
                     : uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

// A string of the 32-bit characters at p, up to the first 0 character or maxUnits of them.
IStr* StrFromUnits(const unsigned char* p, size_t maxUnits, bool bigEndian)
{
    std::wstring text;
    for (size_t i = 0; i < maxUnits; ++i, p += 4) {
        uint32_t v = ReadU32(p, bigEndian);
        if (v == 0)
            break;
        text += static_cast<wchar_t>(v);
    }
    return MakeStr(text.c_str(), static_cast<unsigned int>(text.size()));
}

// The byte-order marks of 32-bit text: U+FEFF written little-endian (FF FE 00 00) or
// big-endian (00 00 FE FF).
bool IsMarkLE(const unsigned char* b)
{
    return b[0] == 0xFF && b[1] == 0xFE && !b[2] && !b[3];
}
bool IsMarkBE(const unsigned char* b)
{
    return !b[0] && !b[1] && b[2] == 0xFE && b[3] == 0xFF;
}

// A string from a text's bytes, one rule for files and memory: 32-bit text after a mark, up to
// its first 0 character or maxUnits characters; otherwise 8-bit text (UTF-8, other bytes kept
// as their own codes) of size bytes. The marks are told byte by byte: a byte is read only when
// those before it matched.
IStr* StrFromTextBytes(const unsigned char* bytes, size_t size, size_t maxUnits)
{
    if (IsMarkLE(bytes) || IsMarkBE(bytes))
        return StrFromUnits(bytes + 4, maxUnits, IsMarkBE(bytes));
    return MakeStr(reinterpret_cast<const char*>(bytes), static_cast<unsigned int>(size));
}

const wchar_t szStrTypes[] = L".html\0.htm\0.txt\0.xml\0.json\0";
const wchar_t szImgTypes[] = L".png\0.jpeg\0.jpg\0.bmp\0.ico\0.gif\0";

// A folder whose deletion is refused: the root, or a path that still climbs with "..".
bool IsUnsafeToDelete(const std::wstring& folder)
{
    if (folder.find_first_not_of(L'/') == std::wstring::npos)
        return true;
    std::wstring padded = L"/" + folder + L"/";
    return padded.find(L"/../") != std::wstring::npos;
}

} // namespace

MRESULT CServices::OnLoadFile(void* param)
{
    auto* rec = static_cast<MSGS_SvcLoadFile*>(param);
    if (!rec || !rec->block || !rec->byteCount)
        return 0;
    *rec->block = nullptr;
    std::wstring full;
    if (!ExpandName(rec->name, full) || full.empty())
        return 0;
    uint32_t size = 0;
    unsigned char* block = LoadWholeFile(SysText::ToOs(full.c_str()), size);
    if (!block)
        return 0;
    *rec->block = block;
    *rec->byteCount = size;
    return 1;
}

MRESULT CServices::OnSaveFile(void* param)
{
    auto* rec = static_cast<MSGS_SvcSaveFile*>(param);
    NoteSaveFailure(0, {});
    if (!rec || (!rec->data && rec->byteCount))
        return 0;
    std::wstring full;
    if (!ExpandName(rec->name, full) || full.empty())
        return 0;
    auto* data = static_cast<const unsigned char*>(rec->data);
    return WriteWholeFile(SysText::ToOs(full.c_str()), data, rec->byteCount) ? 1 : 0;
}

MRESULT CServices::OnCopyFile(void* param)
{
    auto* rec = static_cast<MSGS_SvcCopyFile*>(param);
    if (!rec)
        return 0;
    unsigned char* data = nullptr;
    uint32_t size = 0;
    MSGS_SvcLoadFile load { rec->source, &data, &size };
    if (!OnLoadFile(&load))
        return 0;
    Block hold(data);
    MSGS_SvcSaveFile save { rec->target, data, size };
    return OnSaveFile(&save);
}

MRESULT CServices::OnLoadTextMem(void* param)
{
    auto* bytes = static_cast<const unsigned char*>(param);
    if (!bytes)
        return 0;
    // As a file's text, by its first 32-bit unit: a 32-bit text ends at its 0 character, an
    // 8-bit one at its 0 byte.
    size_t n = std::strlen(reinterpret_cast<const char*>(bytes));
    return reinterpret_cast<MRESULT>(StrFromTextBytes(bytes, n, SIZE_MAX / 4));
}

MRESULT CServices::OnLoadTextFile(void* param)
{
    unsigned char* data = nullptr;
    uint32_t size = 0;
    MSGS_SvcLoadFile load { static_cast<const wchar_t*>(param), &data, &size };
    if (!OnLoadFile(&load))
        return 0;
    Block hold(data);
    // The block ends with two 0 bytes, and the marks are told byte by byte, so a file shorter
    // than a mark is never read past that end.
    return reinterpret_cast<MRESULT>(StrFromTextBytes(data, size, size >= 4 ? (size - 4) / 4 : 0));
}

MRESULT CServices::OnSaveTextFile(void* param)
{
    auto* rec = static_cast<MSGS_SvcSaveTextFile*>(param);
    if (!rec || !rec->text)
        return 0;
    auto* text = reinterpret_cast<const wchar_t*>(rec->text->Msg(STR_GET_TEXT_W, nullptr));
    auto n = static_cast<size_t>(rec->text->Msg(STR_GET_COUNT, nullptr));
    if (!text)
        return 0;
    // 8-bit when every character fits a byte; else the mark and 32-bit little-endian characters.
    // The 8-bit form is written as UTF-8, the form every 8-bit text reader here decodes, so
    // that a text such as "Ã©" comes back as itself and not as "é".
    bool wide = rec->text->Msg(STR_NEED_UNICODE, nullptr) != 0;
    std::string bytes = WideText::TextFileBytes(text, n, wide);
    if (bytes.size() > UINT32_MAX)
        return 0;
    MSGS_SvcSaveFile save { rec->name, bytes.data(), static_cast<uint32_t>(bytes.size()) };
    return OnSaveFile(&save);
}

MRESULT CServices::OnFileDataType(void* param)
{
    const wchar_t* type = WideText::FileTypeInPath(static_cast<const wchar_t*>(param));
    if (type && *type) {
        if (WideText::ListFind(szStrTypes, type))
            return SVC_DATA_TEXT;
        if (WideText::ListFind(szImgTypes, type))
            return SVC_DATA_IMAGE;
    }
    return SVC_DATA_OTHER;
}

MRESULT CServices::OnNestedDelDir(void* param)
{
    std::wstring folder;
    if (!ExpandName(static_cast<const wchar_t*>(param), folder) || IsUnsafeToDelete(folder))
        return 0;
    return FolderTree::Delete(SysText::ToOs(folder.c_str())) ? 1 : 0;
}

MRESULT CServices::OnNestedDelDirCB(void* param)
{
    auto* entry = static_cast<MSGS_SysScanEntry*>(param);
    if (!entry || !entry->path)
        return 0;
    // Folders are reported after their contents, so the tree goes bottom-up.
    auto* path = const_cast<wchar_t*>(entry->path);
    if (entry->flags & SCAN_DIR_END)
        GPSend(GP_SYSTEM, SYSTEM_RM_DIR, path);
    else if (entry->flags & SCAN_FILE)
        GPSend(GP_SYSTEM, SYSTEM_F_DELETE, path);
    return 1;
}
