#include "fwkc/text/CNameList.h"

#include "fwkc/sdk/IIndex.h"
#include "fwkc/sdk/IStrList.h"

namespace {

constexpr MRESULT kNone = -1;

// The names list starts with one empty string: it reads as an empty list but counts one string,
// so the string list's count stays one above the number of names.
bool StartNames(IMObject* names)
{
    return names->Msg(STRLIST_APPEND, const_cast<wchar_t*>(L"")) != 0;
}

} // namespace

INameTree* MakeNameList()
{
    return CNameList::Create();
}

CNameList* CNameList::Create()
{
    IMObject* names = MakeStrList();
    IMObject* objects = MakeIndex(256, 256);
    if (!names || !objects || !StartNames(names)) {
        if (names)
            names->Release();
        if (objects)
            objects->Release();
        return nullptr;
    }
    return new CNameList(names, objects, 0);
}

CNameList::~CNameList()
{
    m_names->Release();
    m_objects->Release();
}

MRESULT CNameList::Msg(unsigned int msg, void* param)
{
    switch (msg) {
    case OBJ_COPY:
        return OnNlCopy(param);
    case NL_QUERY:
        return OnNlQuery(param);
    case NL_COPY:
        return OnNlCopy(param);
    case NL_EMPTY:
        return OnNlEmpty(param);
    case NL_COUNT:
        return OnNlCount(param);
    case NL_REMOVE:
        return OnNlRemove(param);
    case NL_IX_REMOVE:
        return OnNlIxRemove(param);
    case NL_DEFINE:
        return OnNlDefine(param);
    case NL_OBJECT:
        return OnNlObject(param);
    case NL_NAME:
        return OnNlName(param);
    case NL_IX_OBJECT:
        return OnNlIxObject(param);
    case NL_IX_NAME:
        return OnNlIxName(param);
    case NL_GET_NAME_IDX:
        return OnNlGetNameIdx(param);
    case NL_GET_OBJ_IDX:
        return OnNlGetObjIdx(param);
    case NL_IX_REPLACE_OBJ:
        return OnNlIxReplaceObj(param);
    case NL_IX_MOVE_ITEM:
        return OnNlIxMoveItem(param);
    case NL_GET_INDEX:
        return OnNlGetIndex(param);
    default:
        return INameTree::Msg(msg, param);
    }
}

MRESULT CNameList::PositionOf(const wchar_t* name) const
{
    MRESULT found = m_names->Msg(STRLIST_FIND_STR, const_cast<wchar_t*>(name));
    return found > 0 && found <= m_count ? found - 1 : kNone;
}

uintptr_t CNameList::ObjectAt(uint32_t position) const
{
    return static_cast<uintptr_t>(
        m_objects->Msg(IDX_GET_ITEM, MsgParam(static_cast<uintptr_t>(position) + 1)));
}

MRESULT CNameList::RemoveAt(uint32_t position)
{
    uintptr_t obj = ObjectAt(position);
    m_names->Msg(STRLIST_DELETE, MsgParam(position));
    // The objects of the later names move down one id with them; the last id is given up.
    MSGS_IdxPair move { position + 1, m_count };
    m_objects->Msg(IDX_MOVE_ITEM, &move);
    m_objects->Msg(IDX_REMOVE, MsgParam(m_count));
    --m_count;
    return static_cast<MRESULT>(obj);
}

MRESULT CNameList::OnNlQuery(void*)
{
    return 1;
}

MRESULT CNameList::OnNlCopy(void*)
{
    auto* names = reinterpret_cast<IMObject*>(m_names->Msg(STRLIST_COPY, nullptr));
    auto* objects = reinterpret_cast<IMObject*>(m_objects->Msg(IDX_COPY, nullptr));
    if (!names || !objects) {
        if (names)
            names->Release();
        if (objects)
            objects->Release();
        return 0;
    }
    return reinterpret_cast<MRESULT>(new CNameList(names, objects, m_count));
}

MRESULT CNameList::OnNlEmpty(void*)
{
    m_names->Msg(STRLIST_EMPTY, nullptr);
    StartNames(m_names);
    m_objects->Msg(IDX_EMPTY, nullptr);
    m_count = 0;
    return 0;
}

MRESULT CNameList::OnNlCount(void*)
{
    return m_count;
}

