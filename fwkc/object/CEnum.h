#pragma once
// CEnum: a named enumeration. It keeps its name and label as strings and points at a packed
// list of value names, a packed list of labels and a table of values ended by a negative
// number (or none: a value is then the 0-based position of its name). The lists and the table
// belong to the registering code, which keeps them alive as long as the enumeration.

#include "fwkc/sdk/IEnumMgr.h"

#include <cstdint>

class IStr;

class CEnum : public IMObject {
public:
    // Null when name is null or the strings cannot be had.
    static CEnum* Create(const wchar_t* name, const wchar_t* names, const int32_t* values);
    ~CEnum() override;
    MRESULT Msg(unsigned int msg, void* param) override;

private:
    CEnum() = default;

    MRESULT OnEnumGetTables(void* param);
    MRESULT OnEnumSetTables(void* param);
    MRESULT OnEnumGetName(void* param);
    MRESULT OnEnumName2Value(void* param);
    MRESULT OnEnumValue2Name(void* param);
    MRESULT OnEnumGetLabel(void* param);
    MRESULT OnEnumLabel2Value(void* param);
    MRESULT OnEnumValue2Label(void* param);

    // The value of the text in list: the number at its position in the values table, or its
    // 0-based position when there is no table; -1 when the text is absent or has no value.
    MRESULT TextToValue(const wchar_t* list, const wchar_t* text) const;
    // The string of list that stands for value, or 0.
    MRESULT ValueToText(const wchar_t* list, void* value) const;

    IStr* m_name = nullptr;
    IStr* m_label = nullptr;
    const wchar_t* m_names = nullptr;
    const wchar_t* m_labels = nullptr;
    const int32_t* m_values = nullptr;
};
