/*
 * Builds a top-level window, answers its messages and takes it apart again. The constructor links
 * the window into the controls list, then Build makes the platform window, the image and the
 * drawing object; m_device.creating stays 1 until Build reaches its end, and Failed reads it.
 * Messages come in through Msg, which informs the subscription object and passes them to Dispatch,
 * where fields or the handlers answer. OnClose gives up one reference, and the destructor takes
 * the window out of the shared slots before it frees what Build made. FromPlatform and FindWindow
 * lead from a platform window back to its object.
 */
#include "fwkw/win/CWindowMac.h"

#include "fwkw/sdk/IAniMgr.h"
#include "fwkw/sdk/IDocMgr.h"

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IImage.h"
#include "fwkc/sdk/ILog.h"
#include "fwkc/sdk/IServices.h"
#include "fwkc/sdk/ISubscribe.h"
#include "fwkc/sdk/ISystem.h"
#include "fwkw/sdk/IBkImage.h"
#include "fwkw/sdk/IControl.h"
#include "fwkw/sdk/IDocFile.h"
#include "fwkw/sdk/IDraw.h"
#include "fwkw/sdk/IMenuMgr.h"
#include "fwkw/sdk/ISessionMgr.h"
#include "fwkw/win/CImageMac.h"
#include "fwkw/win/CWinMgr.h"
#include "fwkw/menu/NativeMenuModel.h"
#include "fwkw/win/PlatformHandle.h"

#include <cstdio>
#include <string>

int CWindowMac::s_nextWid = 1;

namespace {

// What each kind of window is: its platform class, a frame drawn by the framework, its frame
// kind, and whether it is a tool window that draws with alpha.
struct WindowKind {
    platform::WindowClass cls;
    bool custom;
    uint32_t frameKind;
    bool tool;
};

// WINTYPE_POPUP, for instance, gives the Popup class, a custom frame of kind 2 and the tool flag,
// which Build turns into an unframed window that draws with alpha. A type with no case here gets a
// platform frame of kind 7.
WindowKind KindOf(WINTYPE type)
{
    using platform::WindowClass;
    // Main and dialog windows get a frame of the framework's own only when the session asks for
    // untitled document windows (CWindowMac::Build); here they have the platform's.
    switch (type) {
    case WINTYPE_MAIN: return { WindowClass::Document, false, 6, false };
    case WINTYPE_FLOATING: return { WindowClass::Floating, true, 2, false };
    case WINTYPE_HELP:
    case WINTYPE_HELP2: return { WindowClass::Help, true, 1, false };
    case WINTYPE_POPUP: return { WindowClass::Popup, true, 2, true };
    case WINTYPE_TOOL: return { WindowClass::Document, true, 6, true };
    case WINTYPE_DIALOG: return { WindowClass::Document, false, 3, false };
    default: return { WindowClass::Document, false, 7, false };
    }
}

} // namespace

IWindow* MakeWindow(WINTYPE type, IControl* owner, int x, int y, int w, int h, bool show, bool maximize)
{
    auto* window = new CWindowMac(type, reinterpret_cast<IMObject*>(owner), x, y, w, h, show, maximize);
    if (window->Failed()) {
        window->Release();
        return nullptr;
    }
    return reinterpret_cast<IWindow*>(static_cast<IMObject*>(window));
}

// The text gives type, x, y, width, height and the maximize flag, in that order. The window gets
// no owner and is shown at once.
IWindow* MakeWindow(wchar_t** cursor, IControl**)
{
    if (!cursor || !*cursor)
        return nullptr;
    // Read on a copy: a field that does not scan leaves the caller's cursor where it was.
    const wchar_t* at = *cursor;
    int32_t v[5] = {};
    uint32_t flag = 0;
    uint32_t delim = 0;
    for (int32_t& value : v) {
        MSGS_SvcScanInt scan { &at, &value, &delim };
        if (!GPSend(GP_SERVICES, SVC_SCAN_INT, &scan))
            return nullptr;
    }
    MSGS_SvcScanUInt scanFlag { &at, &flag, &delim };
    if (!GPSend(GP_SERVICES, SVC_SCAN_BOOL, &scanFlag))
        return nullptr;
    IWindow* window = MakeWindow(static_cast<WINTYPE>(v[0]), nullptr, v[1], v[2], v[3], v[4], true, flag != 0);
    // Moved only when the window exists, so a failed build also leaves the caller at the start of
    // the record.
    if (window)
        *cursor = const_cast<wchar_t*>(at);
    return window;
}

