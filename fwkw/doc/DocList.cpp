/*
 * Walks the global document list once and returns its enumerable entries, each retained, or an
 * empty vector when the slot is empty.
 */
#include "fwkw/doc/DocList.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IDbObject.h"

std::vector<Ref<IMObject>> DocumentsSnapshot()
{
    std::vector<Ref<IMObject>> docs;
    IMObject* list = GPObj(GP_LIST_DOCUMENTS);
    if (!list)
        return docs;
    // The walk ends at this marker or at null, whichever comes first; the marker itself is not
    // added.
    auto* end = reinterpret_cast<IMObject*>(list->Msg(DBOBJECT_GET_SL, nullptr));
    for (auto* obj = reinterpret_cast<IMObject*>(list->Msg(DBOBJECT_FIRST_SL, nullptr)); obj && obj != end;
         obj = reinterpret_cast<IMObject*>(obj->Msg(DBOBJECT_NEXT_MAIN, nullptr))) {
        if (obj->Msg(OBJ_TYPE_CODE, nullptr) >= DBTYPE_ENUMERABLE)
            docs.push_back(Ref<IMObject>::Retain(obj));
    }
    return docs;
}
