// Registers the input as a memory pack and, when it is accepted, walks it every way the pack
// manager does: a find, an item enumeration that reads every item's bytes, and a pack find.
// The input is also walked without being checked first: each step of a walk must hold alone.

#include "fuzz/FuzzSupport.h"
#include "fwkc/data/PackReader.h"
#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IPackMgr.h"

#include <cstddef>
#include <cstdint>

namespace {

// Reads each item's data and the zero byte after it, so a bad pointer or size is caught.
class Reader : public IMObject {
public:
    MRESULT Msg(unsigned int, void* param) override
    {
        auto* item = static_cast<const MSGS_PbEnumItem*>(param);
        for (uint32_t i = 0; i <= item->storedSize; ++i)
            sum += item->data[i];
        return 0;
    }
    unsigned sum = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size >= pack::kMagicSize) {
        pack::Walker walk(data + pack::kMagicSize, size - pack::kMagicSize);
        pack::Entry entry;
        unsigned sum = 0;
        while (walk.Next(entry))
            sum += entry.data[entry.storedSize];
        (void)sum;
    }
    FuzzGlobals globals;
    {
        Ref<IPackMgr> mgr(MakePackMgr());
        MSGS_PbLoadMem load { data, static_cast<uint32_t>(size) };
        if (size <= UINT32_MAX && mgr->Msg(PB_LOAD_MEM, &load)) {
            Reader reader;
            MSGS_PbEnumItems items { data + 4, L"*.rsc", &reader };
            mgr->Msg(PB_ENUM_ITEMS, &items);
            items.wildcard = nullptr;
            mgr->Msg(PB_ENUM_ITEMS, &items);
            MSGS_PbFindItemEx find { L"packrsc", L"a.txt", nullptr };
            mgr->Msg(PB_FIND_ITEM_EX, &find);
        }
    }
    return 0;
}
