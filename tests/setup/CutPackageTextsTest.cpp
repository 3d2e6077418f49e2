// A package that another program cuts while the installer has it open: its scripts, banner and
// agreement read as faults that name the cut, and the check of a package that did not load
// reads it through the file. Before, each of them read the package's bytes through its mapping,
// and the first page they touched past the cut killed the installer with SIGBUS.

#include "fwkc/sdk/IPackMgr.h"
#include "setup/app/PackageFault.h"
#include "setup/app/PackageTexts.h"
#include "setup/app/SetupTexts.h"
#include "tests/fwkc/system/CSystemMacFixture.h"
#include "tests/setup/PackItem.h"

#include <atomic>
#include <fcntl.h>
#include <thread>
#include <vector>
#include <unistd.h>

namespace {

// A data item of these bytes.
packw::Item Data(const std::string& name, std::string data)
{
    packw::Item item;
    item.name = name;
    item.data = std::move(data);
    return item;
}

// The first page of the file stays: every text lies past it.
constexpr off_t kCutTo = 4096;
const std::string kPadding(16 << 10, 'p');

} // namespace

class CutPackageTextsTest : public SystemTest {};

TEST_F(CutPackageTextsTest, TheTextsOfAPackageCutAfterItLoadedAreFaultsThatNameTheCut)
{
    const std::string pack = packw::BuildPack({ Data("pad.bin", kPadding), DemoData("setup.png", "banner.png"),
        DemoData("EULA.TXT", "EULA.TXT"), DemoData("SETUP.RSC", "SETUP.RSC") });
    const std::string file = tmp.file("setup.dat");
    ASSERT_TRUE(WriteFileBytes(file, pack));
    ASSERT_EQ(GPSend(GP_PACK_MGR, PB_LOAD, const_cast<wchar_t*>(tmp.wfile("setup.dat").c_str())), 1);
    uint32_t size = 0;
    MSGS_PbFind find { L"SETUP", &size };
    auto* entries = reinterpret_cast<const unsigned char*>(GPSend(GP_PACK_MGR, PB_FIND, &find));
    ASSERT_NE(entries, nullptr);

    // As a copy over the package would, between its load and the reads of its texts.
    ASSERT_EQ(truncate(file.c_str(), kCutTo), 0);
    const std::string cut
        = "the file was cut to " + std::to_string(kCutTo) + " of its " + std::to_string(pack.size()) + " bytes";

    const PackageTexts::Report scripts = PackageTexts::LoadScripts(entries, size);
    EXPECT_EQ(scripts.fault, PackageTexts::Fault::BadScript);
    EXPECT_EQ(scripts.item, "SETUP.RSC");
    EXPECT_EQ(scripts.why, cut);
    PackageTexts::Report banner;
    EXPECT_EQ(PackageTexts::LoadBanner(entries, size, banner), nullptr);
    EXPECT_EQ(banner.fault, PackageTexts::Fault::BadBanner);
    EXPECT_EQ(banner.why, cut);
    std::string agreement = "left";
    EXPECT_FALSE(PackageTexts::FindItem(entries, size, PackageTexts::Role::Agreement, agreement));
    EXPECT_EQ(agreement, "");
}

TEST_F(CutPackageTextsTest, APackageCutAndRewrittenWhileItIsCheckedIsSaidToBeDamaged)
{
    // Many items and no end word: the package does not load, and the installer walks all of it
    // to say what is wrong, while another program cuts it to its first page and writes the rest
    // back, over and over.
    std::vector<packw::Item> items;
    for (int i = 0; i < 4000; ++i)
        items.push_back(Data("item" + std::to_string(i), std::string(200, 'i')));
    std::string pack = packw::BuildPack(items);
    pack.resize(pack.size() - 4);
    const std::string file = tmp.file("setup.dat");
    ASSERT_TRUE(WriteFileBytes(file, pack));
    const int fd = open(file.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    std::atomic<bool> done { false };
    std::thread cutter([&] {
        const size_t rest = pack.size() - kCutTo;
        while (!done) {
            if (ftruncate(fd, kCutTo) != 0 || pwrite(fd, pack.data() + kCutTo, rest, kCutTo) != static_cast<ssize_t>(rest))
                return;
        }
    });
    const std::wstring damaged = SetupTexts::kDamagedPackage;
    size_t saidDamaged = 0;
    constexpr size_t kChecks = 300;
    for (size_t i = 0; i < kChecks; ++i)
        saidDamaged += PackageFault(tmp.wfile("setup.dat").c_str()).compare(0, damaged.size(), damaged) == 0;
    done = true;
    cutter.join();
    close(fd);
    EXPECT_EQ(saidDamaged, kChecks);
}
