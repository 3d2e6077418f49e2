// The metadata manager: one property found by name, its value got and set, and enumerated
// values got and set by their names.

#include "fwkc/data/CMetadata.h"

#include "fwkc/data/MetadataTypes.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IServices.h"
#include "fwkc/sdk/IStr.h"
#include "fwkc/text/WideText.h"

#include <cstring>

using MetadataTypes::Access;

bool CMetadata::FindProperty(IMObject* obj, const wchar_t* name, MdmFindOut& out)
{
    // The result is cleared before any check, so a caller never sees leftovers from an earlier
    // search. A null or empty name finds nothing.
    out = MdmFindOut { name, nullptr, 0, nullptr, 0, 0 };
    if (!obj || !name || !*name)
        return false;
    // The address of out goes along as the context's records, and the purpose routes each answer
    // to OnObjFindCb, which fills it in.
    MSGS_MdmContext context { &out, 0, 0, 0, obj, MDM_OBJ_FIND_CB, 0 };
    MSGS_MdmEnumData enumData { &context, this };
    obj->Msg(MDM_ENUM_DATA, &enumData);
    return out.found != 0;
}

MRESULT CMetadata::OnObjFindCb(void* param)
{
    auto* rec = static_cast<MSGS_MdmRecord*>(param);
    if (!rec || !rec->context || !rec->context->records || !rec->name)
        return 0;
    auto* out = static_cast<MdmFindOut*>(rec->context->records);
    // Without the toolbox nothing can be compared, and nothing matches.
    MSGS_SvcCmp cmp { rec->name, out->name };
    // A comparison result of 0 means equal; any other result leaves what was found so far
    // untouched.
    if (!GPObj(GP_SERVICES) || GPSend(GP_SERVICES, SVC_CMP_UNICODE_CS, &cmp) != 0)
        return 0;
    // A later property of the same name replaces an earlier one.
    out->data = rec->data;
    out->type = rec->type;
    out->names = rec->names;
    out->extra = rec->extra;
    out->found = 1;
    return 1;
}

MRESULT CMetadata::OnObjGetData(void* param)
{
    auto* rec = static_cast<MSGS_MdmData*>(param);
    MdmFindOut found;
    // The caller's type must equal the property's, because the type's rule alone decides how many
    // bytes are written to the caller's buffer.
    if (!rec || !FindProperty(rec->object, rec->name, found) || found.type != rec->type)
        return 0;
    const MetadataTypes::Rule& rule = MetadataTypes::Find(found.type);
    // These types return 1 although nothing is written to the caller's buffer, so a result of 1
    // means that the property was found, not that a value was copied.
    if (rule.access == Access::None || rule.access == Access::SetOnly)
        return 1;
    if (!found.data || !rec->data)
        return 0;
    switch (rule.access) {
    case Access::Bytes:
        std::memcpy(rec->data, found.data, rule.size);
        break;
    // The mask is in extra and the answer is one byte, 0 or 1: a word of 12 with mask 8 gives 1,
    // not 8.
    case Access::Bit: {
        uint32_t word;
        std::memcpy(&word, found.data, sizeof word);
        *static_cast<uint8_t*>(rec->data) = (word & static_cast<uint32_t>(found.extra)) ? 1 : 0;
        break;
    }
    case Access::String:
    // Only the pointer is copied and no reference is added here: the caller gets the very object
    // that the property holds.
    case Access::Object:
        std::memcpy(rec->data, found.data, sizeof(void*));
        break;
    case Access::WideText: {
        // The caller's buffer has the property's capacity; the copy is cut to it.
        size_t capacity = MetadataTypes::WideTextCapacity(found.extra);
        const auto* text = static_cast<const wchar_t*>(found.data);
        auto* dest = static_cast<wchar_t*>(rec->data);
        // One place is kept for the ending 0: with a capacity of 8, at most seven characters are
        // copied and the 0 goes to index 7 at the latest.
        size_t n = 0;
        for (; n + 1 < capacity && text[n]; ++n)
            dest[n] = text[n];
        dest[n] = 0;
        break;
    }
    default:
        break;
    }
    return 1;
}

