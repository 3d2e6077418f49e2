// The extension manager as start-up makes it: slot numbers, the one-shot values, loading
// libraries, and finding, notifying and commanding the extension objects.

#include "tests/fwkc/system/CSystemMacFixture.h"

#include "fwkc/object/CDbObject.h"
#include "fwkc/sdk/IXPMgr.h"

#include <dlfcn.h>

namespace {

// An extension object hung into the list "XP Plug-Ins" with its slot number as id. It records
// what it receives, answers XP_CMD for one command, and scribbles on the record it is given.
class TestExtension : public CDbObject {
public:
    // The parent list is read from its slot here, so the system must already be started. `log` is
    // borrowed and has to outlive the object, whose destructor still writes to it.
    TestExtension(unsigned int slot, uint32_t takes, std::vector<std::string>* log)
        : CDbObject(GPObj(GP_LIST_XP_PLUGINS), slot)
        , m_name("x" + std::to_string(slot))
        , m_takes(takes)
        , m_log(log)
    {
    }
    ~TestExtension() override { m_log->push_back(m_name + " gone"); }

    MRESULT Msg(unsigned int msg, void* param) override
    {
        switch (msg) {
        case OBJ_TYPE_CODE:
            return 0x10002;
        case XP_CMD: {
            auto* cmd = static_cast<MSGS_XPCmd*>(param);
            m_log->push_back(m_name + " cmd " + std::to_string(cmd->command) + ","
                + std::to_string(cmd->argument));
            // Compared before the command is overwritten. The overwrite shows up sharing: if the
            // caller's own record were passed along, the next extension would see 0xDEAD in place
            // of its command.
            bool taken = cmd->command == m_takes;
            cmd->command = 0xDEAD;
            return taken ? 1 : 0;
        }
        // A message number of the test's own. XP_NOTIFY_ALL takes the number as its parameter, and
        // the extensions receive it with parameter 0.
        case 0x4242:
            m_log->push_back(m_name + " notice " + std::to_string(ParamValue(param)));
            return 0;
        default:
            return CDbObject::Msg(msg, param);
        }
    }

private:
    std::string m_name;
    uint32_t m_takes;
    std::vector<std::string>* m_log;
};

// Keeps the log lines that reach slot 28.
class LogLines : public IMObject {
public:
    MRESULT Msg(unsigned int msg, void* param) override
    {
        if (msg == LOG_W) {
            auto* rec = static_cast<MSGS_LogW*>(param);
            // The two texts are joined, so the tests check the whole line and not where it was
            // split. Both must be non-null.
            lines.push_back(std::wstring(rec->text1) + rec->text2);
        }
        return 0;
    }
    std::vector<std::wstring> lines;
};

class CXPMgrTest : public SystemTest {
protected:
    // Both helpers go through the slot, so they reach whichever manager is there at the time, and
    // answer 0 once it is empty.
    MRESULT Xp(unsigned int msg, uintptr_t value = 0)
    {
        return GPSend(GP_XP_MGR, msg, MsgParam(value));
    }
    MRESULT XpRec(unsigned int msg, void* rec) { return GPSend(GP_XP_MGR, msg, rec); }
};

} // namespace

TEST_F(CXPMgrTest, StartUpPutsTheManagerInSlot7)
{
    ASSERT_NE(GPObj(GP_XP_MGR), nullptr);
    // The answer is a pointer to wide text, carried as a number. The text is compared with a fixed
    // literal, so it must not follow the day of compilation.
    EXPECT_EQ(
        std::wstring(reinterpret_cast<const wchar_t*>(Xp(XP_GET_BUILD_DATE))), L"Mar 12 2017");
    EXPECT_NE(reinterpret_cast<const wchar_t*>(Xp(XP_GET_COPYRIGHT))[0], 0);
    EXPECT_EQ(Xp(0x6200), 0);
    EXPECT_EQ(Xp(0x620d), 0);
}

