/*
 * Runs a vertical pop-up list from opening to the choice of a row. The two exported makers differ
 * only in the object flag, which picks the middle label and decides whether Enter is played. Open
 * gathers the items, places the window and grabs the mouse and Esc; from then on Msg routes mouse
 * packets to OnMouse and drawing to OnPaint. The middle row belongs to no item, so OnPaint and
 * ChooseRow must convert rows to item positions the same way. Sub-menus are further lists of this
 * class, one level deeper.
 */
#include "fwkw/menu/CPopupMenuR.h"

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IRscMgr.h"
#include "fwkw/ctl/CtlPaint.h"
#include "fwkw/sdk/IAlertTag.h"
#include "fwkw/sdk/IDraw.h"
#include "fwkw/sdk/IMenuBar.h"
#include "fwkw/sdk/IUIStyleMgr.h"
#include "fwkw/sdk/IWindow.h"
#include "fwkw/menu/MenuChoice.h"

#include <cstdlib>

namespace {

constexpr uint32_t RSC_RADIO_CHECKED_ITEM = 46;  // "checkeditem.png"
constexpr uint32_t RSC_RETURN_TEXT = 413;  // "Return"
constexpr uint32_t RSC_CONTINUE_TEXT = 467;  // "Continue"

IControl* Make(IControl* owner, int x, int y, unsigned int set, unsigned int menu, unsigned int level, bool object)
{
    return CPopupMenu::MakeOpen<CPopupMenuR>(owner, x, y, set, menu, level, object);
}

} // namespace

IControl* MakePopupMenuR(IControl* owner, int x, int y, unsigned int set, unsigned int menu, unsigned int level)
{
    return Make(owner, x, y, set, menu, level, false);
}

IControl* MakePopupMenuRC(IControl* owner, int x, int y, unsigned int set, unsigned int menu, unsigned int level)
{
    return Make(owner, x, y, set, menu, level, true);
}

CPopupMenuR::CPopupMenuR(IControl* owner, int x, int y, uint32_t set, uint32_t menu, uint32_t level, bool object)
    : CPopupMenu(owner, x, y, set, menu, level)
    , m_object(object)
{
    m_lockFocusOnClose = true;
}

const wchar_t* CPopupMenuR::MiddleLabel() const
{
    return reinterpret_cast<const wchar_t*>(
        GPSend(GP_RSC_MGR, RSCMGR_RSC_ADR, MsgParam(m_object ? RSC_CONTINUE_TEXT : RSC_RETURN_TEXT)));
}

bool CPopupMenuR::Open()
{
    GPSend(GP_WINMGR, WINMGR_POPUP_CLOSE);
    Gather(true, MiddleLabel());
    if (m_items.empty()) {
        // Marked as closing on failure, so OnMouse ignores packets that still arrive.
        m_closing = true;
        return false;
    }
    const int32_t rows = Rows();
    // The halving rounds down: 4 items give 5 rows with row 2 in the middle, two items on each
    // side; 3 items give 4 rows with row 1 in the middle, one item above and two below.
    m_middle = m_hover = int32_t(m_items.size()) / 2;
    // An even count of rows has no row in the middle: the middle row goes under the point.
    int32_t y = m_y;
    if (rows % 2 == 0)
        y += m_itemHeight / 2;
    m_itemHeight += 10;
    int32_t width = ListWidth();
    // OnMouse counts rows from 3 pixels below the top, so the 8 extra pixels leave 5 under the
    // last row. Five rows of 30 give a height of 158.
    int32_t height = rows * m_itemHeight + 8;
    int32_t left = m_x - width / 2, top = y - height / 2;
    // The message carries pointers to the locals, so a correction by the window manager reaches
    // OpenWindow directly.
    MSGS_WinMgrLoc loc { &left, &top, &width, &height };
    GPSend(GP_WINMGR, WINMGR_VALIDATE_LOC, &loc);
    if (!OpenWindow(left, top, width, height, 9)) {
        m_closing = true;
        return false;
    }
    GPSend(GP_WINMGR, WINMGR_MOUSE_GRAB, this);
    GPSend(GP_WINMGR, WINMGR_GRAB_ESC, this);
    return true;
}

MRESULT CPopupMenuR::Msg(unsigned int msg, void* param)
{
    switch (msg) {
    case CTL_MOUSE_EVENT: return OnMouse(param);
    case CTL_DRAW: return OnPaint(param);
    default: return CPopupMenu::Msg(msg, param);
    }
}

