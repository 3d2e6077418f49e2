#pragma once
// CMenuMgr: the menu manager of gp slot 9. It keeps menu sets 1 to 63, each the text of one menu
// file and the item records parsed out of it (MenuFileParser), loads the *.mnu items of every
// pack it is shown, answers the records, the hot keys and the tree walk, and lets an application
// add items to a loaded set.

#include "fwkw/sdk/IMenuMgr.h"
#include "fwkw/menu/MenuFileParser.h"

#include <memory>
#include <vector>

class CMenuMgr : public IMObject {
public:
    CMenuMgr();
    MRESULT Msg(unsigned int msg, void* param) override;

private:
    struct MenuSet {
        std::unique_ptr<wchar_t[]> text;  // the records' texts point into it
        std::vector<MENUITEM> items;      // ends with the terminator; empty while not loaded
        MenuFileParser::OwnedImages owned;
        uint32_t group = 1;
        // Changes whenever the records move or go (MENU_GET_GENERATION).
        uint32_t generation = 0;
        // The items but headers, by menu and each menu's in order, for the tree walks; made at
        // the first walk after the items changed.
        std::vector<MENUITEM*> byMenu;
        bool indexed = false;
    };

    ~CMenuMgr() override;

    MRESULT OnLoadFile(void* param);
    MRESULT OnLoadText(void* param);
    MRESULT OnLoadMem(void* param);
    MRESULT OnGetItems(void* param);
    MRESULT OnSetFlag(void* param);
    MRESULT OnSetGroup(void* param);
    MRESULT OnGetGroup(void* param);
    MRESULT OnChkHotKey(void* param);
    MRESULT OnTree(void* param);
    MRESULT OnInsItem(void* param);
    MRESULT OnApndItem(void* param);
    MRESULT OnGetGeneration(void* param);
    MRESULT OnEnumPack(void* param);
    MRESULT OnEnumItem(void* param);

    // The loaded set of that number, or null.
    MenuSet* Loaded(uintptr_t set);
    void ReleaseSet(MenuSet& set);
    // The set's records moved or went: readers that kept their positions read them again.
    void Changed(MenuSet& set);
    static void Index(MENUITEM* items, std::vector<MENUITEM*>& byMenu);
    struct TreeWalk {
        const std::vector<MENUITEM*>& byMenu;  // the set's items but headers, by menu
        std::vector<int32_t> path;             // the menus open on the way down
        size_t reports = 0;
    };
    // Reports the items of one menu and its sub-menus; true when a plain item was reported.
    static bool Walk(IMObject* target, int32_t menu, uint32_t depth, TreeWalk& walk);

    MenuSet m_sets[MENU_SETS];
    // Every change of any set takes the next number, so a set released and loaded again never
    // shows a generation it had before.
    uint32_t m_changes = 0;
};
