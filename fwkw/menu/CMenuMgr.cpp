#include "fwkw/menu/CMenuMgr.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IImage.h"
#include "fwkc/sdk/IPackMgr.h"
#include "fwkc/sdk/IScriptMgr.h"
#include "fwkc/sdk/IServices.h"
#include "fwkc/sdk/IStr.h"
#include "fwkc/sdk/ISystem.h"
#include "fwkc/sdk/SysLog.h"
#include "fwkw/sdk/IWinMgr.h"

#include <algorithm>
#include <cwchar>
#include <string>

namespace {

// Links of top-level items that name sub-menus made by MENU_INS_ITEM reach down to this.
constexpr int32_t LOWEST_INSERTED_LINK = -89;

size_t Count(const std::vector<MENUITEM>& items)
{
    size_t n = 0;
    while (n < items.size() && items[n].menu != 0)
        ++n;
    return n;
}

} // namespace

IMObject* MakeMenuMgr()
{
    auto* mgr = new CMenuMgr;
    pgp[GP_MENU_MGR] = mgr;
    MSGS_PbEnum packs { nullptr, mgr, PB_ENUM_PACK };
    GPSend(GP_PACK_MGR, PB_ENUM, &packs);
    return mgr;
}

CMenuMgr::CMenuMgr() = default;

CMenuMgr::~CMenuMgr()
{
    for (MenuSet& set : m_sets)
        ReleaseSet(set);
    if (GPObj(GP_MENU_MGR) == this)
        pgp[GP_MENU_MGR] = nullptr;
}

MRESULT CMenuMgr::Msg(unsigned int msg, void* param)
{
    switch (msg) {
    case MENU_LOAD_FILE: return OnLoadFile(param);
    case MENU_LOAD_TEXT: return OnLoadText(param);
    case MENU_LOAD_MEM: return OnLoadMem(param);
    case MENU_GET_ITEMS: return OnGetItems(param);
    case MENU_SET_FLAG: return OnSetFlag(param);
    case MENU_SET_GROUP: return OnSetGroup(param);
    case MENU_GET_GROUP: return OnGetGroup(param);
    case MENU_CHK_HOT_KEY: return OnChkHotKey(param);
    case MENU_TREE: return OnTree(param);
    case MENU_INS_ITEM: return OnInsItem(param);
    case MENU_APND_ITEM: return OnApndItem(param);
    case MENU_GET_GENERATION: return OnGetGeneration(param);
    case PB_ENUM_PACK: return OnEnumPack(param);
    case PB_ENUM_ITEM: return OnEnumItem(param);
    default: return 0;
    }
}

CMenuMgr::MenuSet* CMenuMgr::Loaded(uintptr_t set)
{
    return set < MENU_SETS && !m_sets[set].items.empty() ? &m_sets[set] : nullptr;
}

void CMenuMgr::ReleaseSet(MenuSet& set)
{
    // Only the images the parser made are released: a resource image is the resource
    // manager's, and an inserted item's image stays its inserter's, whatever its flags say.
    for (IImage* image : set.owned)
        image->Release();
    set.owned.clear();
    set.items.clear();
    set.text.reset();
    set.byMenu.clear();
    Changed(set);
}

void CMenuMgr::Changed(MenuSet& set)
{
    set.indexed = false;
    set.generation = ++m_changes;
}

MRESULT CMenuMgr::OnGetGeneration(void* param)
{
    const uintptr_t set = ParamValue(param);
    return set < MENU_SETS ? m_sets[set].generation : 0;
}

void CMenuMgr::Index(MENUITEM* items, std::vector<MENUITEM*>& byMenu)
{
    byMenu.clear();
    for (MENUITEM* item = items; item->menu != 0; ++item)
        if (item->itemId != MENU_ID_HEADER)
            byMenu.push_back(item);
    std::stable_sort(byMenu.begin(), byMenu.end(),
        [](const MENUITEM* a, const MENUITEM* b) { return a->menu < b->menu; });
}

MRESULT CMenuMgr::OnLoadText(void* param)
{
    auto* text = static_cast<const wchar_t*>(param);
    if (!text)
        return 0;
    const wchar_t* cursor = text;
    int32_t number = 0;
    MSGS_SvcScanInt scan { &cursor, &number, nullptr };
    if (!GPSend(GP_SERVICES, SVC_SCAN_INT, &scan) || number < 1 || number >= int32_t(MENU_SETS))
        return 0;
    cursor = text;
    GPSend(GP_SERVICES, SVC_NEXT_LINE_W, &cursor);
    MenuSet& set = m_sets[number];
    ReleaseSet(set);
    const size_t length = std::wcslen(cursor);
    set.text = std::make_unique<wchar_t[]>(length + 1);
    std::copy(cursor, cursor + length + 1, set.text.get());
    return MenuFileParser::Parse(set.text.get(), set.items, set.owned) ? 1 : 0;
}

