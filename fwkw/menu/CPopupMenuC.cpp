/*
 * Shows a menu as a ring of icons and turns pointer positions into entries by angle and distance.
 * Open gathers the records with headers included, centres a square window on the opening point and
 * takes both the pointer and Escape. Painting, clicks and tooltips share one numbering, in which 0
 * is the centre and the sectors follow, so EntryAt and PaintSectorIcon must agree on where each
 * sector lies. m_hover links the two sides: the mouse handler sets it and the painter highlights
 * that entry.
 */
#include "fwkw/menu/CPopupMenuC.h"

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IRscMgr.h"
#include "fwkw/ctl/CtlPaint.h"
#include "fwkw/sdk/IDraw.h"
#include "fwkw/sdk/IImageMgr.h"
#include "fwkw/sdk/IMenuBar.h"
#include "fwkw/sdk/IUIStyleMgr.h"
#include "fwkw/sdk/IWindow.h"
#include "fwkw/menu/MenuChoice.h"

#include <cmath>

namespace {

constexpr double TWO_PI = 6.283185307;
constexpr uint32_t RSC_CHECKED = 20;  // "checked.ico"
constexpr uint32_t RSC_RETURN = 21;   // "return.ico"
constexpr uintptr_t STYLE_ICON_CIRCLE = 6;
// A file put here replaces the style's circle background.
constexpr const wchar_t* CUSTOM_BACKGROUND = L"%RscPath/customcmenu.png";

IMObject* ResourceImage(uint32_t id)
{
    return reinterpret_cast<IMObject*>(GPSend(GP_RSC_MGR, RSCMGR_RSC_OBJ, MsgParam(id)));
}

void CopyImage(IMObject* draw, IMObject* image, int32_t x, int32_t y)
{
    // A null image draws nothing, so callers can pass the result of a lookup without testing it.
    if (!image)
        return;
    MSGS_DrawCopy copy { image, x, y };
    draw->Msg(DRAW_COPY, &copy);
}

} // namespace

IControl* MakePopupMenuC(IControl* owner, int x, int y, unsigned int set, unsigned int menu, unsigned int level)
{
    return CPopupMenu::MakeOpen<CPopupMenuC>(owner, x, y, set, menu, level);
}

CPopupMenuC::CPopupMenuC(IControl* owner, int x, int y, uint32_t set, uint32_t menu, uint32_t level)
    : CPopupMenu(owner, x, y, set, menu, level)
{
}

CPopupMenuC::~CPopupMenuC()
{
    // Only the image loaded from the custom file is released; the style's own circle is fetched at
    // each paint and is not held here.
    if (m_background)
        GPSend(GP_IMAGE_MGR, IMGMGR_RELEASE, m_background);
}

int32_t CPopupMenuC::EntryAt(int32_t dx, int32_t dy)
{
    // The distance is cut to a whole number, so 15.9 still counts as the centre and 16 is the
    // first that belongs to a sector.
    if (int32_t(std::hypot(double(dx), double(dy))) < CENTRE_RADIUS)
        return 0;
    double angle = std::atan2(double(dy), double(dx));
    // atan2 answers from minus pi to pi; the lower half is moved up so that angles run once round
    // from 0.
    if (angle < 0)
        angle += TWO_PI;
    // Adding 0.49 centres each sector on its icon. Straight up, (0, 20), gives 4.49, so sector 4
    // and entry 5.
    const int32_t sector = int32_t(SECTORS * angle / TWO_PI + 0.49);
    // Just below the right-hand axis the sum passes 16 and wraps to entry 1: (20, -1) gives about
    // 16.36.
    return sector >= SECTORS ? 1 : sector + 1;
}

bool CPopupMenuC::Open()
{
    GPSend(GP_WINMGR, WINMGR_POPUP_CLOSE);
    // Headers stay in the list because the first record, usually a header, serves as the centre;
    // leaving them out would shift every sector.
    Gather(false);
    m_background = reinterpret_cast<IMObject*>(GPSend(GP_IMAGE_MGR, IMGMGR_LOAD, const_cast<wchar_t*>(CUSTOM_BACKGROUND)));
    m_hover = 0;
    // Half of 141 is 70, so a circle opened at (500, 400) has its corner at (430, 330), and the
    // pointer rests on the centre, which starts highlighted.
    if (m_items.empty() || !OpenWindow(m_x - SIZE / 2, m_y - SIZE / 2, SIZE, SIZE, 0)) {
        // Nothing was announced and no Escape entry was pushed, so the destructor must not undo
        // either.
        m_closing = true;
        return false;
    }
    // A circle opened as a sub-menu takes the pointer from its parent, which gets it back in
    // OnChildAborted.
    GPSend(GP_WINMGR, WINMGR_MOUSE_GRAB, this);
    GPSend(GP_WINMGR, WINMGR_GRAB_ESC, this);
    return true;
}

