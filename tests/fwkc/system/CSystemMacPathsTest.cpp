// Named paths in the running test program: look-up, the report, the product's data folder, the
// home folder's sources and the bounds of the path buffers. Install layouts and the debug mode
// are run in a program of their own (CSystemMacStartupTest).

#include "tests/fwkc/system/CSystemMacFixture.h"

#include <filesystem>
#include <pwd.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using CSystemMacPaths = SystemTest;

TEST_F(CSystemMacPaths, NamesAreFoundInAnyLetterCaseAndUnknownNamesStandForThemselves)
{
    const std::wstring wideHome = WideName(home);
    EXPECT_EQ(NamedPath(L"%Home"), wideHome);
    EXPECT_EQ(NamedPath(L"%hOME"), wideHome);
    const wchar_t* unknown = L"%Nosuch";
    MSGS_SysNamedPath rec { unknown, nullptr };
    // Without a destination an unknown name gives back the caller's own pointer, so the pointers
    // are compared here, not the texts.
    EXPECT_EQ(reinterpret_cast<const wchar_t*>(Send(SYSTEM_GET_NAMED_PATH, &rec)), unknown);

    wchar_t dest[FWK_MAX_PATH];
    MSGS_SysNamedPath into { L"%HOME", dest };
    // With a destination the answer points at the closing null, so a caller can append there
    // without measuring the text: for a home path of five characters it is dest + 5.
    auto* end = reinterpret_cast<const wchar_t*>(Send(SYSTEM_GET_NAMED_PATH, &into));
    EXPECT_EQ(std::wstring(dest), wideHome);
    EXPECT_EQ(end, dest + wideHome.size());
    EXPECT_EQ(*end, L'\0');

    // An unknown name that does not fit the destination leaves it empty.
    std::wstring longName = L"%" + std::wstring(300, L'x');
    // The text has 301 characters. The answer is dest itself, the end of an empty text, and the
    // home path left there by the call above must be gone.
    MSGS_SysNamedPath tooLong { longName.c_str(), dest };
    EXPECT_EQ(reinterpret_cast<const wchar_t*>(Send(SYSTEM_GET_NAMED_PATH, &tooLong)), dest);
    EXPECT_EQ(dest[0], L'\0');
}

TEST_F(CSystemMacPaths, ReportListsThirteenNamesInOrderAfterAnyTextAlready)
{
    IStr* report = MakeStr(L"head");
    Send(SYSTEM_APND_NAMED_PATHS, report);
    std::wstring text = TakeText(reinterpret_cast<MRESULT>(report));

    const wchar_t* order[] = { L"%InstalledAt", L"%LogicalPgmPath", L"%AppPath", L"%BundleName",
        L"%InstallTo", L"%AppData", L"%UserAppData", L"%Home", L"%Documents", L"%Desktop",
        L"%RscPath", L"%StartMenu", L"%Fonts" };
    // Each entry brings its own line break in front and one more closes the report. Comparing the
    // whole text also fixes the order and rules out extra entries.
    std::wstring expected = L"head";
    for (const wchar_t* name : order)
        expected += std::wstring(L"\n") + name + L" = " + NamedPath(name);
    expected += L"\n";
    EXPECT_EQ(text, expected);
    EXPECT_NE(text.find(L"\n%Home = " + WideName(home) + L"\n"), std::wstring::npos);
    EXPECT_NE(text.find(L"\n%StartMenu = %StartMenu\n"), std::wstring::npos);
}

TEST_F(CSystemMacPaths, ProgramPathIsTheAbsolutePathOfTheRunningProgram)
{
    std::wstring appPath = NamedPath(L"%AppPath");
    EXPECT_EQ(appPath, WideName(fs::read_symlink("/proc/self/exe").string()));
    // Outside a bundle the bundle name is the program itself. The install folder is cut before the
    // last slash, so /a/b/prog gives /a/b with no slash at the end.
    EXPECT_EQ(NamedPath(L"%BundleName"), appPath);
    EXPECT_EQ(NamedPath(L"%InstalledAt"), appPath.substr(0, appPath.rfind(L'/')));
}

