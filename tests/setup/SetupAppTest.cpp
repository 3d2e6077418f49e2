// The setup program end to end, headless: the demo package installs through the wizard into a
// private home with the packaged tree and modes and the settings stamp; the password page, the
// agreement, Cancel on every page, double clicks and keys; broken, missing and damaged packages
// end on the failure page with their messages; closing during the install stops the worker
// between items.

#include "fwkc/data/PackReader.h"
#include "fwkc/image/ImgCodecs.h"
#include "fwkc/sdk/IImage.h"
#include "setup/app/SetupTexts.h"
#include "tests/setup/InstallFixture.h"
#include "tests/setup/SetupRun.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace {

const std::string kDemo = FWK_SETUP_DEMO;

std::string W(const wchar_t* text)
{
    return NarrowName(text);
}

// A page saved by the event script's "snap", and its pixel at x, y from the top (0xAARRGGBB).
struct Shot {
    explicit Shot(const std::string& file)
    {
        std::string png = ReadFileBytes(file);
        image = Ref<IImage>(LoadPngMem(png.data(), static_cast<unsigned int>(png.size())));
        info = image ? reinterpret_cast<const IMGINFO*>(image->Msg(IMG_GET_INFO, nullptr)) : nullptr;
    }
    bool Ok() const { return info && info->width == 702 && info->height == 473; }
    uint32_t At(uint32_t x, uint32_t y) const
    {
        return reinterpret_cast<const uint32_t*>(info->pixels + (info->height - 1 - y) * info->stride)[x];
    }
    Ref<IImage> image;
    const IMGINFO* info = nullptr;
};

} // namespace

class SetupAppTest : public InstallTest {
protected:
    SetupRun run;
};

TEST_F(SetupAppTest, DemoPackageInstallsThroughTheWizardAndExitsZero)
{
    run.UseDemoPackage();
    SetupResult r = run.Run(On(810, kNext) + On(830, kNext) + On(850, kNext)
        + "wait-visible 870 20000\nclick " + kCancel + "\n");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.pages, (std::vector<std::string> { "welcome", "agreement", "options", "installing", "finished", }));

    auto file = [](const std::string& src, unsigned mode) {
        return TreeEntry { 'f', mode, ReadFileBytes(kDemo + "/payload/" + src) };
    };
    Tree expected {
        { "QolmDemo", { 'd', 0755, "" } },
        { "QolmDemo/README.txt", file("README.txt", 0644) },
        { "QolmDemo/bin", { 'd', 0755, "" } },
        { "QolmDemo/bin/qolm-demo", file("bin/qolm-demo", 0755) },
        { "QolmDemo/doc", { 'd', 0755, "" } },
        { "QolmDemo/doc/guide.txt", file("doc/guide.txt", 0644) },
        { "QolmDemo/examples", { 'd', 0755, "" } },
        { "QolmDemo/examples/hello.txt", file("examples/hello.txt", 0644) },
        { "QolmDemo/examples/shapes.csv", file("examples/shapes.csv", 0644) },
    };
    EXPECT_EQ(ReadTree(run.Installed()), expected);
    // Option 2 asks for a desktop shortcut to the program.
    std::string entry = ReadFileBytes(run.Home() + "/Desktop/Qolm Demo.desktop");
    EXPECT_NE(entry.find("/.local/opt/QolmDemo/bin/qolm-demo"), std::string::npos) << entry;

    std::string settings = ReadFileBytes(run.Home() + "/.config/setup/settings.ini");
    EXPECT_NE(settings.find("[Application]\nName=Setup\nVersion=1.0 RC build 0381\nDate=Mar 12 2017\n"),
        std::string::npos)
        << settings;
}

TEST_F(SetupAppTest, UncheckedOptionSkipsItsItems)
{
    run.UseDemoPackage();
    SetupResult r = run.Run(On(810, kNext) + On(830, kNext) + On(850, "381 90")
        + "click " + kNext + "\nwait-visible 870 20000\n");
    ASSERT_EQ(r.LastPage(), "finished") << r.out;
    EXPECT_TRUE(std::filesystem::exists(run.Installed() + "/QolmDemo/doc/guide.txt"));
    EXPECT_FALSE(std::filesystem::exists(run.Installed() + "/QolmDemo/examples"));
    EXPECT_TRUE(std::filesystem::exists(run.Home() + "/Desktop/Qolm Demo.desktop"));
}