MRESULT CPopupMenuR::OnPaint(void*)
{
    IMObject* draw = PaintContext();
    if (!draw)
        return 0;
    CtlPaint::ImageLock lock(draw);
    MSGS_UISetup setup { this, UIS_MENU };
    const int32_t lead = int32_t(GPSend(GP_UISTYLE_MGR, UI_SETUP_STYLE, &setup));
    GPSend(GP_UISTYLE_MGR, UI_FILL, MsgParam(CTRL_BACKGROUND));
    RECT save = m_rect;
    draw->Msg(DRAW_SAVE_RECT, &save);
    auto* checked = reinterpret_cast<IMObject*>(GPSend(GP_RSC_MGR, RSCMGR_RSC_OBJ, MsgParam(RSC_RADIO_CHECKED_ITEM)));
    for (int32_t r = 0; r < Rows(); ++r) {
        const uint32_t hot = r == m_hover ? 1 : 0;
        StartListRow(lead, r, hot);
        const wchar_t* label = nullptr;
        const MENUITEM* rowItem = nullptr;
        if (r == m_middle) {
            label = MiddleLabel();
            GPSend(GP_UISTYLE_MGR, UI_MARK_SELECTED, MsgParam(hot));
        } else {
            // Rows past the middle are one ahead of their items: with the middle at row 2, row 1
            // is item 1 and row 3 is item 2.
            const size_t entry = size_t(r < m_middle ? r : r - 1);
            const MENUITEM* item = Item(entry);
            bool isChecked = item && (item->flags & MENU_F_CHECKED);
            // For such an item the target's answer at each paint replaces the checked flag.
            if (item && item->itemId == MENU_ID_CHECK_ASK && m_target) {
                isChecked = m_target->Msg(TAG_POPUP_QUERY, const_cast<MENUITEM*>(item)) != 0;
                item = Item(entry);  // the target may have changed the set
            }
            if (!item) {
                // The set changed: the next mouse event closes the list.
                GPSend(GP_UISTYLE_MGR, UI_ITEM_END, MsgParam(hot));
                break;
            }
            // The check mark takes the place of the item's own image, as a row has one icon.
            MSGS_UIIcon icon { hot, isChecked ? checked : reinterpret_cast<IMObject*>(item->image), UI_ALIGN_LEFT };
            GPSend(GP_UISTYLE_MGR, UI_ICON, &icon);
            label = item->label;
            rowItem = item;
        }
        if (label) {
            MSGS_UIText text { hot, label, UI_ALIGN_LEFT };
            GPSend(GP_UISTYLE_MGR, UI_TEXT, &text);
            if (rowItem)
                PaintRowEnd(hot, *rowItem);
        } else {
            MSGS_UILine line { hot, 0 };
            GPSend(GP_UISTYLE_MGR, UI_LINE, &line);
        }
        GPSend(GP_UISTYLE_MGR, UI_ITEM_END, MsgParam(hot));
    }
    GPSend(GP_UISTYLE_MGR, UI_OUTLINE, MsgParam(CTRL_BACKGROUND));
    GPSend(GP_UISTYLE_MGR, UI_TRIM, MsgParam(CTRL_BACKGROUND));
    return 0;
}

MRESULT CPopupMenuR::OnMouse(void* param)
{
    auto* pkt = static_cast<const MOUSEPKT*>(param);
    if (!pkt || m_closing)
        return 0;
    // The messages sent below can close the list; this reference keeps the object alive until the
    // return, also for ChooseRow, which reads members after its closing message.
    Ref<IMObject> hold = Ref<IMObject>::Retain(this);
    if (!MouseForThisLevel(pkt))
        return 0;
    ArrowCursor();
    const uint32_t event = ListEvent(*pkt);
    if (!event)
        return 0;
    SendMsg(m_owner, CTL_POPUP_ABORTED, this);
    const RECT& r = m_rect;
    const bool inside = pkt->x >= r.left && pkt->x <= r.right && pkt->y >= r.top && pkt->y <= r.bottom;
    // A nested list ends on any list event outside it, while a list at level 0 waits for the left
    // button's release.
    if (!inside && m_level >= 1) {
        Msg(CTL_POPUP_ENDED, nullptr);
        return 0;
    }
    GPSend(GP_WINMGR, WINMGR_MOUSE_GRAB, this);
    // Only a point over the list is over a row.
    int32_t row = (pkt->y - r.top - 3) / m_itemHeight;
    // Division rounds toward zero, so a point 1 pixel above the first row would count as row 0;
    // the offset's sign is therefore tested too. Points in the bottom padding can yield a row
    // equal to Rows().
    if (!inside || pkt->y - r.top - 3 < 0 || row >= Rows())
        row = -1;
    if (event == MOUSE_LEFT_UP && row < 0) {
        Msg(CTL_POPUP_ENDED, nullptr);
        return 0;
    }
    HoverRow(row);
    if (row >= 0 && event == MOUSE_LEFT_UP)
        ChooseRow(row, pkt->x, pkt->y - 3);
    return 0;
}

void CPopupMenuR::ChooseRow(int32_t row, int32_t x, int32_t y)
{
    if (row == m_middle) {
        // The header names the menu that the middle row reopens; without one it is Return.
        const MENUITEM* header = Header();
        // The sign is dropped because a link to a menu is stored negative: -7 names menu 7. A link
        // to the menu already shown counts as no link.
        const int32_t menu = header ? std::abs(header->link) : 0;
        if (menu != 0 && menu != int32_t(m_menu)) {
            OpenSub(menu, x, y);
            return;
        }
        // The canvas is looked up from this pop-up, so this comes before the closing message.
        MenuChoice::LocateCanvas(this);
        Msg(CTL_POPUP_CLOSED_OUTSIDE, nullptr);
        if (!m_object)
            MenuChoice::PlayEnter(m_target);
        return;
    }
    const MENUITEM* item = Item(size_t(row < m_middle ? row : row - 1));
    if (!item || !item->label)
        return;  // a separator is no choice
    const Choice choice = ChoiceOf(*item);
    // A negative link opens a sub-menu, -12 opening menu 12; other links end the choice as a plain
    // item.
    if (choice.link < 0) {
        OpenSub(-choice.link, x, y);
        return;
    }
    MenuChoice::PopupItem(m_owner, choice.link);
    ChoosePlain(choice);
}

void CPopupMenuR::OpenSub(int32_t menu, int32_t x, int32_t y)
{
    // The owner is told of the sub-menu even when nesting is then refused.
    MenuChoice::PopupItem(m_owner, menu);
    if (!MayNest())
        return;
    AdoptChild(Make(AsControl(), x - 24, y - 15, m_set, uint32_t(menu), m_level + 1, m_object));
}
