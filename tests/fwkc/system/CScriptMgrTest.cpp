// The keystroke script player against the window-manager double: the keys a script plays,
// nesting, live pauses, Escape, the player's own line, variables, label jumps, and the bounds
// on the script stack, the gathered line and a loop of label jumps.

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/IAppNotice.h"
#include "fwkc/sdk/IMsgQueue.h"
#include "fwkc/sdk/IScriptMgr.h"
#include "fwkc/sdk/IStr.h"
#include "fwkc/sdk/ILog.h"
#include "tests/fwkc/system/CMsgQueueFixture.h"
#include "tests/support/GPFixture.h"
#include "tests/support/MainQueueDouble.h"
#include "tests/support/ServicesDouble.h"
#include "tests/support/SystemDouble.h"
#include "tests/support/TestFiles.h"
#include "tests/support/WinMgrDouble.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <vector>

namespace {

// The system double, keeping the text of every log line.
class LoggingSystem : public SystemDouble {
public:
    // Takes a copy of the log text and then passes the message on unchanged, so the double handles
    // LOG_W as it would without this class and the caller gets the double's result.
    MRESULT Msg(unsigned int msg, void* param) override
    {
        if (msg == LOG_W) {
            auto* rec = static_cast<MSGS_LogW*>(param);
            // Either half may be null and counts as empty, since building a std::wstring from a
            // null pointer is undefined. The two halves become one entry, so lines.size() counts
            // log calls.
            lines.push_back(std::wstring(rec->text1 ? rec->text1 : L"") + (rec->text2 ? rec->text2 : L""));
        }
        return SystemDouble::Msg(msg, param);
    }
    std::vector<std::wstring> lines;
};

// The window-manager double as the receiver of the keys: it records them and may act on each.
class KeyWinMgr : public WinMgrDouble {
public:
    // The order matters: the double answers first, then the key is recorded, then onKey runs. A
    // handler that plays more keys from inside onKey therefore finds its own key already in the
    // record, and the nested keys land behind it.
    MRESULT Msg(unsigned int msg, void* param) override
    {
        MRESULT result = WinMgrDouble::Msg(msg, param);
        if (msg == SCRIPT_KEY) {
            // The character travels in the parameter's value itself, not behind a pointer. A key
            // of 0 is appended like any other, so the record can hold a null character in its
            // middle or at its end.
            auto key = static_cast<wchar_t>(ParamValue(param));
            keys += key;
            if (onKey)
                onKey(key);
        }
        return result;
    }
    std::wstring keys;
    std::function<void(wchar_t)> onKey;
};

// The application, keeping the text of every line the player sends it.
class LineApp : public AppDouble {
public:
    MRESULT Msg(unsigned int msg, void* param) override
    {
        // The text must end in a null. It is copied here, so a later change to the sender's buffer
        // does not alter what was recorded.
        if (msg == SCRIPT_LINE)
            lines.emplace_back(static_cast<const wchar_t*>(param));
        return AppDouble::Msg(msg, param);
    }
    std::vector<std::wstring> lines;
};

// Sets up one player whose surroundings are all doubles. Sending a script only queues work: the
// keys appear once RunQueue delivers it, which lets a test jump, pop or push between the two
// steps. The doubles are members and outlive the player, which TearDown releases first.
class ScriptMgrTest : public GPFixture {
protected:
    void SetUp() override
    {
        GPFixture::SetUp();
        SetSlot(GP_SYSTEM, &system);
        SetSlot(GP_SERVICES, &services);
        SetSlot(GP_MAIN_QUEUE, &queue);
        SetSlot(GP_WINMGR, &winMgr);
        SetSlot(GP_APP, &app);
        // Any non-null pointer would do. Without it the later check for an empty prompt slot would
        // pass even if MakeScriptMgr left the slot alone.
        pgp[GP_SCRIPT_PROMPT] = &system; // MakeScriptMgr clears it
        player = MakeScriptMgr();
        ASSERT_NE(player, nullptr);
        ASSERT_EQ(GPObj(GP_SCRIPT_PLAYER), player);
        ASSERT_EQ(GPObj(GP_SCRIPT_PROMPT), nullptr);
        // The default receiver for every test. Those that want the slot's frame or the player
        // itself send a null target afterwards.
        Send(SCRIPT_SET_TARGET, &winMgr);
    }
    void TearDown() override
    {
        // GoogleTest calls TearDown even after a fatal failure in SetUp, so the player may still
        // be null here. The release has to precede the block count, which expects nothing left
        // alive.
        if (player)
            player->Release();
        EXPECT_EQ(GPObj(GP_SCRIPT_PLAYER), nullptr);
        EXPECT_EQ(system.LiveBlocks(), 0u);
        GPFixture::TearDown();
    }

