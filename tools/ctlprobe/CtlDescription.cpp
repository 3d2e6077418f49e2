#include "tools/ctlprobe/CtlDescription.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkw/sdk/IMakeMgr.h"

#include <cstdio>
#include <map>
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

// A control that already reports somewhere belongs to a composite control (a list's scroll bar,
// a combo box's field and list): taking its notifications away would break the composite.
bool ReportsNowhere(IMObject* c)
{
    return c->Msg(CTL_GET_NOTIFY, nullptr) == 0;
}

MRESULT IdOf(IMObject* c)
{
    return c->Msg(DBOBJECT_GET_ID, nullptr);
}

// The first described control that a search by id would miss: a part of a composite control
// with the same id comes before it in the tree's order.
std::string IdClash(const std::vector<IMObject*>& inOrder, const std::set<IMObject*>& parts)
{
    std::map<MRESULT, IMObject*> firstWithId;
    for (IMObject* c : inOrder)
        firstWithId.emplace(IdOf(c), c);
    for (IMObject* c : inOrder) {
        IMObject* found = firstWithId[IdOf(c)];
        if (parts.count(c) || !parts.count(found))
            continue;
        char text[160];
        auto* owner = reinterpret_cast<IMObject*>(found->Msg(DBOBJECT_PARENT, nullptr));
        std::snprintf(text, sizeof text,
            "control id %ld is also the id of a part (type 0x%lx) of control %ld: give it another id",
            long(IdOf(c)), long(found->Msg(OBJ_TYPE_CODE, nullptr)), owner ? long(IdOf(owner)) : -1L);
        return text;
    }
    return {};
}

} // namespace

std::string CtlDescription::DialogIdClash(IMObject* dialog)
{
    std::vector<IMObject*> inOrder = Descendants(dialog);
    std::set<IMObject*> parts;
    for (IMObject* c : inOrder) {
        auto* target = reinterpret_cast<IMObject*>(c->Msg(CTL_GET_NOTIFY, nullptr));
        if (target && target != dialog)
            parts.insert(c);
    }
    return IdClash(inOrder, parts);
}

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
    // The described controls report nowhere yet; the parts of composite controls already do.
    std::vector<IMObject*> inOrder = Descendants(parent ? parent : first), described;
    std::set<IMObject*> parts;
    for (IMObject* c : inOrder) {
        if (old.count(c))
            continue;
        if (ReportsNowhere(c))
            described.push_back(c);
        else
            parts.insert(c);
    }
    idClash = IdClash(inOrder, parts);
    if (!made)
        return first;
    if (!parent)
        made(first);
    for (IMObject* c : described)
        made(c);
    return first;
}
