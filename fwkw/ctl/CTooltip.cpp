/*
 * Shows a text in a popup window sized to fit it and takes it down again. The constructor does all
 * the setting up: it measures the text with the control's drawing context, makes the window,
 * appends the tooltip to it, enters itself in the global slot and starts the timer. The timer does
 * not close anything itself but posts CTL_END_TOOLTIP to the main queue. OnEnd answers that
 * message by closing the window, and the tooltip goes with it, so nothing may touch the object
 * afterwards.
 */
#include "fwkw/ctl/CTooltip.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IMsgQueue.h"
#include "fwkc/sdk/ITimeMgr.h"
#include "fwkw/ctl/CtlPaint.h"
#include "fwkw/sdk/IDraw.h"
#include "fwkw/sdk/ISessionMgr.h"
#include "fwkw/sdk/IWinMgr.h"
#include "fwkw/sdk/IWindow.h"

IControl* MakeTooltip(IControl* control, int x, int y, const wchar_t* text)
{
    if (!control)
        return nullptr;
    return (new CTooltip(control, x, y, text))->AsControl();
}

// The 16 pixels are the 8 on either side of the text in OnDraw. A text of 100 x 12 gives a window
// of 116 x 19, as 15.6 is cut to 15 before the 4 is added.
void CTooltip::WindowSize(int32_t w, int32_t h, int32_t& width, int32_t& height)
{
    width = w + 16;
    height = static_cast<int32_t>(float(h) * 1.3f) + 4;
}

CTooltip::CTooltip(IControl* control, int x, int y, const wchar_t* text)
    : CControl(nullptr, 999)
    , m_text(MakeStr(text))
{
    // Sent before the new window exists, so it can only concern popups that are already open.
    GPSend(GP_WINMGR, WINMGR_POPUP_CLOSE, nullptr);
    m_draw = reinterpret_cast<IMObject*>(control->Msg(CTL_GET_DRAW, nullptr));
    // OnDraw makes the same call before painting, so the text is measured as it will be drawn.
    CtlPaint::UsePromptText(control);
    POINT pt { x, y };
    MSGS_WinMgrCtlPt screen { control, &pt };
    GPSend(GP_WINMGR, WINMGR_GET_SCREEN_PT, &screen);
    auto* buffer = reinterpret_cast<const wchar_t*>(m_text->Msg(STR_GET_TEXT_W, nullptr));
    int32_t w = 0, h = 0;
    CtlPaint::TextSize(m_draw, buffer, w, h);
    // A long text gets the fixed width and is measured again for its wrapped height. A wrapped
    // height of 30 becomes 34 here and 48 in WindowSize, with a window 316 wide.
    if (w > WRAP_WIDTH) {
        m_wrapped = true;
        w = WRAP_WIDTH;
        MSGS_DrawWrapSize wrap { WRAP_WIDTH, buffer };
        h = static_cast<int32_t>(SendMsg(m_draw, DRAW_WRAP_SIZE, &wrap)) + 4;
    }
    WindowSize(w, h, m_width, m_height);
    m_x = pt.x - 4;
    m_y = pt.y - 1;
    m_draw = nullptr;  // the tooltip paints with its own window's context
    auto* owner = reinterpret_cast<IControl*>(control->Msg(CTL_WINDOW, nullptr));
    IWindow* window = MakeWindow(WINTYPE_HELP, owner, m_x, m_y, m_width, m_height, false, false);
    if (window) {
        window->Msg(DBOBJECT_APPEND, this);
        window->Msg(WIN_SET_FRAME_KIND, MsgParam(2));
        window->Msg(WIN_SHOW, nullptr);
    }
    pgp[GP_TOOLTIP_SHOWN] = this;
    auto* session = reinterpret_cast<const SESSIONDATA*>(GPSend(GP_SESSION_MGR, SESSION_GET_DATA));
    const uint32_t showMs = session && session->ttShowMs ? session->ttShowMs : SHOW_MS;
    MSGS_TimeMgrAddTimer timer { this, TIMEMGR_TIMEOUT, showMs, SHOW_TIMER };
    GPSend(GP_TIME_MGR, TIMEMGR_ADD_TIMER, &timer);
}

CTooltip::~CTooltip()
{
    GPSend(GP_TIME_MGR, TIMEMGR_RMV_TIMER, MsgParam(SHOW_TIMER));
    // A newer tooltip may already hold the slot, and its entry has to stay.
    if (GPObj(GP_TOOLTIP_SHOWN) == this)
        pgp[GP_TOOLTIP_SHOWN] = nullptr;
    if (m_text)
        m_text->Release();
    GPSend(GP_WINMGR, WINMGR_MOUSE_GRAB, nullptr);
}

MRESULT CTooltip::Msg(unsigned int msg, void* param)
{
    if ((msg & 0xff00) == 0x0100)
        return CDbObject::Msg(msg, param);
    switch (msg) {
    case OBJ_TYPE_CODE: return CTLTYPE_TOOLTIP;
    case TIMEMGR_TIMEOUT: return OnTimeout(param);
    // Every point asked about is answered with the tooltip itself.
    case CTL_FIND_XY: return reinterpret_cast<MRESULT>(this);
    case CTL_DRAW: return OnDraw(param);
    case CTL_END_TOOLTIP: return OnEnd(param);
    case CTL_411A: m_keep = true; return 0;
    default: return MsgInterface(msg) == 0x41 ? CControl::Msg(msg, param) : 0;
    }
}

// The keep flag is cleared first, or OnEnd would refuse the posted message. Posting lets the
// timer's call return before the tooltip is destroyed.
MRESULT CTooltip::OnTimeout(void*)
{
    m_keep = false;
    MSGS_MsgQueuePost post { this, CTL_END_TOOLTIP, 0, nullptr };
    GPSend(GP_MAIN_QUEUE, MSGQUEUE_POST, &post);
    return 0;
}

// While the tooltip is kept, a request to end it is dropped, not remembered; the timeout posts a
// new one. The slot is emptied before the close, while the object still exists.
MRESULT CTooltip::OnEnd(void*)
{
    if (m_keep)
        return 0;
    if (GPObj(GP_TOOLTIP_SHOWN) == this)
        pgp[GP_TOOLTIP_SHOWN] = nullptr;
    GPSend(GP_WINMGR, WINMGR_MOUSE_GRAB, nullptr);
    // The window releases itself and the tooltip with it.
    SendMsg(Window(), WIN_CLOSE);
    return 0;
}

MRESULT CTooltip::OnDraw(void*)
{
    IMObject* draw = PaintContext();
    if (!draw)
        return 0;
    CtlPaint::ImageLock lock(draw);
    const RECT r = m_rect;
    draw->Msg(DRAW_L_COLOR, MsgParam(53));
    CtlPaint::Fill(draw, 52, r);
    CtlPaint::UsePromptText(this);
    auto* text = reinterpret_cast<const wchar_t*>(m_text->Msg(STR_GET_TEXT_W, nullptr));
    draw->Msg(DRAW_T_COLOR, MsgParam(54));
    if (m_wrapped) {
        RECT box { r.left + 8, r.top + 2, r.right - 8, r.bottom - 2 };
        MSGS_DrawWrapText wrap { &box, text };
        draw->Msg(DRAW_WRAP_TEXT, &wrap);
    } else {
        CtlPaint::Text(draw, 54, r.left + 8, r.top + m_height - 6, text);
    }
    draw->Msg(DRAW_IMG_REFRESH, nullptr);
    return 0;
}