MRESULT CMenuMgr::OnLoadMem(void* param)
{
    if (!param)
        return 0;
    if (auto* str = reinterpret_cast<IStr*>(GPSend(GP_SERVICES, SVC_LOAD_TEXT_MEM, param))) {
        OnLoadText(reinterpret_cast<void*>(str->Msg(STR_GET_TEXT_W, nullptr)));
        str->Release();
    }
    return 0;
}

MRESULT CMenuMgr::OnLoadFile(void* param)
{
    auto* rec = static_cast<const MSGS_MenuLoadFile*>(param);
    if (!rec || !rec->name || !(rec->flags & MENU_LOAD_FLAG))
        return 0;
    wchar_t full[FWK_MAX_PATH] = {};
    MSGS_SvcFullFileName expand { full, rec->name };
    GPSend(GP_SERVICES, SVC_FULL_FILE_NAME, &expand);
    if (!full[0] || !GPSend(GP_SYSTEM, SYSTEM_F_EXIST, full))
        return 0;
    SysLogW(L"Loading .mnu file: ", full);
    auto* str = reinterpret_cast<IStr*>(GPSend(GP_SERVICES, SVC_LOAD_TEXT_FILE, full));
    if (!str)
        return 0;
    const MRESULT complete = OnLoadText(reinterpret_cast<void*>(str->Msg(STR_GET_TEXT_W, nullptr)));
    str->Release();
    return complete;
}

MRESULT CMenuMgr::OnGetItems(void* param)
{
    MenuSet* set = Loaded(ParamValue(param));
    return set ? reinterpret_cast<MRESULT>(set->items.data()) : 0;
}

MRESULT CMenuMgr::OnSetFlag(void* param)
{
    auto* rec = static_cast<const MSGS_MenuSetFlag*>(param);
    MenuSet* set = rec ? Loaded(rec->set) : nullptr;
    if (!set)
        return 0;
    for (MENUITEM& item : set->items) {
        if (item.menu == 0)
            break;
        if (item.itemId == rec->itemId) {
            item.flags = rec->on ? uint16_t(item.flags | rec->bits) : uint16_t(item.flags & ~rec->bits);
            break;
        }
    }
    return 0;
}

MRESULT CMenuMgr::OnSetGroup(void* param)
{
    auto* rec = static_cast<const MSGS_MenuSetGroup*>(param);
    if (rec && rec->set < MENU_SETS)
        m_sets[rec->set].group = rec->value;
    return 0;
}

MRESULT CMenuMgr::OnGetGroup(void* param)
{
    const uintptr_t set = ParamValue(param);
    return set < MENU_SETS ? m_sets[set].group : 0;
}

MRESULT CMenuMgr::OnChkHotKey(void* param)
{
    auto* rec = static_cast<const MSGS_MenuHotKey*>(param);
    MenuSet* set = rec ? Loaded(rec->set) : nullptr;
    if (!set)
        return 0;
    for (const MENUITEM& item : set->items) {
        if (item.menu == 0)
            break;
        if (item.key != rec->key)
            continue;
        if ((item.flags & MENU_F_SHIFT) && !GPSend(GP_WINMGR, WINMGR_IS_SHIFT))
            continue;
        if ((item.flags & MENU_F_CONTROL) && !GPSend(GP_WINMGR, WINMGR_IS_CONTROL))
            continue;
        if ((item.flags & MENU_F_OPTION) && !GPSend(GP_WINMGR, WINMGR_IS_ALT))
            continue;
        if (!item.command || !item.command[0])
            return 0;
        GPSend(GP_SCRIPT_PLAYER, SCRIPT_TEXT, item.command);
        return 1;
    }
    return 0;
}

