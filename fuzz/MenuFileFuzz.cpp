// Reads the input (as wide text, see WideInput.h) as a menu file, then walks what it made as the
// menu front ends do: every record's texts to their ends, the tree of every menu it names, an
// inserted and an appended item, and a second load over the first.

#include "fuzz/FuzzSupport.h"
#include "fuzz/WideInput.h"
#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IServices.h"
#include "fwkw/sdk/IMenuMgr.h"

#include <cstdlib>
#include <cwchar>
#include <set>

namespace {

// Counts the tree's reports; a walk that does not end is the fault looked for.
class TreeCount : public IMObject {
public:
    MRESULT Msg(unsigned int msg, void*) override
    {
        if (msg == MENU_TREE_CB && ++count > 1000000)
            std::abort();
        return 0;
    }
    size_t count = 0;
};

size_t Touch(const wchar_t* text)
{
    return text ? std::wcslen(text) : 0;
}

void Walk(uint32_t set)
{
    auto* item = reinterpret_cast<const MENUITEM*>(GPSend(GP_MENU_MGR, MENU_GET_ITEMS, MsgParam(set)));
    volatile size_t sum = 0;
    // Every menu's tree is walked once: the items of one menu all walk the same tree.
    std::set<int32_t> walked;
    for (; item && item->menu != 0; ++item) {
        sum = sum + Touch(item->label) + Touch(item->accel) + Touch(item->imageName) + Touch(item->command);
        if (!walked.insert(item->menu).second)
            continue;
        TreeCount tree;
        MSGS_MenuTree walk { &tree, set, item->menu, 0 };
        GPSend(GP_MENU_MGR, MENU_TREE, &walk);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzGlobals globals;
    Ref<IServices> services(MakeServices());
    pgp[GP_SERVICES] = services.get();
    Ref<IMObject> menus(MakeMenuMgr());
    std::wstring text = WideInput(data, size);
    GPSend(GP_MENU_MGR, MENU_LOAD_TEXT, text.data());
    const wchar_t* cursor = text.c_str();
    int32_t set = 0;
    MSGS_SvcScanInt scan { &cursor, &set, nullptr };
    if (!GPSend(GP_SERVICES, SVC_SCAN_INT, &scan) || set < 1 || set >= int32_t(MENU_SETS))
        return 0;
    Walk(uint32_t(set));
    MENUITEM extra {};
    extra.menu = MENU_TOP;
    MSGS_MenuItemIns ins { uint32_t(set), &extra };
    GPSend(GP_MENU_MGR, MENU_INS_ITEM, &ins);
    GPSend(GP_MENU_MGR, MENU_APND_ITEM, &ins);
    Walk(uint32_t(set));
    GPSend(GP_MENU_MGR, MENU_LOAD_TEXT, text.data());
    Walk(uint32_t(set));
    return 0;
}