TEST_F(SetupAppTest, DoubleClickOnInstallAdvancesOnePageOnly)
{
    run.UseDemoPackage();
    SetupResult r = run.Run(std::string("wait-visible 810\ndclick ") + kNext + "\nsleep 50\n");
    EXPECT_EQ(r.pages, (std::vector<std::string> { "welcome", "agreement" })) << r.out;
    // Closed before the install: not a finished install.
    EXPECT_EQ(r.status, 1);
}

TEST_F(SetupAppTest, OnlyReturnOrTheButtonAcceptsTheAgreement)
{
    run.UseDemoPackage();
    // Space, a letter and the scroll keys go to the agreement's text; Return is the button.
    SetupResult r = run.Run(On(810, kNext) + "wait-visible 830\nkey 32\nkey 97\nkey 0xF002\nkey 0xF008\n"
        + "sleep 50\nkey 13\nwait-visible 850\nsleep 50\n");
    EXPECT_EQ(r.pages, (std::vector<std::string> { "welcome", "agreement", "options" })) << r.out;
    EXPECT_FALSE(std::filesystem::exists(run.Installed() + "/QolmDemo"));
}

TEST_F(SetupAppTest, KeysAloneInstallWithAPasswordAndAnUntickedOption)
{
    // Return on each page, Tab out of the password field (which does not submit it), Tab past
    // Cancel to the first option box and Space to untick it, Return to install, Escape to close.
    run.MakePackage(std::string(kDemoDataHead) + "A - - qolm\nX 1 - Examples\nM 0 - \"%InstallTo/Keys\"\n"
        + "F 0 s README.txt @/payload/README.txt\nF 1 s hello.txt @/payload/examples/hello.txt\nE 0 - \"\"\n");
    SetupResult r = run.Run("wait-visible 810\nkey 13\nwait-visible 820\ntext qolm\nkey 9\nsleep 50\n"
        "dump\nkey 13\nwait-visible 830\nkey 13\nwait-visible 850\nkey 9\nkey 9\nkey 32\nkey 13\n"
        "wait-visible 870 20000\nkey 27\n");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.pages, (std::vector<std::string> { "welcome", "password", "agreement", "options", "installing",
        "finished" }));
    EXPECT_EQ(r.out.find("wrong install password"), std::string::npos) << r.out;
    // After the Tab the password page was still there.
    EXPECT_NE(r.out.find("\n823 "), std::string::npos) << r.out;
    EXPECT_TRUE(std::filesystem::exists(run.Installed() + "/Keys/README.txt"));
    EXPECT_FALSE(std::filesystem::exists(run.Installed() + "/Keys/hello.txt"));
}

TEST_F(SetupAppTest, UntickingOptionBoxZeroSkipsTheItemsOfDigitZero)
{
    // The demo's strings and the caption of box 900.
    WriteFileBytes(run.tmp.file("core.rsc"), "XPID 0\n*310,Core\n" + ReadFileBytes(kDemo + "/SETUP.RSC"));
    run.MakePackage("-  -  s  setup.png  @/banner.png\n-  -  s  EULA.TXT   @/EULA.TXT\n-  -  s  SETUP.RSC  "
        + run.tmp.file("core.rsc") + "\nX 0 - Core\nX 1 - More\nM 1 - \"%InstallTo/Zero\"\n"
        + "F 0 s README.txt @/payload/README.txt\nF 1 s hello.txt @/payload/examples/hello.txt\nE 0 - \"\"\n");
    // Box 900 is the first box made.
    SetupResult r = run.Run(On(810, kNext) + On(830, kNext) + On(850, "381 90") + "click " + kNext
        + "\nwait-visible 870 20000\n");
    ASSERT_EQ(r.LastPage(), "finished") << r.out;
    EXPECT_FALSE(std::filesystem::exists(run.Installed() + "/Zero/README.txt"));
    EXPECT_TRUE(std::filesystem::exists(run.Installed() + "/Zero/hello.txt"));
}

