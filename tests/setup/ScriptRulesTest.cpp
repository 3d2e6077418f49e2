// The name rules and the walk that mkpack and the installer share: what a path argument, a
// shortcut name and a folder or file name may be, and which item meets a file where the script
// made a folder, or the reverse.

#include "setup/engine/ScriptRules.h"
#include "setup/engine/ScriptWalk.h"

#include <gtest/gtest.h>
#include <map>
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

TEST(ScriptRules, SlashesAndDotComponentsAreFoldedAndOnlyFileNamesMustBeThere)
{
    // What the name says once "./", "//" and a trailing '/' are folded: the path expansion
    // drops them, and packages that name folders so installed before.
    const struct {
        std::wstring path;
        std::wstring normal;
        Fault path_fault; // as any path argument
        Fault file_fault; // as the name of a file F, G or J write or mark
    } cases[] = {
        { L"", L"", Fault::Empty, Fault::Empty },
        { L".", L"", Fault::None, Fault::DotComponent },
        { L"./x", L"x", Fault::None, Fault::None },
        { L"a/.", L"a", Fault::None, Fault::DotComponent },
        { L"a/./b", L"a/b", Fault::None, Fault::None },
        { L"sub/", L"sub", Fault::None, Fault::EmptyComponent },
        { L"a//b", L"a/b", Fault::None, Fault::None },
        { L"/", L"/", Fault::None, Fault::EmptyComponent },
        { L"//x", L"/x", Fault::None, Fault::None },
        { L"%InstallTo//Demo/./x/", L"%InstallTo/Demo/x", Fault::None, Fault::EmptyComponent },
        // Backslashes are not folded: what lies between them must be a name.
        { L"a\\.\\b", L"a\\.\\b", Fault::DotComponent, Fault::None },
        { L"sub\\", L"sub\\", Fault::EmptyComponent, Fault::EmptyComponent },
        { L"a/../b", L"a/../b", Fault::Climbs, Fault::None },
        { L"a\x1b", L"a\x1b", Fault::ControlCharacter, Fault::None },
        { L"/abs/x", L"/abs/x", Fault::None, Fault::None },
        { L"~/x", L"~/x", Fault::None, Fault::None },
        { L".x/x./...", L".x/x./...", Fault::None, Fault::None },
    };
    for (const auto& c : cases) {
        const std::string shown(c.path.begin(), c.path.end());
        EXPECT_EQ(ScriptRules::Normalize(c.path), c.normal) << shown;
        EXPECT_EQ(ScriptRules::PathFault(c.path), c.path_fault) << shown;
        EXPECT_EQ(ScriptRules::FileNameFault(c.path), c.file_fault) << shown;
    }
}

TEST(ScriptRules, ANameThatExpandsToNoFullPathIsRefusedSayingWhy)
{
    const struct {
        std::wstring name;
        Fault fault;
    } cases[] = {
        { L"%Unknown/a.txt", Fault::UnknownNamedPath },
        { L"%InstallToo", Fault::UnknownNamedPath },
        { L"%", Fault::UnknownNamedPath },
        { L"a:b.txt", Fault::DriveLetter },
        { L"C:\\x", Fault::DriveLetter },
        { L"$x.txt", Fault::NoDocumentFolder },
        { L"\\x", Fault::LeadingBackslash },
        // Every named path the system knows, in any case of its letters, and every prefix.
        { L"%InstallTo/Demo", Fault::None },
        { L"%installto\\Demo", Fault::None },
        { L"%AppData", Fault::None },
        { L"%UserAppData/x", Fault::None },
        { L"%InstalledAt/x", Fault::None },
        { L"%Documents/x", Fault::None },
        { L"%Desktop/x", Fault::None },
        { L"%RscPath/x", Fault::None },
        { L"%LogicalPgmPath/x", Fault::None },
        { L"%AppPath", Fault::None },
        { L"%HOME/x", Fault::None },
        { L"%BundleName", Fault::None },
        { L"%Fonts/x", Fault::None },
        { L"~x", Fault::None },
        { L"~:x", Fault::None },
        { L"!x", Fault::None },
        { L"#x", Fault::None },
        { L"@x", Fault::None },
        { L"|x", Fault::None },
        { L"/x", Fault::None },
        { L"plain:x", Fault::None },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScriptRules::PlacementFault(c.name), c.fault)
            << std::string(c.name.begin(), c.name.end());
}

