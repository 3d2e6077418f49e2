#include "tests/fwkc/data/PackFixture.h"

#include "fwkc/sdk/IRscMgr.h"
#include "fwkc/sdk/IXPMgr.h"
#include "tests/support/RecordingObject.h"
#include "tests/support/TestFiles.h"

#include <cstring>

namespace {

class CRscMgr : public PackTest {
protected:
    void SetUp() override
    {
        PackTest::SetUp();
        rsc.reset(MakeRscMgr());
    }

    void TearDown() override
    {
        rsc.reset();
        PackTest::TearDown();
    }

    MRESULT Load(const std::wstring& script)
    {
        return rsc->Msg(RSCMGR_LOAD_RSC_TEXT, const_cast<wchar_t*>(script.c_str()));
    }

    const unsigned char* Adr(uint32_t id)
    {
        return reinterpret_cast<const unsigned char*>(rsc->Msg(RSCMGR_RSC_ADR, MsgParam(id)));
    }

    std::wstring Text(uint32_t id) { return reinterpret_cast<const wchar_t*>(Adr(id)); }

    MRESULT Obj(uint32_t id) { return rsc->Msg(RSCMGR_RSC_OBJ, MsgParam(id)); }

    // The bytes of the DATA resource id, or "<none>".
    std::string Data(uint32_t id)
    {
        auto* array = reinterpret_cast<IArray*>(Obj(id));
        if (!array)
            return "<none>";
        auto* data = reinterpret_cast<const char*>(array->Msg(ARY_DATA_PTR, nullptr));
        return std::string(data, static_cast<size_t>(array->Msg(ARY_COUNT, nullptr)));
    }

    // Offset of a resource from the start of its block (the address of an undefined item).
    ptrdiff_t Offset(uint32_t id) { return Adr(id) - Adr((id & 0xFFFF0000) | 0xFFFF); }

    Ref<IMObject> rsc;
};

const std::wstring kBadRsc = L"*bad rsc*";

} // namespace

TEST_F(CRscMgr, AScriptWithEveryKeywordGivesItsStringsVariablesAndTexts)
{
    TempDir dir;
    ASSERT_TRUE(WriteFileBytes(dir.file("data.bin"), std::string("\x01\x00\x02", 3)));
    ASSERT_TRUE(WriteFileBytes(dir.file("all.rsc"),
        "// Every form of the script\n"
        "XPID 0 // Framework Resources\n"
        "\n"
        "*400,Command [%1]: \n"
        "* 401,the token form\n"
        "*402\n"
        "  * 404,a star token\n"
        "var 410,12\n"
        "SVAR 411,5,abc\n"
        "SVAR 412,3,abcdef\n"
        "MLTEXT 420\n"
        "line one\n"
        "  line two, \xc3\xa9\n"
        "*\n"
        "MLTEXT 421\n"
        "*\n"
        "IMAGE 430 \"missing.png\"\n"
        "image 431,\"x.bmp\"\n"
        "DATA 440,\"data.bin\"\n"
        "End\n"
        "*403,after the end\n"));
    const std::wstring name = dir.wfile("all.rsc");
    MSGS_RscLoadFile rec { name.c_str() };
    ASSERT_EQ(rsc->Msg(RSCMGR_LOAD_RSC_FILE, &rec), 1);

    EXPECT_EQ(Text(400), L"Command [%1]: ");
    EXPECT_EQ(Text(401), L"the token form");
    EXPECT_EQ(Text(402), L"");
    EXPECT_EQ(Text(404), L"a star token");
    EXPECT_EQ(Offset(410) % 8, 0);
    EXPECT_EQ(std::memcmp(Adr(410), std::string(12, '\0').data(), 12), 0);
    EXPECT_EQ(Text(411), L"abc");
    EXPECT_EQ(Text(412), L"abc");
    EXPECT_EQ(Text(420), L"line one\n  line two, \u00e9\n");
    EXPECT_EQ(Text(421), L"");
    // An image that cannot be found leaves 0 in its word, and the words are pointer-sized.
    EXPECT_EQ(Obj(430), 0);
    EXPECT_EQ(Offset(431) - Offset(430), 8);
    EXPECT_EQ(Data(440), std::string("\x01\x00\x02", 3));
    EXPECT_EQ(Text(403), Text(0xFFFF)); // never defined: the block's first resource
    EXPECT_EQ(Text(RSC_ID_SCRIPT_FOLDER), WideName(dir.path() + "/"));
    ASSERT_FALSE(sys.logLines.empty());
    EXPECT_EQ(sys.logLines[0], L"Loading .rsc file: " + name);
}