CWindowMac::CWindowMac(WINTYPE type, IMObject* owner, int x, int y, int w, int h, bool show, bool maximize)
    : CDbObject(GPObj(GP_LIST_CONTROLS), static_cast<unsigned int>(s_nextWid++))
    , m_owner(owner)
    , m_type(type)
{
    // The record points at the constructor's own x, y, w and h, so what the window manager changes
    // through it is what Build receives.
    MSGS_WinMgrLoc loc { &x, &y, &w, &h };
    GPSend(GP_WINMGR, WINMGR_VALIDATE_LOC, &loc);
    m_subscribe = MakeSubscribe(this);
    m_notify = GPObj(GP_APP);
    MoveToFrontOfList();
    Build(x, y, w, h);
    if (Failed())
        return;
    CWinMgr::WindowsChanged();
    MSGS_WinMgrCurWin cur { this };
    GPSend(GP_WINMGR, WINMGR_SET_CUR_WIN, &cur);
    if (maximize)
        Msg(WIN_MAXIMIZE, MsgParam(1));
    if (show) {
        Msg(WIN_SHOW, nullptr);
        GPSend(GP_WINMGR, WINMGR_SET_CUR_WIN, &cur);
    }
}

void CWindowMac::MoveToFrontOfList()
{
    IMObject* list = GPObj(GP_LIST_CONTROLS);
    if (!list)
        return;
    list->Msg(DBOBJECT_NEED_SL, nullptr);
    auto* first = reinterpret_cast<IMObject*>(list->Msg(DBOBJECT_FIRST_SL, nullptr));
    if (first && first != this)
        Msg(DBOBJECT_INS_BEFORE, first);
}

// Every early return leaves m_device.creating at 1, so Failed answers true. The steps depend on
// each other: the image is made from the device, which must hold the platform handle by then, and
// the drawing object from the image.
void CWindowMac::Build(int x, int y, int w, int h)
{
    WindowKind kind = KindOf(m_type);
    if (m_type == WINTYPE_MAIN || m_type == WINTYPE_DIALOG) {
        auto* session = reinterpret_cast<const SESSIONDATA*>(GPSend(GP_SESSION_MGR, SESSION_GET_DATA));
        kind.custom = session && session->untitledDocWins;
    }
    m_custom = kind.custom;
    m_frameKind = kind.frameKind;
    m_tool = kind.tool;
    // This comes out true only for main and dialog windows with the framework's frame: the other
    // custom kinds are excluded by name, and the default kind is never custom. OnSetCustomFlags
    // can turn it on later.
    m_hitTesting = m_custom && m_type != WINTYPE_FLOATING && m_type != WINTYPE_HELP && m_type != WINTYPE_HELP2
        && m_type != WINTYPE_POPUP && m_type != WINTYPE_TOOL;
    m_frameIcons = m_type == WINTYPE_MAIN && m_custom;

    m_device.owner = this;
    m_device.creating = 1;
    m_device.kind = DEVICE_KIND_WINDOW;
    // Right and bottom are inclusive: 640 by 480 gives 0, 0, 639, 479.
    m_device.rect = { 0, 0, w - 1, h - 1 };
    m_device.screenX = x;
    m_device.screenY = y;

    platform::WindowBackend* backend = Backend();
    if (!backend || !CImageMac::ValidRect(m_device.rect))
        return;
    platform::WindowDesc desc;
    desc.cls = kind.cls;
    desc.framed = !m_custom;
    desc.shadow = m_type != WINTYPE_POPUP && m_type != WINTYPE_TOOL;
    desc.bounds = { x, y, w, h };
    m_platform = backend->CreateWindow(desc);
    if (!m_platform)
        return;
    m_device.platformWindow = WindowHandle(m_platform);
    // The handler keeps a bare pointer and no reference, so the platform window has to be
    // destroyed before this object is gone; the destructor sees to that.
    backend->SetHandler(m_platform, [this](const platform::Event& e) { return OnPlatformEvent(e); });

    m_image = MakeBkImage(&m_device);
    if (!m_image) {
        backend->DestroyWindow(m_platform);
        m_platform = 0;
        return;
    }
    m_draw = MakeDraw(m_image);
    // Popups and tool windows draw with alpha.
    if (m_tool)
        SendMsg(m_draw, IMG_SET_ALPHA, MsgParam(1));
    m_image->Msg(IMG_SET_LINK, m_draw);
    if (m_type == WINTYPE_HELP || m_type == WINTYPE_HELP2)
        backend->SetOpacity(m_platform, 0.7f);
    m_device.creating = 0;
    UpdateWindowSizes();
}

