/*
 * Moves keyboard focus between a window's controls. MoveFocus settles the starting control, window
 * and direction, Next searches the window's object chain for a control that takes it, and the
 * window manager is then asked to set it.
 */
#include "fwkw/win/TabOrder.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IDbObject.h"
#include "fwkw/sdk/IControl.h"
#include "fwkw/sdk/IWinMgr.h"
#include "fwkw/win/ControlShown.h"

#include <vector>

namespace {

IMObject* Obj(MRESULT r)
{
    return reinterpret_cast<IMObject*>(r);
}

} // namespace

namespace TabOrder {

IMObject* Next(IMObject* window, IMObject* from, bool back)
{
    if (!window)
        return nullptr;
    // The window's descendants in pre-order: the order in which they were made.
    std::vector<IMObject*> chain;
    ptrdiff_t at = -1;
    IMObject* end = Obj(window->Msg(DBOBJECT_GET_SL, nullptr));
    for (IMObject* c = Obj(window->Msg(DBOBJECT_FIRST_SL, nullptr)); c && c != end;
         c = Obj(c->Msg(DBOBJECT_NEXT, nullptr))) {
        if (c == from)
            at = static_cast<ptrdiff_t>(chain.size());
        chain.push_back(c);
    }
    const auto n = static_cast<ptrdiff_t>(chain.size());
    if (n == 0)
        return nullptr;
    // Starts just outside the chain, so the first step lands on index 0, or on n - 1 when going
    // back.
    if (at < 0)
        at = back ? n : -1;
    for (ptrdiff_t step = 1; step <= n; ++step) {
        // Adding n before the second remainder keeps the index non-negative: going back from 0
        // with n = 3, -1 becomes 2.
        ptrdiff_t i = ((back ? at - step : at + step) % n + n) % n;
        IMObject* c = chain[static_cast<size_t>(i)];
        if (c != from && c->Msg(CTL_ACCEPTS_TAB, nullptr) && ShownBelow(c, window))
            return c;
    }
    return nullptr;
}

bool MoveFocus(IMObject* from)
{
    if (from == GPObj(GP_APP) || (from && !from->Msg(CTL_IS_CONTROL, nullptr)))
        from = nullptr;
    IMObject* window = from ? Obj(from->Msg(CTL_WINDOW, nullptr)) : Obj(GPSend(GP_WINMGR, WINMGR_GET_TOP_WIN));
    const bool back = GPSend(GP_WINMGR, WINMGR_IS_SHIFT) != 0;
    IMObject* to = Next(window, from, back);
    if (!to)
        return false;
    GPSend(GP_WINMGR, WINMGR_SET_FOCUS, to);
    // The focus is read back, so a refused or redirected change returns false.
    return GPObj(GP_FOCUS_CTL) == to;
}

} // namespace TabOrder
