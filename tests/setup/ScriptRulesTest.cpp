// The name rules and the walk that mkpack and the installer share: what a path argument, a
// shortcut name and a folder or file name may be, and which item meets a file where the script
// made a folder, or the reverse.

#include "setup/engine/ScriptRules.h"
#include "setup/engine/ScriptWalk.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using ScriptRules::Fault;

namespace {

std::wstring Repeat(const std::wstring& piece, size_t times)
{
    std::wstring out;
    for (size_t i = 0; i < times; ++i)
        out += piece;
    return out;
}

} // namespace

TEST(ScriptRules, PathArgumentsWithEmptyOrDotComponentsAreRefused)
{
    const struct {
        std::wstring path;
        Fault fault;
    } cases[] = {
        { L"", Fault::Empty },
        { L".", Fault::DotComponent },
        { L"./x", Fault::DotComponent },
        { L"a/.", Fault::DotComponent },
        { L"a\\.\\b", Fault::DotComponent },
        { L"sub/", Fault::EmptyComponent },
        { L"sub\\", Fault::EmptyComponent },
        { L"a//b", Fault::EmptyComponent },
        { L"/", Fault::EmptyComponent },
        { L"//x", Fault::EmptyComponent },
        { L"a/../b", Fault::Climbs },
        { L"a\x1b", Fault::ControlCharacter },
        { L"/abs/x", Fault::None },
        { L"%InstallTo/Demo", Fault::None },
        { L"~/x", Fault::None },
        { L".x/x./...", Fault::None },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScriptRules::PathFault(c.path), c.fault)
            << std::string(c.path.begin(), c.path.end());
}

TEST(ScriptRules, AFolderOrFileNameIsCountedInTheBytesTheFileSystemGets)
{
    const std::wstring cjk = Repeat(L"\x6587", 94) + L".txt"; // 98 characters, 286 bytes
    const struct {
        std::wstring path;
        Fault fault;
    } cases[] = {
        { cjk, Fault::NameTooLong },
        { L"%InstallTo/Demo/" + cjk, Fault::NameTooLong },
        { std::wstring(255, L'n'), Fault::None },
        { std::wstring(256, L'n'), Fault::NameTooLong },
        { Repeat(L"\x20ac", 85), Fault::None }, // 3 bytes each: 255
        { Repeat(L"\x20ac", 85) + L"x", Fault::NameTooLong },
        { Repeat(L"\x1f600", 63), Fault::None }, // 4 bytes each: 252
        { Repeat(L"\x1f600", 64), Fault::NameTooLong },
        { Repeat(L"\xe9", 127) + L"/" + Repeat(L"\xe9", 127), Fault::None }, // 2 bytes each
        // A byte that was not UTF-8, kept by the system's conversion, is one byte again.
        { std::wstring(255, static_cast<wchar_t>(0xDCE9)), Fault::None },
        // Only '/' separates names on this system.
        { std::wstring(200, L'a') + L"\\" + std::wstring(200, L'b'), Fault::NameTooLong },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScriptRules::NameBytesFault(c.path), c.fault) << c.path.size() << " characters";
    EXPECT_EQ(ScriptRules::OsBytes(cjk), 286u);
}

TEST(ScriptRules, AShortcutNameMustBeOneFilesName)
{
    const struct {
        std::wstring name;
        Fault fault;
    } cases[] = {
        { L"Qolm Demo", Fault::None },
        { L"a\\b", Fault::None },
        { L"a/b", Fault::ShortcutName },
        { L"", Fault::ShortcutName },
        { L".", Fault::ShortcutName },
        { L"..", Fault::Climbs },
        { std::wstring(247, L's'), Fault::None }, // with ".desktop": 255 bytes
        { std::wstring(248, L's'), Fault::ShortcutName },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScriptRules::ShortcutNameFault(c.name), c.fault)
            << c.name.size() << " characters";
    EXPECT_TRUE(ScriptRules::IsShortcutName('K', 0));
    EXPECT_TRUE(ScriptRules::IsShortcutName('S', 0));
    EXPECT_FALSE(ScriptRules::IsShortcutName('K', 1));
    EXPECT_FALSE(ScriptRules::IsShortcutName('P', 0));
}

TEST(ScriptWalk, AFileWhereTheScriptMadeAFolderOrTheReverseIsFoundAtItsItem)
{
    // Each step is a letter and a full path; every step but the last passes.
    const struct {
        std::vector<std::wstring> steps;
        Fault last;
    } cases[] = {
        { { L"M/o/a", L"F/o/a" }, Fault::FileOverFolder },
        { { L"M/o/a/b", L"G/o/a" }, Fault::FileOverFolder }, // M made the folders above
        { { L"C/o/a", L"J/o/a" }, Fault::FileOverFolder },
        { { L"F/o/x", L"M/o/x" }, Fault::FolderOverFile },
        { { L"F/o/x", L"C/o/x" }, Fault::FolderOverFile },
        { { L"F/o/x", L"F/o/x/y" }, Fault::FolderOverFile },
        { { L"G/o/x", L"M/o/x/y/z" }, Fault::FolderOverFile },
        { { L"F%InstallTo/x", L"M%InstallTo/x/y" }, Fault::FolderOverFile },
        // What the run does without a fault.
        { { L"F/o/x", L"F/o/x" }, Fault::None },
        { { L"M/o/a", L"M/o/a", L"C/o/a" }, Fault::None },
        { { L"M/o/ab", L"F/o/a" }, Fault::None },
        { { L"F/o/a", L"M/o/ab" }, Fault::None },
        { { L"M/o/a", L"D/o/a", L"F/o/a" }, Fault::None }, // removed while empty
        { { L"F/o/x", L"K/o/x/y", L"P/o/x/z" }, Fault::None }, // only looked at
        // A folder that holds what the script made stays when D would remove it.
        { { L"M/o/a", L"F/o/a/x", L"D/o/a", L"F/o/a" }, Fault::FileOverFolder },
        { { L"M/o/a/b", L"D/o/a", L"F/o/a" }, Fault::FileOverFolder },
    };
    for (const auto& c : cases) {
        ScriptWalk walk;
        std::string trace;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const std::wstring& step = c.steps[i];
            trace += std::string(step.begin(), step.end()) + " ";
            Fault want = i + 1 == c.steps.size() ? c.last : Fault::None;
            EXPECT_EQ(walk.Path(step[0], step.substr(1)), want) << trace;
        }
    }
}

TEST(ScriptWalk, TheCurrentFolderIsTheLastThatMOrCSet)
{
    ScriptWalk walk;
    EXPECT_EQ(walk.Folder(), L"");
    walk.Path('M', L"/o/a");
    walk.Path('F', L"/o/a/x");
    EXPECT_EQ(walk.Folder(), L"/o/a");
    walk.Path('C', L"/o");
    EXPECT_EQ(walk.Folder(), L"/o");
    // A refused item changes nothing.
    EXPECT_EQ(walk.Path('M', L"/o/a/x"), Fault::FolderOverFile);
    EXPECT_EQ(walk.Folder(), L"/o");
}
