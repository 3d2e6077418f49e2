#pragma once
// The metadata manager under test: a real services toolbox (names are compared and scanned with
// it), a system double that keeps the log lines, and a small provider object that reports a list
// of properties the way the session manager does.

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IMetadata.h"
#include "fwkc/sdk/IServices.h"
#include "fwkc/sdk/ISessionEntData.h"
#include "fwkc/sdk/IStr.h"
#include "tests/fwkc/data/PackFixture.h"
#include "tests/support/GPFixture.h"
#include "tests/support/RecordingObject.h"
#include "tests/support/StrTexts.h"

#include <string>
#include <vector>

// Answers MDM_HAS_DATA with hasData and MDM_ENUM_DATA by sending the target one record per
// property, in order; records every message it receives.
class PropertyProvider : public RecordingObject {
public:
    struct Property {
        const wchar_t* name;
        void* data;
        uint32_t type;
        const wchar_t* names = nullptr;
        uintptr_t extra = 0;
        uint32_t flags = 0;
    };

    MRESULT Msg(unsigned int msg, void* param) override
    {
        MRESULT result = RecordingObject::Msg(msg, param);
        if (msg == MDM_HAS_DATA)
            return hasData;
        if (msg == MDM_ENUM_DATA) {
            auto* rec = static_cast<MSGS_MdmEnumData*>(param);
            for (const Property& p : properties) {
                MSGS_MdmRecord record { rec->context, p.name, p.data, p.type, p.names, p.extra,
                    nullptr, p.flags };
                rec->target->Msg(MDM_ENUM_METADATA_CB, &record);
            }
            return 0;
        }
        return result;
    }

    void Add(const wchar_t* name, void* data, uint32_t type, const wchar_t* names = nullptr,
        uintptr_t extra = 0, uint32_t flags = 0)
    {
        properties.push_back(Property { name, data, type, names, extra, flags });
    }

    // The values that SESSION_ENT_DATA_CHANGED reported, in order.
    std::vector<void*> ChangedValues() const
    {
        std::vector<void*> values;
        for (const Call& c : calls)
            if (c.msg == SESSION_ENT_DATA_CHANGED)
                values.push_back(c.param);
        return values;
    }

    std::vector<Property> properties;
    MRESULT hasData = 1;
};

// Keeps what an export sends: name, text (null kept apart from empty) and type.
class ExportReceiver : public RecordingObject {
public:
    struct Item {
        std::wstring name;
        bool hasText;
        std::wstring text;
        uint32_t type;
    };

    MRESULT Msg(unsigned int msg, void* param) override
    {
        if (msg == MDM_OBJ_EXPORT_ITEM) {
            auto* rec = static_cast<MSGS_MdmExportItem*>(param);
            items.push_back(Item { rec->name ? rec->name : L"", rec->text != nullptr,
                rec->text ? rec->text : L"", rec->type });
        }
        return RecordingObject::Msg(msg, param);
    }

    const Item* Find(const std::wstring& name) const
    {
        for (const Item& item : items)
            if (item.name == name)
                return &item;
        return nullptr;
    }

    std::vector<Item> items;
};

class MetadataTest : public GPFixture {
protected:
    void SetUp() override
    {
        GPFixture::SetUp();
        SetSlot(GP_SYSTEM, &sys);
        services.reset(MakeServices());
        mdm.reset(MakeMetadataMgr());
    }

    void TearDown() override
    {
        mdm.reset();
        services.reset();
        GPFixture::TearDown();
    }

    MRESULT Send(unsigned int msg, const void* param)
    {
        return mdm->Msg(msg, const_cast<void*>(param));
    }

    MRESULT Import(const wchar_t* name, const wchar_t* text)
    {
        MSGS_MdmImport rec { &provider, name, text };
        return Send(MDM_OBJ_IMPORT, &rec);
    }

    LoggingSystemDouble sys;
    Ref<IServices> services;
    Ref<IMetadata> mdm;
    PropertyProvider provider;
};