// Small ids such as 0 and 5 are their own slots. Others take the next free slot from 16 on when
// first asked for: 0x1234 gets 16, 0x5678 gets 17, then id 16 gets 18, and repeated asks give the
// same answers.
TEST_F(CXPMgrTest, SlotsAreHandedOutInTheOrderIdsAreFirstAskedFor)
{
    struct Ask {
        uint32_t id;
        MRESULT slot;
    };
    // Id 16 is an id like any other: it keeps the slot it was given.
    const Ask asks[] = { { 5, 5 }, { 0, 0 }, { 0x1234, 16 }, { 0x5678, 17 }, { 0x1234, 16 },
        { 16, 18 }, { 0x9999, 19 }, { 16, 18 }, { 0xFFFFFFFF, 20 }, { 0x5678, 17 } };
    for (const Ask& a : asks)
        EXPECT_EQ(Xp(XP_GET_SLOT_NR, a.id), a.slot) << std::hex << a.id;
}

// Slots 16 to 255 make 240. Ids 1000 to 1239 fill them, the last at 16 + 239 = 255. A full table
// refuses new ids but still answers for known ones and for small ids such as 7.
TEST_F(CXPMgrTest, WhenAll240SlotsAreTakenANewIdGetsMinusOne)
{
    for (uint32_t k = 0; k < 240; ++k)
        ASSERT_EQ(Xp(XP_GET_SLOT_NR, 1000 + k), static_cast<MRESULT>(16 + k));
    EXPECT_EQ(Xp(XP_GET_SLOT_NR, 5000), XP_NO_SLOT);
    // The low 32 bits must read as -1 too, for callers that keep the answer in an int.
    EXPECT_EQ(static_cast<int32_t>(Xp(XP_GET_SLOT_NR, 5000)), -1);
    EXPECT_EQ(Xp(XP_GET_SLOT_NR, 1239), 255);
    EXPECT_EQ(Xp(XP_GET_SLOT_NR, 7), 7);
}

TEST_F(CXPMgrTest, ValuesAreTakenOnceAndBothTakenIsAskedOnce)
{
    // The value needs more than 32 bits, so a manager that narrowed it would fail here.
    Xp(XP_PUT_VALUE1, 0x123456789AULL);
    EXPECT_EQ(Xp(XP_TAKE_VALUE1), static_cast<MRESULT>(0x123456789AULL));
    EXPECT_EQ(Xp(XP_TAKE_VALUE1), 0);
    EXPECT_EQ(Xp(XP_BOTH_TAKEN), 0) << "value 2 was not taken";
    EXPECT_EQ(Xp(XP_TAKE_VALUE2), 0);
    EXPECT_EQ(Xp(XP_BOTH_TAKEN), 0) << "the last ask cleared value 1's mark";

    Xp(XP_PUT_VALUE2, 7);
    // Value 1 is empty by now, yet taking it still sets its mark. What counts is the ask and not
    // whether there was a value, so both are marked taken below.
    Xp(XP_TAKE_VALUE1);
    EXPECT_EQ(Xp(XP_TAKE_VALUE2), 7);
    EXPECT_EQ(Xp(XP_BOTH_TAKEN), 1);
    EXPECT_EQ(Xp(XP_BOTH_TAKEN), 0);
}

