// The source-text scanner's line and token scanner, its matching, and its reading of handler
// declarations.

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IArray.h"
#include "fwkc/sdk/ICodeTools.h"
#include "fwkc/sdk/IStr.h"
#include "tests/support/GPFixture.h"
#include "tests/support/StrTexts.h"
#include "tests/support/SystemDouble.h"

#include <string>
#include <vector>

namespace {

// Drives the scanner purely through messages and checks the return value, the text left in out and
// the place where the caller's position stops. The fixture fills the system slot, makes the
// scanner and one output string that the tests reuse, then releases both before it counts live
// blocks. The tests pass the address of a position pointer, so a walk over a text is the same
// message sent again. The later tests cover very long words and null arguments.
class CodeTools : public GPFixture {
protected:
    void SetUp() override
    {
        GPFixture::SetUp();
        // The double must be in its slot before the two objects are made, so that blocks they take
        // from it show up in LiveBlocks.
        SetSlot(GP_SYSTEM, &sys);
        tools.reset(MakeCodeTools());
        out.reset(MakeStr());
    }

    void TearDown() override
    {
        // Both objects go before the count, or their own blocks would be reported as leaks.
        out.reset();
        tools.reset();
        EXPECT_EQ(sys.LiveBlocks(), 0u) << "a block outlived the test";
        GPFixture::TearDown();
    }

    MRESULT Send(unsigned int msg, void* param) { return tools->Msg(msg, param); }

