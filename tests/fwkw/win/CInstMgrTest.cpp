// The installation-instance data as the metadata manager sees it: sixteen properties in a fixed
// order that are listed, found and saved like any provider's, with the application's version and
// date; and the e-mail account stub, which has nothing to answer without an account service.

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/IArray.h"
#include "fwkc/sdk/IMetadata.h"
#include "fwkw/sdk/IEMAcct.h"
#include "fwkw/sdk/IInstMgr.h"
#include "fwkw/sdk/ISessionMgr.h"
#include "tests/fwkc/system/CSystemMacFixture.h"
#include "tests/support/AppDouble.h"

#include <sstream>

namespace {

class InstMgrTest : public SystemTest {
protected:
    void TearDown() override
    {
        for (unsigned int slot : { GP_INST_MGR, GP_EMAIL_ACCT }) {
            if (IMObject* obj = GPObj(slot)) {
                ClearSlot(slot);
                obj->Release();
            }
        }
        ClearSlot(GP_APP);
        SystemTest::TearDown();
    }

    // The provider's lines as the metadata manager saves them: name and value text.
    static std::vector<std::pair<std::wstring, std::wstring>> Saved(IMObject* provider)
    {
        Ref<IStr> text(MakeStr());
        MSGS_MdmStr save { provider, text.get() };
        EXPECT_EQ(GPSend(GP_METADATA_MGR, MDM_SAVE_STR, &save), 1);
        std::wistringstream in(reinterpret_cast<const wchar_t*>(text->Msg(STR_GET_TEXT_W, nullptr)));
        std::vector<std::pair<std::wstring, std::wstring>> lines;
        for (std::wstring line; std::getline(in, line);) {
            if (!line.empty() && line.back() == L'\r')
                line.pop_back();
            size_t eq = line.find(L'=');
            lines.emplace_back(line.substr(0, eq), eq == std::wstring::npos ? L"" : line.substr(eq + 1));
        }
        return lines;
    }

    AppDouble app;
};

TEST_F(InstMgrTest, PublishesSixteenPropertiesWithTheApplicationsStampAndTheFolders)
{
    app.version = L"1.0 RC build 0381";
    app.date = "Mar 12 2017";
    SetSlot(GP_APP, &app);
    IMObject* inst = MakeInstMgr();
    EXPECT_EQ(GPObj(GP_INST_MGR), inst);
    EXPECT_EQ(inst->Msg(MDM_HAS_DATA, nullptr), 1);

    auto quoted = [](const std::wstring& text) { return L"\"" + text + L"\""; };
    const std::vector<std::pair<std::wstring, std::wstring>> expected = {
        { L"Version", quoted(L"1.0 RC build 0381") },
        { L"BuildDate", quoted(L"Mar 12 2017") },
        { L"Client Name", quoted(L"") },
        { L"Consulting For", quoted(L"") },
        { L"Company", quoted(L"") },
        { L"email", quoted(L"") },
        { L"Install Path", quoted(NamedPath(L"%LogicalPgmPath")) },
        { L"Host Name", quoted(L"") },
    };
    auto lines = Saved(inst);
    ASSERT_EQ(lines.size(), 16u);
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(lines[i], expected[i]) << i;
    EXPECT_EQ(lines[8].first, L"ipadr");
    EXPECT_EQ(lines[9].first, L"time zone delta");
    const wchar_t* folders[] = { L"%AppData", L"%UserAppData", L"%Documents", L"%InstalledAt", L"%RscPath" };
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(lines[10 + i], std::make_pair(std::wstring(folders[i]), quoted(NamedPath(folders[i]))));
    // The fixture's program has no fourth argument.
    EXPECT_EQ(lines[15], std::make_pair(std::wstring(L"Cmd Parm"), quoted(L"")));

    // Listed and found like any provider's properties.
    MSGS_MdmMetaData list { inst, 0, 0, 0, 0 };
    Ref<IMObject> records(reinterpret_cast<IMObject*>(GPSend(GP_METADATA_MGR, MDM_META_DATA, &list)));
    ASSERT_TRUE(records);
    EXPECT_EQ(records->Msg(ARY_COUNT, nullptr), 16);
    IStr* version = nullptr;
    MSGS_MdmData find { inst, L"Version", &version, 50 };
    ASSERT_EQ(GPSend(GP_METADATA_MGR, MDM_OBJ_GET_DATA, &find), 1);
    EXPECT_STREQ(reinterpret_cast<const wchar_t*>(version->Msg(STR_GET_TEXT_W, nullptr)), L"1.0 RC build 0381");
}

TEST_F(InstMgrTest, VersionAndDateAreEmptyWithoutAnApplication)
{
    IMObject* inst = MakeInstMgr();
    auto lines = Saved(inst);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0].second, L"\"\"");
    EXPECT_EQ(lines[1].second, L"\"\"");
}

TEST_F(InstMgrTest, TheAccountStubAnswersNothingUntilAServiceExists)
{
    IMObject* stub = MakeEMAcctMgr();
    EXPECT_EQ(GPObj(GP_EMAIL_ACCT), stub);
    EXPECT_EQ(stub->Msg(SESSION_GET_ACCOUNT, nullptr), 0);
    EXPECT_EQ(stub->Msg(SESSION_GET_ACCOUNT, nullptr), 0);
    EXPECT_TRUE(Saved(stub).empty());

    // Nothing was fetched: a service that appears later is asked, once.
    auto* account = new RecordingObject;
    account->AddRef();  // the stub's, handed over with the answer
    RecordingObject service;
    service.answers[EMACCT_GET_ACCOUNT] = reinterpret_cast<MRESULT>(account);
    SetSlot(GP_EMAIL_SVC, &service);
    EXPECT_EQ(stub->Msg(SESSION_GET_ACCOUNT, nullptr), reinterpret_cast<MRESULT>(account));
    EXPECT_EQ(stub->Msg(SESSION_GET_ACCOUNT, nullptr), reinterpret_cast<MRESULT>(account));
    EXPECT_EQ(service.CountOf(EMACCT_GET_ACCOUNT), 1u);
    MSGS_MdmEnumData e { nullptr, nullptr };
    stub->Msg(MDM_ENUM_DATA, &e);
    EXPECT_EQ(account->CountOf(MDM_ENUM_DATA), 1u);

    // The stub closes the account and gives its reference back when it goes.
    ClearSlot(GP_EMAIL_ACCT);
    stub->Release();
    ClearSlot(GP_EMAIL_SVC);
    EXPECT_EQ(account->CountOf(EMACCT_CLOSE_ACCOUNT), 1u);
    EXPECT_EQ(account->RefCount(), 1);
    account->Release();
}

} // namespace
