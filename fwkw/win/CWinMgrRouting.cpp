// The innermost control of a window under a point; the routing of packets and keys is in
// CWinMgrMouse.cpp and CWinMgrKeys.cpp.

#include "fwkw/win/CWinMgr.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkw/sdk/IControl.h"

namespace {

bool RectHolds(IMObject* control, int32_t x, int32_t y)
{
    auto* r = reinterpret_cast<const RECT*>(control->Msg(CTL_GET_RECT, nullptr));
    // Right and bottom edges lie outside, as in every control's hit test.
    return r && x >= r->left && x < r->right && y >= r->top && y < r->bottom;
}

} // namespace

IMObject* CWinMgr::ControlAt(IMObject* parent, int32_t x, int32_t y)
{
    if (!parent)
        return nullptr;
    IMObject* found = nullptr;
    auto* end = reinterpret_cast<IMObject*>(parent->Msg(DBOBJECT_GET_SL, nullptr));
    for (auto* c = reinterpret_cast<IMObject*>(parent->Msg(DBOBJECT_FIRST_SL, nullptr)); c && c != end;
         c = reinterpret_cast<IMObject*>(c->Msg(DBOBJECT_NEXT_MAIN, nullptr))) {
        // Later children lie above earlier ones.
        // A hidden control (a wizard page that is not shown) takes no packets.
        if (c->Msg(OBJ_TYPE_CODE, nullptr) >= DBTYPE_ENUMERABLE && c->Msg(CTL_IS_VISIBLE, nullptr) && RectHolds(c, x, y))
            found = c;
    }
    if (!found)
        return nullptr;
    IMObject* inner = ControlAt(found, x, y);
    return inner ? inner : found;
}
