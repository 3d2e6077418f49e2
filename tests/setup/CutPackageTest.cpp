// A package file cut short by another program while the run installs from it: the run ends as a
// failure that names the file it was writing and why, leaves no part of that file, and writes
// nothing after it, whether the item is stored as it is (read by the run) or compressed (read
// and inflated ahead on the pool). Before, the run read the package through its mapping, and
// the first byte it touched past the cut killed the installer with SIGBUS.

#include "fwkc/data/PackIndex.h"
#include "fwkc/system/MappedFile.h"
#include "tests/setup/InstallFixture.h"
#include "tests/setup/PackItem.h"

#include <fcntl.h>
#include <unistd.h>

namespace {

// Text that does not deflate much, different for every item.
std::string Noise(int i, size_t size)
{
    std::string s(size, 0);
    uint32_t x = 2463534242u + static_cast<uint32_t>(i);
    for (char& c : s) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = static_cast<char>(x);
    }
    return s;
}

} // namespace

// The parameter: the items are stored compressed.
class CutPackageTest : public InstallTest, public ::testing::WithParamInterface<bool> {
protected:
    void TearDown() override
    {
        engine.reset();
        if (block) {
            pack::WithdrawIndex(block);
            UnmapFile(block, size);
        }
        InstallTest::TearDown();
    }

    // Writes the pack to a file, maps it and publishes its entries as the pack manager does,
    // and makes the engine over the mapping.
    bool PrescanFile(const std::string& pack)
    {
        path = home + "/setup.dat";
        if (!WriteFileBytes(path, pack))
            return false;
        int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        auto index = std::make_shared<pack::Index>();
        bool read = fd >= 0 && index->Read(fd, pack.size()) == pack::Fault::None;
        block = read ? MapFileReadOnly(fd, static_cast<uint32_t>(pack.size())) : nullptr;
        if (fd >= 0)
            close(fd);
        if (!block)
            return false;
        size = static_cast<uint32_t>(pack.size());
        index->SetBlock(block);
        pack::PublishIndex(std::move(index));
        engine.reset(new CInstallEngine(block + 4, size, &recorder));
        return engine->PreScanScript();
    }

    std::string path;
    const unsigned char* block = nullptr;
    uint32_t size = 0;
};

TEST_P(CutPackageTest, ARunFromAPackageCutShortFailsNamingTheFileAndLeavesNoPartOfIt)
{
    const bool compressed = GetParam();
    {
        std::string pack = "pack", error;
        pack += packw::EncodeEntry(Cmd('M', "%InstallTo/Demo"), error);
        for (int i = 0; i < 8; ++i)
            pack += packw::EncodeEntry(Cmd('F', "f" + std::to_string(i) + ".bin", Noise(i, 256 << 10), compressed), error);
        pack += packw::EncodeEntry(Cmd('E', ""), error);
        pack += "\xff\xff\xff\xff";
        ASSERT_TRUE(PrescanFile(pack));
        ASSERT_TRUE(engine->CheckScript());
        // As a copy over the package would, just after the user pressed Install.
        ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(pack.size() / 2)), 0);
        RunOnWorker();

        EXPECT_TRUE(engine->Aborted());
        const std::string failure = NarrowName(engine->FailureMessage().c_str());
        EXPECT_EQ(failure,
            "The install package could not be read for: " + InstallDir() + "/f0.bin (the file was cut to "
                + std::to_string(pack.size() / 2) + " of its " + std::to_string(pack.size()) + " bytes)");
        Tree tree = ReadTree(InstallDir());
        EXPECT_TRUE(tree.empty()) << tree.size() << " entries, the first " << tree.begin()->first;
    }
}

INSTANTIATE_TEST_SUITE_P(StoredAndCompressed, CutPackageTest, ::testing::Bool());
