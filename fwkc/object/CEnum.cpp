/*
 * Translates between texts and numbers for one enumeration, in both directions. Name and label
 * messages share the helpers TextToValue and ValueToText and differ just in the packed list they
 * pass; both use the same value table. Create makes the names serve as labels too, until
 * ENUM_SET_TABLES replaces the lists and the table together.
 */
#include "fwkc/object/CEnum.h"

#include "fwkc/sdk/IStr.h"
#include "fwkc/text/PackedList.h"

namespace {

// Cannot be mistaken for a real value: a negative number ends the table, and positions start at 0.
constexpr MRESULT kNoValue = -1;

} // namespace

IMObject* MakeEnum(const wchar_t* name, const wchar_t* names, const int32_t* values)
{
    return CEnum::Create(name, names, values);
}

CEnum* CEnum::Create(const wchar_t* name, const wchar_t* names, const int32_t* values)
{
    if (!name)
        return nullptr;
    auto* e = new CEnum;
    e->m_name = MakeStr(name);
    e->m_label = MakeStr(name);
    if (!e->m_name || !e->m_label) {
        // One of the two strings may exist already, which is why the destructor tests each for
        // null.
        e->Release();
        return nullptr;
    }
    e->m_names = names;
    e->m_labels = names;
    e->m_values = values;
    return e;
}

CEnum::~CEnum()
{
    if (m_name)
        m_name->Release();
    if (m_label)
        m_label->Release();
}

MRESULT CEnum::Msg(unsigned int msg, void* param)
{
    switch (msg) {
    case ENUM_GET_TABLES:
        return OnEnumGetTables(param);
    case ENUM_SET_TABLES:
        return OnEnumSetTables(param);
    case ENUM_GET_NAME:
        return OnEnumGetName(param);
    case ENUM_NAME2VALUE:
        return OnEnumName2Value(param);
    case ENUM_VALUE2NAME:
        return OnEnumValue2Name(param);
    case ENUM_GET_LABEL:
        return OnEnumGetLabel(param);
    case ENUM_LABEL2VALUE:
        return OnEnumLabel2Value(param);
    case ENUM_VALUE2LABEL:
        return OnEnumValue2Label(param);
    default:
        return IMObject::Msg(msg, param);
    }
}

MRESULT CEnum::TextToValue(const wchar_t* list, const wchar_t* text) const
{
    // With the table {10, 20, -1}, the second text gives 20 and the third gives kNoValue, as the
    // loop meets -1 first. Without a table, the third text gives 3 - 1 = 2.
    uint32_t position = PackedList::Find(list, text); // 1-based
    if (position == 0)
        return kNoValue;
    if (!m_values)
        return position - 1;
    // The table may be shorter than the list: stop at its end.
    for (uint32_t i = 0; m_values[i] >= 0; ++i)
        if (i == position - 1)
            return m_values[i];
    return kNoValue;
}

MRESULT CEnum::ValueToText(const wchar_t* list, void* value) const
{
    // The number travels in the pointer-sized parameter itself and is cut to 32 bits to fit the
    // table's type.
    auto key = static_cast<int32_t>(ParamValue(value));
    return reinterpret_cast<MRESULT>(PackedList::FindIndexed(key, m_values, list));
}

MRESULT CEnum::OnEnumGetTables(void* param)
{
    auto* rec = static_cast<MSGS_EnumGetTables*>(param);
    // The caller may leave any of the three targets null to skip it, but the record itself must
    // exist.
    if (rec->names)
        *rec->names = m_names;
    if (rec->labels)
        *rec->labels = m_labels;
    if (rec->values)
        *rec->values = m_values;
    return 0;
}

MRESULT CEnum::OnEnumSetTables(void* param)
{
    auto* rec = static_cast<MSGS_EnumTables*>(param);
    // The old tables are dropped without being freed, since they belong to the registering code. A
    // null values pointer switches TextToValue to 0-based positions.
    m_names = rec->names;
    m_labels = rec->labels;
    m_values = rec->values;
    return 0;
}

MRESULT CEnum::OnEnumGetName(void*)
{
    // Needs no null test, because Create hands out no object without both strings.
    return m_name->Msg(STR_GET_TEXT_W, nullptr);
}

MRESULT CEnum::OnEnumName2Value(void* param)
{
    return TextToValue(m_names, static_cast<const wchar_t*>(param));
}

MRESULT CEnum::OnEnumValue2Name(void* param)
{
    return ValueToText(m_names, param);
}

MRESULT CEnum::OnEnumGetLabel(void*)
{
    return m_label->Msg(STR_GET_TEXT_W, nullptr);
}

MRESULT CEnum::OnEnumLabel2Value(void* param)
{
    return TextToValue(m_labels, static_cast<const wchar_t*>(param));
}

MRESULT CEnum::OnEnumValue2Label(void* param)
{
    return ValueToText(m_labels, param);
}
