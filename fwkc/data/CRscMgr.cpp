// The resource manager: creation, message dispatch, blocks and the resources in them.

#include "fwkc/data/CRscMgr.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IIndex.h"
#include "fwkc/sdk/IPackMgr.h"

#include <cstring>
#include <new>

namespace {

// What a lookup of a block that no script selected answers.
const wchar_t kBadRsc[] = L"*bad rsc*";

// The high 16 bits of an id choose the block and the low 16 the item: 0x0003002A is item 42 of
// block 3.
uint32_t BlockOf(uint32_t id)
{
    return id >> 16;
}

} // namespace

IMObject* MakeRscMgr()
{
    auto* mgr = new (std::nothrow) CRscMgr();
    if (!mgr)
        return nullptr;
    // Scripts of the packs registered so far.
    MSGS_PbEnum scripts { nullptr, mgr, PB_ENUM_PACK };
    GPSend(GP_PACK_MGR, PB_ENUM, &scripts);
    pgp[GP_RSC_MGR] = mgr;
    return mgr;
}

CRscMgr::CRscMgr()
    : m_objects(MakeObjArray(512, true))
    , m_data(MakeObjArray(16, true))
{
    pgp[GP_RSC_MGR] = this;
}

// The blocks, the images and the byte arrays of DATA resources go with their holders.
CRscMgr::~CRscMgr() = default;

MRESULT CRscMgr::Msg(unsigned int msg, void* param)
{
    switch (msg) {
    case RSCMGR_LOAD_RSC_FILE:
        return OnLoadRscFile(param);
    case RSCMGR_LOAD_RSC_MEM:
        return OnLoadRscMem(param);
    case RSCMGR_LOAD_RSC_TEXT:
        return OnLoadRscText(param);
    case RSCMGR_RSC_ADR:
        return OnRscAdr(param);
    case RSCMGR_RSC_OBJ:
        return OnRscObj(param);
    case RSCMGR_MAKE_RSC:
        return OnMakeRsc(param);
    case RSCMGR_MAKE_STD_RSC_VARS:
        return OnMakeStdRscVars(param);
    case RSCMGR_PARSE_STOP_LINE:
        return m_stopLine;
    case RSCMGR_RSC_DEFINED:
        return OnRscDefined(param);
    // PB_ENUM from MakeRscMgr leads here for a pack; OnEnumPack then names this manager as the
    // receiver of the pack's items, which OnEnumItem parses.
    case PB_ENUM_PACK:
        return OnEnumPack(param);
    case PB_ENUM_ITEM:
        return OnEnumItem(param);
    default:
        return IMObject::Msg(msg, param);
    }
}

bool CRscMgr::SelectBlock(uint32_t block)
{
    if (block >= kBlocks)
        return false;
    if (m_blocks[block] && m_indexes[block])
        return true;
    Ref<IArray> bytes(MakeArray(1, 256, 1));
    Ref<IMObject> index(MakeIndex(256, 256));
    if (!bytes || !index)
        return false;
    // Stored only once both exist, so a failed allocation leaves the block unselected rather than
    // half made.
    m_blocks[block] = bytes;
    m_indexes[block] = index;
    return true;
}

unsigned char* CRscMgr::AddResource(uint32_t id, uint32_t align, uint64_t bytes)
{
    uint32_t block = BlockOf(id);
    if (block >= kBlocks || !m_blocks[block] || !m_indexes[block])
        return nullptr;
    IArray* array = m_blocks[block].get();
    auto count = static_cast<uint64_t>(array->Msg(ARY_COUNT, nullptr));
    // Rounds count up to a multiple of align. With 13 bytes held, align 8 and 10 new bytes, offset
    // is 16 and added is 13: 3 of padding and 10 of data.
    uint64_t offset = (count + align - 1) / align * align;
    uint64_t added = offset + bytes - count;
    if (m_totalBytes + added > kMaxBytes)
        return nullptr;
    // The padding and the resource are added zeroed.
    if (!array->Msg(ARY_ADD_COUNT, MsgParam(added)))
        return nullptr;
    // The bytes count from here on, even if the index then refuses the item, because they stay in
    // the array. Adding an id again also appends, and the earlier bytes still count.
    m_totalBytes += added;
    MSGS_IdxItem item { id & 0xFFFF, static_cast<uintptr_t>(offset + 1) };
    if (!m_indexes[block]->Msg(IDX_SET_ITEM, &item))
        return nullptr;
    auto* data = reinterpret_cast<unsigned char*>(array->Msg(ARY_DATA_PTR, nullptr));
    return data + offset;
}