TEST_F(CRscMgr, ParseResultsFollowTheLineRules)
{
    struct Case {
        const wchar_t* script;
        MRESULT result;
        uint32_t stop;        // where the parse stopped: 0 at END, else the line or RSC_PARSE_NO_END
        const wchar_t* item5; // text of item 5 of block 0 afterwards
    } cases[] = {
        { L"XPID 0\n*5,a\nEND\n", 1, 0, L"a" },
        { L"END\n", 1, 0, L"a" },
        { L"", 0, RSC_PARSE_NO_END, L"a" },
        { L"XPID 0\n*5,b\n", 0, RSC_PARSE_NO_END, L"b" }, // no END: what was stored stays
        { L"\n\nXPID 0\n*5,c\nEND", 1, 0, L"c" }, // empty lines are skipped
        { L"   \nXPID 0\n*5,d\nEND", 0, 1, L"c" }, // a line of blanks is no keyword
        { L"  // no comment\nXPID 0\nEND", 0, 1, L"c" }, // comments start in the first column
        { L"*5,e\nXPID 0\nEND", 0, 1, L"c" }, // nothing before XPID
        { L"XPID 0\nBOGUS 1\nEND", 0, 2, L"c" },
        { L"XPID 0\nVAR x,3\nEND", 0, 2, L"c" },
        { L"XPID 0\r\n*5,crlf \r\nEND\r\n", 1, 0, L"crlf " },
        { L"XPID 0\r*5,cr\rEND", 1, 0, L"cr" },
        { L"XPID 16\n*5,f\nEND", 0, 1, L"cr" }, // no extension manager for id 16
        { L"xpid 0x0\n*5,hex\nend", 1, 0, L"hex" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Load(c.script), c.result) << NarrowName(c.script);
        EXPECT_EQ(static_cast<uint32_t>(rsc->Msg(RSCMGR_PARSE_STOP_LINE, nullptr)), c.stop) << NarrowName(c.script);
        EXPECT_EQ(Text(5), c.item5) << NarrowName(c.script);
    }
}

TEST_F(CRscMgr, LaterScriptsAddToABlockAndTheNewestDefinitionWins)
{
    ASSERT_EQ(Load(L"XPID 0\n*11,one\n*12,two\nEND"), 1);
    ASSERT_EQ(Load(L"XPID 0\n*12,TWO\n*13,three\nEND"), 1);
    EXPECT_EQ(Text(11), L"one");
    EXPECT_EQ(Text(12), L"TWO");
    EXPECT_EQ(Text(13), L"three");
    EXPECT_EQ(Text(99), L"one"); // undefined: the first resource of the block
    // Ids 0 and 1 are the two buffers, never items 0 and 1 of block 0.
    ASSERT_EQ(Load(L"XPID 0\n*0,zero\n*1,one\nEND"), 1);
    EXPECT_EQ(Text(RSC_ID_SCRIPT_FOLDER), L"");
    EXPECT_EQ(Text(RSC_ID_FIRST_DOC), L"");
}

TEST_F(CRscMgr, BlocksNoScriptSelectedAndUndefinedObjectsAnswerSafely)
{
    EXPECT_EQ(Text(5), kBadRsc);
    EXPECT_EQ(Obj(5), 0);
    ASSERT_EQ(Load(L"XPID 0\n*5,text\nDATA 6,\"/nonexistent/x\"\nEND"), 1);
    EXPECT_EQ(Obj(7), 0); // never defined: no word is read from the string at offset 0
    EXPECT_EQ(Obj(6), 0); // a DATA file that cannot be read
    for (uint32_t block : { 256u, 0xFFFFu }) {
        EXPECT_EQ(Text((block << 16) | 5), kBadRsc);
        EXPECT_EQ(Obj((block << 16) | 5), 0);
        MSGS_RscMake make { (block << 16) | 5, 4 };
        EXPECT_EQ(rsc->Msg(RSCMGR_MAKE_RSC, &make), 0);
    }
    MSGS_RscMake unselected { (3u << 16) | 5, 4 };
    EXPECT_EQ(rsc->Msg(RSCMGR_MAKE_RSC, &unselected), 0);
}