TEST_F(SetupAppTest, ALongInstallFolderIsCutInTheMiddleOnThePageAndLoggedWhole)
{
    std::string folder = "QolmDemo-" + std::string(120, 'a') + "-end";
    run.MakePackage(std::string(kDemoDataHead) + "I - - \"%InstallTo/" + folder + "\"\nE 0 - \"\"\n");
    std::string shot = run.tmp.file("options.png");
    SetupResult r = run.Run(On(810, kNext) + On(830, kNext) + "wait-visible 850\nsnap " + shot + "\n");
    Shot page(shot);
    ASSERT_TRUE(page.Ok()) << r.out;
    EXPECT_NE(r.out.find("Install folder: " + run.Installed() + "/" + folder + "\n"), std::string::npos) << r.out;
    // The line's ink reaches near its label's right edge (page x 400, window x 671) and stops
    // there: none between it and the page frame.
    int outside = 0, nearEnd = 0;
    for (uint32_t y = 2; y < 30; ++y) {
        for (uint32_t x = 600; x < 691; ++x) {
            bool ink = (page.At(x, y) & 0xFF) < 0x80;
            outside += ink && x > 671;
            nearEnd += ink && x <= 671;
        }
    }
    EXPECT_EQ(outside, 0);
    EXPECT_GT(nearEnd, 0);
}

TEST_F(SetupAppTest, CancelOnEveryPageEndsOnTheFailurePage)
{
    // Cancel clicked, or Escape, or Return or Space once Tab has moved the focus from Install
    // to Cancel; the failure page is closed the same way.
    const std::string click = std::string("click ") + kCancel + "\n", escape = "key 27\n";
    const std::string tabReturn = "key 9\nkey 13\n", tabSpace = "key 9\nkey 32\n";
    const struct {
        int page;
        std::string before;
        std::string press;
        bool password = false; // the demo package with an install password
    } cases[] = {
        { 810, "", click },
        { 820, On(810, kNext), click, true },
        { 830, On(810, kNext), click },
        { 850, On(810, kNext) + On(830, kNext), click },
        { 810, "", escape },
        { 820, On(810, kNext), escape, true },
        { 830, On(810, kNext), escape },
        { 850, On(810, kNext) + On(830, kNext), escape },
        { 810, "", tabReturn },
        { 850, On(810, kNext) + On(830, kNext), tabReturn },
        { 810, "", tabSpace },
    };
    for (const auto& c : cases) {
        SetupRun one;
        if (c.password)
            one.MakePackage(std::string(kDemoDataHead) + "A - - pass\nM 0 - \"%InstallTo/QolmDemo\"\nE 0 - \"\"\n");
        else
            one.UseDemoPackage();
        SetupResult r = one.Run(c.before + "wait-visible " + std::to_string(c.page) + "\n" + c.press
            + "wait-visible 880\n" + c.press + "sleep 500\ndump\n");
        EXPECT_EQ(r.LastPage(), "failure") << c.page << r.out;
        ASSERT_EQ(r.failures.size(), 1u) << c.page;
        EXPECT_EQ(r.failures[0], "Setup was cancelled before Qolm Demo was completely installed.");
        EXPECT_EQ(r.status, 1) << c.page;
        EXPECT_FALSE(std::filesystem::exists(one.Installed() + "/QolmDemo")) << c.page;
        // The press on the failure page closed the program before the dump.
        EXPECT_EQ(r.out.find("\n881 "), std::string::npos) << c.page << c.press << r.out;
    }
}

