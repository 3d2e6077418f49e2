// Extension libraries and network identity.

#include "tests/fwkc/system/CSystemMacFixture.h"

#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr unsigned int PLUGIN_SLOT = 4000; // the slot the test library's initXP marks

// Keeps the log lines that reach slot 28.
class LogRecorder : public IMObject {
public:
    // Answers 0 to every id but keeps only LOG_W records. The two texts are joined into a copy, so
    // a line can be checked after the sender's record has gone; both pointers must be non-null.
    MRESULT Msg(unsigned int msg, void* param) override
    {
        if (msg == LOG_W) {
            auto* rec = static_cast<MSGS_LogW*>(param);
            lines.push_back(std::wstring(rec->text1) + rec->text2);
        }
        return 0;
    }
    std::vector<std::wstring> lines;
};

struct LibCase {
    const char* name;
    std::string path;
    bool loads;
    bool initRuns;
    const wchar_t* logged; // expected in the log line after the fixed text; null: no line
};

// The case as test output names it.
void PrintTo(const LibCase& c, std::ostream* os)
{
    *os << c.name;
}

class CSystemMacLib : public SystemTest, public ::testing::WithParamInterface<LibCase> { };

TEST_P(CSystemMacLib, LoadsOnlyALibraryWhoseInitXPAccepts)
{
    const LibCase& c = GetParam();
    LogRecorder log;
    // The recorder is a local object, so the old log manager goes back into its slot before the
    // first check. An ASSERT that returned early would otherwise leave the slot pointing at a dead
    // object.
    IMObject* logMgr = SwapSlot(GP_LOG_MGR, &log);
    std::wstring path = WideName(c.path);
    MRESULT handle = Send(SYSTEM_LOAD_LIB, path.c_str());
    SetSlot(GP_LOG_MGR, logMgr);

    EXPECT_EQ(handle != 0, c.loads);
    // A refusing initXP has still run: the slot is marked although the handle is 0, which is how
    // refusal differs from a missing initXP.
    EXPECT_EQ(GPObj(PLUGIN_SLOT) != nullptr, c.initRuns);
    if (c.logged) {
        ASSERT_EQ(log.lines.size(), 1u);
        const std::wstring fixed = L"CSystemMac: LoadLib: operation failed, msg: ";
        EXPECT_EQ(log.lines[0].substr(0, fixed.size()), fixed);
        EXPECT_NE(log.lines[0].find(c.logged), std::wstring::npos)
            << NarrowName(log.lines[0].c_str());
    } else {
        EXPECT_TRUE(log.lines.empty());
    }
    // Sent for the failed cases too, so unloading a handle of 0 must also answer 0.
    EXPECT_EQ(Send(SYSTEM_UNLOAD_LIB, reinterpret_cast<void*>(handle)), 0);
}

INSTANTIATE_TEST_SUITE_P(Libraries, CSystemMacLib,
    ::testing::Values(LibCase { "InitXPAccepts", FWK_PLUGIN_OK, true, true, nullptr },
        LibCase { "InitXPRefuses", FWK_PLUGIN_REFUSE, false, true, L"initXP" },
        LibCase { "NoInitXP", FWK_PLUGIN_NOINIT, false, false, L"initXP" },
        LibCase { "Missing", "/nonexistent/lib.so", false, false, L"/nonexistent/lib.so" },
        LibCase { "NotASharedObject", FWK_SYSPROBE, false, false, nullptr }),
    [](const ::testing::TestParamInfo<LibCase>& info) { return std::string(info.param.name); });

using CSystemMacNet = SystemTest;

TEST_F(CSystemMacNet, LibraryTypeIsComparedWithoutLetterCase)
{
    // The link leads to the same library that the accepting case loads, so this load differs from
    // that one in the name and the letter case of its ending.
    fs::create_symlink(FWK_PLUGIN_OK, tmp.file("PLUGIN.SO"));
    MRESULT handle = Send(SYSTEM_LOAD_LIB, tmp.wfile("PLUGIN.SO").c_str());
    EXPECT_NE(handle, 0);
    Send(SYSTEM_UNLOAD_LIB, reinterpret_cast<void*>(handle));
}

TEST_F(CSystemMacNet, AddressesAreNeverTheLoopbackAndAMissingMacLeavesTheBuffer)
{
    EXPECT_NE(static_cast<uint32_t>(Send(SYSTEM_GET_LOCAL_IP_ADR)), 0x7f000001u);
    uint8_t mac[6] = { 1, 2, 3, 4, 5, 6 };
    // The message takes the address of a pointer to the six bytes, not of the bytes. With no
    // address found, the first and last byte must still add up to 1 + 6 = 7; otherwise at least
    // one byte must be non-zero.
    uint8_t* buffer = mac;
    MRESULT found = Send(SYSTEM_GET_MAC_ADR, &buffer);
    if (!found)
        EXPECT_EQ(mac[0] + mac[5], 7);
    else
        EXPECT_NE(mac[0] | mac[1] | mac[2] | mac[3] | mac[4] | mac[5], 0);
}

} // namespace
