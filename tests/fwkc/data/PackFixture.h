#pragma once
// Packs and resources under test: a system double that also keeps the log lines it is sent,
// a real services toolbox and a pack manager; packs are written with the pack writer and
// registered from memory blocks the fixture keeps alive.

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IArray.h"
#include "fwkc/sdk/IPackMgr.h"
#include "fwkc/sdk/IServices.h"
#include "fwkc/system/CSystemMac.h"
#include "tests/support/GPFixture.h"
#include "tests/support/SystemDouble.h"
#include "tools/packwriter/PackWriter.h"

#include <deque>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// Keeps each LOG_W line as one text.
class LoggingSystemDouble : public SystemDouble {
public:
    MRESULT Msg(unsigned int msg, void* param) override
    {
        if (msg == LOG_W) {
            auto* rec = static_cast<const MSGS_LogW*>(param);
            logLines.push_back(
                std::wstring(rec->text1 ? rec->text1 : L"") + (rec->text2 ? rec->text2 : L""));
        }
        return SystemDouble::Msg(msg, param);
    }
    std::vector<std::wstring> logLines;
};

// An item of a pack written for a test: name, data, deflated when that is smaller.
inline packw::Item PackItem(const std::string& name, const std::string& data, bool deflate = false)
{
    packw::Item item;
    item.name = name;
    item.data = data;
    item.deflate = deflate;
    return item;
}

class PackTest : public GPFixture {
protected:
    void SetUp() override
    {
        GPFixture::SetUp();
        SetSlot(GP_SYSTEM, &sys);
        services.reset(MakeServices());
        packs.reset(MakePackMgr());
    }

    void TearDown() override
    {
        packs.reset();
        services.reset();
        EXPECT_EQ(sys.LiveBlocks(), 0u) << "blocks of the system object left behind";
        GPFixture::TearDown();
    }

    MRESULT Send(unsigned int msg, const void* param = nullptr)
    {
        return packs->Msg(msg, const_cast<void*>(param));
    }

    // Registers a pack from memory (the fixture keeps the bytes) and returns its handle.
    const unsigned char* AddMemPack(const std::vector<packw::Item>& items)
    {
        blocks.push_back(packw::BuildPack(items));
        const std::string& b = blocks.back();
        MSGS_PbLoadMem rec { reinterpret_cast<const unsigned char*>(b.data()),
            static_cast<uint32_t>(b.size()) };
        EXPECT_EQ(Send(PB_LOAD_MEM, &rec), 1);
        return rec.block + 4;
    }

    uint32_t PackCount()
    {
        auto* list = reinterpret_cast<IArray*>(Send(PB_GET_LIST));
        return static_cast<uint32_t>(list->Msg(ARY_COUNT, nullptr));
    }

    // The item's content found in a pack, or "<none>".
    std::string FindItem(const unsigned char* pack, const wchar_t* name, uint32_t* size = nullptr)
    {
        uint32_t n = 77;
        MSGS_PbFindItem rec { pack, name, &n };
        auto* data = reinterpret_cast<const char*>(Send(PB_FIND_ITEM, &rec));
        if (size)
            *size = n;
        return data ? std::string(data, n) : "<none>";
    }

    LoggingSystemDouble sys;
    Ref<IServices> services;
    Ref<IPackMgr> packs;
    std::deque<std::string> blocks;
};
