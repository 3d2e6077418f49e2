// The metadata manager: gathering an object's properties into a list (MDM_META_DATA), with the
// properties of its attribute children and composite values expanded into their fields.

#include "fwkc/data/CMetadata.h"

#include "fwkc/data/MetadataTypes.h"
#include "fwkc/object/Ref.h"
#include "fwkc/sdk/IArray.h"
#include "fwkc/sdk/IDbObject.h"

MRESULT CMetadata::OnMetaData(void* param)
{
    auto* rec = static_cast<MSGS_MdmMetaData*>(param);
    if (!rec || !rec->object)
        return 0;
    Ref<IArray> records(MakeArray(sizeof(MdmGathered), 64, 8));
    if (!records)
        return 0;
    // A provider may gather another object while it reports; its flag is put back afterwards.
    uint8_t outerHidden = m_includeHidden;
    m_includeHidden = rec->includeHidden;

    MSGS_MdmContext context { records.get(), rec->expand ? 1u : 0u, 0, 0, rec->object,
        MDM_META_DATA, 0 };
    MSGS_MdmEnumData enumData { &context, this };
    if (!rec->skipOwn) {
        MRESULT answered = 0;
        if (rec->queryFirst)
            answered = rec->object->Msg(MDM_META_DATA_QUERY, &enumData);
        if (!answered)
            rec->object->Msg(MDM_ENUM_DATA, &enumData);
    }
    if (!rec->object->Msg(MDM_HAS_DATA, nullptr))
        GatherChildren(rec->object, context);

    m_includeHidden = outerHidden;
    return reinterpret_cast<MRESULT>(records.leak());
}

void CMetadata::GatherChildren(IMObject* obj, MSGS_MdmContext& context)
{
    // The children's properties count as added by the manager to the object's own.
    auto* end = reinterpret_cast<IMObject*>(obj->Msg(DBOBJECT_GET_SL, nullptr));
    auto* child = reinterpret_cast<IMObject*>(obj->Msg(DBOBJECT_FIRST_SL, nullptr));
    uintptr_t outerParent = context.parent;
    context.parent = reinterpret_cast<uintptr_t>(obj);
    MSGS_MdmEnumData enumData { &context, this };
    while (child && child != end) {
        if (child->Msg(DBOBJECT_GET_ATR_KIND, nullptr))
            child->Msg(MDM_ENUM_DATA, &enumData);
        child = reinterpret_cast<IMObject*>(child->Msg(DBOBJECT_NEXT_MAIN, nullptr));
    }
    context.parent = outerParent;
}

MRESULT CMetadata::OnMetaDataCb(void* param)
{
    auto* rec = static_cast<MSGS_MdmRecord*>(param);
    MSGS_MdmContext* context = rec ? rec->context : nullptr;
    if (!context || !context->records)
        return 0;
    if ((rec->flags & MDM_FLAG_HIDDEN) && !m_includeHidden)
        return 0;
    MdmGathered gathered { rec->name, rec->data, rec->type, rec->names, rec->extra, context->depth,
        rec->label, rec->flags | (context->parent ? MDM_FLAG_ADDED : 0u) };
    MSGS_AryAppend append { &gathered, 1 };
    static_cast<IMObject*>(context->records)->Msg(ARY_APPEND, &append);

    if (context->expand) {
        // The composite's fields follow it, one level deeper.
        ++context->depth;
        MSGS_MdmExpand expand { rec->data, rec->type, context, rec->flags, this };
        Msg(MDM_META_DATA_EXPAND, &expand);
        --context->depth;
    }
    return 0;
}

namespace {

// Types 205 and 206: one unnamed point record per element of the array the property holds.
void ReportPoints(const MSGS_MdmExpand& rec, uint32_t pointType, uint32_t elementSize)
{
    auto* points = *static_cast<IMObject**>(rec.data);
    if (!points)
        return;
    // Only the elements that the array's bytes really hold are reported.
    auto count = static_cast<uint64_t>(points->Msg(ARY_COUNT, nullptr));
    auto bytes = static_cast<uint64_t>(points->Msg(ARY_BYTE_SIZE, nullptr));
    if (count > bytes / elementSize)
        count = bytes / elementSize;
    auto* base = reinterpret_cast<unsigned char*>(points->Msg(ARY_DATA_PTR, nullptr));
    for (uint64_t i = 0; base && i < count; ++i) {
        MSGS_MdmRecord field { rec.context, L"", base + i * elementSize, pointType, nullptr, 0,
            nullptr, rec.flags };
        rec.target->Msg(MDM_ENUM_METADATA_CB, &field);
    }
}

} // namespace

MRESULT CMetadata::OnMetaDataExpand(void* param)
{
    auto* rec = static_cast<MSGS_MdmExpand*>(param);
    if (!rec || !rec->data || !rec->target)
        return 0;
    if (rec->type == 205 || rec->type == 206) {
        ReportPoints(*rec, rec->type == 205 ? 40 : 41, rec->type == 205 ? 16 : 24);
        return 0;
    }
    size_t count = 0;
    const MetadataTypes::Field* fields = MetadataTypes::Fields(rec->type, &count);
    auto* base = static_cast<unsigned char*>(rec->data);
    for (size_t i = 0; i < count; ++i) {
        const MetadataTypes::Field& f = fields[i];
        MSGS_MdmRecord field { rec->context, f.name, base + f.offset, f.type, f.names,
            reinterpret_cast<uintptr_t>(f.values), f.label, f.ownFlags ? 0u : rec->flags };
        rec->target->Msg(MDM_ENUM_METADATA_CB, &field);
    }
    return 0;
}
