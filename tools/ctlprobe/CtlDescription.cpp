#include "tools/ctlprobe/CtlDescription.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkw/sdk/IMakeMgr.h"

#include <set>
#include <vector>

namespace {

// The objects under root in the object chain's order, which is creation order within a tree.
std::vector<IMObject*> Descendants(IMObject* root)
{
    std::vector<IMObject*> out;
    if (!root)
        return out;
    auto* end = reinterpret_cast<IMObject*>(root->Msg(DBOBJECT_GET_SL, nullptr));
    for (auto* c = reinterpret_cast<IMObject*>(root->Msg(DBOBJECT_FIRST_SL, nullptr)); c && c != end;
         c = reinterpret_cast<IMObject*>(c->Msg(DBOBJECT_NEXT, nullptr))) {
        if (c->Msg(OBJ_TYPE_CODE, nullptr) >= DBTYPE_ENUMERABLE)
            out.push_back(c);
    }
    return out;
}

} // namespace

IMObject* CtlDescription::Build(const std::wstring& text, IMObject* parent)
{
    error.clear();
    std::vector<IMObject*> before = Descendants(parent);
    std::set<IMObject*> old(before.begin(), before.end());
    MSGS_MakeBuild build { reinterpret_cast<IControl*>(parent), text.c_str() };
    auto* first = reinterpret_cast<IMObject*>(GPSend(GP_CTL_FACTORY, MAKE_BUILD, &build));
    if (!first) {
        error = "build failed";
        return nullptr;
    }
    if (!made)
        return first;
    if (parent) {
        for (IMObject* c : Descendants(parent))
            if (!old.count(c))
                made(c);
    } else {
        made(first);
        for (IMObject* c : Descendants(first))
            made(c);
    }
    return first;
}
