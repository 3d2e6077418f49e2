#include "tests/fwkc/data/PackFixture.h"

#include "fwkc/sdk/IRscMgr.h"
#include "fwkw/rsc/FwkRsc.h"
#include "fwkw/sdk/IWinMgr.h"
#include "tests/support/TestFiles.h"
#include "tests/support/WinMgrDouble.h"

#include <cstring>

namespace {

class LoadDefaultResourcesTest : public PackTest { };

// Counts the items of a pack and those stored as is.
class Counter : public IMObject {
public:
    MRESULT Msg(unsigned int msg, void* param) override
    {
        if (msg == PB_ENUM_ITEM) {
            auto* rec = static_cast<const MSGS_PbEnumItem*>(param);
            ++items;
            stored += rec->storedSize == rec->unpackedSize;
        }
        return 0;
    }
    int items = 0;
    int stored = 0;
};

} // namespace

TEST_F(LoadDefaultResourcesTest, RegistersTheBuiltInPackAndTellsTheWindowManager)
{
    WinMgrDouble win;
    SetSlot(GP_WINMGR, &win);
    Ref<IMObject> rsc(MakeRscMgr());
    LoadDefaultResources();
    EXPECT_EQ(win.CountOf(WINMGR_EMBEDDED_PB_ADDED), 1u);

    // The linked bytes are the pack the build wrote.
    const std::string built = ReadFileBytes(FWK_RSC_PACK);
    ASSERT_EQ(fwkrscSize, built.size());
    EXPECT_EQ(std::memcmp(fwkrsc, built.data(), built.size()), 0);

    uint32_t size = 0;
    MSGS_PbFind find { L"packrsc", &size };
    auto* pack = reinterpret_cast<const unsigned char*>(Send(PB_FIND, &find));
    ASSERT_EQ(pack, fwkrsc + 4);
    EXPECT_EQ(size, fwkrscSize);

    // The script and the six DejaVu faces, all stored as is: they are read in place.
    Counter counter;
    MSGS_PbEnumItems items { pack, nullptr, &counter };
    Send(PB_ENUM_ITEMS, &items);
    EXPECT_GE(counter.items, 7);
    EXPECT_EQ(counter.stored, counter.items);
    EXPECT_EQ(FindItem(pack, L"DejaVuSans.ttf").substr(0, 4), std::string("\0\1\0\0", 4));

    // What the window manager does next: the resource manager reads the script to its END.
    MSGS_PbFindItem script { pack, L"fwkw.rsc", nullptr };
    auto* text = reinterpret_cast<char*>(Send(PB_FIND_ITEM, &script));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(rsc->Msg(RSCMGR_LOAD_RSC_MEM, text), 1);
    MSGS_PbEnum scripts { nullptr, rsc.get(), PB_ENUM_PACK };
    Send(PB_ENUM, &scripts);
    EXPECT_STREQ(
        reinterpret_cast<const wchar_t*>(rsc->Msg(RSCMGR_RSC_ADR, MsgParam(413))), L"Return");
}
