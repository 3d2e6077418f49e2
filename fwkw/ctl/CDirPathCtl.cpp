/*
 * Keeps one path string and shows it as text. Msg stores a bounded copy on DIRPATH_SET and hands
 * it out on DIRPATH_GET; a press of the up icon comes back to it as BTN_SELECT_CHANGE, shortens
 * the string and reports it to the parent. Setting the path repaints nothing, so the sender must
 * ask for that itself, and drawing works the layout out afresh from the string and the bar's
 * rectangle.
 */
#include "fwkw/ctl/CDirPathCtl.h"

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IImage.h"
#include "fwkc/sdk/IServices.h"
#include "fwkw/ctl/CtlLineReader.h"
#include "fwkw/ctl/CtlPaint.h"
#include "fwkw/sdk/IButtonCtl.h"
#include "fwkw/sdk/IDraw.h"
#include "fwkw/sdk/IImageCtl.h"
#include "fwkw/sdk/IUIStyleMgr.h"

#include <algorithm>

namespace {

constexpr uint32_t UP_ICON = 5;
constexpr uint32_t DIRPATH_WHITE = 0xFFFFFFFF;

// Null gives an empty path. The copy stops one short of the limit to leave room for the
// terminator: with a limit of 4, "abcdef" would give "abc".
std::wstring BoundedPath(const wchar_t* text)
{
    std::wstring out;
    for (size_t i = 0; text && text[i] && i + 1 < FWK_MAX_PATH; ++i)
        out.push_back(text[i]);
    return out;
}

// As the folder list draws names: stray bytes show as U+FFFD.
std::wstring ShownPath(std::wstring text)
{
    for (wchar_t& c : text) {
        // Only the drawn copy is altered; m_path keeps the original characters, so it still names
        // the same folder.
        if (c >= 0xDC80 && c <= 0xDCFF)
            c = 0xFFFD;
    }
    return text;
}

} // namespace

IControl* MakeDirPathCtl(IControl* parent, unsigned int id, CTRLLOC* loc)
{
    return (new CDirPathCtl(parent, id, loc))->AsControl();
}

IControl* MakeDirPathCtl(wchar_t** cursor, IControl** parent)
{
    return MakeFromIdLoc(cursor, parent, MakeDirPathCtl);
}

CDirPathCtl::CDirPathCtl(IMObject* parent, unsigned int id, const CTRLLOC* loc)
    : CControl(parent, id, loc)
{
    if (parent)
        m_bkColor = static_cast<uint32_t>(parent->Msg(CTL_GET_BKCOLOR, nullptr));
    CTRLLOC where { LOC_PARENT, 8, 5, 24, 21, 0 };
    // The icon takes the id after the bar's, so a bar with id 1230 uses up 1231 as well.
    m_up = reinterpret_cast<IMObject*>(MakeIconCtl(AsControl(), id + 1, &where, nullptr, false));
    if (m_up) {
        // The icon keeps a copy of the style's picture (it changes with the style).
        if (auto* icon = reinterpret_cast<IMObject*>(GPSend(GP_UISTYLE_MGR, UI_GET_ICON, MsgParam(UP_ICON))))
            m_up->Msg(BTN_SET_IMAGE, icon);
        m_up->Msg(CTL_SET_NOTIFY, this);
    }
}

MRESULT CDirPathCtl::Msg(unsigned int msg, void* param)
{
    if ((msg & 0xff00) == 0x0100)
        return CDbObject::Msg(msg, param);
    switch (msg) {
    case OBJ_TYPE_CODE:
        return CTLTYPE_DIRPATH;
    case CTL_DRAW:
        return OnDraw();
    case DIRPATH_SET:
        m_path = BoundedPath(static_cast<const wchar_t*>(param));
        return 0;
    case DIRPATH_GET:
        if (param) {
            auto* out = static_cast<wchar_t*>(param);
            m_path.copy(out, FWK_MAX_PATH - 1);
            // copy() writes no terminator. The caller's buffer needs room for up to FWK_MAX_PATH
            // characters.
            out[std::min<size_t>(m_path.size(), FWK_MAX_PATH - 1)] = 0;
        }
        return 0;
    case BTN_SELECT_CHANGE:
        return OnIcon(param);
    default:
        return (msg & 0xff00) == 0x4100 ? CControl::Msg(msg, param) : 0;
    }
}

std::wstring CDirPathCtl::Climb(const std::wstring& path)
{
    std::wstring p = path;
    if (p.empty())
        return p;
    if (p == L"/")
        return L"";
    // Without this the search would find the trailing '/' and return the same path: "/x/y/"
    // becomes "/x/y", whose last '/' is at 2, giving "/x/".
    if (p.back() == L'/')
        p.pop_back();
    const size_t slash = p.rfind(L'/');
    return slash == std::wstring::npos ? std::wstring() : p.substr(0, slash + 1);
}

MRESULT CDirPathCtl::OnIcon(void* param)
{
    auto* n = static_cast<const MSGS_BtnNotify*>(param);
    if (!n || reinterpret_cast<IMObject*>(n->button) != m_up)
        return 0;
    // Keeps the bar alive should the parent let go of it while handling the message.
    Ref<IMObject> hold = Ref<IMObject>::Retain(this);
    m_path = Climb(m_path);
    // The parent may set the path again while it handles ours: it gets a copy.
    const std::wstring path = m_path;
    if (IMObject* parent = Parent())
        parent->Msg(DIRPATH_SET, const_cast<wchar_t*>(path.c_str()));
    return 0;
}

MRESULT CDirPathCtl::OnDraw()
{
    IMObject* draw = PaintContext();
    if (!draw)
        return 0;
    {
        CtlPaint::ImageLock lock(draw);
        RECT all = m_rect;
        draw->Msg(DRAW_RESTORE_RECT, &all);
        MSGS_UISetup setup { this, 7 };
        SendMsg(CtlPaint::Style(), UI_SETUP_STYLE, &setup);
        CtlPaint::Fill(draw, DIRPATH_WHITE, m_rect);
        if (m_up) {
            if (auto* r = reinterpret_cast<const RECT*>(m_up->Msg(CTL_GET_RECT, nullptr))) {
                RECT icon = *r;
                draw->Msg(DRAW_SAVE_RECT_EX, &icon);
            }
        }
        CtlPaint::UsePromptText(this);
        const std::wstring shown = ShownPath(m_path);
        int32_t w = 0, h = 0;
        CtlPaint::TextSize(draw, shown.c_str(), w, h);
        m_textRect.left = m_rect.left + 30;
        // For top 100 and bottom 125 this is 125 - 5 - 2 = 118, and a text 12 high then starts at
        // 106.
        m_textRect.bottom = m_rect.bottom - (m_rect.bottom - 15 - m_rect.top) / 2 - 2;
        m_textRect.top = m_textRect.bottom - h;
        m_textRect.right = m_textRect.left + w;
        // A path wider than the bar is cut at its edge; the pop below must match this push.
        draw->Msg(CLIP_PUSH, nullptr);
        RECT clip = m_rect;
        draw->Msg(CLIP_RECT, &clip);
        CtlPaint::Text(draw, m_textColor, m_textRect.left, m_textRect.bottom, shown.c_str());
        draw->Msg(CLIP_POP, nullptr);
        SendMsg(CtlPaint::Style(), UI_OUTLINE, MsgParam(4));
        SendMsg(CtlPaint::Style(), UI_TRIM, MsgParam(4));
    }
    // Drawn after the fill, which covers the whole bar and would hide the icon.
    SendMsg(m_up, CTL_DRAW);
    Msg(CTL_REFRESH, nullptr);
    return 0;
}
