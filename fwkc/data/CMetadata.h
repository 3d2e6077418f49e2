#pragma once
// CMetadata: the metadata manager in gp slot 32. Everything rests on one question to a provider,
// MDM_ENUM_DATA, whose answers come back as MDM_ENUM_METADATA_CB and are routed by the purpose in
// the enumeration context: gathered into a list (CMetadataGather.cpp), matched by name
// (CMetadataFind.cpp) or exported as text (CMetadataExport.cpp). Saved text and loading it back
// are in CMetadataText.cpp, imported text in CMetadataImport.cpp. The manager also keeps six
// client-information strings (CMetadata.cpp).

#include "fwkc/sdk/IMetadata.h"

#include <cstdint>

class IStr;

class CMetadata : public IMetadata {
public:
    CMetadata();
    ~CMetadata() override;
    MRESULT Msg(unsigned int msg, void* param) override;

private:
    // Client information (CMetadata.cpp).
    void LoadClientInfo();
    MRESULT OnSetClientInfo(void* param);
    MRESULT OnClientInfo(unsigned int n);
    MRESULT OnEnumMetadataCb(void* param);

    // Gathering and composite fields (CMetadataGather.cpp).
    MRESULT OnMetaData(void* param);
    MRESULT OnMetaDataCb(void* param);
    MRESULT OnMetaDataExpand(void* param);
    // Sends MDM_ENUM_DATA {context, this} to every child of obj with an attribute kind.
    void GatherChildren(IMObject* obj, MSGS_MdmContext& context);

    // Finding one property, get and set, enumerated names (CMetadataFind.cpp).
    MRESULT OnObjFindCb(void* param);
    MRESULT OnObjGetData(void* param);
    MRESULT OnObjSetData(void* param);
    MRESULT OnObjGetEnumName(void* param);
    MRESULT OnObjSetEnumName(void* param);
    // Asks obj for its properties and keeps the last one named name in out; false when none.
    bool FindProperty(IMObject* obj, const wchar_t* name, MdmFindOut& out);

    // Import and export (CMetadataImport.cpp, CMetadataExport.cpp).
    MRESULT OnObjImport(void* param);
    MRESULT OnObjExport(void* param);
    MRESULT OnObjExportCb(void* param);

    // Saved text (CMetadataText.cpp).
    MRESULT OnSaveStr(void* param);
    MRESULT OnLoadStr(void* param);
    // A new array of obj's properties, expanded, hidden ones left out (null when none could be made).
    IMObject* GatherForText(IMObject* obj);

    IStr* m_info[6] = {};         // client information 1 to 6
    uint8_t m_includeHidden = 0;  // of the gathering that runs
};

// Helpers shared by the handlers.
namespace MetadataOps {

// Tells obj that the value at data changed: SESSION_ENT_DATA_CHANGED, then DBOBJECT_SET_BIT8.
void NotifyChanged(IMObject* obj, void* data);
// One log line of two texts (LOG_W to the system object).
void Log(const wchar_t* text1, const wchar_t* text2);
// The value of a type 19 property named by valueName: false when the list does not hold the
// name or the values table has no entry for it.
bool EnumValue(const wchar_t* names, uintptr_t values, const wchar_t* valueName, uint32_t* value);
// The name of a type 19 value, or null.
const wchar_t* EnumName(const wchar_t* names, uintptr_t values, uint32_t value);

} // namespace MetadataOps