    MRESULT Send(unsigned int msg, const void* param = nullptr)
    {
        return player->Msg(msg, const_cast<void*>(param));
    }
    // Overload for plain numbers. A literal 0 fits both this one and the pointer overload equally
    // well and does not compile, so a zero has to be passed as uintptr_t{0} or as a non-literal
    // int.
    MRESULT Send(unsigned int msg, uintptr_t value) { return player->Msg(msg, MsgParam(value)); }
    // Delivers the posted runs, and those they post, as the main loop would.
    void RunQueue()
    {
        // The work is done in the condition, and a round that delivers nothing ends the loop. The
        // cap of 100 rounds keeps a script that posts itself again without end from hanging the
        // test.
        for (int turns = 0; turns < 100 && queue.DeliverAll(); ++turns) {
        }
    }
    // Returns everything recorded since the last clear, not just this script's keys: after "x",
    // playing "yz" returns "xyz".
    std::wstring Play(const wchar_t* text)
    {
        Send(SCRIPT_TEXT, text);
        RunQueue();
        return winMgr.keys;
    }
    bool Running() { return Send(SCRIPT_IS_RUNNING) != 0; }
    std::wstring Prompt()
    {
        auto* text = static_cast<const wchar_t*>(pgp[GP_SCRIPT_PROMPT]);
        return text ? text : L"<none>";
    }
    void SetVar(const wchar_t* name, const wchar_t* value)
    {
        MSGS_ScriptSetVar rec { name, value };
        Send(SCRIPT_SET_VAR, &rec);
    }

