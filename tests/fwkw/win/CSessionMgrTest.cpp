// The session manager: session.ini read key by key (unknown keys and what follows END are
// left alone), the file written only when dirty and exactly as the defaults stand, read back to
// the same record, Control held at start, and the default font name.

#include "tests/fwkw/win/WinAppFixture.h"

#include "fwkc/sdk/IMetadata.h"
#include "fwkc/sdk/IStrList.h"
#include "fwkw/sdk/IIntFontMgr.h"
#include "fwkw/sdk/ISessionMgr.h"
#include "fwkw/sdk/IUIStyleMgr.h"
#include "fwkw/win/CSessionMgr.h"
#include "tests/support/StrTexts.h"

#include <sys/stat.h>

namespace {

// A fixture for tests around session.ini in the %UserAppData folder. WriteSession puts the file in
// place, Fresh makes a manager separate from the shared one, and Data gives access to its live
// record. A manager reads the file when it is made and writes it when it is released, and then
// only after SESSION_SET_DIRTY. So a test writes its file before calling Fresh, and releases the
// manager before looking at what was saved.
class SessionTest : public WinAppTest {
protected:
    std::string SessionFile()
    {
        wchar_t full[FWK_MAX_PATH] = {};
        MSGS_SvcFullFileName expand { full, L"%UserAppData/session.ini" };
        // The framework expands the folder name, so the test follows the same folder mapping as
        // the rest of the program.
        GPSend(GP_SERVICES, SVC_FULL_FILE_NAME, &expand);
        return NarrowName(full);
    }
    void WriteSession(const std::string& text)
    {
        std::string file = SessionFile();
        // The result is ignored because the folder may already exist; the write below fails the
        // test if there is no usable folder. Only the last folder of the path is made.
        mkdir(file.substr(0, file.rfind('/')).c_str(), 0700);
        ASSERT_TRUE(WriteFileBytes(file, text));
    }
    // A session manager of its own (the window manager keeps the one in slot 18).
    IMObject* Fresh() { return new CSessionMgr; }
    // The reference points into the manager's own record, so it must not be used after the manager
    // is released.
    static SESSIONDATA& Data(IMObject* s) { return *reinterpret_cast<SESSIONDATA*>(s->Msg(SESSION_GET_DATA, nullptr)); }
};

// One file text and the four values expected after reading it. A row states all four, so a key
// that wrongly changes another word is caught too.
struct FileCase {
    const char* name;
    const char* text;
    uint32_t ttWaitMs, ttShowMs, rolloverDelay, clipbdWidth;
};

class SessionFiles : public SessionTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P(SessionFiles, KnownKeysChangeOnlyTheirWords)
{
    // Must come before Fresh, which reads the file as it makes the manager.
    WriteSession(GetParam().text);
    IMObject* s = Fresh();
    SESSIONDATA& d = Data(s);
    EXPECT_EQ(d.ttWaitMs, GetParam().ttWaitMs);
    EXPECT_EQ(d.ttShowMs, GetParam().ttShowMs);
    EXPECT_EQ(d.rolloverDelay, GetParam().rolloverDelay);
    EXPECT_EQ(d.clipbdWidth, GetParam().clipbdWidth);
    // Words no line names keep their defaults.
    EXPECT_EQ(d.rbType, 1u);
    EXPECT_EQ(d.textHeight, 18u);
    EXPECT_EQ(d.autoSaveMin, 1.0);
    EXPECT_EQ(StrText(d.newsDate), L"12-27-09");
    s->Release();
}

// The numbers in a row are wait, show, rollover and width; with nothing read they are 200, 2500,
// 800 and 500. A rollover delay of 1 is stored as 400, while 2 stays 2. A key with no digits after
// the equals sign stores 0 instead of keeping its default, and 0x20 is read as 32.
INSTANTIATE_TEST_SUITE_P(Table, SessionFiles,
    ::testing::Values(
        FileCase { "OnlyTooltipDelay", "TTWAITMS=500\nEND\n", 500, 2500, 800, 500 },
        FileCase { "RolloverOneMeans400", "ROLLOVERDELAY=1\nEND\n", 200, 2500, 400, 500 },
        FileCase { "RolloverTwoStays", "ROLLOVERDELAY=2\nEND\n", 200, 2500, 2, 500 },
        FileCase { "LowerCaseIgnored", "ttwaitms=500\nEND\n", 200, 2500, 800, 500 },
        FileCase { "BlankBeforeEqualsIgnored", "TTWAITMS =500\nEND\n", 200, 2500, 800, 500 },
        FileCase { "UnknownKeySkipped", "COLOUR=7\nTTSHOWMS=9\nEND\n", 200, 9, 800, 500 },
        FileCase { "NoEndReadToTheEnd", "TTSHOWMS=7\nTTWAITMS=9", 9, 7, 800, 500 },
        FileCase { "LinesAfterEndNotRead", "TTWAITMS=3\nEND\nTTSHOWMS=9\n", 3, 2500, 800, 500 },
        FileCase { "HexNumber", "CLIPBDWIDTH=0x20\nEND\n", 200, 2500, 800, 32 },
        FileCase { "NoDigitsStoresZero", "ROLLOVERDELAY=\nTTWAITMS=x\nEND\n", 0, 2500, 0, 500 },
        FileCase { "CrLfLines", "TTWAITMS=11\r\nTTSHOWMS=12\r\nEND\r\n", 11, 12, 800, 500 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SessionTest, ADirtySessionWritesTheExactDefaultFileAndACleanOneWritesNothing)
{
    // Made and released without being marked dirty, so no file may appear.
    Fresh()->Release();
    bool exists = false;
    ReadFileBytes(SessionFile(), &exists);
    EXPECT_FALSE(exists);
    IMObject* s = Fresh();
    s->Msg(SESSION_SET_DIRTY, nullptr);
    s->Release();
    // Compared byte for byte, so the order of keys, the quotes around texts, the line ends and the
    // form of numbers all count: 1.0 minutes is written as 1, without a decimal point.
    EXPECT_EQ(ReadFileBytes(SessionFile()),
        "RBTYPE=1\nMBTYPE=1\nMAINMENU=1\nSAVECOMPRESSED=0\nEDITREDRAW=1\nOBJACTIONS=1\nCVTMERGELAYER=1\n"
        "ROLLOVERALWAYS=1\nROLLOVERDRAG=1\nROLLOVERDELAY=800\nUNTITLEDDOCWINS=0\nTTWAITMS=200\nTTSHOWMS=2500\n"
        "ASAVEMIN=1\nDFLTFONT=\"trebuc.ttf\"\nCANANIMATE=0\nCVTOLDENTS=1\nANTIALIASING=1\nPSMENUWIDTH=0\n"
        "UIDOC=\"%Documents/ui.kvdwg\"\nINSIDETOOLBARS=1\nCLIPBDWIDTH=500\nCLIPBDHEIGHT=400\n"
        "NEWSDATE=\"12-27-09\"\nUISTYLENAME=\"Default\"\nTEXTHEIGHT=18\nWEEKSTARTS=0\nSYSFILEDLGS=1\nEND\n");
}

TEST_F(SessionTest, AWrittenFileReadsBackToTheSameRecord)
{
    IMObject* s = Fresh();
    SESSIONDATA& d = Data(s);
    d.rbType = 2;
    d.weekStarts = 1;
    // Larger than 2147483647, so a reader that went through a signed 32-bit number would not bring
    // it back.
    d.clipbdHeight = 4000000000u;
    d.autoSaveMin = 2.5;
    // Quotes inside the text must survive being written between the quotes that enclose it.
    d.newsDate->Msg(STR_SET_TEXT_W, const_cast<wchar_t*>(L"a \"quoted\" date"));
    s->Msg(SESSION_SET_DIRTY, nullptr);
    // The release writes the file, so it has to come before the second manager is made.
    s->Release();
    IMObject* back = Fresh();
    SESSIONDATA& r = Data(back);
    EXPECT_EQ(r.rbType, 2u);
    EXPECT_EQ(r.weekStarts, 1u);
    EXPECT_EQ(r.clipbdHeight, 4000000000u);
    EXPECT_EQ(r.autoSaveMin, 2.5);
    EXPECT_EQ(StrText(r.newsDate), L"a \"quoted\" date");
    back->Release();
}

TEST_F(SessionTest, HoldingControlAtStartBeginsWithTheDefaults)
{
    // The file says 500 and the default is 200, so the value read below shows whether the file was
    // used.
    WriteSession("TTWAITMS=500\nEND\n");
    CWindowMac* w = Open();
    platform::Event key = platform::MakeEvent(platform::EventKind::Key, w->PlatformId());
    key.key = 'x';
    // Only the modifier matters here, not the letter: this event is how the test makes Control
    // count as held when the next manager starts.
    key.modifiers = platform::MOD_CTRL;
    Inject(w, key);
    IMObject* s = Fresh();
    EXPECT_EQ(Data(s).ttWaitMs, 200u);
    s->Release();
}

TEST_F(SessionTest, TheStoredStyleNameTakesEffectThroughALoad)
{
    // The shared manager is already running, so this text has no effect until SESSION_LOAD is
    // sent.
    WriteSession("UISTYLENAME=\"Light Blue\"\nEND\n");
    // At start the style manager's own selection wins.
    EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(GPSend(GP_UISTYLE_MGR, UI_GET_NAME))), L"Dark Gradients");
    // The load must both fill the record and pass the name on to the style manager; the two checks
    // below cover one each.
    GPSend(GP_SESSION_MGR, SESSION_LOAD);
    EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(GPSend(GP_UISTYLE_MGR, UI_GET_NAME))), L"Light Blue");
    EXPECT_EQ(StrText(Data(GPObj(GP_SESSION_MGR)).uiStyleName), L"Light Blue");
}