// Order matters here: the children and managers are told while the window still answers messages,
// the shared slots let go of it, and only then are its parts freed. CTL_DELETED goes out last, so
// its receiver may use the address to forget the window but not to call it.
CWindowMac::~CWindowMac()
{
    MSGS_DbSendMsg allowClose { CTL_ALLOW_CLOSE, nullptr };
    CDbObject::Msg(DBOBJECT_SEND_ALL, &allowClose);
    if (m_subscribe)
        m_subscribe->Release();
    m_subscribe = nullptr;
    DropAnimation();
    GPSend(GP_WINMGR, WINMGR_WIN_CLOSING, this);
    // The current canvas goes with its window, whatever kind the window is and whoever else
    // still holds the canvas.
    if (GPSend(GP_CUR_CANVAS, DBOBJECT_IS_CHILD_OF, this))
        GPHold(GP_CUR_CANVAS, nullptr);
    if (m_type == WINTYPE_MAIN && GPObj(GP_DOC_MGR)) {
        GPSend(GP_DOC_MGR, DOCMGR_SET_CUR_CANVAS, nullptr);
        GPSend(GP_DOC_MGR, DOCMGR_SET_CUR_DOC, nullptr);
    }
    for (unsigned int slot : { GP_CUR_WINDOW, GP_ROLLOVER_CTL }) {
        if (GPObj(slot) == this)
            pgp[slot] = nullptr;
    }
    // From here Msg answers 0 to everything and FromPlatform passes the window over, so nothing
    // sent through Msg while the window is taken apart reaches parts already freed.
    m_destroyed = true;
    if (platform::WindowBackend* backend = Backend(); backend && m_platform)
        backend->DestroyWindow(m_platform);
    if (m_image) {
        m_image->Msg(IMG_SET_LINK, nullptr);
        m_image->Release();
    }
    if (m_draw)
        m_draw->Release();
    // The children go now, while the window's fields are still there for them to ask.
    DeleteSubList();
    UnlinkBlock();
    CWinMgr::WindowsChanged();
    // While the system is shutting down SYSTEM_QUIT is not sent again; the window manager gets the
    // activate request instead, as it does for ordinary windows.
    if (m_quitOnClose && !GPSend(GP_SYSTEM, SYSTEM_IS_SHUTTING_DOWN))
        GPSend(GP_SYSTEM, SYSTEM_QUIT);
    else
        GPSend(GP_WINMGR, WINMGR_WIN_ACTIVATE, nullptr);
    // As every control does: whoever keeps the window's address hears that it is gone (at
    // shutdown windows go without a close notice to the application).
    SendMsg(m_delNotify, CTL_DELETED, static_cast<IMObject*>(this));
}

MRESULT CWindowMac::Msg(unsigned int msg, void* param)
{
    if (m_destroyed)
        return 0;
    // The check goes out before the window acts, and its answer is not looked at, so a subscriber
    // can take note of a message but not stop it.
    if (m_subscribe) {
        MSGS_SubCheck check { msg, param };
        m_subscribe->Msg(SUB_CHECK, &check);
    }
    return Dispatch(msg, param);
}

