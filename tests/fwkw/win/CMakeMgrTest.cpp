// The control factory: description text built into windows and controls through MAKE_BUILD, the
// builder's limits (a failed build leaves nothing), registrations and make by id.

#include "tests/fwkw/win/WinAppFixture.h"

#include "fwkw/sdk/IControl.h"
#include "fwkw/sdk/IMakeMgr.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// A fixture that sends description text to the control factory and counts what stands afterwards.
// Build answers the first control made, or null on failure. Count walks a parent's child list, and
// Windows applies it to the list of open windows, which is how a test sees that a failed build
// left nothing. Register puts a factory of the test's own in place. A test closes the windows it
// builds with WIN_CLOSE.
class CMakeMgrTest : public WinAppTest {
protected:
    IMObject* Build(const std::wstring& text, IControl* parent = nullptr)
    {
        MSGS_MakeBuild build { parent, text.c_str() };
        return reinterpret_cast<IMObject*>(GPSend(GP_CTL_FACTORY, MAKE_BUILD, &build));
    }

    static int Count(IMObject* parent)
    {
        int n = 0;
        auto* end = reinterpret_cast<IMObject*>(parent->Msg(DBOBJECT_GET_SL, nullptr));
        // The walk ends at the object the parent names as its list end, or at a null link. Only
        // direct children are counted, not what they hold.
        for (auto* c = reinterpret_cast<IMObject*>(parent->Msg(DBOBJECT_FIRST_SL, nullptr)); c && c != end;
             c = reinterpret_cast<IMObject*>(c->Msg(DBOBJECT_NEXT_MAIN, nullptr)))
            ++n;
        return n;
    }

    static int Windows() { return Count(GPObj(GP_LIST_CONTROLS)); }

    void Register(uint32_t id, const wchar_t* keyword, CtlTextFactory factory)
    {
        MSGS_MakeRegFactory reg { id, keyword, factory };
        EXPECT_EQ(GPSend(GP_CTL_FACTORY, MAKE_REG_FACTORY, &reg), 0);
    }
};

// The line break at the end matters, because the tests append the following lines directly.
const wchar_t WINDOW_LINE[] = L"WINDOW,7,100,100,200,100,0\n";

int g_calls = 0;
// Makes nothing, so a build that reaches it fails. The counter tells "called and made nothing"
// from "not called", which both answer zero.
IControl* CountingFactory(wchar_t**, IControl**)
{
    ++g_calls;
    return nullptr;
}

TEST_F(CMakeMgrTest, BuildsNestedLevelsAndAnswersTheFirstControlMade)
{
    // Also covers a comment line, a blank line and a lower-case "end", none of which may disturb
    // the nesting.
    std::wstring text = std::wstring(WINDOW_LINE) + L"// a comment\n\n{\nCONTAINER,1\n{\n"
        L"LABEL,10,PARENT,0,0,50,20,0,\"a\",NONE\n}\nLABEL,11,PARENT,0,30,50,20,0,\"b\",NONE\n}\nend\n";
    IMObject* window = Build(text);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Msg(OBJ_TYPE_CODE, nullptr), WINDOW_TYPE_CODE);
    // The window holds the container and label 11; the container holds label 10.
    EXPECT_EQ(Count(window), 2);
    auto* container = reinterpret_cast<IMObject*>(window->Msg(DBOBJECT_FIND_CHILD_ID, MsgParam(1)));
    ASSERT_NE(container, nullptr);
    EXPECT_NE(container->Msg(DBOBJECT_FIND_CHILD_ID, MsgParam(10)), 0);
    EXPECT_NE(window->Msg(DBOBJECT_FIND_CHILD_ID, MsgParam(11)), 0);
    window->Msg(WIN_CLOSE, nullptr);
}

TEST_F(CMakeMgrTest, AFailedBuildAnswersZeroAndLeavesNoWindowBehind)
{
    std::wstring deep = WINDOW_LINE;
    for (int i = 0; i < 70; ++i)
        deep += L"{\nCONTAINER,1\n";
    deep += L"END\n";
    std::wstring allowed = WINDOW_LINE;
    // The braces stay open at END, which is allowed: only the depth is limited. These 62 and the
    // outermost level make the 63 named below.
    for (int i = 0; i < 62; ++i)
        allowed += L"{\nCONTAINER,1\n";
    allowed += L"END\n";
    // Apart from the empty text, each case starts with a good window line, so the fault comes
    // after a window could already have been made and would have to be taken back.
    const std::pair<const char*, std::wstring> cases[] = {
        { "unknown keyword", std::wstring(WINDOW_LINE) + L"{\nGSAMPLE,5,PARENT,0,0,10,10,0\n}\nEND\n" },
        { "no END", std::wstring(WINDOW_LINE) + L"{\nCONTAINER,1\n}\n" },
        { "indented brace", std::wstring(WINDOW_LINE) + L"  {\nCONTAINER,1\n  }\nEND\n" },
        { "70 levels", deep },
        { "5,000-character line", std::wstring(WINDOW_LINE) + L"{\nLABEL,10,PARENT,0,0,50,20,0,\"" +
                std::wstring(4980, L'x') + L"\",NONE\n}\nEND\n" },
        { "512-character keyword", std::wstring(WINDOW_LINE) + std::wstring(512, L'K') + L",1\nEND\n" },
        { "unmatched brace", std::wstring(WINDOW_LINE) + L"}\nEND\n" },
        { "a field does not scan", std::wstring(WINDOW_LINE) + L"{\nLABEL,10,PARENT\n}\nEND\n" },
        { "empty", L"" },
    };
    for (const auto& [what, text] : cases) {
        EXPECT_EQ(Build(text), nullptr) << what;
        // Checked after each case, so a window left behind is charged to the text that caused it.
        EXPECT_EQ(Windows(), 0) << what;
    }
    // 63 open levels are the most a description may use.
    IMObject* window = Build(allowed);
    ASSERT_NE(window, nullptr);
    window->Msg(WIN_CLOSE, nullptr);
    EXPECT_EQ(Windows(), 0);
}