TEST_F(SetupAppTest, PasswordPageKeepsWrongAndWrongCaseAndTakesTheRightOne)
{
    run.MakePackage(std::string(kDemoDataHead) + "A - - \"Open Sesame\"\nE 0 - \"\"\n");
    std::string clear = "click 500 52\n";
    for (int i = 0; i < 12; ++i)
        clear += "key 8\n";
    // Wrong case with Return, then a wrong text with the Install button, then the right one.
    SetupResult r = run.Run(On(810, kNext) + "wait-visible 820\n" + clear + "text open sesame\nkey 13\n"
        + "dump\nwait-visible 820\n" + clear + "text Open Sesam\nclick " + kNext + "\nwait-visible 820\n"
        + clear + "text Open Sesame\nkey 13\nwait-visible 830\ndump\n");
    EXPECT_EQ(r.pages, (std::vector<std::string> { "welcome", "password", "agreement" })) << r.out;
    size_t wrong = 0;
    for (size_t at = 0; (at = r.out.find("Setup: wrong install password", at)) != std::string::npos; ++at)
        ++wrong;
    EXPECT_EQ(wrong, 2u);
    // The error label shows after a wrong password and is gone on the next page.
    size_t firstDump = r.out.find("\n700 ");
    size_t secondDump = r.out.find("\n700 ", firstDump + 1);
    ASSERT_NE(secondDump, std::string::npos) << r.out;
    EXPECT_NE(r.out.substr(firstDump, secondDump - firstDump).find("\n824 "), std::string::npos);
    EXPECT_EQ(r.out.find("\n824 ", secondDump), std::string::npos);
}

TEST_F(SetupAppTest, BrokenScriptsEndOnTheFailurePageWithTheirMessages)
{
    const std::string install = "M 0 - \"%InstallTo/Broken\"\nF 0 s README.txt @/payload/README.txt\n";
    // A script that would fail is found whole when Install is pressed: nothing is written.
    const struct {
        std::string script;
        std::string message;
        bool installs; // the wizard is walked to Install
    } cases[] = {
        { install + "Q 0 - nothing\nE 0 - \"\"\n",
            "Item 6 (nothing): The install script holds a command that this Setup does not know: Q",
            true },
        { install, "The install script ended without its end command.", true },
        { "", "The install package holds no install commands.", false },
    };
    for (const auto& c : cases) {
        SetupRun one;
        one.MakePackage(std::string(kDemoDataHead) + c.script, false);
        std::string clicks = c.installs ? On(810, kNext) + On(830, kNext) + On(850, kNext) : "";
        SetupResult r = one.Run(clicks + "wait-visible 880 20000\n");
        EXPECT_EQ(r.LastPage(), "failure") << r.out;
        ASSERT_FALSE(r.failures.empty()) << r.out;
        EXPECT_EQ(r.failures[0], c.message);
        EXPECT_FALSE(std::filesystem::exists(one.Installed() + "/Broken"));
        EXPECT_EQ(r.status, 1);
    }
}

TEST_F(SetupAppTest, TheFailureDetailWrapsInsideThePage)
{
    // The demo package's detail line of a failed run is wider than the page. The run fails
    // registering a program that is not there.
    run.MakePackage(std::string(kDemoDataHead) + "P 0 - \"Demo,1.0,%InstallTo/missing\"\nE 0 - \"\"\n");
    std::string shot = run.tmp.file("failure.png");
    SetupResult r = run.Run(On(810, kNext) + On(830, kNext) + On(850, kNext)
        + "wait-visible 880 20000\nsnap " + shot + "\n");
    ASSERT_EQ(r.LastPage(), "failure") << r.out;
    Shot page(shot);
    ASSERT_TRUE(page.Ok()) << r.out;
    // The detail's blue ink, below the message: none right of its label (page x 400, window
    // x 671), and some on a second line.
    int outside = 0, secondLine = 0;
    for (uint32_t y = 60; y < 411; ++y) {
        for (uint32_t x = 271; x < 702; ++x) {
            uint32_t p = page.At(x, y);
            bool ink = (p & 0xFF) > 0x80 && ((p >> 16) & 0xFF) < 0x60 && ((p >> 8) & 0xFF) < 0x60;
            outside += ink && x > 671;
            secondLine += ink && y > 82;
        }
    }
    EXPECT_EQ(outside, 0);
    EXPECT_GT(secondLine, 0);
}