TEST_F(SessionTest, ADefaultFontOutsideTheFaceListIsKeptAndOneInsideItIsFound)
{
    IMObject* s = GPObj(GP_SESSION_MGR);
    s->Msg(SESSION_SET_DFLT_FONT_NAME, const_cast<wchar_t*>(L"NoSuchFace.ttf"));
    EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(s->Msg(SESSION_GET_DFLT_FONT_NAME, nullptr))), L"NoSuchFace.ttf");
    auto* faces = reinterpret_cast<IMObject*>(GPSend(GP_INT_FONT_MGR, INTFONT_GET_FACE_LIST));
    ASSERT_NE(faces, nullptr);
    // The test takes the second face, at index 1, so that the stored index cannot be mistaken for
    // a zero that was never changed.
    ASSERT_GE(faces->Msg(STRLIST_COUNT, nullptr), 2);
    // Copied into a string of the test's own, so the later comparison does not depend on the
    // list's buffer.
    std::wstring second = reinterpret_cast<const wchar_t*>(faces->Msg(STRLIST_GET_STR, MsgParam(1)));
    s->Msg(SESSION_SET_DFLT_FONT_NAME, const_cast<wchar_t*>(second.c_str()));
    EXPECT_EQ(Data(s).defaultFontIndex, 1u);
    EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(s->Msg(SESSION_GET_DFLT_FONT_NAME, nullptr))), second);
}