TEST_F(CMakeMgrTest, AFailedBuildUnderAGivenParentReleasesWhatItMadeThere)
{
    CWindowMac* w = Open();
    // The static_cast comes first so that the compiler finds the IMObject base inside the window;
    // reinterpreting the window pointer directly would skip any address adjustment.
    auto* parent = reinterpret_cast<IControl*>(static_cast<IMObject*>(w));
    ASSERT_NE(Build(L"CONTAINER,1\nEND\n", parent), nullptr);
    EXPECT_EQ(Count(w), 1);
    // Containers 2, 3 and 4 come before the unknown keyword. The count must return to 1: the build
    // takes back its own controls and leaves container 1, made by an earlier build, alone.
    EXPECT_EQ(Build(L"CONTAINER,2\n{\nCONTAINER,3\n}\nCONTAINER,4\nNOSUCH,5\nEND\n", parent), nullptr);
    EXPECT_EQ(Count(w), 1);
    EXPECT_NE(w->Msg(DBOBJECT_FIND_CHILD_ID, MsgParam(1)), 0);
}

TEST_F(CMakeMgrTest, ARegistrationReplacesAKeywordAndIdZeroTakesTheNextFreeIds)
{
    // The counter is global and outlives a test, so it is reset before use.
    g_calls = 0;
    Register(0, L"LABEL", CountingFactory);
    EXPECT_EQ(Build(std::wstring(WINDOW_LINE) + L"{\nLABEL,10,PARENT,0,0,50,20,0,\"a\",NONE\n}\nEND\n"), nullptr);
    EXPECT_EQ(g_calls, 1);
    // The keyword took 0x1100, so 0x1004 still reaches the label's own factory; a second
    // registration with id 0 takes 0x1101, which lies outside the ids made by number.
    Register(0, L"COUNTING", CountingFactory);
    // The cursor points to empty text because a null cursor makes nothing by itself, which would
    // hide whether the number reached a factory.
    wchar_t empty[] = L"";
    wchar_t* cursor = empty;
    EXPECT_EQ(GPSend(GP_CTL_FACTORY, 0x1101, &cursor), 0);
    EXPECT_EQ(g_calls, 1);
    // The same factory under an explicit id inside the range is called, so the count goes from 1
    // to 2 although the answer is again zero.
    Register(0x10FB, L"COUNTING", CountingFactory);
    EXPECT_EQ(GPSend(GP_CTL_FACTORY, 0x10FB, &cursor), 0);
    EXPECT_EQ(g_calls, 2);
}

TEST_F(CMakeMgrTest, MakeByIdCallsTheFactoryWithTheCursorAndNoParent)
{
    // No keyword here, because the message number picks the factory. The array is writable because
    // factories take a pointer to a non-const cursor.
    wchar_t line[] = L"7,100,100,200,100,0";
    wchar_t* cursor = line;
    auto* window = reinterpret_cast<IMObject*>(GPSend(GP_CTL_FACTORY, 0x1000, &cursor));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Msg(OBJ_TYPE_CODE, nullptr), WINDOW_TYPE_CODE);
    // The factory moves the caller's cursor past the fields it reads, here to the terminator.
    EXPECT_EQ(*cursor, 0);
    window->Msg(WIN_CLOSE, nullptr);
    // A number that nothing is registered under, and a null cursor, make nothing.
    EXPECT_EQ(GPSend(GP_CTL_FACTORY, 0x10FA, &cursor), 0);
    EXPECT_EQ(GPSend(GP_CTL_FACTORY, 0x1000, nullptr), 0);
}

TEST_F(CMakeMgrTest, RegisterByNumberChangesNothing)
{
    EXPECT_EQ(GPSend(GP_CTL_FACTORY, MAKE_REGISTER, MsgParam(0x1000)), 0);
    wchar_t line[] = L"7,100,100,200,100,0";
    wchar_t* cursor = line;
    auto* window = reinterpret_cast<IMObject*>(GPSend(GP_CTL_FACTORY, 0x1000, &cursor));
    ASSERT_NE(window, nullptr);
    window->Msg(WIN_CLOSE, nullptr);
    // The keyword route is checked as well as the number route, since a registration could disturb
    // either.
    IMObject* built = Build(std::wstring(WINDOW_LINE) + L"END\n");
    ASSERT_NE(built, nullptr);
    built->Msg(WIN_CLOSE, nullptr);
}

} // namespace