TEST_F(SetupAppTest, ALongReasonIsShownWholeAndTheDetailBelowIt)
{
    // A program that is not there to register, at the end of a long path without blanks: the
    // reason takes five lines or more, the path's end the last.
    std::string base = run.tmp.file("deep");
    for (int i = 0; i < 6; ++i)
        base += "/org.example.application.folder";
    std::filesystem::create_directories(base);
    WriteFileBytes(base + "/org.example.tool", "");
    run.MakePackage(std::string(kDemoDataHead) + "P 0 - \"Demo,1.0," + base + "/org.example.tool/bin\"\nE 0 - \"\"\n");
    std::string shot = run.tmp.file("failure.png");
    SetupResult r = run.Run(On(810, kNext) + On(830, kNext) + On(850, kNext)
        + "wait-visible 880 20000\nsnap " + shot + "\n");
    ASSERT_EQ(r.failures.size(), 1u) << r.out;
    EXPECT_EQ(r.failures[0], "Cannot register the program: Demo (" + base + "/org.example.tool/bin)");
    Shot page(shot);
    ASSERT_TRUE(page.Ok()) << r.out;
    // On the page (window x 271 on): the reason's black ink down to its last line, the
    // detail's blue ink only below it, and no ink right of the labels (page x 400).
    int blackBottom = -1, blueTop = 411, outside = 0;
    for (uint32_t y = 3; y < 405; ++y) { // inside the page's frame
        for (uint32_t x = 273; x < 690; ++x) {
            uint32_t p = page.At(x, y);
            const uint32_t red = (p >> 16) & 0xFF, green = (p >> 8) & 0xFF, blue = p & 0xFF;
            const bool black = red < 0x60 && green < 0x60 && blue < 0x60;
            const bool inkBlue = blue > 0x80 && red < 0x60 && green < 0x60;
            if (black)
                blackBottom = std::max(blackBottom, static_cast<int>(y));
            if (inkBlue)
                blueTop = std::min(blueTop, static_cast<int>(y));
            outside += (black || inkBlue) && x > 671;
        }
    }
    EXPECT_GT(blackBottom, 90); // more than the two lines that the reason had before
    EXPECT_GT(blueTop, blackBottom);
    EXPECT_LT(blueTop, 411);
    EXPECT_EQ(outside, 0);
}

TEST_F(SetupAppTest, TheAgreementIsReadAsUtf8)
{
    // Four e-acute in UTF-8 are four glyphs as wide as four plain e; read byte by byte they
    // would be eight.
    auto inkRight = [](const char* text) {
        SetupRun one;
        WriteFileBytes(one.tmp.file("eula.txt"), text);
        one.MakePackage("-  -  s  setup.png @/banner.png\n-  -  s  EULA.TXT " + one.tmp.file("eula.txt")
            + "\n-  -  s  SETUP.RSC @/SETUP.RSC\nE 0 - \"\"\n");
        std::string shot = one.tmp.file("agreement.png");
        SetupResult r = one.Run(On(810, kNext) + "wait-visible 830\nsnap " + shot + "\n");
        Shot page(shot);
        EXPECT_TRUE(page.Ok()) << r.out;
        int right = -1;
        // The first line of the agreement's edit.
        for (uint32_t y = 84; page.Ok() && y < 104; ++y)
            for (uint32_t x = 283; x < 640; ++x)
                if ((page.At(x, y) & 0xFF) < 0x80)
                    right = std::max(right, static_cast<int>(x));
        return right;
    };
    int plain = inkRight("eeee");
    int accented = inkRight("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9");
    ASSERT_GT(plain, 283);
    EXPECT_NEAR(accented, plain, 2);
}