TEST_F(SessionTest, SessionTimeCountsTenthsOfASecondAndConvertsBack)
{
    IMObject* s = GPObj(GP_SESSION_MGR);
    uint32_t tenths = 12345;
    uint64_t ticks = 0;
    MSGS_SessionSTime2Time back { &tenths, &ticks };
    s->Msg(SESSION_STIME2TIME, &back);
    // A tenth of a second is 1,000,000 ticks, so a tick is 100 nanoseconds. 12345 tenths add
    // 12,345,000,000 ticks, or 1234.5 seconds, to the start time.
    EXPECT_EQ(ticks, Data(s).startTime + 12345ull * 1000000ull);
    // Starts at the largest value, so a manager that stores nothing fails the check below.
    uint32_t now = 0xFFFFFFFF;
    s->Msg(SESSION_TIME, &now);
    EXPECT_LT(now, 600u);  // well under a minute since the test began
}

} // namespace

namespace {

// Collects the properties a provider reports: name, depth and read-only flag.
class PropertySink : public IMObject {
public:
    MRESULT Msg(unsigned int msg, void* param) override
    {
        if (msg == MDM_ENUM_METADATA_CB) {
            auto* r = static_cast<const MSGS_MdmRecord*>(param);
            // Copies the values during the call, because depth and the read-only flag differ from
            // one record to the next. A group named Controls at depth 0 that can be edited becomes
            // "Controls 0 0".
            lines.push_back(std::wstring(r->name) + L" " + std::to_wstring(r->context->depth) + L" "
                + std::to_wstring(r->context->readOnly));
        }
        // Zero lets the enumeration go on; the test below relies on receiving the whole list.
        return 0;
    }
    std::vector<std::wstring> lines;
};

TEST_F(SessionTest, ThePreferencesArePublishedInGroupsWithTheLastOneReadOnly)
{
    PropertySink sink;
    // Zeroed, so the enumeration starts at depth 0 with the read-only flag off.
    MSGS_MdmContext context {};
    MSGS_MdmEnumData e { &context, &sink };
    GPSend(GP_SESSION_MGR, MDM_ENUM_DATA, &e);
    // Stops the test before index 29 is read from a list that is too short.
    ASSERT_GE(sink.lines.size(), 30u);
    EXPECT_EQ(sink.lines[0], L"Controls 0 0");
    EXPECT_EQ(sink.lines[1], L"Untitled_Windows 1 0");
    EXPECT_EQ(sink.lines[10], L"Behavior 0 0");
    EXPECT_EQ(sink.lines[29], L"startTime 1 1");
    EXPECT_EQ(sink.lines.back(), L"CmdLine parm 1 1");  // the test program's own name
    // The last records were reported with depth and read-only both 1, so zeros here show that the
    // manager puts the caller's context back when it finishes.
    EXPECT_EQ(context.depth, 0u);
    EXPECT_EQ(context.readOnly, 0u);
}

} // namespace
