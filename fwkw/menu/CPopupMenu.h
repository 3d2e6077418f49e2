#pragma once
// CPopupMenu: what the drop-down, circular and list menus share. Each shows one menu of a menu
// set in a borderless pop-up window of its own, opened at a point of its owner (the menu bar, the
// pop-up one level up, or the control under a right click); it keeps its owner alive while it
// shows, opens a sub-menu as a child pop-up of its own kind, and ends a plain choice, a level
// (Escape, the pointer leaving it) and a sub-menu the same way.

#include "fwkw/ctl/CControl.h"
#include "fwkw/sdk/IMenuMgr.h"
#include "fwkw/menu/MenuRecords.h"

#include <string>
#include <vector>

class CPopupMenu : public CControl {
public:
    static constexpr size_t MAX_ITEMS = 64;

    MRESULT Msg(unsigned int msg, void* param) override;

    // A pop-up of kind T made and opened (T::Open), or null, with nothing left, when it shows
    // nothing.
    template <class T, class... Args>
    static IControl* MakeOpen(Args... args)
    {
        auto* popup = new T(args...);
        if (!popup->Open()) {
            popup->Release();
            return nullptr;
        }
        return popup->AsControl();
    }

protected:
    CPopupMenu(IControl* owner, int x, int y, uint32_t set, uint32_t menu, uint32_t level);
    ~CPopupMenu() override;

    // What a chosen item does, read before anyone hears of the choice: whoever does may change
    // the menu set, and the records with it.
    struct Choice {
        int32_t link = 0;
        bool hasCommand = false;
        std::wstring command;
    };
    static Choice ChoiceOf(const MENUITEM& item);

    // The menu's records in file order, at most MAX_ITEMS, headers left out when asked (the
    // first header is kept either way); labels and accelerators measured, and a row label of the
    // pop-up's own when given.
    void Gather(bool skipHeaders, const wchar_t* ownLabel = nullptr);
    // The width of a list of the gathered entries: icon, label, and at the right end the
    // shortcuts (a gap away from the longest label) and the arrows of items with sub-menus.
    int32_t ListWidth() const;
    // Paints the right end of an item's row, inside UI_ITEM_START and UI_ITEM_END: the arrow of
    // a sub-menu at the end, the shortcut right-aligned before it.
    void PaintRowEnd(uint32_t hot, const MENUITEM& item);
    // The record of entry i, or the first header, read afresh; null once the set changed.
    const MENUITEM* Item(size_t i) const { return m_records.At(m_items[i]); }
    const MENUITEM* Header() const { return m_header >= 0 ? m_records.At(size_t(m_header)) : nullptr; }
    // The menu set changed under this pop-up: the chain closes (true), since its entries no
    // longer say what it shows.
    bool EndWhenChanged();
    // Makes the pop-up window at (x, y) on the screen with this menu in it, announces and shows
    // it. False when no window was made.
    bool OpenWindow(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t cbData);
    // Ends and forgets the sub-menu pop-up.
    void EndChild();
    // Pops the Escape stack, marks this level closing and ends the child.
    void BeginClose();
    // Marks this level closing, tells the window manager the pop-up goes and closes its window.
    void CloseWindow();
    // A plain item chosen: the canvas becomes current, the chain closes, the command plays.
    void ChoosePlain(const Choice& choice);
    // A sub-menu may open below this level (menus that link in a cycle stop here).
    bool MayNest() const { return m_level + 1 < MENU_MAX_DEPTH; }
    // The packet in the child's coordinates, handed to it.
    void ToChild(const MOUSEPKT* pkt);
    // The start of every level's mouse handling: false when the packet is not this level's, for
    // the set changed under it (the chain closes) or its sub-menu is open (the packet goes there).
    bool MouseForThisLevel(const MOUSEPKT* pkt);
    void ArrowCursor();
    // What a list menu (drop-down or list) answers of a mouse packet: a right-button release
    // counts as a left one; 0 for the events it leaves alone (presses, the wheel, leaving).
    static uint32_t ListEvent(const MOUSEPKT& pkt);
    // The pointer is over row (-1: none): the hot row follows it and the window shows it at once.
    void HoverRow(int32_t row);
    // Starts painting row r of a list inside the style's lead (UI_ITEM_START).
    void StartListRow(int32_t lead, int32_t r, uint32_t hot);
    // Opens the sub-menu made for this one (null: none opened), with this level's command target.
    void AdoptChild(IControl* child);

    IMObject* m_owner = nullptr;   // holds a reference
    IMObject* m_target = nullptr;  // the command target
    int32_t m_x = 0, m_y = 0;      // on the screen
    uint32_t m_set, m_menu, m_level;
    IMObject* m_popupWindow = nullptr;
    IMObject* m_child = nullptr;
    MenuRecords m_records;
    std::vector<uint32_t> m_items;  // positions of the entries' records in the set
    int32_t m_header = -1;          // position of the first header, or -1
    int32_t m_itemHeight = 0, m_widest = 0, m_widestAccel = 0;
    int32_t m_arrowWidth = 0;  // of the sub-menu arrow, 0 when no entry opens a sub-menu
    int32_t m_hover = -1;
    bool m_closing = false;
    // A drop-down of the menu bar: the bar holds the pointer and ends the top level. The
    // right-button pop-ups hold the pointer themselves and end their top level on their own.
    bool m_inMenuBar = false;
    // The window goes without moving the key focus (the list menu).
    bool m_lockFocusOnClose = false;

private:
    MRESULT OnSetPopupData(void* param);
    // Escape: this level ends.
    MRESULT OnKey(void* param);
    // This level ends: by Escape or the pointer leaving it (CTL_POPUP_ENDED), or because a choice
    // closes the chain (CTL_POPUP_CLOSED_OUTSIDE). A sub-menu tells its parent; a top level ends
    // itself, or tells the menu bar, which ends it.
    MRESULT OnEnded(unsigned int msg);
    // The sub-menu ended (CTL_CHILD_ABORTED): it closes, and the pointer comes back to this level
    // (to the menu bar, once the current event is over, for a drop-down).
    MRESULT OnChildAborted();
    // Ends this level and closes its window (CTL_END_POPUP); from the child, only forgets it.
    MRESULT OnEndPopup(void* param);
};