    LoggingSystem system;
    ServicesDouble services;
    MainQueueDouble queue;
    KeyWinMgr winMgr;
    LineApp app;
    RecordingObject frame; // slot 24, when a test installs it
    IMObject* player = nullptr;
};

// ---- the keys a script plays ----

struct KeysCase {
    const char* what;
    const wchar_t* script;
    bool raw;
    // A std::wstring and not a pointer, because one expected value ends in a null character that a
    // pointer comparison would cut off.
    std::wstring keys;
};

class ScriptKeys : public ScriptMgrTest, public ::testing::WithParamInterface<KeysCase> {};

TEST_P(ScriptKeys, PlaysTheExpectedKeys)
{
    const KeysCase& c = GetParam();
    Send(SCRIPT_SET_RAW, c.raw ? 1 : 0);
    EXPECT_EQ(Play(c.script), c.keys);
    EXPECT_FALSE(Running());
}

// Two rows traced: in '|;'| the quotes shield the first bar and the semicolon, which play as
// themselves, and only the last bar becomes Escape. In raw mode a:b/c|; keeps its colon, slash and
// bar, but the unquoted semicolon still turns into Enter.
const KeysCase kKeysCases[] = {
    { "semicolon is Enter", L"abc;def", false, L"abc\rdef" },
    { "quoted semicolon stays, quotes play", L"a\"x;y\"b", false, L"a\"x;y\"b" },
    { "single quotes too", L"'|;'|", false, std::wstring(L"'|;'") + L'\x1b' },
    { "bar is Escape", L"x|y", false, std::wstring(L"x") + L'\x1b' + L"y" },
    { "colon comment to the line end", L"x: comment ; |\ny", false, L"xy" },
    { "no marker in a comment: $ and ^ are comment text", L"x: a $( ^ $(LIV ^D b\ny", false, L"xy" },
    { "slash line plays nothing", L"/whole line\nab", false, L"ab" },
    { "backslash keeps the next", L"\\;\\|\\:a", false, L";|:a" },
    { "line ends are no keys", L"a\r\nb\rc\n", false, L"abc" },
    { "backslash at the very end", L"ab\\", false, L"ab" },
    { "raw: comments and bar are keys", L"a:b/c|;", true, L"a:b/c|\r" },
    { "raw: quoted semicolon stays", L"\";\";", true, L"\";\"\r" },
    { "raw: the end plays as 0", L"ab\n", true, std::wstring(L"ab") + L'\0' },
};

INSTANTIATE_TEST_SUITE_P(Cases, ScriptKeys, ::testing::ValuesIn(kKeysCases),
    [](const auto& info) {
        std::string name;
        // Test names may not contain spaces or punctuation, so "bar is Escape" becomes
        // bar_is_Escape. The descriptions must stay distinct after this replacement. The cast is
        // needed because isalnum is undefined for negative char values.
        for (const char* p = info.param.what; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

TEST_F(ScriptMgrTest, APushedScriptPlaysToItsEndBeforeTheOneUnderIt)
{
    // The push happens while the first script is between p and b. The new script plays x, y and
    // Enter, and only then does b follow.
    winMgr.onKey = [this](wchar_t key) {
        if (key == L'p')
            Send(SCRIPT_TEXT, L"xy;");
    };
    EXPECT_EQ(Play(L"apb"), L"apxy\rb");
    EXPECT_FALSE(Running());
}

TEST_F(ScriptMgrTest, WithoutTargetTheFrameInSlot24GetsTheKeysAndHearsOfStarts)
{
    SetSlot(GP_KEY_TARGET, &frame);
    // With a null target the keys go to the object in GP_KEY_TARGET, so the window manager must
    // record nothing.
    Send(SCRIPT_SET_TARGET, nullptr);
    Play(L"ab");
    EXPECT_EQ(frame.CountOf(SCRIPT_STARTED), 1u);
    EXPECT_EQ(frame.CountOf(SCRIPT_KEY), 2u);
    EXPECT_EQ(winMgr.keys, L"");
}

TEST_F(ScriptMgrTest, ScriptFileIsLoadedAndPlayed)
{
    TempDir dir;
    WriteFileBytes(dir.file("keys.txt"), "ab;\n: a comment\nc\n");
    EXPECT_EQ(Send(SCRIPT_FILE, dir.wfile("keys.txt").c_str()), 1);
    RunQueue();
    EXPECT_EQ(winMgr.keys, L"ab\rc");
    EXPECT_EQ(Send(SCRIPT_FILE, dir.wfile("missing.txt").c_str()), 0);
    EXPECT_FALSE(Running());
}

// ---- live pauses ----

struct LiveCase {
    const wchar_t* script;
    std::wstring prompt;
    std::wstring before;
    std::wstring after;
};

class ScriptLive : public ScriptMgrTest, public ::testing::WithParamInterface<LiveCase> {};

// Keys go to the window manager, the explicit target, while the notice about the pause goes to the
// frame in the slot. A paused script still counts as running.
TEST_P(ScriptLive, PausesWithItsPromptAndGoesOnAfterEndLive)
{
    const LiveCase& c = GetParam();
    SetSlot(GP_KEY_TARGET, &frame);
    EXPECT_EQ(Play(c.script), c.before);
    EXPECT_TRUE(Running());
    EXPECT_EQ(Prompt(), c.prompt);
    EXPECT_EQ(frame.CountOf(APP_START_LIVE_ONLY), 1u);

    Send(SCRIPT_END_LIVE);
    RunQueue();
    EXPECT_EQ(winMgr.keys, c.before + c.after);
    EXPECT_EQ(Prompt(), L"<none>");
    EXPECT_FALSE(Running());
}

// The semicolon in the first two rows closes the ^D marker and plays nothing. In the last row the
// bracket closes the marker, so the semicolon after it is an ordinary Enter. The word LIVE matches
// in either case.
const LiveCase kLiveCases[] = {
    { L"^DName;abc", L"Name", L"", L"abc" },
    { L"x^D;abc", L"<none>", L"x", L"abc" },
    { L"x$(live)abc", L"<none>", L"x", L"abc" },
    { L"$(LIVE=Your name)a;", L"Your name", L"", L"a\r" },
};

INSTANTIATE_TEST_SUITE_P(Cases, ScriptLive, ::testing::ValuesIn(kLiveCases));

// A marker without its closing character is no pause: it plays as keys, and what follows too
// (it used to start a pause that swallowed the rest of the script).
TEST_F(ScriptMgrTest, UnclosedPauseMarkersPlayAsKeys)
{
    for (const wchar_t* text : { L"ab^DName", L"ab$(LIVE=Name", L"ab^D" }) {
        winMgr.keys.clear();
        Play(text);
        EXPECT_EQ(winMgr.keys, text);
        EXPECT_EQ(Prompt(), L"<none>");
        EXPECT_FALSE(Running());
    }
}

TEST_F(ScriptMgrTest, DuringAPauseEnterGoesToTheReceiverAndHoldLiveKeepsThePause)
{
    Play(L"a^DName;b");
    // No RunQueue follows: during a pause the Enter reaches the receiver within this call, and the
    // b behind the marker stays unplayed.
    Send(SCRIPT_ENTER);
    EXPECT_EQ(winMgr.keys, L"a\r");

    Send(SCRIPT_HOLD_LIVE, 1);
    Send(SCRIPT_END_LIVE);
    RunQueue();
    EXPECT_EQ(Prompt(), L"Name");
    EXPECT_EQ(winMgr.keys, L"a\r");

    Send(SCRIPT_HOLD_LIVE, uintptr_t{0});
    Send(SCRIPT_END_LIVE);
    RunQueue();
    EXPECT_EQ(winMgr.keys, L"a\rb");
}

TEST_F(ScriptMgrTest, DroppingEveryScriptEndsThePauseSoLaterScriptsPlay)
{
    Play(L"^DName;abc");
    Send(SCRIPT_POP_ALL);
    EXPECT_FALSE(Running());
    EXPECT_EQ(Prompt(), L"<none>");
    EXPECT_EQ(Play(L"xy"), L"xy");
}

TEST_F(ScriptMgrTest, ScriptsDroppedInsideACommentLeaveNoCommentBehind)
{
    // A pause marker inside a comment still pauses; dropping the scripts there, by hand or by
    // Escape, must not make the next script's first line a comment.
    const std::function<void()> drops[] = {
        [this] { Send(SCRIPT_POP_ALL); },
        [this] {
            // The flag is set while the script is paused, and it takes effect in the run that
            // ending the pause brings about. It has to be reset, or the next script would be
            // dropped as well.
            winMgr.SetEscapePending(true);
            Send(SCRIPT_END_LIVE);
            RunQueue();
            winMgr.SetEscapePending(false);
        },
    };
    for (const auto& drop : drops) {
        winMgr.keys.clear();
        EXPECT_EQ(Play(L"x: wait ^DName; here\nabc"), L"x");
        EXPECT_EQ(Prompt(), L"Name");
        drop();
        EXPECT_FALSE(Running());
        // The x is left from the script before. If the comment state had survived the drop, y and
        // z would be swallowed and the record would still be just x.
        EXPECT_EQ(Play(L"yz"), L"xyz");
    }
}

TEST_F(ScriptMgrTest, EnterWithoutAPausePlaysASemicolon)
{
    // Unlike an Enter during a pause, this one needs the queue delivered before the key shows up.
    Send(SCRIPT_ENTER);
    RunQueue();
    EXPECT_EQ(winMgr.keys, L"\r");
}

// ---- Escape ----

TEST_F(ScriptMgrTest, PendingEscapeDropsEveryScriptAndTellsTheFrame)
{
    SetSlot(GP_KEY_TARGET, &frame);
    winMgr.onKey = [this](wchar_t key) {
        if (key == L'b')
            winMgr.SetEscapePending(true);
    };
    // This script lies under the next one, so the expected "ab" shows that Escape discards it too
    // and not just the rest of the current script.
    Send(SCRIPT_TEXT, L"under");
    EXPECT_EQ(Play(L"abcd"), L"ab");
    EXPECT_FALSE(Running());
    EXPECT_EQ(frame.CountOf(APP_SCRIPT_STOPPED), 1u);
    EXPECT_GT(winMgr.CountOf(APP_ASK_ESCAPE_KEY_PRESSED), 0u);
}

// ---- the player's own line ----

TEST_F(ScriptMgrTest, AsItsOwnReceiverThePlayerSendsEachLineToTheApplication)
{
    // The key slot is empty in this test, so with no target the player receives its own keys.
    Send(SCRIPT_SET_TARGET, nullptr);
    Play(L"hello;world;");
    EXPECT_EQ(app.lines, (std::vector<std::wstring> { L"hello", L"world" }));
    // A script's last key still joins its line; the next script starts a line of its own.
    Play(L"ab");
    Play(L"c;");
    EXPECT_EQ(app.lines, (std::vector<std::wstring> { L"hello", L"world", L"c" }));
}

TEST_F(ScriptMgrTest, TheGatheredLineKeepsAtMost254Characters)
{
    Send(SCRIPT_SET_TARGET, nullptr);
    std::wstring longLine(300, L'x');
    // Of the 300 characters those beyond the limit are dropped, but the semicolon still ends the
    // line. The next line starts empty, so "ok" arrives whole.
    Play((longLine + L";ok;").c_str());
    ASSERT_EQ(app.lines.size(), 2u);
    EXPECT_EQ(app.lines[0], std::wstring(SCRIPT_LINE_CHARS - 1, L'x'));
    EXPECT_EQ(app.lines[1], L"ok");
}

// ---- variables ----

TEST_F(ScriptMgrTest, VariablesAreSetReadAndCleared)
{
    MSGS_ScriptSetVar x1 { L"x", L"1" };
    // The result tells whether the name existed already: 0 for a new variable, 1 when a value was
    // replaced.
    EXPECT_EQ(Send(SCRIPT_SET_VAR, &x1), 0);
    auto parse = [this](const wchar_t* text) {
        auto* value = reinterpret_cast<const wchar_t*>(Send(SCRIPT_PARSE_VAR, text));
        return std::wstring(value ? value : L"<0>");
    };
    EXPECT_EQ(parse(L"$(x)"), L"1");
    MSGS_ScriptSetVar x2 { L"x", L"two" };
    EXPECT_EQ(Send(SCRIPT_SET_VAR, &x2), 1);
    EXPECT_EQ(parse(L"$(x)"), L"two");
    // In order: the two pause forms, which are not variables, a name without its wrapper, an
    // unclosed one, an empty name and a name never set.
    for (const wchar_t* none : { L"$(LIVE)", L"$(live=x)", L"x", L"$(", L"$()", L"$(y)" })
        EXPECT_EQ(parse(none), L"<0>") << NarrowName(none);

    auto* var = reinterpret_cast<IMObject*>(Send(SCRIPT_GET_VAR, L"x"));
    ASSERT_NE(var, nullptr);
    EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(var->Msg(STR_GET_TEXT_W, nullptr))), L"two");
    EXPECT_NE(Send(SCRIPT_GET_VAR_TREE), 0);

    Send(SCRIPT_CLEAR_VARS);
    EXPECT_EQ(Send(SCRIPT_GET_VAR, L"x"), 0);
}

// ---- labels ----

TEST_F(ScriptMgrTest, KeyScriptWithALabelJumpAndAVariable)
{
    // The receiver reads its lines as commands: "$(n)" asks the player for the variable's text,
    // "loop" counts n up and jumps back to "top" until n reaches 9.
    std::wstring line;
    std::vector<std::wstring> values;
    SetVar(L"n", L"7");
    winMgr.onKey = [&](wchar_t key) {
        if (key != L'\r') {
            line += key;
            return;
        }
        if (line == L"$(n)") {
            // Reading the value must come before "loop" is handled, since that branch uses
            // values.back(), which is undefined on an empty vector. The script's line order
            // guarantees it.
            values.emplace_back(reinterpret_cast<const wchar_t*>(Send(SCRIPT_PARSE_VAR, line.c_str())));
        } else if (line == L"loop" && values.back() != L"9") {
            SetVar(L"n", std::to_wstring(std::stoi(values.back()) + 1).c_str());
            // The jump is made from inside the handler for the Enter key, so the running script
            // goes on with the line after the label once the handler returns.
            EXPECT_EQ(Send(SCRIPT_GOTO_LABEL, L"top"), 1);
        }
        line.clear();
    };

    // Trace: n is 7, so loop sets 8 and jumps. It reads 8, sets 9 and jumps again. It reads 9,
    // does not jump, and z plays. The label line itself plays no keys.
    std::wstring keys = Play(L"a;\n:top\n$(n);\nloop;\nz;\n");

    EXPECT_EQ(keys, L"a\r$(n)\rloop\r$(n)\rloop\r$(n)\rloop\rz\r");
    EXPECT_EQ(values, (std::vector<std::wstring> { L"7", L"8", L"9" }));
    EXPECT_FALSE(Running());
}

struct LabelCase {
    const wchar_t* script;
    const wchar_t* label;
    MRESULT found;
    std::wstring keys;
};

class ScriptLabel : public ScriptMgrTest, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(ScriptLabel, GotoMovesToTheLineAfterTheLabel)
{
    const LabelCase& c = GetParam();
    Send(SCRIPT_TEXT, c.script);
    // Sent before the queue runs, so no key has played yet. A found label skips all before it, and
    // a missing one leaves the script to play from its start.
    EXPECT_EQ(Send(SCRIPT_GOTO_LABEL, c.label), c.found);
    RunQueue();
    EXPECT_EQ(winMgr.keys, c.keys);
}

// A label needs its colon at the very start of a line and must match in full but in either case,
// so topper and to do not count. An indented one is just a comment, which leaves its space as a
// key. An empty label matches nothing.
const LabelCase kLabelCases[] = {
    { L"a\n:topper\nb\n:top\nc", L"top", 1, L"c" },
    { L"a\r\n:Top\r\nc", L"top", 1, L"c" },
    { L"a\r:top\rc", L"top", 1, L"c" },
    { L"a\n:top", L"top", 1, L"" },
    { L"a\n :top\nc", L"top", 0, L"a c" },
    { L"a\n:to", L"top", 0, L"a" },
    { L"a\n:\nb", L"", 0, L"ab" },
};

INSTANTIATE_TEST_SUITE_P(Cases, ScriptLabel, ::testing::ValuesIn(kLabelCases));

TEST_F(ScriptMgrTest, GotoWithoutAScriptFindsNothing)
{
    EXPECT_EQ(Send(SCRIPT_GOTO_LABEL, L"top"), 0);
}

TEST_F(ScriptMgrTest, AScriptThatJumpsForeverIsStoppedWithOneLogLine)
{
    SetSlot(GP_KEY_TARGET, &frame);
    int jumps = 0;
    winMgr.onKey = [&](wchar_t key) {
        if (key == L'\r')
            jumps += static_cast<int>(Send(SCRIPT_GOTO_LABEL, L"top"));
    };

    Play(L":top\nloop;\n");

    EXPECT_EQ(jumps, static_cast<int>(SCRIPT_MAX_JUMPS_PER_RUN));
    // One pass plays the five keys of "loop" and Enter. The first pass comes without a jump and
    // each granted jump adds another, hence the plus one.
    EXPECT_EQ(winMgr.keys.size(), 5u * (SCRIPT_MAX_JUMPS_PER_RUN + 1));
    EXPECT_FALSE(Running());
    EXPECT_EQ(frame.CountOf(APP_SCRIPT_STOPPED), 1u);
    ASSERT_EQ(system.lines.size(), 1u);
    EXPECT_NE(system.lines[0].find(L"label jumps"), std::wstring::npos);
}

TEST_F(ScriptMgrTest, RunsStartedFromInsideKeysNestAtMost32DeepWithOneLogLine)
{
    // Each key starts a run from inside the run that played it; the inner run plays the next key.
    std::wstring script(200, L'k');
    int depth = 0;
    int deepest = 0;
    winMgr.onKey = [&](wchar_t) {
        // Counted before the nested run starts and taken back after it returns, so depth is the
        // number of key handlers now on the call stack.
        deepest = std::max(deepest, ++depth);
        Send(SCRIPT_RUN);
        --depth;
    };

    Play(script.c_str());

    EXPECT_EQ(winMgr.keys, script); // every key once, in order: the stopped runs lost none
    EXPECT_EQ(deepest, 32);
    EXPECT_FALSE(Running());
    ASSERT_EQ(system.lines.size(), 1u);
    EXPECT_NE(system.lines[0].find(L"inside one another"), std::wstring::npos);
}

// ---- the script stack ----

TEST_F(ScriptMgrTest, TheStackHolds63ScriptsUnderTheCurrentOneAndRefusesMore)
{
    TempDir dir;
    WriteFileBytes(dir.file("keys.txt"), "k");
    // The inclusive bound sends SCRIPT_MAX_STACK + 1 scripts: one current and the rest under it.
    // None of them may log a refusal.
    for (uint32_t i = 0; i <= SCRIPT_MAX_STACK; ++i)
        Send(SCRIPT_TEXT, L"s");
    EXPECT_TRUE(system.lines.empty());
    Send(SCRIPT_TEXT, L"refused");
    // The file exists, so the 0 comes from the full stack and not from a failed load. The refused
    // text and this file account for the two log lines.
    EXPECT_EQ(Send(SCRIPT_FILE, dir.wfile("keys.txt").c_str()), 0);
    EXPECT_EQ(system.lines.size(), 2u);

    RunQueue();
    EXPECT_EQ(winMgr.keys, std::wstring(SCRIPT_MAX_STACK + 1, L's'));
    EXPECT_FALSE(Running());
}

TEST_F(ScriptMgrTest, PopDropsTheCurrentScriptAndTheOneUnderItGoesOn)
{
    Send(SCRIPT_TEXT, L"under");
    Send(SCRIPT_TEXT, L"top");
    Send(SCRIPT_POP);
    RunQueue();
    EXPECT_EQ(winMgr.keys, L"under");
}

// ---- a released player and the real main queue ----

class ScriptMgrQueueTest : public FakeLoopTest {};

TEST_F(ScriptMgrQueueTest, ARunStillQueuedDoesNotReachAReleasedPlayer)
{
    SystemDouble system;
    SetSlot(GP_SYSTEM, &system);
    Ref<IMsgQueue> queue(MakeMsgQueue2(MQTYPE_MAIN));
    ASSERT_TRUE(queue);
    SetSlot(GP_MAIN_QUEUE, queue.get());
    IMObject* player = MakeScriptMgr();
    KeyWinMgr receiver;
    player->Msg(SCRIPT_SET_TARGET, &receiver);
    player->Msg(SCRIPT_TEXT, const_cast<wchar_t*>(L"ab"));
    // The run for "ab" is still in the queue at this point. The dispatch that follows must cope
    // with it without playing a key.
    player->Release();

    queue->Msg(MSGQUEUE_DISPATCH, nullptr);
    EXPECT_EQ(receiver.keys, L"");
    // The slot must be emptied before the local queue reference goes out of scope, so that it does
    // not keep pointing at the queue.
    ClearSlot(GP_MAIN_QUEUE);
}

} // namespace