TEST_F(CSystemMacPaths, ProductDataFolderFollowsTheXdgBaseFoldersAndIsMade)
{
    env.Set("XDG_DATA_HOME", tmp.file("data").c_str());
    env.Set("XDG_CONFIG_HOME", tmp.file("conf").c_str());
    // The product name carries its own leading slash and is appended to the base folder as it
    // stands. Its non-ASCII letter has to survive the conversion to a file name when the folder is
    // made.
    const wchar_t* product = L"/Qo\u00e9";
    SetSlot(GP_DATA_FOLDER_NAME, const_cast<wchar_t*>(product));
    // The paths are worked out while this message runs and then kept, so the environment and the
    // slot must be set before it, and the slot can be cleared before the look-ups.
    Send(SYSTEM_INIT_SPECIAL_PATHS);
    ClearSlot(GP_DATA_FOLDER_NAME);

    EXPECT_EQ(NamedPath(L"%AppData"), tmp.wfile("data") + product);
    EXPECT_EQ(NamedPath(L"%UserAppData"), tmp.wfile("conf") + product);
    EXPECT_EQ(NamedPath(L"%RscPath"), tmp.wfile("data") + product + L"/rsc");
    EXPECT_EQ(NamedPath(L"%Fonts"), NamedPath(L"%RscPath"));
    EXPECT_TRUE(fs::is_directory(NarrowName(NamedPath(L"%AppData").c_str())));
    EXPECT_TRUE(fs::is_directory(NarrowName(NamedPath(L"%UserAppData").c_str())));
}

TEST_F(CSystemMacPaths, NamesOnlyNamesTheProductDataFoldersAndMakesNone)
{
    env.Set("XDG_DATA_HOME", tmp.file("data").c_str());
    env.Set("XDG_CONFIG_HOME", tmp.file("conf").c_str());
    SetSlot(GP_DATA_FOLDER_NAME, const_cast<wchar_t*>(L"/Product"));
    // A value of 1 asks for names only; the tests that send no value expect the folders to be
    // made. Checking the parents data and conf shows that not even a part of the path was created.
    SendValue(SYSTEM_INIT_SPECIAL_PATHS, 1);
    ClearSlot(GP_DATA_FOLDER_NAME);

    EXPECT_EQ(NamedPath(L"%AppData"), tmp.wfile("data") + L"/Product");
    EXPECT_EQ(NamedPath(L"%UserAppData"), tmp.wfile("conf") + L"/Product");
    EXPECT_FALSE(fs::exists(tmp.file("data")));
    EXPECT_FALSE(fs::exists(tmp.file("conf")));
}

TEST_F(CSystemMacPaths, WithoutAProductNameTheDataFoldersAreNamedAfterTheProgram)
{
    env.Set("XDG_DATA_HOME", tmp.file("data").c_str());
    env.Set("XDG_CONFIG_HOME", tmp.file("conf").c_str());
    Send(SYSTEM_INIT_SPECIAL_PATHS);
    std::wstring appPath = NamedPath(L"%AppPath");
    std::wstring program = appPath.substr(appPath.rfind(L'/'));
    EXPECT_EQ(NamedPath(L"%AppData"), tmp.wfile("data") + program);
    EXPECT_EQ(NamedPath(L"%UserAppData"), tmp.wfile("conf") + program);
    EXPECT_TRUE(fs::is_directory(NarrowName(NamedPath(L"%UserAppData").c_str())));
}

TEST_F(CSystemMacPaths, RelativeXdgFoldersAreIgnored)
{
    // The XDG rules accept absolute paths only, so this value counts as unset and the default
    // below the home folder is used.
    env.Set("XDG_DATA_HOME", "relative/data");
    Send(SYSTEM_INIT_SPECIAL_PATHS);
    std::wstring appPath = NamedPath(L"%AppPath");
    EXPECT_EQ(NamedPath(L"%AppData"),
        WideName(home) + L"/.local/share" + appPath.substr(appPath.rfind(L'/')));
}

TEST_F(CSystemMacPaths, HomeComesFromThePasswordDatabaseWithoutHOME)
{
    env.Set("HOME", nullptr);
    Send(SYSTEM_INIT_SPECIAL_PATHS);
    const passwd* pw = getpwuid(getuid());
    ASSERT_NE(pw, nullptr);
    EXPECT_EQ(NamedPath(L"%Home"), WideName(pw->pw_dir));
}

TEST_F(CSystemMacPaths, HomeTooLongForAPathLeavesItAndItsFoldersEmpty)
{
    // The path has 301 characters. Folders built from the home folder must come out empty as well,
    // since a bare /Desktop would name a folder at the root.
    std::string longHome = "/" + std::string(300, 'h');
    env.Set("HOME", longHome.c_str());
    Send(SYSTEM_INIT_SPECIAL_PATHS);
    for (const wchar_t* name :
        { L"%Home", L"%Desktop", L"%Documents", L"%AppData", L"%UserAppData" })
        EXPECT_EQ(NamedPath(name), L"") << NarrowName(name);
}

} // namespace
