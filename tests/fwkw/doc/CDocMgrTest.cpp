// The document manager inside a real window layer (headless, fake clock): its type lists, the
// load count that decides when the program quits, autosave's timer, and window placement.

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/IMsgQueue.h"
#include "fwkc/sdk/IStr.h"
#include "fwkc/sdk/ITimeMgr.h"
#include "fwkw/sdk/IDocFile.h"
#include "fwkw/sdk/IDocMgr.h"
#include "fwkw/sdk/IPrintMgr.h"
#include "fwkw/ctl/CControl.h"
#include "fwkw/sdk/IDialog.h"
#include "fwkw/sdk/ISessionMgr.h"
#include "fwkw/doc/DocTypeList.h"
#include "tests/fwkw/win/WinAppFixture.h"
#include "tests/support/DocPathLog.h"
#include "tests/support/RecordingObject.h"
#include "platform/FileChooser.h"

#include <tuple>

namespace {

// A type manager that makes nothing: every load fails.
class NoDocs : public RecordingObject { };

// Lists the timer manager's timers.
class TimerList : public IMObject {
public:
    MRESULT Msg(unsigned int msg, void* param) override
    {
        if (msg == TIMEMGR_ENUM_ITEM)
            items.push_back(*static_cast<const MSGS_TimeMgrEnumItem*>(param));
        return 1;
    }
    std::vector<MSGS_TimeMgrEnumItem> items;
};

// A document's canvas: a control of the canvas type that names its document.
class Canvas : public CControl {
public:
    Canvas(IMObject* parent, IMObject* doc) : CControl(parent, 9), m_doc(doc) {}
    MRESULT Msg(unsigned int msg, void* param) override
    {
        if (msg == OBJ_TYPE_CODE)
            return 0x3001a;
        if (msg == CTL_GET_DOC_CONTEXT)
            return reinterpret_cast<MRESULT>(m_doc);
        return CControl::Msg(msg, param);
    }

private:
    IMObject* m_doc;
};

// A document of the global "Documents" list that answers its path.
class PathDoc : public CDbObject {
public:
    explicit PathDoc(std::wstring path) : CDbObject(GPObj(GP_LIST_DOCUMENTS), 0), m_path(std::move(path)) {}
    MRESULT Msg(unsigned int msg, void* param) override
    {
        if (msg == OBJ_TYPE_CODE)
            return DBTYPE_ENUMERABLE + 0x67;
        if (msg == DOC_GET_PATH)
            return reinterpret_cast<MRESULT>(m_path.c_str());
        return CDbObject::Msg(msg, param);
    }

private:
    std::wstring m_path;
};

class DocMgrTest : public WinAppTest {
protected:
    IMObject* Mgr() { return GPObj(GP_DOC_MGR); }
    std::vector<MSGS_TimeMgrEnumItem> Timers()
    {
        TimerList list;
        GPSend(GP_TIME_MGR, TIMEMGR_ENUM_TIMERS, &list);
        return list.items;
    }
    const MSGS_TimeMgrEnumItem* AutosaveTimer(const std::vector<MSGS_TimeMgrEnumItem>& timers)
    {
        for (const auto& t : timers) {
            if (t.id == DOCMGR_ASAVE_TIMER_ID)
                return &t;
        }
        return nullptr;
    }
};

TEST(DocTypeList, ListsByKindWithGroupsAndFilterIndex)
{
    IMObject* a = reinterpret_cast<IMObject*>(uintptr_t(0x10));
    IMObject* b = reinterpret_cast<IMObject*>(uintptr_t(0x20));
    std::vector<FTMREGDATA> types = {
        { a, L".kv7", L"Pictures", L"Raster", L"Bitmap picture", 0, 0 },
        { a, L".abc", L"Pictures", L"Raster", L"Another picture", FTM_NO_SAVE_AS, 0 },
        { a, L".vec", L"Pictures", nullptr, L"Vector picture", FTM_CREATE, 0 },
        { b, L".txt", nullptr, nullptr, L"Plain text", FTM_CREATE | FTM_NO_OPEN, 0 },
        { b, L".tpl", nullptr, nullptr, L"Template", FTM_CREATE | FTM_NO_CREATE, 0 },
    };
    using L = std::vector<DocTypeEntry>;
    struct Case { FDLGTYPE kind; const IMObject* own; L expected; };
    const Case cases[] = {
        { FDLG_OPEN, nullptr,
            L { { L"0-All Files", L"*.*" }, { L"0+Template", L"*.tpl" }, { L"0+All Pictures", L"*.vec;*.abc;*.kv7" },
                { L"1+Vector picture", L"*.vec" }, { L"1+All Raster Pictures", L"*.abc;*.kv7" },
                { L"2+Another picture", L"*.abc" }, { L"2+Bitmap picture", L"*.kv7" } } },
        { FDLG_CREATE, nullptr, L { { L"0-All Files", L"*.*" }, { L"0+Plain text", L"*.txt" },
                                     { L"0+Vector picture", L"*.vec" } } },
        { FDLG_SAVE_AS, a, L { { L"0+All Pictures", L"*.vec;*.kv7" }, { L"1+Vector picture", L"*.vec" },
                                { L"1+Bitmap picture", L"*.kv7" } } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuildDocTypeList(types, c.kind, c.own, L"0-All Files"), c.expected) << c.kind;
    L list = BuildDocTypeList(types, FDLG_OPEN, nullptr, L"0-All Files");
    EXPECT_EQ(DocTypeFilterIndex(list, L".KV7"), 2);  // the first entry holding it: the group's
    EXPECT_EQ(DocTypeFilterIndex(list, L".none"), 0);
    EXPECT_EQ(DocTypeFilterIndex(list, nullptr), 0);
}

TEST_F(DocMgrTest, AutosaveTimerOutlivesTheWindowManagersNewTimerManagerAndFollowsAsavemin)
{
    // The window manager replaced the timer manager after the document manager was made.
    const auto first = Timers();
    const auto* t = AutosaveTimer(first);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->target, Mgr());
    EXPECT_EQ(t->period, 60000u);
    auto* session = reinterpret_cast<SESSIONDATA*>(GPSend(GP_SESSION_MGR, SESSION_GET_DATA));
    session->autoSaveMin = 0.5;
    Mgr()->Msg(DOCMGR_ASAVE_CHANGE, nullptr);
    auto timers = Timers();
    ASSERT_TRUE(AutosaveTimer(timers));
    EXPECT_EQ(AutosaveTimer(timers)->period, 30000u);
    session->autoSaveMin = 0;
    Mgr()->Msg(DOCMGR_ASAVE_CHANGE, nullptr);
    EXPECT_FALSE(AutosaveTimer(Timers()));
}

TEST_F(DocMgrTest, LoadsThatMakeNothingAreNotCounted)
{
    NoDocs mgr;
    FTMREGDATA type { &mgr, L".nd", nullptr, nullptr, L"No docs", 0, 0 };
    Mgr()->Msg(DOCMGR_REG_DOC_TYPE_MGR, &type);
    MSGS_DocMgrLoadNamed named { L"/tmp/x.nd", nullptr, 0, 0 };
    EXPECT_EQ(Mgr()->Msg(DOCMGR_LOAD_NAMED_DOC_FILE, &named), 0);
    EXPECT_EQ(mgr.CountOf(DOC_FTM_NEW_NAMED), 1u);
    MSGS_DocMgrLoad load { L"/tmp/y.nd", nullptr, 1 };
    EXPECT_EQ(Mgr()->Msg(DOCMGR_LOAD_DOC_FILE, &load), 0);
    // A document that closes now is the last one: the program quits.
    RecordingObject doc;
    Mgr()->Msg(DOCMGR_DOC_CLOSED, &doc);
    EXPECT_TRUE(CWinMgr::QuitRequested());
    // The closed notice reaches the document after the current event.
    EXPECT_EQ(doc.CountOf(DOC_67FD), 0u);
    GPSend(GP_MAIN_QUEUE, MSGQUEUE_DISPATCH);
    EXPECT_EQ(doc.CountOf(DOC_67FD), 1u);
}

TEST_F(DocMgrTest, NamesTooLongForAPathBufferAreRefused)
{
    NoDocs mgr;
    FTMREGDATA type { &mgr, L".nd", nullptr, nullptr, L"No docs", 0, 0 };
    Mgr()->Msg(DOCMGR_REG_DOC_TYPE_MGR, &type);
    std::wstring longName = L"/tmp/" + std::wstring(300, L'n') + L".nd";
    MSGS_DocMgrLoad load { longName.c_str(), nullptr, 1 };
    EXPECT_EQ(Mgr()->Msg(DOCMGR_LOAD_DOC_FILE, &load), 0);
    EXPECT_EQ(mgr.calls.size(), 0u);
    Mgr()->Msg(DOCMGR_OPEN_DOC, const_cast<wchar_t*>(longName.c_str()));
    EXPECT_FALSE(platform::FileChooserOpen());
}

TEST_F(DocMgrTest, ProposedWindowsAreFittedOntoTheMonitor)
{
    // The headless monitor is {0, 0, 1919, 1079}, edges included.
    struct Case { DOCWINLOC in, out; };
    const Case cases[] = {
        // Near the bottom-right corner: moved up and left to end at the monitor's edges.
        { { 0, 1500, 900, 1060, 844, 0 }, { 0, 859, 235, 1060, 844, 0 } },
        // Over the top-left corner: its left and top edges are brought in.
        { { 0, -50, -20, 1060, 844, 0 }, { 0, 0, 0, 1010, 824, 0 } },
        // Larger than the monitor: cut to it.
        { { 0, 100, 100, 3000, 2000, 0 }, { 0, 0, 0, 1919, 1079, 0 } },
        // On no monitor: placed on the first one.
        { { 0, 5000, 5000, 200, 100, 0 }, { 0, 0, 0, 200, 100, 0 } },
    };
    for (const Case& c : cases) {
        DOCWINLOC loc = c.in;
        Mgr()->Msg(DOCMGR_VALID_WIN_LOC, &loc);
        EXPECT_EQ(std::tie(loc.x, loc.y, loc.width, loc.height), std::tie(c.out.x, c.out.y, c.out.width, c.out.height))
            << c.in.x << "," << c.in.y;
    }
}

TEST_F(DocMgrTest, TheCanvasCheckTellsANewWindowFromAClosedOneAtTheSameAddress)
{
    CWindowMac* w = Open();
    auto* canvas = new FakeControl(w, 7, { 0, 0, 10, 10 });
    (void)canvas;
    Mgr()->Msg(DOCMGR_CHK_CUR_CANVAS, w);
    // No canvas type among the children: nothing becomes current, and the same window again
    // does nothing either.
    EXPECT_EQ(GPObj(GP_CUR_CANVAS), nullptr);
    w->Msg(WIN_CLOSE, nullptr);
    backend->PumpUntilIdle();
    CWindowMac* again = Open();
    Mgr()->Msg(DOCMGR_CHK_CUR_CANVAS, again);
    EXPECT_EQ(GPObj(GP_CUR_CANVAS), nullptr);
    again->Msg(WIN_CLOSE, nullptr);
}

TEST_F(DocMgrTest, TheCurrentCanvasGoesWithTheToolWindowOrDialogThatHeldIt)
{
    NoDocs mgr;
    FTMREGDATA type { &mgr, L".nd", nullptr, nullptr, L"No docs", 0, 0 };
    Mgr()->Msg(DOCMGR_REG_DOC_TYPE_MGR, &type);
    RecordingObject doc;
    for (WINTYPE kind : { WINTYPE_TOOL, WINTYPE_DIALOG }) {
        CWindowMac* w = Open(200, 100, kind);
        auto* canvas = new Canvas(w, &doc);
        Mgr()->Msg(DOCMGR_LOCATE_CANVAS, canvas);
        ASSERT_EQ(GPObj(GP_CUR_CANVAS), canvas) << kind;
        w->Msg(WIN_CLOSE, nullptr);
        backend->PumpUntilIdle();
        EXPECT_EQ(GPObj(GP_CUR_CANVAS), nullptr) << kind;
        // The next file opened from the file dialog asks the current canvas for its document.
        MSGS_DlgFileName chosen { FDLG_OPEN, L"/tmp/next.nd", nullptr };
        Mgr()->Msg(DLG_FILE_NAME, &chosen);
    }
    EXPECT_EQ(mgr.CountOf(DOCMGR_FTM_NEW_FROM_FILE), 2u);
}

TEST_F(DocMgrTest, ADesktopChooserAnswerHoldingALineEndIsRefusedNotCut)
{
    RecordingObject owner;
    wchar_t result[FWK_MAX_PATH] = {};
    MakeDlgFileNameSys(&owner, nullptr, result, L"/tmp/x.txt", FDLG_SAVE_AS, nullptr, nullptr);
    ASSERT_TRUE(platform::AnswerFileChooser(std::string("/tmp/notes\n.txt")));
    GPSend(GP_MAIN_QUEUE, MSGQUEUE_DISPATCH);
    EXPECT_EQ(owner.CountOf(DLG_FILE_NAME), 0u);
    EXPECT_EQ(owner.CountOf(DLG_FILE_CANCEL), 1u);
}

TEST_F(DocMgrTest, TheStartListHoldsEachNameAsItIsAndNoLineOfItsOwn)
{
    // A name with a quote and a line end would add a line that opens a file never opened.
    new PathDoc(L"/t/say \"hi\".txt");
    new PathDoc(L"/t/x\"\nLOADDOC \"/t/evil.nd");
    new PathDoc(L"/t/plain.nd");
    Ref<IStr> list(MakeStr());
    Mgr()->Msg(DOCMGR_EXIT, list.get());
    EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(list->Msg(STR_GET_TEXT_W, nullptr))),
        L"LOADDOC \"/t/say \\\"hi\\\".txt\"\nLOADDOC \"/t/plain.nd\"\n");
    DocPathLog maker;
    for (const wchar_t* type : { L".txt", L".nd" }) {
        FTMREGDATA t { &maker, type, nullptr, nullptr, L"Any", 0, 0 };
        Mgr()->Msg(DOCMGR_REG_DOC_TYPE_MGR, &t);
    }
    EXPECT_EQ(Mgr()->Msg(DOCMGR_INIT_LOAD, list.get()), 1);
    EXPECT_EQ(maker.paths, (std::vector<std::wstring> { L"/t/say \"hi\".txt", L"/t/plain.nd" }));
}

} // namespace