MRESULT CPopupMenuC::Msg(unsigned int msg, void* param)
{
    switch (msg) {
    case CTL_MOUSE_EVENT: return OnMouse(param);
    case CTL_DRAW: return OnPaint(param);
    case CTL_TOOLTIP: return OnTooltip(param);
    default: return CPopupMenu::Msg(msg, param);
    }
}

void CPopupMenuC::PaintSectorIcon(IMObject* draw, int32_t i, int32_t cx, int32_t cy, int32_t radius)
{
    const MENUITEM* item = Item(size_t(i));
    if (!item)
        return;  // the set changed: the next mouse event closes the circle
    const double a = double(i - 1) * TWO_PI / SECTORS;
    const double d = double(radius - 19);
    // Offsets from the centre to the middle of the icon. In a rectangle 141 wide the radius is 70
    // and d is 51, so entry 5 gets (0, 51), and its 16-pixel cell starts 63 right of and 12 below
    // the corner.
    const int32_t vx = int32_t(std::lround(d * std::cos(a)));
    const int32_t vy = int32_t(std::lround(d * std::sin(a)));
    const int32_t left = m_rect.left + cx + vx - 8;
    // vy points up while screen rows grow downwards, hence the subtraction.
    const int32_t top = m_rect.top + cy - (vy + 8);
    if (item->image) {
        CopyImage(draw, reinterpret_cast<IMObject*>(item->image), left, top);
        // The check mark is laid over the image; an entry without an image shows none.
        if (item->flags & MENU_F_CHECKED)
            CopyImage(draw, ResourceImage(RSC_CHECKED), left, top);
    }
    if (item->imageName) {
        draw->Msg(DRAW_T_COLOR, MsgParam(0xFF000000));
        draw->Msg(DRAW_F_COLOR, MsgParam(0xFF000000));
        draw->Msg(DRAW_L_COLOR, MsgParam(0xFF000000));
        int32_t w = 0, h = 0;
        CtlPaint::TextSize(draw, item->imageName, w, h);
        // Adding 8 moves from the cell's left edge to its middle, so the text is centred there
        // whatever its width. It is drawn over the image if the record has both.
        MSGS_DrawText text { left - w / 2 + 8, top + 6 + h / 2, item->imageName };
        draw->Msg(DRAW_TEXT, &text);
    }
}

MRESULT CPopupMenuC::OnPaint(void*)
{
    IMObject* draw = PaintContext();
    if (!draw)
        return 0;
    CtlPaint::ImageLock lock(draw);
    GPSend(GP_WINMGR, WINMGR_USE_PROMPT_TEXT, this);
    draw->Msg(DRAW_ALPHA_CLEAR, nullptr);
    const int32_t radius = (m_rect.right - m_rect.left + 1) / 2;
    const int32_t cx = radius + 1, cy = radius + 1;
    IMObject* background = m_background ? m_background
                                         : reinterpret_cast<IMObject*>(GPSend(GP_UISTYLE_MGR, UI_GET_ICON, MsgParam(STYLE_ICON_CIRCLE)));
    CopyImage(draw, background, m_rect.left, m_rect.top);
    const int32_t ox = m_rect.left + radius, oy = m_rect.top + radius;
    if (m_hover == 0) {
        draw->Msg(DRAW_F_COLOR, MsgParam(0x70FFFFFF));
        MSGS_DrawCircle disc { ox, oy, CENTRE_RADIUS };
        draw->Msg(DRAW_F_CIR, &disc);
        draw->Msg(DRAW_L_COLOR, MsgParam(0xFF000000));
        MSGS_DrawWideCircle ring { ox, oy, CENTRE_RADIUS, 1 };
        draw->Msg(DRAW_DW_CIR, &ring);
    } else if (m_hover >= 1 && m_hover <= SECTORS) {
        // A sector's sweep in tenths of a degree, as the circle has always been drawn: 224, not 225.
        const int32_t sweep = int32_t((TWO_PI / SECTORS) * 180.0 / 3.141592654 * 10.0);
        draw->Msg(DRAW_F_COLOR, MsgParam(0x80FFFFFF));
        draw->Msg(DRAW_L_COLOR, MsgParam(0));
        // Angles are in tenths of a degree. With a sweep of 224, entry 1 starts at -105 and entry
        // 2 at 118, so each wedge lies around its icon.
        MSGS_DrawArc arc { ox, oy - 1, radius - 7, int32_t(sweep * -0.47 + (m_hover - 1) * sweep), sweep };
        draw->Msg(DRAW_F_ARC, &arc);
    }
    CopyImage(draw, ResourceImage(RSC_RETURN), m_rect.left + cx - 8, m_rect.top + cy - 8);
    // Starts at 1 because the centre has its own icon; a menu of five entries fills four sectors
    // and leaves the others empty.
    for (int32_t i = 1; i <= SECTORS && size_t(i) < m_items.size(); ++i)
        PaintSectorIcon(draw, i, cx, cy, radius);
    draw->Msg(DRAW_SET_MODE, MsgParam(2));
    SendMsg(m_popupWindow, WIN_UPDATE);
    return 0;
}

