/*
 * Shows a menu as a vertical list of rows hanging from the menu bar or from a parent drop-down.
 * Open sizes the window from the gathered entries, the painter draws each row through the style
 * manager, and the mouse handler turns a position back into a row. Both use m_itemHeight, which
 * must not change once the window is open.
 */
#include "fwkw/menu/CPopupMenuD.h"

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IRscMgr.h"
#include "fwkw/ctl/CtlPaint.h"
#include "fwkw/sdk/IDraw.h"
#include "fwkw/sdk/IMenuBar.h"
#include "fwkw/sdk/IUIStyleMgr.h"
#include "fwkw/sdk/IWindow.h"

namespace {

constexpr uint32_t RSC_CHECKED_ITEM = 46;  // "checkeditem.png"

} // namespace

IControl* MakePopupMenuD(IControl* owner, int x, int y, unsigned int set, unsigned int menu, unsigned int level)
{
    return CPopupMenu::MakeOpen<CPopupMenuD>(owner, x, y, set, menu, level);
}

CPopupMenuD::CPopupMenuD(IControl* owner, int x, int y, uint32_t set, uint32_t menu, uint32_t level)
    : CPopupMenu(owner, x, y, set, menu, level)
{
    // Set for sub-menus too, so no drop-down takes or releases the pointer grab for itself.
    m_inMenuBar = true;
}

bool CPopupMenuD::Open()
{
    GPSend(GP_KEY_TARGET, CTL_END_TOOLTIP);
    // Headers are left out, so entry i is row i.
    Gather(true);
    if (m_items.empty()) {
        m_closing = true;  // nothing was shown: nothing to report
        return false;
    }
    // Added before the height is worked out: a text height of 15 gives 19, then 29, and five rows
    // need 5 * 29 + 8 = 153.
    m_itemHeight += 10;
    const int32_t width = ListWidth();
    const int32_t height = int32_t(m_items.size()) * m_itemHeight + 8;
    if (!OpenWindow(m_x, m_y, width, height, m_level ? 9 : 5)) {
        m_closing = true;
        return false;
    }
    GPSend(GP_WINMGR, WINMGR_GRAB_ESC, this);
    return true;
}

MRESULT CPopupMenuD::Msg(unsigned int msg, void* param)
{
    switch (msg) {
    case CTL_MOUSE_EVENT: return OnMouse(param);
    case CTL_DRAW: return OnPaint(param);
    default: return CPopupMenu::Msg(msg, param);
    }
}

MRESULT CPopupMenuD::OnPaint(void*)
{
    IMObject* draw = PaintContext();
    if (!draw)
        return 0;
    CtlPaint::ImageLock lock(draw);
    MSGS_UISetup setup { this, UIS_MENU };
    const int32_t lead = int32_t(GPSend(GP_UISTYLE_MGR, UI_SETUP_STYLE, &setup));
    GPSend(GP_UISTYLE_MGR, UI_FILL, MsgParam(CTRL_BACKGROUND));
    auto* checked = reinterpret_cast<IMObject*>(GPSend(GP_RSC_MGR, RSCMGR_RSC_OBJ, MsgParam(RSC_CHECKED_ITEM)));
    // A set changed since the drop-down opened shows no rows; the next mouse event closes it.
    for (size_t i = 0; i < m_items.size(); ++i) {
        const MENUITEM* item = Item(i);
        if (!item)
            break;
        const uint32_t hot = int32_t(i) == m_hover ? 1 : 0;
        StartListRow(lead, int32_t(i), hot);
        if (item->label) {
            // The check mark takes the place of the item's own image instead of covering it.
            IMObject* image = (item->flags & MENU_F_CHECKED) ? checked : reinterpret_cast<IMObject*>(item->image);
            MSGS_UIIcon icon { hot, image, UI_ALIGN_LEFT };
            GPSend(GP_UISTYLE_MGR, UI_ICON, &icon);
            MSGS_UIText label { hot, item->label, UI_ALIGN_LEFT };
            GPSend(GP_UISTYLE_MGR, UI_TEXT, &label);
            PaintRowEnd(hot, *item);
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

MRESULT CPopupMenuD::OnMouse(void* param)
{
    auto* pkt = static_cast<const MOUSEPKT*>(param);
    if (!pkt || m_closing)
        return 0;
    // A choice or a changed set can close this drop-down while the handler is still running.
    Ref<IMObject> hold = Ref<IMObject>::Retain(this);
    ArrowCursor();
    if (!MouseForThisLevel(pkt))
        return 0;
    const uint32_t event = ListEvent(*pkt);
    if (!event)
        return 0;
    SendMsg(m_owner, CTL_POPUP_ABORTED, this);
    const RECT& r = m_rect;
    // One row of slack above and below keeps the level open. To the right there is no limit: the
    // row just becomes -1.
    if (pkt->x < r.left || pkt->y < r.top - m_itemHeight || pkt->y > r.bottom + m_itemHeight) {
        Msg(CTL_POPUP_ENDED, nullptr);
        return 0;
    }
    int32_t row = (pkt->y - r.top - 3) / m_itemHeight;
    // The sign is tested separately because division rounds towards zero: -2 / 29 is 0 and would
    // pick the first row. An offset of 70 gives 67 / 29 = 2.
    if (pkt->y - r.top - 3 < 0 || row >= int32_t(m_items.size()) || pkt->x > r.right)
        row = -1;
    HoverRow(row);
    if (event != MOUSE_LEFT_UP || row < 0)
        return 0;
    const MENUITEM* item = Item(size_t(row));
    // A separator is no choice.
    if (!item || !item->label)
        return 0;
    const Choice choice = ChoiceOf(*item);
    if (choice.link < 0)
        OpenSub(-choice.link, pkt->x, pkt->y);
    else
        ChoosePlain(choice);
    return 0;
}

void CPopupMenuD::OpenSub(int32_t menu, int32_t x, int32_t y)
{
    if (!MayNest())
        return;
    // The shift puts the pointer at (24, 12) in the new window, on its first row. The constructor
    // converts the point to the screen, so it is passed in this control's coordinates.
    AdoptChild(MakePopupMenuD(AsControl(), x - 24, y - 12, m_set, uint32_t(menu), m_level + 1));
}
