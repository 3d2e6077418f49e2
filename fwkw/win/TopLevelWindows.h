#pragma once
// Walks the top-level objects of the "Controls" list (gp slot 71), the windows, in list order;
// f answers true to stop.

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IDbObject.h"
#include "fwkw/sdk/IWindow.h"

template <class F>
void ForEachTopLevelWindow(F f)
{
    IMObject* list = GPObj(GP_LIST_CONTROLS);
    if (!list)
        return;
    auto* end = reinterpret_cast<IMObject*>(list->Msg(DBOBJECT_GET_SL, nullptr));
    for (auto* w = reinterpret_cast<IMObject*>(list->Msg(DBOBJECT_FIRST_SL, nullptr)); w && w != end;
         w = reinterpret_cast<IMObject*>(w->Msg(DBOBJECT_NEXT_MAIN, nullptr))) {
        if (w->Msg(OBJ_TYPE_CODE, nullptr) == WINDOW_TYPE_CODE && f(w))
            return;
    }
}
