/*
 * Sets up and tears down the root of the object database and routes its messages. DbMakeMasterList
 * returns the root already in the table, or constructs one and lets MakeGlobalLists put the global
 * lists under it. The root enters its slot before the lists are made, because new objects ask the
 * root in that slot for their birth mark.
 */
#include "fwkc/object/CDbMasterList.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IDbMasterList.h"

#include <iterator>

namespace {

struct GlobalList {
    unsigned int slot;
    unsigned int type;
    const wchar_t* name;
};

// In the order they are made.
constexpr GlobalList kGlobalLists[] = {
    {GP_LIST_CONTROLS, DBLIST_CONTROLS, L"Controls"},
    {GP_LIST_COMMANDS, DBLIST_COMMANDS, L"Commands"},
    {GP_LIST_DOCUMENTS, DBLIST_DOCUMENTS, L"Documents"},
    {GP_LIST_IMAGES, DBLIST_IMAGES, L"Images"},
    {GP_LIST_XP_PLUGINS, DBLIST_XP_PLUGINS, L"XP Plug-Ins"},
    {GP_LIST_INT_FONTS, DBLIST_INT_FONTS, L"Integer Fonts"},
    {GP_LIST_INT_FACES, DBLIST_INT_FONT_FACES, L"Integer Font Faces"},
    {GP_LIST_UI_STYLES, DBLIST_UI_STYLES, L"UI Styles"},
};
// m_lists has 8 entries and is indexed by the rows of this table, so a ninth row would make
// MakeGlobalLists write past its end.
static_assert(std::size(kGlobalLists) == 8);

} // namespace

CDbMasterList::CDbMasterList() : CDbObject(nullptr, 0)
{
    m_parent = this;
    if (pgp)
        pgp[GP_DB_ROOT] = static_cast<IMObject*>(this);
}

CDbMasterList::~CDbMasterList()
{
    // Nothing may find the root or its lists in the table once they are gone.
    if (pgp) {
        if (pgp[GP_DB_ROOT] == static_cast<IMObject*>(this))
            pgp[GP_DB_ROOT] = nullptr;
        for (size_t i = 0; i < std::size(kGlobalLists); ++i) {
            if (m_lists[i] && pgp[kGlobalLists[i].slot] == static_cast<IMObject*>(m_lists[i]))
                pgp[kGlobalLists[i].slot] = nullptr;
        }
    }
    DeleteSubList();
    // Objects moved to after the root's block belong to the database too.
    while (CDbObject* obj = SkipScanMarkers(m_next))
        ReleaseFromChain(obj);
    m_parent = nullptr;
}

void CDbMasterList::MakeGlobalLists()
{
    for (size_t i = 0; i < std::size(kGlobalLists); ++i) {
        const GlobalList& list = kGlobalLists[i];
        m_lists[i] = DbMakeList(static_cast<IMObject*>(this), list.type, list.name);
        if (pgp)
            pgp[list.slot] = static_cast<IMObject*>(m_lists[i]);
    }
}

MRESULT CDbMasterList::Msg(unsigned int msg, void* param)
{
    // Ids 0x0100 to 0x01ff go to the base class. Other ids must be listed in the switch: an
    // unlisted 0x0200 is answered with 0 and reaches neither CDbObject nor IMObject.
    if (msg >= 0x0100 && msg <= 0x01ff)
        return CDbObject::Msg(msg, param);
    switch (msg) {
    case OBJ_TYPE_CODE: return DBTYPE_ROOT;
    case DBMASTERLIST_GET_MARK: return OnGetMark();
    case DBMASTERLIST_MARK_UNDO: return OnMarkUndo();
    case DBMASTERLIST_UNDO: return OnUndo();
    case DBMASTERLIST_UNDO_AND_MARK: return OnUndoAndMark();
    case DBMASTERLIST_REDO: return OnRedo();
    case DBMASTERLIST_REDO_ALL: return OnRedoAll();
    case DBMASTERLIST_FLIP: return OnFlip();
    case DBMASTERLIST_PURGE: return OnPurge();
    case DBMASTERLIST_MARK_LIMIT: return OnMarkLimit();
    default: return 0;
    }
}

IDbObject* DbMakeMasterList()
{
    if (auto* root = dynamic_cast<IDbObject*>(GPObj(GP_DB_ROOT)))
        return root;
    auto* root = new CDbMasterList();
    root->MakeGlobalLists();
    return root;
}