TEST_F(CRscMgr, VariablesAndStandardVariablesStartAtMultiplesOf8)
{
    ASSERT_EQ(Load(L"XPID 0\n*5,ab\nVAR 6,3\n*7,x\nVAR 8,1\nEND"), 1);
    EXPECT_EQ(Offset(6), 16); // after 3 characters of 4 bytes
    EXPECT_EQ(Offset(7) % 4, 0); // strings stay readable in place after odd sizes
    EXPECT_EQ(Offset(8) % 8, 0);
    EXPECT_EQ(rsc->Msg(RSCMGR_MAKE_STD_RSC_VARS, nullptr), 0);
    EXPECT_EQ(Offset(700) % 8, 0);
    EXPECT_GE(Offset(701) - Offset(700), 1024);
    EXPECT_EQ(std::memcmp(Adr(701), std::string(2048, '\0').data(), 2048), 0);
    MSGS_RscMake make { 9, 16 };
    auto* p = reinterpret_cast<unsigned char*>(rsc->Msg(RSCMGR_MAKE_RSC, &make));
    EXPECT_EQ(p, Adr(9));
}

TEST_F(CRscMgr, ExtensionIdsGetTheirBlockFromTheExtensionManager)
{
    RecordingObject xp;
    xp.answers[XP_GET_SLOT_NR] = 17;
    SetSlot(GP_XP_MGR, &xp);
    ASSERT_EQ(Load(L"XPID 0x1234\n*5,ext\nEND"), 1);
    EXPECT_EQ(Text((17u << 16) | 5), L"ext");
    xp.answers[XP_GET_SLOT_NR] = XP_NO_SLOT;
    EXPECT_EQ(Load(L"XPID 0x5678\nEND"), 0);
}

TEST_F(CRscMgr, LimitsAreRefusedWithALogLine)
{
    ASSERT_EQ(Load(L"XPID 0\n*5,kept\nEND"), 1);
    const std::wstring longLine = L"*6," + std::wstring(4092, L'x'); // 4095 characters
    EXPECT_EQ(Load(L"XPID 0\n" + longLine + L"\nEND"), 1);
    EXPECT_EQ(Text(6).size(), 4092u);
    struct Case {
        std::wstring script;
        const wchar_t* logged;
    } cases[] = {
        { L"XPID 0\n" + longLine + L"x\nEND", L"longer than 4095" },
        { L"XPID 0\n*65536,x\nEND", L"item number" },
        { L"XPID 0\nVAR -1,4\nEND", L"item number" },
        { L"XPID 0\nVAR 7,2147483647\nEND", L"resources are full" },
        // The limit holds for all blocks together, not for each one.
        { L"XPID 0\nVAR 9,40000000\nXPID 1\nVAR 9,40000000\nEND", L"resources are full" },
        { L"XPID 0\nDATA 7,\"" + std::wstring(260, L'n') + L"\"\nEND", L"file name longer" },
        { L"XPID 0\nMLTEXT 8\nfirst\nsecond\n", L"MLTEXT not closed" },
    };
    for (const Case& c : cases) {
        sys.logLines.clear();
        EXPECT_EQ(Load(c.script), 0) << NarrowName(c.logged);
        ASSERT_EQ(sys.logLines.size(), 1u) << NarrowName(c.logged);
        EXPECT_NE(sys.logLines[0].find(c.logged), std::wstring::npos)
            << NarrowName(sys.logLines[0].c_str());
    }
    EXPECT_EQ(Text(5), L"kept");
    EXPECT_EQ(Text(8), L"first\nsecond\n"); // an unclosed MLTEXT keeps what it gathered
    EXPECT_EQ(Load(L"XPID 0\nDATA 7,\"" + std::wstring(259, L'n') + L"\"\nEND"), 1);
}