bool CMenuMgr::Walk(IMObject* target, int32_t menu, uint32_t depth, TreeWalk& walk)
{
    // A menu already open on the way down is not walked again (menus linked in a cycle), no
    // walk goes deeper than MENU_MAX_DEPTH, and a walk reports at most MENU_MAX_TREE_REPORTS
    // items, so that menus that fan out into each other many times over still end soon.
    walk.path.push_back(menu);
    bool plain = false;
    const auto first = std::lower_bound(walk.byMenu.begin(), walk.byMenu.end(), menu,
        [](const MENUITEM* item, int32_t m) { return item->menu < m; });
    // By index: the list is not changed during the walk, but an index says so plainly.
    for (size_t i = size_t(first - walk.byMenu.begin());
         i < walk.byMenu.size() && walk.byMenu[i]->menu == menu && walk.reports < MENU_MAX_TREE_REPORTS; ++i) {
        MENUITEM* item = walk.byMenu[i];
        ++walk.reports;
        MSGS_MenuTreeCB cb { item, depth };
        target->Msg(MENU_TREE_CB, &cb);
        if (item->link >= 0) {
            plain = true;
            continue;
        }
        const int32_t sub = -item->link;
        if (walk.path.size() < MENU_MAX_DEPTH && std::find(walk.path.begin(), walk.path.end(), sub) == walk.path.end())
            Walk(target, sub, depth + 1, walk);
    }
    walk.path.pop_back();
    return plain;
}

MRESULT CMenuMgr::OnTree(void* param)
{
    auto* rec = static_cast<const MSGS_MenuTree*>(param);
    if (!rec || !rec->target || rec->set >= MENU_SETS)
        return 0;
    // Through the manager of slot 9, as every reader of the records does.
    auto* items = reinterpret_cast<MENUITEM*>(GPSend(GP_MENU_MGR, MENU_GET_ITEMS, MsgParam(rec->set)));
    if (!items)
        return 0;
    // Each menu opened on the way down reads only its own items, found by a binary search,
    // instead of every item of the set: menus that fan out into each other would otherwise
    // read the whole set once per report. The set's index is kept until its items change;
    // the records of another manager in the slot are indexed for this walk alone.
    MenuSet& own = m_sets[rec->set];
    std::vector<MENUITEM*> other;
    const std::vector<MENUITEM*>* byMenu = &other;
    if (items == own.items.data()) {
        if (!own.indexed)
            Index(items, own.byMenu);
        own.indexed = true;
        byMenu = &own.byMenu;
    } else {
        Index(items, other);
    }
    TreeWalk walk { *byMenu, {}, 0 };
    return Walk(rec->target, rec->menu, rec->depth, walk) ? 1 : 0;
}

MRESULT CMenuMgr::OnInsItem(void* param)
{
    auto* rec = static_cast<const MSGS_MenuItemIns*>(param);
    MenuSet* set = rec && rec->item ? Loaded(rec->set) : nullptr;
    if (!set)
        return 0;
    size_t end = 0;
    int32_t base = 0;
    for (; end < set->items.size() && set->items[end].menu == MENU_TOP; ++end) {
        if (set->items[end].link >= LOWEST_INSERTED_LINK)
            base = set->items[end].link;
    }
    // The new sub-menu is never menu 1 itself (a link of -1 there would open the bar's own
    // menu inside it) and never a plain link.
    const int32_t link = std::min(base - 1, -2);
    MENUITEM item = *rec->item;
    item.link = link;
    set->items.insert(set->items.begin() + std::ptrdiff_t(end), item);
    Changed(*set);
    return MRESULT(-link);
}

MRESULT CMenuMgr::OnApndItem(void* param)
{
    auto* rec = static_cast<const MSGS_MenuItemIns*>(param);
    MenuSet* set = rec && rec->item && rec->item->link >= MENU_LOWEST_LINK ? Loaded(rec->set) : nullptr;
    if (!set)
        return 0;
    // Before the set's last item, which stays last with the terminator behind it; a set of the
    // terminator alone takes the item first.
    const size_t count = Count(set->items) + 1;
    const size_t at = count >= 2 ? count - 2 : 0;
    set->items.insert(set->items.begin() + std::ptrdiff_t(at), *rec->item);
    Changed(*set);
    return 1;
}

MRESULT CMenuMgr::OnEnumPack(void* param)
{
    if (!param)
        return 0;
    MSGS_PbEnumItems items { static_cast<const unsigned char*>(param), L"*.MNU", this };
    GPSend(GP_PACK_MGR, PB_ENUM_ITEMS, &items);
    return 0;
}

MRESULT CMenuMgr::OnEnumItem(void* param)
{
    auto* item = static_cast<const MSGS_PbEnumItem*>(param);
    // Compressed menu files are not read.
    if (!item || !item->data || item->storedSize != item->unpackedSize)
        return 0;
    // The loader needs a NUL-ended text; a pack item's bytes need not end with one.
    std::string bytes(reinterpret_cast<const char*>(item->data), item->storedSize);
    bytes.append(4, 0);  // ends a 32-bit text too
    OnLoadMem(bytes.data());
    return 0;
}