    // Declared ahead of tools and out, so it is destroyed after them.
    SystemDouble sys;
    Ref<IMObject> tools;
    Ref<IStr> out;
};

TEST_F(CodeTools, StoresItselfInItsSlotAndAnswersOnlyItsOwnIds)
{
    // The test never fills this slot itself; making the scanner did.
    EXPECT_EQ(GPObj(GP_SOURCE_SCANNER), tools.get());
    EXPECT_EQ(Send(CT_QUERY, nullptr), 1);
    EXPECT_EQ(Send(0x5408, nullptr), 0);
    EXPECT_EQ(Send(OBJ_COPY, nullptr), 0);
}

TEST_F(CodeTools, ScanLineGivesKindTextCountAndTheRest)
{
    // counted is how far the line counter rises from 0, and rest is the text at the position after
    // the call.
    struct Case {
        const wchar_t* text;
        bool skipBlanks;
        MRESULT kind;
        const wchar_t* out;
        uint32_t counted;
        const wchar_t* rest;
    };
    // A '-' or '=' as the first character after the slashes and blanks gives a rule line with
    // empty text; other comments lose their leading blanks. Code keeps its indent unless
    // skipBlanks is set: "  code" stays whole, while "   \n\tx" gives "x" and counts 1, because
    // the blank line before it is not counted.
    const Case cases[] = {
        { L"  //-x\nnext", true, CT_LINE_SINGLE, L"", 1, L"next" },
        { L"//x\nnext", false, CT_LINE_COMMENT, L"x", 1, L"next" },
        { L"//  \t tail text", false, CT_LINE_COMMENT, L"tail text", 1, L"" },
        { L"//\n", false, CT_LINE_COMMENT, L"", 1, L"" },
        { L"// ====\n//x", false, CT_LINE_DOUBLE, L"", 1, L"//x" },
        { L"int a;\nb", false, CT_LINE_CODE, L"int a;", 1, L"b" },
        { L"  code\n", false, CT_LINE_CODE, L"  code", 1, L"" },
        { L"   \n\tx", true, CT_LINE_CODE, L"x", 1, L"" },
        { L"\n\n\n", false, CT_LINE_END, L"", 0, L"" },
        { L"\n  \n\t", true, CT_LINE_END, L"", 0, L"" },
        { L"", true, CT_LINE_END, L"", 0, L"" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        const wchar_t* pos = c.text;
        uint32_t counter = 0;
        // Leftover text makes the rows that expect "" prove that the string is cleared, even at
        // CT_LINE_END.
        out->Msg(STR_SET_TEXT_W, const_cast<wchar_t*>(L"stale"));
        MSGS_CtScanLine rec { &pos, out.get(), &counter, c.skipBlanks };
        EXPECT_EQ(Send(CT_SCAN_LINE, &rec), c.kind);
        EXPECT_EQ(StrText(out.get()), c.out);
        EXPECT_EQ(counter, c.counted);
        EXPECT_EQ(std::wstring(pos), c.rest);
    }
}

TEST_F(CodeTools, ScanLineCountsEveryLineToTheEnd)
{
    const wchar_t* text = L"//==\n// A - b\n\n\nint x;\n//--\n";
    const wchar_t* pos = text;
    uint32_t counter = 0;
    // Without a string the scanner still classifies and counts.
    MSGS_CtScanLine rec { &pos, nullptr, &counter, 1 };
    std::vector<MRESULT> kinds;
    // rec holds the addresses of pos and counter, so sending the same record again goes on from
    // the last line.
    for (MRESULT kind; (kind = Send(CT_SCAN_LINE, &rec)) != CT_LINE_END;)
        kinds.push_back(kind);
    // In order: "//==" is 2, "// A - b" is 4 because its dash is not the first character, "int x;"
    // is 1 and "//--" is 3. The two empty lines yield no kind and leave the counter at 4.
    EXPECT_EQ(kinds, (std::vector<MRESULT> { 2, 4, 1, 3 }));
    EXPECT_EQ(counter, 4u);
    EXPECT_EQ(*pos, L'\0');
    // Asking once more at the terminator gives the end again and does not step past it.
    EXPECT_EQ(Send(CT_SCAN_LINE, &rec), CT_LINE_END);
}

TEST_F(CodeTools, TokensEndAtTheirDelimiters)
{
    struct Token {
        const wchar_t* text;
        MRESULT delimiter;
    };
    const wchar_t* pos = L"OnFoo(int a, int b) x\ty.z\n  w";
    // The delimiter is consumed and returned, and blanks before a token are skipped, so the token
    // after "a" and its comma is "int" and not an empty one. The tab after "x" is reported as a
    // space, the newline after "z" as itself. The end of the text gives 0, first with "w" and then
    // with an empty token.
    const Token expected[] = {
        { L"OnFoo", L'(' }, { L"int", L' ' }, { L"a", L',' }, { L"int", L' ' }, { L"b", L')' },
        { L"x", L' ' }, { L"y", L'.' }, { L"z", L'\n' }, { L"w", 0 }, { L"", 0 },
    };
    for (const Token& t : expected) {
        MSGS_CtGetToken rec { &pos, out.get() };
        EXPECT_EQ(Send(CT_GET_TOKEN, &rec), t.delimiter) << testing::PrintToString(std::wstring(t.text));
        EXPECT_EQ(StrText(out.get()), t.text);
    }
    EXPECT_EQ(*pos, L'\0');
}

TEST_F(CodeTools, MatchingSkipsBlanksAndMovesOnlyOnSuccess)
{
    struct Case {
        unsigned int msg;
        const wchar_t* text;
        const wchar_t* find;
        MRESULT result;
        const wchar_t* rest;
    };
    // CT_MATCH_TEXT compares a prefix, so "class" matches "classic"; CT_MATCH_TOKEN wants the
    // whole word and also consumes its delimiter, so "foo(x" leaves "x". CT_SKIP_UNTIL searches
    // within the current line and does not find "handle" after a newline. Case is ignored. A
    // failed match still passes leading blanks: "  abc" leaves "abc". An empty search text fails.
    const Case cases[] = {
        { CT_MATCH_TEXT, L"  class Foo", L"CLASS", 1, L"Foo" },
        { CT_MATCH_TEXT, L"  classic", L"class", 1, L"ic" },
        { CT_MATCH_TEXT, L"  abc", L"", 0, L"abc" },
        { CT_MATCH_TEXT, L"ab", L"abc", 0, L"ab" },
        { CT_MATCH_TOKEN, L"  foo(x", L"FOO", 1, L"x" },
        { CT_MATCH_TOKEN, L"foo bar", L"foo", 1, L"bar" },
        { CT_MATCH_TOKEN, L"foobar(x", L"foo", 0, L"foobar(x" },
        { CT_MATCH_TOKEN, L"fo(x", L"foo", 0, L"fo(x" },
        { CT_MATCH_TOKEN, L"foo", L"foo", 1, L"" },
        { CT_SKIP_UNTIL, L"  a b Singleton Handle  hX\nnext", L"singleton handle", 1, L"hX\nnext" },
        { CT_SKIP_UNTIL, L"abc\nhandle", L"handle", 0, L"abc\nhandle" },
        { CT_SKIP_UNTIL, L"  x hand", L"handle", 0, L"x hand" },
        { CT_SKIP_UNTIL, L"handle", L"", 0, L"handle" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        const wchar_t* pos = c.text;
        MSGS_CtMatch rec { &pos, c.find };
        EXPECT_EQ(Send(c.msg, &rec), c.result);
        EXPECT_EQ(std::wstring(pos), c.rest);
    }
}

TEST_F(CodeTools, GetParmsReadsTypesAndNamesOfTwoWordParameters)
{
    // Index 0 holds the return type and the function's name; the parameters follow from index 1.
    struct Case {
        const wchar_t* decl;
        MRESULT result;
        std::vector<std::wstring> types;
        std::vector<std::wstring> names;
    };
    // A star stays with the word it touches: "IStr* s" gives the type "IStr*", but "IStr *s" gives
    // the name "*s". An empty parameter list, a third word, a missing name or an unclosed list
    // makes the whole declaration fail.
    const Case cases[] = {
        { L"int OnFoo(int a, int b)", 1, { L"int", L"int", L"int" }, { L"OnFoo", L"a", L"b" } },
        { L"MRESULT OnBar (IStr* s)", 1, { L"MRESULT", L"IStr*" }, { L"OnBar", L"s" } },
        { L"  void\tOnBaz(  uint32_t\tn,IStr *s)", 1, { L"void", L"uint32_t", L"IStr" },
            { L"OnBaz", L"n", L"*s" } },
        { L"int OnFoo()", 0, {}, {} },
        { L"int OnFoo(const int a)", 0, {}, {} },
        { L"int OnFoo(int a, int b", 0, {}, {} },
        { L"int OnFoo(int a,", 0, {}, {} },
        { L"OnFoo(int a)", 0, {}, {} },
        { L"int OnFoo x(int a)", 0, {}, {} },
        { L"int OnFoo(int a; int b)", 0, {}, {} },
        { L"int OnFoo(int , int b)", 0, {}, {} },
        { L"", 0, {}, {} },
    };
    // The same two arrays serve all rows, so the second row, with two entries after the three of
    // the first, also proves that old contents are dropped.
    Ref<IArray> types(MakeObjArray(8, true));
    Ref<IArray> names(MakeObjArray(8, true));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.decl)));
        Ref<IStr> decl(MakeStr(c.decl));
        MSGS_CtGetParms rec { decl.get(), types.get(), names.get() };
        EXPECT_EQ(Send(CT_GET_PARMS, &rec), c.result);
        // After a refusal the contents of the arrays are left open; only the result is checked.
        if (c.result) {
            EXPECT_EQ(StrTexts(types.get()), c.types);
            EXPECT_EQ(StrTexts(names.get()), c.names);
        }
    }
}