void CPopupMenuC::HideTooltip()
{
    GPSend(GP_TOOLTIP_SHOWN, CTL_END_TOOLTIP);
}

MRESULT CPopupMenuC::OnMouse(void* param)
{
    auto* pkt = static_cast<const MOUSEPKT*>(param);
    if (!pkt || m_closing)
        return 0;
    // Several calls below can close this circle, and members such as m_target are read after that.
    Ref<IMObject> hold = Ref<IMObject>::Retain(this);
    if (!MouseForThisLevel(pkt))
        return 0;
    ArrowCursor();
    const int32_t radius = (m_rect.right - m_rect.left + 1) / 2;
    const int32_t cx = m_rect.left + radius + 1, cy = m_rect.top + radius + 1;
    // dy is turned round so that up is positive, as EntryAt expects.
    const int32_t dx = pkt->x - cx, dy = cy - pkt->y;
    const int32_t distance = int32_t(std::hypot(double(dx), double(dy)));
    const bool outside = pkt->x < m_rect.left || pkt->x > m_rect.right || pkt->y < m_rect.top || pkt->y > m_rect.bottom;
    // Beyond the radius ends the circle even inside the square window, so its corners count as
    // outside.
    if (pkt->event == MOUSE_LEAVE || distance > radius || (m_level >= 1 && outside)) {
        HideTooltip();
        Msg(CTL_POPUP_ENDED, nullptr);
        return 0;
    }
    const int32_t hover = EntryAt(dx, dy);
    const bool up = pkt->event == MOUSE_LEFT_UP || pkt->event == MOUSE_RIGHT_UP;
    if (hover != m_hover) {
        m_hover = hover;
        Repaint();
    }
    // Moves and presses only change the highlight; a release over a sector without an entry does
    // nothing and leaves the circle open.
    if (!up || size_t(hover) >= m_items.size())
        return 0;
    HideTooltip();
    const MENUITEM* item = Item(size_t(hover));
    if (!item)
        return 0;
    const Choice choice = ChoiceOf(*item);
    if (hover == 0) {
        // The centre: its header reopens the menu it names; one naming menu 1 (or none) is Enter.
        const int32_t menu = std::abs(choice.link);
        MenuChoice::PopupItem(m_owner, menu);
        if (menu > 1) {
            OpenSub(menu, pkt->x, pkt->y);
            return 0;
        }
        // The same order as ChoosePlain: the canvas first, while this circle is still open, then
        // the closing, then the input.
        MenuChoice::LocateCanvas(this);
        Msg(CTL_POPUP_CLOSED_OUTSIDE, nullptr);
        MenuChoice::PlayEnter(m_target);
        return 0;
    }
    if (choice.link < 0) {
        MenuChoice::PopupItem(m_owner, -choice.link);
        OpenSub(-choice.link, pkt->x, pkt->y);
        return 0;
    }
    MenuChoice::PopupItem(m_owner, choice.link);
    ChoosePlain(choice);
    return 0;
}

void CPopupMenuC::OpenSub(int32_t menu, int32_t x, int32_t y)
{
    // At the depth limit nothing opens and this circle stays up.
    if (!MayNest())
        return;
    // Owned by this circle (so it closes with it) and centred on the pointer.
    AdoptChild(MakePopupMenuC(AsControl(), x, y, m_set, uint32_t(menu), m_level + 1));
}

MRESULT CPopupMenuC::OnTooltip(void* param)
{
    auto* rec = static_cast<const MSGS_CtlTooltip*>(param);
    if (!rec)
        return 0;
    const int32_t radius = (m_rect.right - m_rect.left + 1) / 2;
    const int32_t entry = EntryAt(rec->x - (m_rect.left + radius + 1), m_rect.top + radius + 1 - rec->y);
    // The centre and empty sectors have no tooltip; the range test comes first because Item
    // indexes m_items directly.
    const MENUITEM* item = entry >= 1 && size_t(entry) < m_items.size() ? Item(size_t(entry)) : nullptr;
    if (!item || !item->label)
        return 0;
    MakeTooltip(reinterpret_cast<IControl*>(rec->control), rec->x + 12, rec->y + 23, item->label);
    return 0;
}