MRESULT CNameList::OnNlRemove(void* param)
{
    MRESULT position = PositionOf(static_cast<const wchar_t*>(param));
    if (position != kNone)
        RemoveAt(static_cast<uint32_t>(position));
    return 0;
}

MRESULT CNameList::OnNlIxRemove(void* param)
{
    uintptr_t position = ParamValue(param);
    return position < m_count ? RemoveAt(static_cast<uint32_t>(position)) : 0;
}

MRESULT CNameList::OnNlDefine(void* param)
{
    auto* rec = static_cast<MSGS_NlDefine*>(param);
    // An empty name would not show in the names and would put every later name out of step.
    if (!rec->name || *rec->name == 0)
        return kNone;
    MRESULT position = PositionOf(rec->name);
    if (position != kNone) {
        MRESULT old = static_cast<MRESULT>(ObjectAt(static_cast<uint32_t>(position)));
        MSGS_IdxItem item { static_cast<uint32_t>(position) + 1,
            reinterpret_cast<uintptr_t>(rec->obj) };
        m_objects->Msg(IDX_SET_ITEM, &item);
        return old;
    }
    MRESULT id = m_names->Msg(STRLIST_APPEND, const_cast<wchar_t*>(rec->name)); // 1-based
    if (id != static_cast<MRESULT>(m_count) + 1) {
        if (id)
            m_names->Msg(STRLIST_DELETE, MsgParam(id - 1));
        return kNone;
    }
    MSGS_IdxItem item { static_cast<uint32_t>(id), reinterpret_cast<uintptr_t>(rec->obj) };
    if (!m_objects->Msg(IDX_SET_ITEM, &item)) {
        m_names->Msg(STRLIST_DELETE, MsgParam(id - 1));
        return kNone;
    }
    ++m_count;
    return 0;
}

MRESULT CNameList::OnNlObject(void* param)
{
    MRESULT position = PositionOf(static_cast<const wchar_t*>(param));
    return position == kNone ? 0 : static_cast<MRESULT>(ObjectAt(static_cast<uint32_t>(position)));
}

MRESULT CNameList::OnNlName(void* param)
{
    MRESULT position = OnNlGetObjIdx(param);
    return position == kNone ? 0 : OnNlIxName(MsgParam(static_cast<uintptr_t>(position)));
}

MRESULT CNameList::OnNlIxObject(void* param)
{
    uintptr_t position = ParamValue(param);
    return position < m_count ? static_cast<MRESULT>(ObjectAt(static_cast<uint32_t>(position))) : 0;
}

MRESULT CNameList::OnNlIxName(void* param)
{
    uintptr_t position = ParamValue(param);
    return position < m_count ? m_names->Msg(STRLIST_GET_STR, param) : 0;
}

MRESULT CNameList::OnNlGetNameIdx(void* param)
{
    return PositionOf(static_cast<const wchar_t*>(param));
}

MRESULT CNameList::OnNlGetObjIdx(void* param)
{
    // Id 0 is never used, so a null object finds id 0 and counts as absent.
    MRESULT id = m_objects->Msg(IDX_FIND, param);
    return id > 0 && id <= m_count ? id - 1 : kNone;
}

MRESULT CNameList::OnNlIxReplaceObj(void* param)
{
    auto* rec = static_cast<MSGS_NlIxReplaceObj*>(param);
    if (rec->index >= m_count)
        return kNone;
    MRESULT old = static_cast<MRESULT>(ObjectAt(rec->index));
    MSGS_IdxItem item { rec->index + 1, reinterpret_cast<uintptr_t>(rec->obj) };
    m_objects->Msg(IDX_SET_ITEM, &item);
    return old;
}

MRESULT CNameList::OnNlIxMoveItem(void* param)
{
    auto* rec = static_cast<MSGS_NlMoveItem*>(param);
    if (rec->from >= m_count)
        return 0;
    uint32_t to = rec->to < m_count ? rec->to : m_count - 1;
    MSGS_IdxPair ids { rec->from + 1, to + 1 };
    MSGS_StrListPair names { rec->from, to };
    m_objects->Msg(IDX_MOVE_ITEM, &ids);
    m_names->Msg(STRLIST_MOVE_ITEM, &names);
    return 1;
}

MRESULT CNameList::OnNlGetIndex(void*)
{
    return reinterpret_cast<MRESULT>(m_objects);
}
