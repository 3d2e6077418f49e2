// The metadata manager: every property of an object written as lines "name=value" (MDM_SAVE_STR)
// and read back from such text (MDM_LOAD_STR). Both work on the expanded list of properties
// without the hidden ones, so a composite's line is followed by its fields' lines.

#include "fwkc/data/CMetadata.h"

#include "fwkc/data/MetadataLines.h"
#include "fwkc/data/MetadataTypes.h"
#include "fwkc/object/Ref.h"
#include "fwkc/sdk/IArray.h"
#include "fwkc/sdk/IStr.h"
#include "fwkc/text/WideText.h"

#include <cwchar>
#include <string>

namespace {

// What a typed datum's data field holds for a property: the held pointer for the types whose
// value is a string or an array, the property's address for every other type.
void* DatumData(const MdmGathered& g)
{
    if (g.data && MetadataTypes::HoldsPointer(g.type))
        return *static_cast<void**>(g.data);
    return g.data;
}

// A line can be found again only by its name: unnamed records (the elements of a point array,
// which their array's own line carries) get no line.
bool HasLine(const MdmGathered& g)
{
    return g.name && *g.name && g.data && MetadataTypes::Saved(g.type);
}

// Reads the value at the scan position into the property; true when it was read.
bool ReadLine(IStr* text, const MdmGathered& g)
{
    // The saved form of a bit is "yes" or "no", whatever names the property carries.
    static const wchar_t kBitNames[] = L"no\0yes\0";
    MSGS_StrDatum datum { static_cast<int32_t>(g.type), DatumData(g), g.names, g.extra };
    switch (g.type) {
    case 23:
        datum.names = kBitNames;
        break;
    case 50:
    case 51:
        // A property without a string gets one to read into.
        if (!datum.data) {
            IStr* made = MakeStr();
            if (!made)
                return false;
            *static_cast<IStr**>(g.data) = made;
            datum.data = made;
        }
        break;
    case 55:
        datum.extra = MetadataTypes::WideTextCapacity(g.extra);
        break;
    case 205:
    case 206:
        // The array's size decides how many points are read: none is nothing to read.
        if (!datum.data || !static_cast<IMObject*>(datum.data)->Msg(ARY_COUNT, nullptr))
            return true;
        break;
    default:
        break;
    }
    return text->Msg(STR_TEXT2DATA, &datum) != 0;
}

// Calls visit, in order, for every gathered record of the array that has a line.
template <class Visit> void ForEachLine(IMObject* records, Visit visit)
{
    auto count = static_cast<size_t>(records->Msg(ARY_COUNT, nullptr));
    const auto* gathered
        = reinterpret_cast<const MdmGathered*>(records->Msg(ARY_DATA_PTR, nullptr));
    for (size_t i = 0; gathered && i < count; ++i)
        if (HasLine(gathered[i]))
            visit(gathered[i]);
}

} // namespace

IMObject* CMetadata::GatherForText(IMObject* obj)
{
    MSGS_MdmMetaData gather { obj, 1, 0, 0, 0 };
    return reinterpret_cast<IMObject*>(Msg(MDM_META_DATA, &gather));
}

MRESULT CMetadata::OnSaveStr(void* param)
{
    auto* rec = static_cast<MSGS_MdmStr*>(param);
    if (!rec || !rec->object || !rec->text)
        return 0;
    Ref<IMObject> records(GatherForText(rec->object));
    if (!records)
        return 0;
    ForEachLine(records.get(), [rec](const MdmGathered& g) {
        rec->text->Msg(STR_APPEND_W, const_cast<wchar_t*>(g.name));
        rec->text->Msg(STR_APPEND_W, const_cast<wchar_t*>(L"="));
        if (g.type == 55) {
            // Quoted, as loading reads it: a text of the buffer type with a line end or a
            // leading blank would not come back otherwise.
            rec->text->Msg(STR_FMT_Q_TEXT, g.data);
        } else {
            MSGS_StrDatum datum { static_cast<int32_t>(g.type), DatumData(g), g.names, g.extra };
            rec->text->Msg(STR_DATA2TEXT, &datum);
        }
        rec->text->Msg(STR_APPEND_EOL, nullptr);
    });
    return 1;
}

MRESULT CMetadata::OnLoadStr(void* param)
{
    auto* rec = static_cast<MSGS_MdmStr*>(param);
    if (!rec || !rec->object || !rec->text)
        return 0;
    Ref<IMObject> records(GatherForText(rec->object));
    if (!records)
        return 0;
    // Saving writes the lines in the order of the list, so the nth property of a name (the
    // fields of two composites of one type share their names) reads the nth line of that name.
    MetadataLines lines(rec->text);
    bool all = true;
    ForEachLine(records.get(), [&](const MdmGathered& g) {
        if (!MetadataTypes::Loaded(g.type))
            return;
        if (!lines.Next(g.name) || !ReadLine(rec->text, g))
            all = false;
        // A string property may be the loaded text itself.
        if (DatumData(g) == static_cast<void*>(rec->text))
            lines.Changed();
    });
    return all ? 1 : 0;
}
