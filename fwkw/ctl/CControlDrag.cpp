// A window dragged by one of its controls. One drag runs at a time, so its state is shared by
// all controls: the previous screen point, a count of first moves (the title-bar height applies
// to them), and the mouse grab that was in force before the drag.

#include "fwkw/ctl/CControl.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkw/sdk/IWindow.h"

namespace {

struct DragState {
    POINT previous {};
    int32_t firstMoves = 0;
    IMObject* grabBefore = nullptr;
};

DragState& Drag()
{
    static DragState state;
    return state;
}

} // namespace

MRESULT CControl::DoWinDrag(MOUSEPKT* pkt)
{
    if (!pkt)
        return 0;
    DragState& d = Drag();
    auto* window = pkt->window;
    switch (pkt->event) {
    case MOUSE_LEFT_DOWN:
        if (!window)
            return 0;
        d.grabBefore = reinterpret_cast<IMObject*>(GPSend(GP_WINMGR, WINMGR_GET_GRAB));
        GPSend(GP_WINMGR, WINMGR_MOUSE_GRAB, this);
        d.firstMoves = 2;
        m_dragging = true;
        d.previous = { pkt->screenX, pkt->screenY };
        window->Msg(WIN_TRANSLUCENT, MsgParam(2));
        GPSend(GP_WINMGR, WINMGR_SET_NO_FRAME_HIT, MsgParam(1));
        break;
    case MOUSE_LEFT_UP:
        m_dragging = false;
        GPSend(GP_WINMGR, WINMGR_MOUSE_GRAB, d.grabBefore);
        d.grabBefore = nullptr;
        SendMsg(window, WIN_TRANSLUCENT, nullptr);
        GPSend(GP_WINMGR, WINMGR_SET_NO_FRAME_HIT, nullptr);
        break;
    case MOUSE_LEFT_DRAG: {
        const int32_t dx = pkt->screenX - d.previous.x, dy = pkt->screenY - d.previous.y;
        d.previous = { pkt->screenX, pkt->screenY };
        if ((!dx && !dy) || !window)
            break;
        MSGS_WinPoint origin {};
        auto height = static_cast<int32_t>(window->Msg(WIN_GET_RESTORE, &origin));
        if (d.firstMoves == 0)
            height = 0;
        else
            --d.firstMoves;
        MSGS_WinPoint to { origin.x + dx, origin.y + dy + height };
        window->Msg(WIN_MOVE, &to);
        break;
    }
    default: break;
    }
    return 0;
}