bool CRscMgr::AddString(uint32_t id, std::wstring_view text)
{
    // Strings start at a multiple of the character size, so they can be read in place after a
    // variable of any size.
    unsigned char* at = AddResource(id, sizeof(wchar_t), (text.size() + 1) * sizeof(wchar_t));
    if (!at)
        return false;
    // Only the characters are copied; the ending 0 is already there, as the added bytes are
    // zeroed. An empty text is therefore just that 0.
    if (!text.empty())
        std::memcpy(at, text.data(), text.size() * sizeof(wchar_t));
    return true;
}

// A null obj still defines the item: OnRscDefined then answers 1 while OnRscObj gives 0.
bool CRscMgr::AddObjectWord(uint32_t id, IMObject* obj)
{
    unsigned char* at = AddResource(id, 8, sizeof obj);
    if (!at)
        return false;
    std::memcpy(at, &obj, sizeof obj);
    return true;
}

// Unlike the file and memory loads, this leaves m_scriptFolder as it was, so disk names in IMAGE
// and DATA lines are tried first in the folder set earlier.
MRESULT CRscMgr::OnLoadRscText(void* param)
{
    return Parse(static_cast<const wchar_t*>(param));
}

MRESULT CRscMgr::OnRscAdr(void* param)
{
    auto id = static_cast<uint32_t>(ParamValue(param));
    // This id and the next name path buffers of the manager, not stored items, so they are tested
    // before the id is split into block and item.
    if (id == RSC_ID_SCRIPT_FOLDER)
        return reinterpret_cast<MRESULT>(m_scriptFolder);
    if (id == RSC_ID_FIRST_DOC)
        return reinterpret_cast<MRESULT>(m_firstDoc);
    uint32_t block = BlockOf(id);
    // A block that holds nothing yet has no first resource to give either.
    if (block >= kBlocks || !m_indexes[block] || !m_blocks[block]
        || m_blocks[block]->Msg(ARY_COUNT, nullptr) == 0)
        return reinterpret_cast<MRESULT>(kBadRsc);
    auto offset
        = static_cast<uintptr_t>(m_indexes[block]->Msg(IDX_GET_ITEM, MsgParam(id & 0xFFFF)));
    // An item never defined gives the block's first resource.
    offset = offset ? offset - 1 : 0;
    auto* data = reinterpret_cast<unsigned char*>(m_blocks[block]->Msg(ARY_DATA_PTR, nullptr));
    return reinterpret_cast<MRESULT>(data + offset);
}

MRESULT CRscMgr::OnRscDefined(void* param)
{
    auto id = static_cast<uint32_t>(ParamValue(param));
    uint32_t block = BlockOf(id);
    if (block >= kBlocks || !m_indexes[block])
        return 0;
    return m_indexes[block]->Msg(IDX_GET_ITEM, MsgParam(id & 0xFFFF)) != 0 ? 1 : 0;
}

MRESULT CRscMgr::OnRscObj(void* param)
{
    auto id = static_cast<uint32_t>(ParamValue(param));
    uint32_t block = BlockOf(id);
    if (block >= kBlocks || !m_indexes[block] || !m_blocks[block])
        return 0;
    auto stored
        = static_cast<uintptr_t>(m_indexes[block]->Msg(IDX_GET_ITEM, MsgParam(id & 0xFFFF)));
    if (stored == 0)
        return 0; // never defined: there is no object word to read
    uint64_t offset = stored - 1;
    auto count = static_cast<uint64_t>(m_blocks[block]->Msg(ARY_COUNT, nullptr));
    MRESULT word = 0;
    // The word must lie wholly inside the block: with an 8-byte word, offset 16 in a block of 20
    // bytes gives 0, as 24 is past the end.
    if (offset + sizeof word > count)
        return 0;
    auto* data = reinterpret_cast<unsigned char*>(m_blocks[block]->Msg(ARY_DATA_PTR, nullptr));
    std::memcpy(&word, data + offset, sizeof word);
    return word;
}

MRESULT CRscMgr::OnMakeRsc(void* param)
{
    auto* rec = static_cast<const MSGS_RscMake*>(param);
    if (!rec)
        return 0;
    // No block is made here: the id's block must have been selected by an XPID line, or the answer
    // is 0.
    return reinterpret_cast<MRESULT>(AddResource(rec->id, 8, rec->size));
}

MRESULT CRscMgr::OnMakeStdRscVars(void*)
{
    // Both ids are below 65536, so they lie in block 0 and are added only when that block exists.
    AddResource(700, 8, 1024);
    AddResource(701, 8, 2048);
    return 0;
}