MRESULT CWindowMac::Dispatch(unsigned int msg, void* param)
{
    // Messages 0x0100 to 0x01ff belong to the base class: 0x0123 masked with 0xff00 gives 0x0100.
    // Bits above the low sixteen are masked away too, so 0x10123 would also go there.
    if ((msg & 0xff00) == 0x0100)
        return CDbObject::Msg(msg, param);
    switch (msg) {
    case OBJ_TYPE_CODE: return WINDOW_TYPE_CODE;
    case IMG_REFRESH: return SendMsg(m_image, IMG_REFRESH, param);
    case IMG_GET_DEVICE: return reinterpret_cast<MRESULT>(&m_device);
    case DRAW_GET_IMAGE: return reinterpret_cast<MRESULT>(m_image);
    case CTL_WINDOW: return reinterpret_cast<MRESULT>(this);
    case CTL_GET_DRAW: return reinterpret_cast<MRESULT>(m_draw);
    case CTL_GET_RECT: return reinterpret_cast<MRESULT>(&m_rect);
    case CTL_GET_CLIENT_RECT: return reinterpret_cast<MRESULT>(&m_client);
    case CTL_IS_VISIBLE: return Backend() && Backend()->IsVisible(m_platform) ? 1 : 0;
    case CTL_MOUSE_EVENT: return GPSend(GP_KEY_TARGET, CTL_MOUSE_EVENT, param);
    case CTL_DRAW: return OnDraw(param);
    case CTL_CAN_DRAW: return OnCanDraw(param);
    case CTL_IS_DRAW_ENABLED: return m_drawDisable < 1 && PaintsNow() ? 1 : 0;
    case CTL_SET_DOC_CONTEXT: m_docContext = static_cast<IMObject*>(param); return 0;
    case CTL_SET_DEL_NOTIFY: m_delNotify = static_cast<IMObject*>(param); return 0;
    case CTL_GET_DOC_CONTEXT: return reinterpret_cast<MRESULT>(m_docContext);
    case LOG_WIN: return OnSysLogWin(param);
    case WIN_CLOSE: return OnClose(param);
    case WIN_DROP_DATA: return OnDropData(param);
    case WIN_MOVE: return OnMove(param);
    case WIN_CTRLS_CHANGED: return OnWinCtrlsChanged(param);
    case WIN_MAXIMIZE: return OnMaximize(param);
    case WIN_IS_MAXIMIZED: return m_maximized;
    case WIN_TRANSLUCENT: return OnTranslucent(param);
    case WIN_Z_MOVE: return OnZMove(param);
    case WIN_HIT_TEST: return OnHitTest(param);
    case WIN_GROW_MOVE: return OnGrowMove(param);
    case WIN_SET_Z_CLASS: m_zClass = static_cast<uint32_t>(ParamValue(param)); return 0;
    case WIN_GET_POS: return OnGetPos(param);
    case WIN_SET_TITLE: return OnSetTitle(param);
    case WIN_SET_COLOR: m_color = static_cast<uint32_t>(ParamValue(param)); return 0;
    case WIN_SHOW: return OnShow(param);
    case WIN_HIDE: return OnHide(param);
    case WIN_SET_FRAME_PARAM: m_frameParam = static_cast<uint32_t>(ParamValue(param)); return 0;
    case WIN_GET_FRAME_PARAM: return m_frameParam;
    case WIN_GET_TYPE: return m_type;
    case WIN_SET_QUIT_ON_CLOSE: m_quitOnClose = true; return 0;
    case WIN_SET_RESIZABLE:
        if (Backend() && m_platform)
            Backend()->SetResizable(m_platform, param != nullptr);
        return 0;
    case WIN_SET_FRAME_KIND: m_frameKind = static_cast<uint32_t>(ParamValue(param)); return 0;
    case WIN_GET_FRAME_KIND: return m_frameKind;
    case WIN_MOVE_BEHIND: return OnMoveBehind(param);
    case WIN_SET_CB_DATA:
        if (m_type == WINTYPE_POPUP || m_type == WINTYPE_TOOL)
            m_cbData = ParamValue(param);
        return 0;
    case WIN_DRAW_FRAME: return OnDrawFrame(param);
    case WIN_ACTIVATE_APP: return OnActivateApp(param);
    case WIN_IS_DESTROYED: return m_destroyed;
    case WIN_GET_RESTORE: return OnGetRestore(param);
    case WIN_IS_STANDARD:
    case WIN_IS_STANDARD_ALT: return m_custom ? 0 : 1;
    case WIN_GET_FLAG2: return m_frameIcons;
    case WIN_IS_TOOL: return m_tool;
    case WIN_SET_CUSTOM_FLAGS: return OnSetCustomFlags(param);
    case WIN_IS_CUSTOM: return m_custom ? 1 : 0;
    case WIN_NOP: return 0;
    case WIN_ANIMATE_CLOSE: return OnAnimateClose(param);
    case ANIMATE_START: m_contentCaptured = false; return 0;
    case ANIMATE_COMPLETE: return OnAnimateComplete(param);
    case WIN_RESIZE: return OnWinResize(param);
    case WIN_REDRAW: return OnWinRedraw(param);
    case WIN_CONTENT: return OnWinContent(param);
    case WIN_UPDATE: return OnWinUpdate(param);
    case WIN_GET_SIZE_PARAM1: return m_sizeParam1;
    case WIN_SET_SIZE_PARAM1: m_sizeParam1 = static_cast<uint32_t>(ParamValue(param)); return 0;
    case WIN_GET_SIZE_PARAM2: return m_sizeParam2;
    case WIN_SET_SIZE_PARAM2: m_sizeParam2 = static_cast<uint32_t>(ParamValue(param)); return 0;
    // A zero param keeps the set chosen before and installs it again; with no set chosen yet
    // nothing happens.
    case WIN_USE_MENU:
        // Linux has no application menu bar: the set's bar goes to the menu model, which keeps
        // one bar per set and the one installed last as current.
        if (param)
            m_menuSet = static_cast<uint32_t>(ParamValue(param));
        if (m_menuSet)
            NativeMenuModel::Instance().Install(this, m_menuSet);
        return 0;
    case MENU_TREE_CB: return NativeMenuModel::Instance().OnTreeItem(static_cast<const MSGS_MenuTreeCB*>(param));
    default: return 0;
    }
}

