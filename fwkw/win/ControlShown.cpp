/*
 * Climbs the parent links from a control until one is hidden, or the window or null is reached.
 */
#include "fwkw/win/ControlShown.h"

#include "fwkc/sdk/IDbObject.h"
#include "fwkw/sdk/IControl.h"

bool ShownBelow(IMObject* control, IMObject* window)
{
    for (IMObject* c = control; c && c != window;
         c = reinterpret_cast<IMObject*>(c->Msg(DBOBJECT_PARENT, nullptr))) {
        if (!c->Msg(CTL_IS_VISIBLE, nullptr))
            return false;
    }
    // Also reached for a null control, or when the chain ends without meeting the window.
    return true;
}