// Commands go round in list order until one extension answers non-zero. For 21, x3 declines and
// x16 takes it; for 20, x3 takes it and x16 is not asked; for 22, both are asked and the answer is
// 0.
TEST_F(CXPMgrTest, ExtensionObjectsAreFoundNotifiedCommandedAndReleasedWithTheManager)
{
    std::vector<std::string> log;
    // The list owns them.
    auto* x3 = new TestExtension(3, 20, &log);
    auto* x16 = new TestExtension(16, 21, &log);

    EXPECT_EQ(Xp(XP_GET_XP, 3), reinterpret_cast<MRESULT>(x3));
    EXPECT_EQ(Xp(XP_GET_XP, 16), reinterpret_cast<MRESULT>(x16));
    EXPECT_EQ(Xp(XP_GET_XP, 4), 0);

    Xp(XP_NOTIFY_ALL, 0x4242);
    MSGS_XPCmd second { 21, 9 };
    EXPECT_EQ(XpRec(XP_CMD, &second), 1);
    EXPECT_EQ(second.command, 21u) << "each extension gets a copy";
    MSGS_XPCmd first { 20, 8 };
    EXPECT_EQ(XpRec(XP_CMD, &first), 1);
    MSGS_XPCmd nobody { 22, 0 };
    EXPECT_EQ(XpRec(XP_CMD, &nobody), 0);

    const std::vector<std::string> expected = {
        "x3 notice 0",
        "x16 notice 0",
        "x3 cmd 21,9",
        "x16 cmd 21,9",
        "x3 cmd 20,8",
        "x3 cmd 22,0",
        "x16 cmd 22,0",
    };
    EXPECT_EQ(log, expected);

    log.clear();
    IMObject* mgr = GPObj(GP_XP_MGR);
    // The slot is emptied first, so nothing can reach the manager through it while it is being
    // destroyed.
    ClearSlot(GP_XP_MGR);
    mgr->Release();
    EXPECT_EQ(log, (std::vector<std::string> { "x3 gone", "x16 gone" }));
    // The released extensions must also have left the list, or a later search would find a dead
    // object.
    EXPECT_EQ(GPSend(GP_LIST_XP_PLUGINS, DBOBJECT_FIND_CHILD_ID, MsgParam(3)), 0);
    EXPECT_EQ(XpRec(XP_CMD, &nobody), 0) << "no manager: nobody answers";
}

TEST_F(CXPMgrTest, ACommandWithNoExtensionsIsNotHandled)
{
    MSGS_XPCmd cmd { 1, 2 };
    EXPECT_EQ(XpRec(XP_CMD, &cmd), 0);
}

TEST_F(CXPMgrTest, LoadsFileEntriesAndUnloadsThemWhenItGoes)
{
    LogLines logged;
    IMObject* logMgr = SwapSlot(GP_LOG_MGR, &logged);
    std::wstring lib = WideName(FWK_PLUGIN_OK);
    // A folder entry is passed over before anything is logged, even though its path names a
    // loadable library.
    MSGS_SysScanEntry folder { lib.c_str(), SCAN_DIR_BEGIN, 0 };
    EXPECT_EQ(XpRec(XP_LOAD, &folder), 0);
    EXPECT_TRUE(logged.lines.empty());

    std::wstring missing = tmp.wfile("missing.so");
    MSGS_SysScanEntry bad { missing.c_str(), SCAN_FILE, 0 };
    EXPECT_EQ(XpRec(XP_LOAD, &bad), 0);
    MSGS_SysScanEntry good { lib.c_str(), SCAN_FILE, 1 };
    EXPECT_NE(XpRec(XP_LOAD, &good), 0);
    EXPECT_NE(GPObj(4000), nullptr) << "initXP ran with the table";
    // The library stored the address of one of its functions here. It is no object and goes stale
    // once the library is unloaded, so it is removed before shutdown.
    ClearSlot(4000);
    // `logged` is a local object, so the real log manager goes back before the system is stopped.
    SetSlot(GP_LOG_MGR, logMgr);
    // Further lines may come between the two, so only the first and last are compared.
    ASSERT_GE(logged.lines.size(), 2u);
    EXPECT_EQ(logged.lines.front(), L"Loading .xp file: " + missing);
    EXPECT_EQ(logged.lines.back(), L"Loading .xp file: " + lib);

    StopSystem();
    // Still loaded, dlopen with RTLD_NOLOAD would answer a handle.
    void* still = dlopen(FWK_PLUGIN_OK, RTLD_NOW | RTLD_NOLOAD);
    // A handle from RTLD_NOLOAD counts as another reference, so it is closed again if the check
    // fails.
    EXPECT_EQ(still, nullptr) << "the library was unloaded at shutdown";
    if (still)
        dlclose(still);
}
