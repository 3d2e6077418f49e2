/*
 * Answers the messages of a dictionary that can be read by name, by position or by object. Msg
 * hands an id to its handler; a name becomes a position through PositionOf, and a position becomes
 * an object through ObjectAt. Handlers that add, remove or move an entry must change m_names and
 * m_objects alike, so that position p and id p + 1 stay one entry, and m_count must match both.
 * The hash keys are views into the strings of m_names, so shifting those strings must also mark
 * the hash stale.
 */
#include "fwkc/text/CNameList.h"

#include "fwkc/sdk/IIndex.h"

#include <algorithm>

namespace {

constexpr MRESULT kNoNameIndex = -1;

} // namespace

INameTree* MakeNameList()
{
    return CNameList::Create();
}

CNameList* CNameList::Create()
{
    // The new list takes over this reference and its destructor releases it.
    IMObject* objects = MakeIndex(256, 256);
    return objects ? new CNameList({}, objects) : nullptr;
}

CNameList::~CNameList()
{
    m_objects->Release();
}

namespace {

wchar_t Folded(wchar_t c)
{
    // Only a to z change: a (97) becomes A (65), while é stays as it is and so differs from É.
    return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - (L'a' - L'A')) : c;
}

} // namespace

size_t CNameList::FoldedHash::operator()(std::wstring_view name) const
{
    // FNV-1a over the folded characters.
    uint64_t h = 14695981039346656037ull;
    for (wchar_t c : name) {
        // Folds exactly as FoldedEqual does: names that compare equal must hash alike, or a
        // look-up would miss them.
        h ^= static_cast<uint32_t>(Folded(c));
        h *= 1099511628211ull;
    }
    return static_cast<size_t>(h);
}

bool CNameList::FoldedEqual::operator()(std::wstring_view a, std::wstring_view b) const
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (Folded(a[i]) != Folded(b[i]))
            return false;
    }
    return true;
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
    if (!name)
        return kNoNameIndex;
    // Several removals and moves in a row cost one rebuild, here. The old keys may view strings
    // that have shifted or gone, so they are dropped before anything is looked up.
    if (m_lookupStale) {
        m_lookup.clear();
        m_lookup.reserve(m_names.size());
        // The first of equal names is the one found.
        for (uint32_t i = 0; i < m_count; ++i)
            m_lookup.try_emplace(m_names[i], i);
        m_lookupStale = false;
    }
    auto it = m_lookup.find(std::wstring_view(name));
    return it == m_lookup.end() ? kNoNameIndex : static_cast<MRESULT>(it->second);
}

uintptr_t CNameList::ObjectAt(uint32_t position) const
{
    // Does no range check: callers pass a position below m_count. Position 0 asks for id 1.
    return static_cast<uintptr_t>(
        m_objects->Msg(IDX_GET_ITEM, MsgParam(static_cast<uintptr_t>(position) + 1)));
}

MRESULT CNameList::RemoveAt(uint32_t position)
{
    // Fetched first, because the move below puts another object at this id. Removing position 1 of
    // 4 moves id 2 to id 4, which brings ids 3 and 4 down to 2 and 3, and then drops id 4.
    uintptr_t obj = ObjectAt(position);
    m_names.erase(m_names.begin() + position);
    m_lookupStale = true;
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
    auto* objects = reinterpret_cast<IMObject*>(m_objects->Msg(IDX_COPY, nullptr));
    // The copy's hash starts stale, so its keys will view its own strings and not the ones in this
    // list.
    return objects ? reinterpret_cast<MRESULT>(new CNameList(m_names, objects)) : 0;
}

MRESULT CNameList::OnNlEmpty(void*)
{
    m_names.clear();
    m_lookup.clear();
    m_lookupStale = false;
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
    // The answer is 0 whether or not the name was there; the object RemoveAt returns is handed on
    // only by NL_IX_REMOVE.
    if (position != kNoNameIndex)
        RemoveAt(static_cast<uint32_t>(position));
    return 0;
}

MRESULT CNameList::OnNlIxRemove(void* param)
{
    uintptr_t position = ParamValue(param);
    // Compared at full width before the cast, since 0x100000000 would narrow to position 0.
    return position < m_count ? RemoveAt(static_cast<uint32_t>(position)) : 0;
}