TEST_F(CodeTools, GetParmsReadsADeclarationHeldByTheArrayItEmpties)
{
    // The owning array releases its strings first; the declaration must outlive that.
    Ref<IArray> types(MakeObjArray(8, true));
    Ref<IArray> names(MakeObjArray(8, true));
    // A plain pointer, because the array owns the string once it is appended; the test must not
    // release it as well.
    IStr* decl = MakeStr(L"int OnFoo(int a)");
    // The records of the array are pointers, so the append takes the address of decl.
    MSGS_AryAppend append { &decl, 1 };
    ASSERT_TRUE(types->Msg(ARY_APPEND, &append));
    MSGS_CtGetParms rec { decl, types.get(), names.get() };
    EXPECT_EQ(Send(CT_GET_PARMS, &rec), 1);
    // decl is not touched after the send, since emptying types gave up the reference that the
    // array held.
    EXPECT_EQ(StrTexts(types.get()), (std::vector<std::wstring> { L"int", L"int" }));
    EXPECT_EQ(StrTexts(names.get()), (std::vector<std::wstring> { L"OnFoo", L"a" }));
}

TEST_F(CodeTools, FuncToStructMakesAParameterStructure)
{
    // The return type is dropped and commas become semicolons. Unlike CT_GET_PARMS, an empty
    // parameter list succeeds and leaves a lone semicolon between the braces.
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        { L"int OnFoo(int a, int b)", L"struct MSGS_OnFoo{int a; int b;};" },
        { L"  MRESULT \tOnSetName(IStr* name)", L"struct MSGS_OnSetName{IStr* name;};" },
        { L"void OnTick()", L"struct MSGS_OnTick{;};" },
    };
    for (const auto& [decl, expected] : cases) {
        Ref<IStr> s(MakeStr(decl));
        // The string is both input and result, so each row makes its own.
        EXPECT_EQ(Send(CT_FUNC_TO_STRUCT, s.get()), 1);
        EXPECT_EQ(StrText(s.get()), expected);
    }
}