TEST_F(SetupAppTest, UnusablePackagesOpenTheFailurePageWithABuiltInMessage)
{
    const std::string end = "E 0 - \"\"\n";
    const std::wstring damaged = SetupTexts::kDamagedPackage;
    // The demo package without its last bytes: the pack reader names the entry at fault.
    const std::string demo = ReadFileBytes(FWK_SETUP_DAT), cut = demo.substr(0, demo.size() - 4);
    size_t at = 0;
    const pack::Fault fault = pack::Validate(reinterpret_cast<const unsigned char*>(cut.data()), cut.size(), &at);
    ASSERT_NE(fault, pack::Fault::None);
    const std::string faultText = pack::FaultText(fault);
    const struct {
        std::string list; // empty: no package; "junk": not a pack; "truncated": the demo's cut
        std::wstring message;
    } cases[] = {
        { "", SetupTexts::kNoPackage },
        { "junk", damaged + L"bad entry length at offset 4)." },
        { "truncated", damaged + std::wstring(faultText.begin(), faultText.end()) + L" at offset "
                + std::to_wstring(at) + L")." },
        { "-  -  s  EULA.TXT @/EULA.TXT\n-  -  s  SETUP.RSC @/SETUP.RSC\n" + end, SetupTexts::kBadBanner },
        { "-  -  s  setup.png @/EULA.TXT\n-  -  s  EULA.TXT @/EULA.TXT\n-  -  s  SETUP.RSC @/SETUP.RSC\n" + end,
            SetupTexts::kBadBanner },
        { "-  -  s  setup.png @/banner.png\n-  -  s  SETUP.RSC @/SETUP.RSC\n" + end, SetupTexts::kNoAgreement },
    };
    for (const auto& c : cases) {
        SetupRun one;
        if (c.list == "junk")
            WriteFileBytes(one.App() + "/setup.dat", "pack but not really a pack");
        else if (c.list == "truncated")
            WriteFileBytes(one.App() + "/setup.dat", cut);
        else if (!c.list.empty())
            one.MakePackage(c.list, false);
        SetupResult r = one.Run("wait-visible 880\nclick " + std::string(kCancel) + "\n");
        EXPECT_EQ(r.pages, std::vector<std::string> { "failure" }) << r.out;
        ASSERT_FALSE(r.failures.empty()) << r.out;
        EXPECT_EQ(r.failures[0], W(c.message.c_str()));
        EXPECT_EQ(r.status, 1);
    }
}