MRESULT CMetadata::OnObjSetData(void* param)
{
    auto* rec = static_cast<MSGS_MdmData*>(param);
    MdmFindOut found;
    if (!rec || !FindProperty(rec->object, rec->name, found) || found.type != rec->type)
        return 0;
    const MetadataTypes::Rule& rule = MetadataTypes::Find(found.type);
    // A type without access copies nothing, so it alone may pass with null pointers.
    if (rule.access != Access::None && (!found.data || !rec->data))
        return 0;
    switch (rule.access) {
    case Access::Bytes:
    case Access::SetOnly:
        std::memcpy(found.data, rec->data, rule.size);
        break;
    case Access::Bit: {
        uint32_t word;
        std::memcpy(&word, found.data, sizeof word);
        auto mask = static_cast<uint32_t>(found.extra);
        // Only the masked bits change, since other properties may share the word: with mask 2, a
        // nonzero byte turns 5 into 7 and a zero byte turns 7 into 5.
        word = *static_cast<const uint8_t*>(rec->data) ? word | mask : word & ~mask;
        std::memcpy(found.data, &word, sizeof word);
        break;
    }
    case Access::String: {
        // The property's string takes the text; a property without a string gets one.
        auto*& target = *static_cast<IStr**>(found.data);
        if (!target)
            target = MakeStr();
        if (!target)
            return 0;
        // When the caller passes the string that the property already holds, there is nothing to
        // copy, and the string is not set from itself.
        if (target != *static_cast<IStr**>(rec->data))
            target->Msg(STR_SET_TEXT, *static_cast<IStr**>(rec->data));
        break;
    }
    case Access::Object: {
        // The property keeps the given object; the one it held before goes when it differs.
        auto*& held = *static_cast<IMObject**>(found.data);
        // The new pointer is stored before the old object is released, so the property never
        // points to an object that is already gone. No reference is added to the new one: the
        // property takes over the caller's. Setting the same object again releases nothing.
        IMObject* old = held;
        held = *static_cast<IMObject**>(rec->data);
        if (old && old != held)
            old->Release();
        break;
    }
    case Access::WideText: {
        const auto* text = static_cast<const wchar_t*>(rec->data);
        size_t n = WideText::Length(text);
        // Text that is too long is refused whole, not cut as in OnObjGetData: a capacity of 8
        // takes seven characters and the 0, while eight characters leave the property unchanged.
        if (n >= MetadataTypes::WideTextCapacity(found.extra))
            return 0;
        std::memcpy(found.data, text, (n + 1) * sizeof(wchar_t));
        break;
    }
    default:
        break;
    }
    // The early returns above skip this, so a refused value is not announced as a change.
    MetadataOps::NotifyChanged(rec->object, found.data);
    return 1;
}

MRESULT CMetadata::OnObjGetEnumName(void* param)
{
    auto* rec = static_cast<MSGS_MdmEnumName*>(param);
    MdmFindOut found;
    // Type 19 is the enumerated type, whose value is read and written as four bytes. A result of 0
    // may mean a missing property, another type or a value that has no name.
    if (!rec || !FindProperty(rec->object, rec->name, found) || found.type != 19 || !found.data)
        return 0;
    uint32_t value;
    std::memcpy(&value, found.data, sizeof value);
    return reinterpret_cast<MRESULT>(MetadataOps::EnumName(found.names, found.extra, value));
}

MRESULT CMetadata::OnObjSetEnumName(void* param)
{
    auto* rec = static_cast<MSGS_MdmEnumName*>(param);
    MdmFindOut found;
    if (!rec || !FindProperty(rec->object, rec->name, found) || found.type != 19 || !found.data)
        return 0;
    // A name that the list does not hold leaves the value as it is.
    uint32_t value;
    // Without a values table the value is the name's place counted from 0, so the third name gives
    // 2. With a table of 10, 20, -1 the second name gives 20 and the third is refused.
    if (!MetadataOps::EnumValue(found.names, found.extra, rec->valueName, &value))
        return 0;
    std::memcpy(found.data, &value, sizeof value);
    MetadataOps::NotifyChanged(rec->object, found.data);
    return 1;
}
