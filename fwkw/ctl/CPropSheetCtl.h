#pragma once
// CPropSheetCtl: one of several page controls shown beside a tree of page titles, with a divider
// bar between them that changes the tree's width. Pages register a record; the sheet builds the
// tree item, asks the page keeper (the dialog holding the sheet, else the application) which
// page to show first, and shows one page at a time as its last child.
//
// Ownership: a registered page belongs to the sheet. Only the shown page is in the object chain
// (as the sheet's child); the others live outside it. Every page leaves the chain before the
// sheet releases it, once: when it is deleted, or when the sheet goes (a sheet never painted
// still has its pages in the chain, and still owns them).
//
// The tree's data word is 32 bits wide, too narrow for a record's address: the sheet keeps the
// records itself, in the order of the tree's items.

#include "fwkw/ctl/CControl.h"
#include "fwkw/sdk/IPropSheet.h"

#include <vector>

class CPropSheetCtl : public CControl {
public:
    CPropSheetCtl(IMObject* parent, unsigned int id, const CTRLLOC* loc, unsigned int menuWidth, unsigned int flags);
    MRESULT Msg(unsigned int msg, void* param) override;

protected:
    ~CPropSheetCtl() override;

private:
    MRESULT OnLocate(void* param);
    MRESULT OnDraw(void* param);
    MRESULT OnDividerChg(void* param);
    MRESULT OnRegister(void* param);
    MRESULT OnReady();
    MRESULT OnSwitch(PSPAGEINFO* info);
    MRESULT OnDelete(PSPAGEINFO* info);
    MRESULT OnSetMenuWidth(int32_t width);
    MRESULT OnTreeSelected(void* param);
    MRESULT OnTreeClicked(void* param);
    MRESULT OnEnumPages(void* param);
    MRESULT OnSetTooltip(void* param);

    // The tree item holding the record, or -1.
    int32_t ItemOf(const PSPAGEINFO* info) const;
    PSPAGEINFO* RecordOf(int64_t item) const;
    // The menu width limited as a divider drag: at least 20, at most half the sheet once laid out.
    int32_t Limited(int32_t width) const;
    void PlaceTree();
    void SendTree(unsigned int msg, void* param = nullptr);
    void HoldDrawing(bool hold);
    void FindKeeper();

    IMObject* m_tree = nullptr;
    IMObject* m_divider = nullptr;
    IMObject* m_current = nullptr;
    int32_t m_menuWidth = 0;
    uint32_t m_flags = 0;
    int32_t m_selected = 0;
    bool m_readyPending = true;
    bool m_drawHeld = false;
    IMObject* m_keeper = nullptr;
    IMObject* m_asked = nullptr;
    RECT m_pageArea {};
    std::vector<PSPAGEINFO*> m_pages;  // one per tree item, in the tree's order
};