TEST_F(SetupAppTest, APackageWithoutItsTextsIsRefusedAsDamaged)
{
    // Each text would show "*bad rsc*" in a wizard that went on to install: the package is
    // refused on the failure page, in the installer's own words, before anything is written.
    const std::string rsc = ReadFileBytes(kDemo + "/SETUP.RSC");
    // Both stop the parse on line 11, at "*304,": the strings from there on are not defined.
    std::string withNul = rsc;
    withNul.insert(rsc.find("*304,"), 1, '\0');
    std::string badLine = rsc;
    badLine.insert(badLine.find("*304,"), "NOT A RESOURCE LINE\n");
    const std::wstring missing = L"; package strings 304 and 12 more are not defined).";
    const std::string install = "M 0 - \"%InstallTo/QolmDemo\"\nF 0 s README.txt @/payload/README.txt\nE 0 - \"\"\n";
    const std::wstring bad = SetupTexts::kBadPackageTexts;
    const struct {
        std::string rsc;  // the SETUP.RSC item; empty: none
        bool eula;
        std::wstring message;
    } cases[] = {
        { "", true, SetupTexts::kNoPackageTexts },
        { withNul, true, bad + L"SETUP.RSC\" cannot be read (a NUL byte on line 11 ends its text" + missing },
        { badLine, true, bad + L"SETUP.RSC\" cannot be read (line 11 does not parse" + missing },
        { rsc, false, SetupTexts::kNoAgreement },
    };
    for (const auto& c : cases) {
        SetupRun one;
        std::string list = "-  -  s  setup.png @/banner.png\n";
        if (c.eula)
            list += "-  -  s  EULA.TXT @/EULA.TXT\n";
        if (!c.rsc.empty()) {
            ASSERT_TRUE(WriteFileBytes(one.tmp.file("SETUP.RSC"), c.rsc));
            list += "-  -  s  SETUP.RSC " + one.tmp.file("SETUP.RSC") + "\n";
        }
        one.MakePackage(list + install, false);
        SetupResult r = one.Run("wait-visible 881\ndump\n");
        EXPECT_EQ(r.pages, std::vector<std::string> { "failure" }) << r.out;
        ASSERT_EQ(r.failures.size(), 1u) << r.out;
        EXPECT_EQ(r.failures[0], W(c.message.c_str()));
        EXPECT_EQ(r.status, 1);
        EXPECT_FALSE(std::filesystem::exists(one.Installed())) << W(c.message.c_str());
        // The page's one button closes, under the installer's own caption.
        EXPECT_NE(r.out.find(" Close\n"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("*bad rsc*"), std::string::npos) << r.out;
    }
}

TEST_F(SetupAppTest, LongPackageStringsAreCut)
{
    // A cancel message of 400 characters is cut to the 259 of its buffer.
    std::string rsc = ReadFileBytes(kDemo + "/SETUP.RSC");
    std::string longText(400, 'x');
    rsc.replace(rsc.find("*373,"), rsc.find('\n', rsc.find("*373,")) - rsc.find("*373,"), "*373," + longText);
    WriteFileBytes(run.tmp.file("long.rsc"), rsc);
    run.MakePackage("-  -  s  setup.png @/banner.png\n-  -  s  EULA.TXT @/EULA.TXT\n-  -  s  SETUP.RSC "
        + run.tmp.file("long.rsc") + "\nE 0 - \"\"\n");
    SetupResult r = run.Run(On(810, kCancel) + "wait-visible 880\n");
    ASSERT_EQ(r.failures.size(), 1u) << r.out;
    EXPECT_EQ(r.failures[0], std::string(259, 'x'));
}

namespace {

// A package of count files of 1 MiB that do not compress, from src: enough data that the run
// is still going when a stop arrives.
void MakeBigPackage(SetupRun& run, const std::string& src, int count)
{
    std::filesystem::create_directories(src);
    std::string list = std::string(kDemoDataHead) + "M 0 - \"%InstallTo/Big\"\n";
    std::string block(1 << 20, '\0');
    for (int i = 0; i < count; ++i) {
        uint32_t x = 2463534242u + i;
        for (char& ch : block) {
            x ^= x << 13, x ^= x >> 17, x ^= x << 5;
            ch = static_cast<char>(x);
        }
        std::string name = "f" + std::to_string(i) + ".bin";
        WriteFileBytes(src + "/" + name, block);
        list += "F 0 s " + name + " " + src + "/" + name + "\n";
    }
    run.MakePackage(list + "E 0 - \"\"\n");
}

// Every file of the big package is whole or absent, and no temporary file is left; answers how
// many are there.
int WholeBigFiles(const SetupRun& run, const std::string& src)
{
    int whole = 0;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(run.Installed() + "/Big", ec)) {
        std::string name = e.path().filename().string();
        EXPECT_TRUE(ReadFileBytes(e.path().string()) == ReadFileBytes(src + "/" + name)) << name;
        ++whole;
    }
    return whole;
}

} // namespace

TEST_F(SetupAppTest, ClosingDuringTheInstallStopsBetweenItemsAndWaits)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // A sanitized main loop settles each scripted input only once the worker stops posting,
    // so the close or cancel would come after the run; the engine's stop is tested under the
    // sanitizers by CInstallEngineTest.
    GTEST_SKIP() << "the script cannot reach a sanitized install in time";
#endif
    std::string src = run.tmp.file("big");
    MakeBigPackage(run, src, 160);
    // The close follows the click that starts the run: waiting for the installing page instead
    // can miss it on a slow machine (a sanitizer build), where the run ends first.
    SetupResult r = run.Run(On(810, kNext) + On(830, kNext) + On(850, kNext) + "close\n");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("Setup: the install was stopped before its end"), std::string::npos) << r.out;
    EXPECT_LT(WholeBigFiles(run, src), 160);
}