TEST_F(CRscMgr, Utf8ScriptsFromMemoryEmptyTheScriptFolder)
{
    TempDir dir;
    ASSERT_TRUE(WriteFileBytes(dir.file("a.rsc"), "XPID 0\nEND\n"));
    const std::wstring name = dir.wfile("a.rsc");
    MSGS_RscLoadFile rec { name.c_str() };
    ASSERT_EQ(rsc->Msg(RSCMGR_LOAD_RSC_FILE, &rec), 1);
    EXPECT_NE(Text(RSC_ID_SCRIPT_FOLDER), L"");
    char script[] = "XPID 0\n*7,caf\xc3\xa9\nEND";
    EXPECT_EQ(rsc->Msg(RSCMGR_LOAD_RSC_MEM, script), 1);
    EXPECT_EQ(Text(7), L"caf\u00e9");
    EXPECT_EQ(Text(RSC_ID_SCRIPT_FOLDER), L"");
    MSGS_RscLoadFile missing { L"/nonexistent/a.rsc" };
    EXPECT_EQ(rsc->Msg(RSCMGR_LOAD_RSC_FILE, &missing), 0);
}

TEST_F(CRscMgr, ReadsTheScriptsOfPacksAndTheirDataFromThePackOnly)
{
    TempDir dir;
    ASSERT_TRUE(WriteFileBytes(dir.file("secret"), "from disk"));
    const std::string script = "XPID 0\n*11,from pack\nDATA 2,\"blob\"\nDATA 3,\""
        + dir.file("secret") + "\"\nIMAGE 4,\"pic.png\"\nEND\n";
    const std::string other = "XPID 0\n*5,not a script\nEND\n";
    const std::string packed = "XPID 0\n*6,compressed " + std::string(500, 'z') + "\nEND\n";
    AddMemPack(
        { PackItem("pkg.RSC", script), PackItem("blob", "BYTES"), PackItem("note.txt", other),
            PackItem("big.rsc", packed, true), PackItem("pic.png", "not an image") });
    // A manager made after the pack was registered reads its scripts at once.
    rsc.reset(MakeRscMgr());
    EXPECT_EQ(Text(11), L"from pack");
    EXPECT_EQ(Data(2), "BYTES");
    EXPECT_EQ(Obj(3), 0); // a disk path named by a package is not read
    EXPECT_EQ(Obj(4), 0);
    EXPECT_EQ(Text(5), L"from pack"); // only "*.RSC" items are scripts
    EXPECT_EQ(Text(6), L"from pack"); // a compressed script is skipped
}

TEST_F(CRscMgr, TellsWhetherAnItemWasDefinedWhateverItemsTheScriptsDefine)
{
    // An item never defined answers with the block's first resource, as item 65535 once stood
    // for: a script may define that one too.
    ASSERT_EQ(Load(L"XPID 0\n*5,first\n*65535,last\n*0,zero\nEND"), 1);
    for (uint32_t id : { 5u, 65535u, 0u })
        EXPECT_EQ(rsc->Msg(RSCMGR_RSC_DEFINED, MsgParam(id)), 1) << id;
    for (uint32_t id : { 6u, 65534u, (1u << 16) | 5, (300u << 16) | 5 })
        EXPECT_EQ(rsc->Msg(RSCMGR_RSC_DEFINED, MsgParam(id)), 0) << id;
    MSGS_RscMake make { 7, 4 };
    ASSERT_NE(rsc->Msg(RSCMGR_MAKE_RSC, &make), 0);
    EXPECT_EQ(rsc->Msg(RSCMGR_RSC_DEFINED, MsgParam(7)), 1);
}

TEST_F(CRscMgr, AScriptOverItsLimitIsNotReadFromMemory)
{
    std::string script = "XPID 0\n*5,read\nEND\n";
    script.resize(RSC_MAX_SCRIPT_BYTES, '\n');
    EXPECT_EQ(rsc->Msg(RSCMGR_LOAD_RSC_MEM, script.data()), 1);
    EXPECT_EQ(Text(5), L"read");
    script.replace(10, 4, "more");
    script += '\n';
    EXPECT_EQ(rsc->Msg(RSCMGR_LOAD_RSC_MEM, script.data()), 0);
    EXPECT_EQ(Text(5), L"read");
}