MRESULT CWindowMac::OnClose(void*)
{
    // A window asked again while it closes (a held one, or one closed from a close notice)
    // gives up its reference only once.
    if (m_closing)
        return 0;
    // Asked before m_closing is set: after a refusal the next WIN_CLOSE asks the document again.
    if (m_docContext && m_docContext->Msg(DOC_ASK_CLOSING, nullptr))
        return 0; // the document refuses
    m_closing = true;
    if (!GPSend(GP_SYSTEM, SYSTEM_IS_SHUTTING_DOWN))
        GPSend(GP_APP, WIN_CLOSE, this);
    // This may be the last reference, and then the destructor runs right here: no member may be
    // touched after it.
    Release();
    return 0;
}

MRESULT CWindowMac::OnCanDraw(void* param)
{
    // A count, not a switch: two calls with null bring it to 2, and one with a non-null param to
    // 1, which still blocks painting until a second one gives 0. It can also fall below 0, and a
    // single disable then does not stop painting.
    m_drawDisable += param ? -1 : 1;
    return m_drawDisable;
}

MRESULT CWindowMac::OnSysLogWin(void* param)
{
    auto* rec = static_cast<const MSGS_LogWin*>(param);
    char line[160];
    std::snprintf(line, sizeof line, " hwin=%x orgx=%d orgy=%d wid=%d hgt=%d", m_platform, m_device.screenX,
        m_device.screenY, m_rect.right - m_rect.left + 1, m_rect.bottom - m_rect.top + 1);
    std::wstring text = rec && rec->text ? rec->text : L"";
    for (const char* p = line; *p; ++p)
        text.push_back(static_cast<wchar_t>(*p));
    MSGS_LogMsg log { text.c_str() };
    GPSend(GP_SYSTEM, LOG_MSG, &log);
    return 0;
}

MRESULT CWindowMac::OnSetTitle(void* param)
{
    const auto* text = static_cast<const wchar_t*>(param);
    if (!text || !Backend())
        return 0;
    // UTF-8 for the platform.
    std::string utf8;
    for (; *text; ++text) {
        // Each wchar_t is taken as a whole code point, not as half of a surrogate pair. Values
        // from 0x110000 up, past the end of Unicode, match no branch and are left out of the
        // title.
        auto c = static_cast<uint32_t>(*text);
        if (c < 0x80) {
            utf8.push_back(char(c));
        } else if (c < 0x800) {
            // 0xE9 becomes C3 A9: 0xE9 >> 6 is 3, and the low six bits are 0x29.
            utf8 += { char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F)) };
        } else if (c < 0x10000) {
            utf8 += { char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F)) };
        } else if (c < 0x110000) {
            utf8 += { char(0xF0 | (c >> 18)), char(0x80 | ((c >> 12) & 0x3F)), char(0x80 | ((c >> 6) & 0x3F)),
                char(0x80 | (c & 0x3F)) };
        }
    }
    Backend()->SetTitle(m_platform, utf8);
    Backend()->Invalidate(m_platform);
    return 0;
}