TEST_F(CodeTools, AskLibraryTellsTheLayerOfAPath)
{
    // The folder is recognized after "/src/" as well as at the very start of the path; a path with
    // neither folder, or an empty one, gives 3.
    const std::pair<const wchar_t*, MRESULT> cases[] = {
        { L"/src/fwkc/data/CPackMgr.h", 1 },
        { L"fwkw/ctl/CButton.cpp", 2 },
        { L"/src/setup/CApp.cpp", 3 },
        { L"", 3 },
    };
    for (const auto& [path, library] : cases) {
        Ref<IStr> s(MakeStr(path));
        EXPECT_EQ(Send(CT_ASK_LIBRARY, s.get()), library) << testing::PrintToString(std::wstring(path));
    }
    // Null counts as a path outside both layers, not as an unhandled message.
    EXPECT_EQ(Send(CT_ASK_LIBRARY, nullptr), 3);
}

TEST_F(CodeTools, HostileTextEndsEveryScanAtItsEnd)
{
    // Unclosed comments and strings mean nothing to the scanner; a token or line of any length
    // comes out whole, and every walk stops at the terminator.
    std::wstring longWord(100000, L'x');
    const std::wstring texts[] = {
        L"/* never closed " + longWord,
        L"\"never closed " + longWord + L"\n//" + longWord,
        L"int OnFoo(int a, int " + longWord,
        longWord,
    };
    for (const std::wstring& text : texts) {
        const wchar_t* pos = text.c_str();
        const wchar_t* end = pos + text.size();
        size_t steps = 0;
        // steps counts the tokens that ended at a real delimiter; the final one, which returns 0,
        // is left out.
        for (MSGS_CtGetToken rec { &pos, out.get() }; Send(CT_GET_TOKEN, &rec) != 0; ++steps)
            ASSERT_LE(pos, end);
        EXPECT_EQ(pos, end);
        // The declaration row takes five steps (int, OnFoo, int, a, int) before its long word ends
        // the text, so 8 leaves some room while still catching a walk that stalls or splits words.
        EXPECT_LE(steps, 8u);

        pos = text.c_str();
        MSGS_CtScanLine line { &pos, out.get(), nullptr, 1 };
        while (Send(CT_SCAN_LINE, &line) != CT_LINE_END)
            ASSERT_LE(pos, end);
        EXPECT_EQ(pos, end);

        pos = text.c_str();
        // "xxxy" agrees for three characters all along the run of x, so the search meets near
        // matches up to the terminator and must still fail there.
        MSGS_CtMatch until { &pos, L"xxxy" };
        EXPECT_EQ(Send(CT_SKIP_UNTIL, &until), 0);
    }
    const wchar_t* pos = longWord.c_str();
    MSGS_CtGetToken rec { &pos, out.get() };
    EXPECT_EQ(Send(CT_GET_TOKEN, &rec), 0);
    EXPECT_EQ(StrText(out.get()), longWord);
}

TEST_F(CodeTools, NullPositionsAndRecordsAnswerZero)
{
    // Two forms of null are covered: a valid address that holds a null position, and in the token
    // record a null address.
    const wchar_t* none = nullptr;
    MSGS_CtScanLine line { &none, out.get(), nullptr, 1 };
    MSGS_CtMatch match { &none, L"x" };
    MSGS_CtGetToken token { nullptr, out.get() };
    EXPECT_EQ(Send(CT_SCAN_LINE, &line), CT_LINE_END);
    EXPECT_EQ(Send(CT_MATCH_TEXT, &match), 0);
    EXPECT_EQ(Send(CT_MATCH_TOKEN, &match), 0);
    EXPECT_EQ(Send(CT_SKIP_UNTIL, &match), 0);
    EXPECT_EQ(Send(CT_GET_TOKEN, &token), 0);
    for (unsigned int msg : { CT_SCAN_LINE, CT_GET_PARMS, CT_FUNC_TO_STRUCT, CT_FIND_INLINES,
             CT_FIND_FILE_INFO, CT_FIND_SECTION })
        EXPECT_EQ(Send(msg, nullptr), 0) << msg;
    EXPECT_EQ(Send(CT_FIND_INTERFACE, nullptr), CT_NOT_FOUND);
}

} // namespace
