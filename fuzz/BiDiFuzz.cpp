// Resolves the input as one paragraph of UTF-16 units (the first byte picks the direction) over
// a class table in which unit n has class n % 20, so every class and explicit code is reached,
// then reorders stretches of it as lines. The index list must stay a permutation of the
// records that were not taken out, and every level within the deepest one plus one.

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IArray.h"
#include "fwkc/sdk/IRscMgr.h"
#include "fwkw/font/CBiDi.h"

#include <algorithm>
#include <vector>

namespace {

class TableRsc : public IMObject {
public:
    TableRsc() : table(MakeArray(1, 65536, 1))
    {
        table->Msg(ARY_ADD_COUNT, MsgParam(65536));
        auto* p = reinterpret_cast<uint8_t*>(table->Msg(ARY_DATA_PTR, nullptr));
        for (uint32_t n = 0; n < 65536; ++n)
            p[n] = static_cast<uint8_t>(n % 20);
    }
    MRESULT Msg(unsigned int msg, void* param) override
    {
        return msg == RSCMGR_RSC_OBJ && ParamValue(param) == 90 ? reinterpret_cast<MRESULT>(table.get()) : 0;
    }
    Ref<IArray> table;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static TableRsc rsc;
    GetGPAdr();
    pgp[GP_RSC_MGR] = &rsc;
    if (size < 1)
        return 0;
    Ref<IArray> recs(MakeArray(sizeof(CHARREC), 256, 4));
    Ref<IArray> index(MakeArray(sizeof(uint32_t), 256, 4));
    uint32_t n = static_cast<uint32_t>((size - 1) / 2);
    for (uint32_t i = 0; i < n; ++i) {
        CHARREC r {};
        r.spec.chr = static_cast<uint16_t>(data[1 + 2 * i] | data[2 + 2 * i] << 8);
        r.logical = i;
        MSGS_AryAppend addRec { &r, 1 };
        MSGS_AryAppend addIndex { &i, 1 };
        recs->Msg(ARY_APPEND, &addRec);
        index->Msg(ARY_APPEND, &addIndex);
    }
    Ref<CBiDi> bidi(MakeBiDi());
    int32_t change = 0;
    uint8_t hasRtl = 0;
    MSGS_BiDiResolve resolve { recs.get(), index.get(), 0, n, data[0] % 3u, &change, &hasRtl };
    bidi->Msg(INTFONT_GET_FONT_FACE, &resolve);
    uint32_t length = n + change;
    // Lines of 1 to 8 records, as a wrap might cut them.
    for (uint32_t first = 0; first < length; first += 1 + first % 8) {
        MSGS_BiDiReorder reorder { nullptr, nullptr, first, std::min(length - first, 1 + first % 8) };
        bidi->Msg(INTFONT_LOAD_FONT_FILE, &reorder);
    }
    auto* entries = reinterpret_cast<const uint32_t*>(index->Msg(ARY_DATA_PTR, nullptr));
    auto* r = reinterpret_cast<const CHARREC*>(recs->Msg(ARY_DATA_PTR, nullptr));
    std::vector<bool> seen(n);
    if (static_cast<uint32_t>(index->Msg(ARY_COUNT, nullptr)) != length)
        __builtin_trap();
    for (uint32_t i = 0; i < length; ++i) {
        if (entries[i] >= n || seen[entries[i]] || r[entries[i]].level > CBiDi::kMaxLevel + 1)
            __builtin_trap();
        seen[entries[i]] = true;
    }
    pgp[GP_RSC_MGR] = nullptr;
    return 0;
}