TEST_F(SetupAppTest, CancelDuringTheInstallStopsTheRunAndOpensTheFailurePage)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // A sanitized main loop settles each scripted input only once the worker stops posting,
    // so the close or cancel would come after the run; the engine's stop is tested under the
    // sanitizers by CInstallEngineTest.
    GTEST_SKIP() << "the script cannot reach a sanitized install in time";
#endif
    std::string src = run.tmp.file("big");
    MakeBigPackage(run, src, 160);
    for (const char* press : { "click 630 440", "key 27" }) {
        SetupRun one;
        std::filesystem::copy_file(run.App() + "/setup.dat", one.App() + "/setup.dat");
        // Pressed right after the click that starts the run, which is then under way.
        SetupResult r = one.Run(On(810, kNext) + On(830, kNext) + On(850, kNext) + press
            + "\nwait-visible 880 60000\n");
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_EQ(r.LastPage(), "failure") << press << r.out;
        EXPECT_NE(r.out.find("Setup: the install was cancelled"), std::string::npos) << r.out;
        ASSERT_EQ(r.failures.size(), 2u) << r.out;
        EXPECT_EQ(r.failures[0], "Setup was cancelled before Qolm Demo was completely installed.");
        EXPECT_EQ(r.failures[1], "Setup stopped here. Files installed before this point were left in place.");
        EXPECT_LT(WholeBigFiles(one, src), 160) << press;
    }
}

TEST_F(SetupAppTest, AKeyPressedAgainAsTheInstallStartsDoesNotStopIt)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // As above: a sanitized main loop settles the second key only after the run.
    GTEST_SKIP() << "the script cannot reach a sanitized install in time";
#endif
    // Return pressed twice on the options page (a double press, a held key), or Space after
    // it: the install goes on to the finished page.
    std::string src = run.tmp.file("big");
    MakeBigPackage(run, src, 60);
    for (const char* again : { "key 13", "key 32" }) {
        SetupRun one;
        std::filesystem::copy_file(run.App() + "/setup.dat", one.App() + "/setup.dat");
        SetupResult r = one.Run(On(810, kNext) + On(830, kNext) + "wait-visible 851\nkey 13\n" + again
            + "\nwait-visible 871 60000\n");
        EXPECT_EQ(r.status, 0) << again << r.out;
        EXPECT_EQ(r.LastPage(), "finished") << again;
        EXPECT_TRUE(r.failures.empty()) << again << r.out;
        EXPECT_EQ(WholeBigFiles(one, src), 60) << again;
    }
}

TEST_F(SetupAppTest, WaitingForAControlOnAHiddenPageWaits)
{
    // The finished page's text and the password field exist from the start, their pages hidden:
    // a script that waits for them on the welcome page waits, and fails when its time is up.
    run.UseDemoPackage();
    for (const char* id : { "871", "823" }) {
        SetupResult r = run.Run(std::string("wait-visible 811\nwait-visible ") + id + " 300\ndump\n");
        EXPECT_EQ(r.status, 2) << id << r.out;
        EXPECT_NE(r.out.find(std::string("event script: failed: wait-visible ") + id + " 300"), std::string::npos)
            << r.out;
        EXPECT_EQ(r.pages, std::vector<std::string> { "welcome" });
    }
    // The dump lists what is shown, with its text: the welcome page's, no other page's.
    SetupResult r = run.Run("wait-visible 811\ndump\n");
    EXPECT_NE(r.out.find("\n811 0x30009 "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(" Welcome to Qolm Demo Setup\\n\\nThis wizard installs"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(" Next\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("\n871 "), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("\n851 "), std::string::npos) << r.out;
}

TEST_F(SetupAppTest, WithoutADisplayItSaysSoAndEndsWithOne)
{
    run.UseDemoPackage();
    std::string cmd = "env -i HOME='" + run.Home() + "' '" + run.App() + "/setup' 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_TRUE(p);
    char buf[512] = {};
    size_t n = fread(buf, 1, sizeof buf - 1, p);
    int st = pclose(p);
    EXPECT_NE(std::string(buf, n).find("no display"), std::string::npos) << buf;
    EXPECT_EQ(WIFEXITED(st) ? WEXITSTATUS(st) : -1, 1);
}
