// The pack manager: creation, registration of pack files and memory packs, and the release of
// the mappings it owns.

#include "fwkc/data/CPackMgr.h"

#include "fwkc/data/PackIndex.h"
#include "fwkc/object/NoThrow.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IServices.h"
#include "fwkc/sdk/ISystem.h"
#include "fwkc/sdk/SysLog.h"
#include "fwkc/system/FileRead.h"
#include "fwkc/system/MappedFile.h"
#include "fwkc/system/OsFileName.h"
#include "fwkc/text/WideText.h"

#include <algorithm>
#include <cwchar>
#include <memory>
#include <new>
#include <string>
#include <unistd.h>

IPackMgr* MakePackMgr()
{
    auto* mgr = new (std::nothrow) CPackMgr();
    if (mgr)
        pgp[GP_PACK_MGR] = mgr;
    return mgr;
}

CPackMgr::CPackMgr()
    : m_packs(MakeArray(sizeof(PackRecord), 64, 4))
{
    pgp[GP_PACK_MGR] = this;
    GPSend(GP_SYSTEM, SYSTEM_PACKMGR_CREATED);
}

CPackMgr::~CPackMgr()
{
    // Pack files are mappings of this manager; memory packs belong to callers.
    for (uint32_t i = 0, n = PackCount(); i < n; ++i) {
        const PackRecord* rec = RecordAt(i);
        if (rec && !rec->inMemory) {
            pack::WithdrawIndex(rec->entries - pack::kMagicSize);
            UnmapFile(rec->entries - pack::kMagicSize, rec->size);
        }
    }
}

MRESULT CPackMgr::Msg(unsigned int msg, void* param)
{
    // Handlers grow standard containers: running out of memory answers 0, the failure value
    // of each of these operations.
    return AnswerWithoutThrowing([&]() -> MRESULT {
        switch (msg) {
        case PB_GET_LIST:
            return OnGetList(param);
        case PB_LOAD:
            return OnLoad(param);
        case PB_LOAD_MEM:
            return OnLoadMem(param);
        case PB_FIND:
            return OnFind(param);
        case PB_ENUM:
            return OnEnum(param);
        case PB_FIND_ITEM:
            return OnFindItem(param);
        case PB_ENUM_ITEMS:
            return OnEnumItems(param);
        case PB_FIND_ITEM_EX:
            return OnFindItemEx(param);
        case PB_FIND_BLOCK_IMAGE:
            return OnFindBlockImage(param);
        default:
            // The manager answers its own ids only; generic ids are not answered either.
            return 0;
        }
    });
}

MRESULT CPackMgr::OnGetList(void*)
{
    return reinterpret_cast<MRESULT>(m_packs.get());
}

uint32_t CPackMgr::PackCount() const
{
    return m_packs ? static_cast<uint32_t>(m_packs->Msg(ARY_COUNT, nullptr)) : 0;
}

const PackRecord* CPackMgr::RecordAt(uint32_t i) const
{
    if (!m_packs)
        return nullptr;
    return reinterpret_cast<const PackRecord*>(m_packs->Msg(ARY_ITEM_PTR, MsgParam(i)));
}

const PackRecord* CPackMgr::RecordOf(const unsigned char* handle) const
{
    if (!handle)
        return nullptr;
    for (uint32_t i = 0, n = PackCount(); i < n; ++i) {
        const PackRecord* rec = RecordAt(i);
        if (rec && rec->entries == handle)
            return rec;
    }
    return nullptr;
}

void CPackMgr::Refuse(const wchar_t* name, pack::Fault fault, size_t at)
{
    std::string what = pack::FaultText(fault);
    std::wstring detail = name;
    detail += L": ";
    detail.append(what.begin(), what.end());
    detail += L" at offset " + std::to_wstring(at);
    SysLogW(L"Pack refused: ", detail.c_str());
}

bool CPackMgr::Register(
    const unsigned char* block, uint32_t size, uint32_t inMemory, const wchar_t* name, bool checked)
{
    size_t at = 0;
    pack::Fault fault = checked ? pack::Fault::None : pack::Validate(block, size, &at);
    if (fault != pack::Fault::None) {
        Refuse(name, fault, at);
        return false;
    }
    PackRecord rec {};
    rec.entries = block + pack::kMagicSize;
    rec.inMemory = inMemory;
    rec.size = size;
    size_t n = std::min<size_t>(WideText::Length(name), PB_NAME_CHARS - 1);
    std::wmemcpy(rec.name, name, n);
    rec.name[n] = 0;
    MSGS_AryAppend append { &rec, 1 };
    return m_packs && m_packs->Msg(ARY_APPEND, &append) != 0;
}

MRESULT CPackMgr::OnLoad(void* param)
{
    auto* fileName = static_cast<const wchar_t*>(param);
    if (!fileName)
        return 0;
    // The pack's name is the file's name without folder, cut at the last '.' of that name:
    // "setup.dat" gives "setup". Made before the load, so that running out of memory here
    // leaves no block behind.
    const wchar_t* part = WideText::NameInPath(fileName);
    const wchar_t* type = WideText::FileTypeInPath(fileName);
    if (type < part)
        type = part + WideText::Length(part);
    std::wstring name(part, static_cast<size_t>(type - part));
    // The entries are read and checked through the file, a window at a time, and the file is
    // mapped for the items' data: opening a pack touches none of its mapped pages, so a pack
    // of many items opens as fast as one of a single item.
    std::string path;
    if (!OsFileName(fileName, path))
        return 0;
    uint32_t size = 0;
    int fd = OpenRegularFile(path, UINT32_MAX, &size);
    if (fd < 0)
        return 0;
    auto index = std::make_shared<pack::Index>();
    size_t at = 0;
    pack::Fault fault = index->Read(fd, size, &at);
    const unsigned char* block = fault == pack::Fault::None ? MapFileReadOnly(fd, size) : nullptr;
    close(fd);
    // The log names the file, which the user can find; the pack's name is only its stem.
    if (fault != pack::Fault::None)
        Refuse(fileName, fault, at);
    if (!block)
        return 0;
    index->SetBlock(block);
    if (!Register(block, size, 0, name.c_str(), true)) {
        UnmapFile(block, size);
        return 0;
    }
    pack::PublishIndex(std::move(index));
    return 1;
}

MRESULT CPackMgr::OnLoadMem(void* param)
{
    // The block joins this manager's own list, whatever object the slot holds.
    auto* rec = static_cast<const MSGS_PbLoadMem*>(param);
    if (!rec || !rec->block)
        return 0;
    return Register(rec->block, rec->size, 1, PB_MEM_PACK_NAME) ? 1 : 0;
}