MRESULT CWindowMac::OnShow(void*)
{
    if (Backend())
        Backend()->Show(m_platform, true);
    Msg(WIN_RESIZE, nullptr);
    Msg(WIN_REDRAW, nullptr);
    Msg(WIN_UPDATE, nullptr);
    return 0;
}

MRESULT CWindowMac::OnHide(void*)
{
    if (Backend())
        Backend()->Show(m_platform, false);
    return 0;
}

MRESULT CWindowMac::OnActivateApp(void*)
{
    if (Backend())
        Backend()->Select(m_platform);
    return 0;
}

MRESULT CWindowMac::OnZMove(void* param)
{
    if (!Backend())
        return 0;
    // The param is a platform window's id, not a window object; 0 means no window to go behind,
    // and this one is selected instead.
    auto behind = static_cast<platform::WindowId>(ParamValue(param));
    if (behind)
        Backend()->PlaceBehind(m_platform, behind);
    else
        Backend()->Select(m_platform);
    return 0;
}

MRESULT CWindowMac::OnMoveBehind(void* param)
{
    // The cast gives null for a null param and for an object that is no CWindowMac; the 0 passed
    // on then makes OnZMove select this window.
    auto* other = dynamic_cast<CWindowMac*>(static_cast<IMObject*>(param));
    return Msg(WIN_Z_MOVE, MsgParam(other ? other->m_platform : 0));
}

MRESULT CWindowMac::OnGetPos(void*)
{
    // The answer points into the window and the next WIN_GET_POS overwrites it, so a caller that
    // needs it longer must copy it. Position is in screen coordinates, right and bottom in the
    // window's own.
    m_pos = { m_device.screenX, m_device.screenY, m_rect.right, m_rect.bottom, uint8_t(m_maximized), 1 };
    return reinterpret_cast<MRESULT>(&m_pos);
}

MRESULT CWindowMac::OnGetRestore(void* param)
{
    if (auto* p = static_cast<MSGS_WinPoint*>(param)) {
        p->x = m_device.screenX;
        p->y = m_device.screenY;
    }
    return 0; // the title bar lies outside the content the platform gives us
}

MRESULT CWindowMac::OnSetCustomFlags(void*)
{
    if (m_custom)
        m_hitTesting = true;
    return 0;
}

MRESULT CWindowMac::OnWinContent(void*)
{
    m_contentCaptured = true;
    // A new image, made from the present one, which the caller must release; StartAnimation keeps
    // it in m_animImage and DropAnimation lets it go.
    return reinterpret_cast<MRESULT>(MakeBkImage(static_cast<IBkImage*>(static_cast<IMObject*>(m_image))));
}

CWindowMac* CWindowMac::FromPlatform(platform::WindowId id)
{
    IMObject* list = GPObj(GP_LIST_CONTROLS);
    // An id of 0 is refused because a window without a platform window has m_platform 0 and would
    // match.
    if (!list || !id)
        return nullptr;
    auto* end = reinterpret_cast<IMObject*>(list->Msg(DBOBJECT_GET_SL, nullptr));
    for (auto* obj = reinterpret_cast<IMObject*>(list->Msg(DBOBJECT_FIRST_SL, nullptr)); obj && obj != end;
         obj = reinterpret_cast<IMObject*>(obj->Msg(DBOBJECT_NEXT_MAIN, nullptr))) {
        auto* w = dynamic_cast<CWindowMac*>(obj);
        if (w && !w->m_destroyed && w->m_platform == id)
            return w;
    }
    return nullptr;
}

CWindowMac* CWindowMac::FindWindow(int32_t screenX, int32_t screenY)
{
    platform::WindowBackend* backend = platform::Windows();
    if (!backend)
        return nullptr;
    for (platform::WindowId id : backend->ZOrder()) {
        if (backend->IsVisible(id) && backend->Bounds(id).Contains(screenX, screenY)) {
            // A platform window that has no CWindowMac does not end the search: the next one
            // behind it that contains the point is tried.
            if (CWindowMac* w = FromPlatform(id))
                return w;
        }
    }
    return nullptr;
}
