#include "tools/ctlprobe/RadioGroups.h"

#include "fwkw/ctl/CButtonBase.h"

#include <map>

void BindRadioGroups(IMObject* root)
{
    // Never erased: a button reads its variable until it goes, which may be at shutdown.
    static std::map<IMObject*, int> variables;
    if (!root)
        return;
    auto* end = reinterpret_cast<IMObject*>(root->Msg(DBOBJECT_GET_SL, nullptr));
    for (auto* c = reinterpret_cast<IMObject*>(root->Msg(DBOBJECT_FIRST_SL, nullptr)); c && c != end;
         c = reinterpret_cast<IMObject*>(c->Msg(DBOBJECT_NEXT, nullptr))) {
        auto* button = dynamic_cast<CButtonBase*>(c);
        if (!button || !button->IsRadio())
            continue;
        auto* parent = reinterpret_cast<IMObject*>(c->Msg(DBOBJECT_PARENT, nullptr));
        c->Msg(BTN_SET_STATE_VAR, &variables[parent]);
    }
}