MRESULT CNameList::OnNlDefine(void* param)
{
    auto* rec = static_cast<MSGS_NlDefine*>(param);
    // An empty name would not show in the names and would put every later name out of step.
    if (!rec->name || *rec->name == 0)
        return kNoNameIndex;
    MRESULT position = PositionOf(rec->name);
    // A name already present, in either case of a to z, keeps its position and first spelling;
    // only its object changes, and the old one is returned. A new name answers 0, as does
    // replacing a null object.
    if (position != kNoNameIndex) {
        MRESULT old = static_cast<MRESULT>(ObjectAt(static_cast<uint32_t>(position)));
        MSGS_IdxItem item { static_cast<uint32_t>(position) + 1,
            reinterpret_cast<uintptr_t>(rec->obj) };
        m_objects->Msg(IDX_SET_ITEM, &item);
        return old;
    }
    MSGS_IdxItem item { m_count + 1, reinterpret_cast<uintptr_t>(rec->obj) }; // ids are 1-based
    // The index goes first: if it refuses the item, names and count are still unchanged.
    if (!m_objects->Msg(IDX_SET_ITEM, &item))
        return kNoNameIndex;
    m_names.emplace_back(rec->name);
    // The key must view the string now held in the deque, not the caller's text. m_count is still
    // the new name's 0-based position, so it is raised only afterwards.
    if (!m_lookupStale)
        m_lookup.try_emplace(m_names.back(), m_count);
    ++m_count;
    return 0;
}

MRESULT CNameList::OnNlObject(void* param)
{
    MRESULT position = PositionOf(static_cast<const wchar_t*>(param));
    return position == kNoNameIndex ? 0 : static_cast<MRESULT>(ObjectAt(static_cast<uint32_t>(position)));
}

MRESULT CNameList::OnNlName(void* param)
{
    MRESULT position = OnNlGetObjIdx(param);
    return position == kNoNameIndex ? 0 : OnNlIxName(MsgParam(static_cast<uintptr_t>(position)));
}

MRESULT CNameList::OnNlIxObject(void* param)
{
    uintptr_t position = ParamValue(param);
    return position < m_count ? static_cast<MRESULT>(ObjectAt(static_cast<uint32_t>(position))) : 0;
}

MRESULT CNameList::OnNlIxName(void* param)
{
    uintptr_t position = ParamValue(param);
    // Points into the list's own string, so it holds only until names are removed, moved or
    // emptied; appending leaves it valid.
    return position < m_count ? reinterpret_cast<MRESULT>(m_names[position].c_str()) : 0;
}

MRESULT CNameList::OnNlGetNameIdx(void* param)
{
    return PositionOf(static_cast<const wchar_t*>(param));
}

MRESULT CNameList::OnNlGetObjIdx(void* param)
{
    // Id 0 is never used, so a null object finds id 0 and counts as absent.
    MRESULT id = m_objects->Msg(IDX_FIND, param);
    return id > 0 && id <= m_count ? id - 1 : kNoNameIndex;
}

MRESULT CNameList::OnNlIxReplaceObj(void* param)
{
    auto* rec = static_cast<MSGS_NlIxReplaceObj*>(param);
    if (rec->index >= m_count)
        return kNoNameIndex;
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
    // A target past the end means the last place. The test above ensures m_count is at least 1, so
    // the subtraction can't wrap.
    uint32_t to = rec->to < m_count ? rec->to : m_count - 1;
    MSGS_IdxPair ids { rec->from + 1, to + 1 };
    m_objects->Msg(IDX_MOVE_ITEM, &ids);
    auto from = m_names.begin() + rec->from, at = m_names.begin() + to;
    // With A B C D, moving 1 to 3 turns B C D into C D B, and moving 3 to 1 turns it into D B C.
    // Equal positions rotate nothing.
    if (from < at)
        std::rotate(from, from + 1, at + 1);
    else
        std::rotate(at, from, from + 1);
    m_lookupStale = true;
    return 1;
}

MRESULT CNameList::OnNlGetIndex(void*)
{
    return reinterpret_cast<MRESULT>(m_objects);
}