TEST(ScriptRules, OneBoxADigitAndCommandsWithoutABoxNeverRun)
{
    ScriptRules::OptionBoxes boxes;
    EXPECT_TRUE(boxes.CanRun('0'));
    EXPECT_FALSE(boxes.CanRun('1'));
    EXPECT_FALSE(boxes.CanRun(':'));
    EXPECT_EQ(boxes.Add(1, 6), 0u);
    EXPECT_EQ(boxes.Add(0, 7), 0u);
    EXPECT_EQ(boxes.Add(1, 9), 6u) << "the second box of digit 1 names the first";
    EXPECT_TRUE(boxes.CanRun('1'));
    EXPECT_TRUE(boxes.CanRun('0'));
    EXPECT_FALSE(boxes.CanRun('5'));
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
    for (const auto& c : cases) {
        EXPECT_EQ(ScriptRules::NameBytesFault(c.path), c.fault) << c.path.size() << " characters";
        std::string bytes;
        ScriptRules::AppendOsBytes(bytes, c.path);
        EXPECT_EQ(bytes.size(), ScriptRules::OsBytes(c.path));
    }
    EXPECT_EQ(ScriptRules::OsBytes(cjk), 286u);
    std::string bytes;
    ScriptRules::AppendOsBytes(bytes, L"a\xe9\x20ac\x1f600\xdce9");
    EXPECT_EQ(bytes, "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\xe9");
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
        // Folders that are missing whatever the machine holds: removed by the script, or below
        // a folder an M item made or below a named path, and never made by it.
        { { L"M/o/a", L"D/o/a", L"C/o/a" }, Fault::MissingFolder },
        { { L"M/o/a", L"D/o/a", L"F/o/a/x" }, Fault::MissingFolder },
        { { L"M%I/Demo", L"F%I/Demo/x", L"C%I/Demo/Nope" }, Fault::MissingFolder },
        { { L"M%I/Demo", L"F%I/Demo/sub/x" }, Fault::MissingFolder },
        { { L"M/o/a", L"D/o/a", L"J/o/a" }, Fault::MissingFile },
        { { L"M%I/Demo", L"J%I/Demo/x" }, Fault::None },
        { { L"M%I/Demo", L"M%I/Demo/a/b", L"C%I/Demo/a" }, Fault::None },
        { { L"M%I/Demo", L"C%I/Other" }, Fault::MissingFolder },
        { { L"C%Home/x" }, Fault::MissingFolder },
        { { L"C%Home", L"F%Home/x/y" }, Fault::MissingFolder },
        // What the machine may hold: a named path's own folder, a full path outside them.
        { { L"C%Home", L"F%Home/x", L"C%Desktop" }, Fault::None },
        { { L"C/srv/x", L"F/srv/x/y/z" }, Fault::None },
        { { L"M/o/a", L"D/o/a", L"M/o/a", L"C/o/a" }, Fault::None },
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

TEST(ScriptWalk, TheDiskIsAskedOnceAboutEachNameTheScriptDidNotMake)
{
    using Disk = ScriptWalk::Disk;
    // The machine before the install: a home folder /h with a few things in it.
    const std::map<std::wstring, ScriptWalk::Look> disk = {
        { L"/", { Disk::Folder, false, false } },
        { L"/h", { Disk::Folder, false, false } },
        { L"/h/full", { Disk::Folder, false, false } },
        { L"/h/full/x", { Disk::File, false, false } },
        { L"/h/empty", { Disk::Folder, false, true } },
        { L"/h/f", { Disk::File, false, false } },
        { L"/h/l", { Disk::Folder, true, true } }, // a link to a folder
        { L"/h/k", { Disk::File, true, false } }, // a link to a file
        { L"/h/i", { Disk::Folder, false, false } },
        { L"/h/i/l", { Disk::Folder, true, true } },
    };
    const struct {
        std::vector<std::wstring> steps;
        Fault last;
        std::wstring where;
    } cases[] = {
        { { L"M/h/o/a", L"F/h/o/a/x", L"C/h/o/nope" }, Fault::MissingFolder, L"/h/o/nope" },
        { { L"C/h/nope" }, Fault::MissingFolder, L"/h/nope" },
        { { L"F/h/nope/x" }, Fault::MissingFolder, L"/h/nope" },
        { { L"C/h/full" }, Fault::None, L"" },
        { { L"D/h/full", L"C/h/full" }, Fault::None, L"" }, // it holds a file: it stays
        { { L"D/h/empty", L"C/h/empty" }, Fault::MissingFolder, L"/h/empty" },
        { { L"M/h/a", L"D/h/a", L"C/h/a" }, Fault::MissingFolder, L"/h/a" },
        { { L"M/h/f/x" }, Fault::FolderOverDiskFile, L"/h/f" },
        { { L"C/h/f" }, Fault::FolderOverDiskFile, L"/h/f" },
        { { L"F/h/full" }, Fault::FileOverDiskFolder, L"/h/full" },
        { { L"J/h/none" }, Fault::MissingFile, L"/h/none" },
        { { L"J/h/full/x" }, Fault::None, L"" },
        { { L"J/h/full" }, Fault::FileOverDiskFolder, L"/h/full" },
        { { L"C/h/full", L"F/h/full" }, Fault::FileOverFolder, L"/h/full" },
        // Links: one at or below an install root, at a file's own name, or as a new root.
        { { L"M/h/i", L"F/h/i/l/x" }, Fault::LinkInFolder, L"/h/i/l" },
        { { L"M/h/i", L"K/h/i/l/x" }, Fault::LinkInFolder, L"/h/i/l" },
        { { L"F/h/k" }, Fault::LinkInFolder, L"/h/k" },
        { { L"M/h/l" }, Fault::LinkInFolder, L"/h/l" },
        // A link above every root is the user's and is followed.
        { { L"M/h/l/app", L"F/h/l/app/x", L"C/h/l/app" }, Fault::None, L"" },
        { { L"F/h/i/l/x" }, Fault::None, L"" },
    };
    for (const auto& c : cases) {
        std::map<std::wstring, int> asked;
        ScriptWalk walk([&](const std::wstring& path) {
            ++asked[path];
            auto it = disk.find(path);
            return it == disk.end() ? ScriptWalk::Look { Disk::Missing, false, false } : it->second;
        });
        std::string trace;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const std::wstring& step = c.steps[i];
            trace += std::string(step.begin(), step.end()) + " ";
            const bool last = i + 1 == c.steps.size();
            EXPECT_EQ(walk.Path(step[0], step.substr(1)), last ? c.last : Fault::None) << trace;
        }
        EXPECT_EQ(walk.Where(), c.where) << trace;
        for (const auto& [path, times] : asked)
            EXPECT_EQ(times, 1) << std::string(path.begin(), path.end()) << " in " << trace;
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
