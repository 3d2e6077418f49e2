/*
 * Drives the pack manager through its messages: packs are registered from memory or from files,
 * then found by name, searched for items and enumerated by wildcard. Packs are built as byte
 * strings with packw::BuildPack, and a registered pack is known by a pointer that the item
 * messages take back. ItemCollector stands in as the target of enumerations and keeps what it is
 * sent. Refusals are judged by an answer of 0 together with the number of registered packs or the
 * lines logged in sys.
 */
#include "tests/fwkc/data/PackFixture.h"

#include "fwkc/sdk/ISystem.h"
#include "tests/support/AllocFailure.h"
#include "tests/support/RecordingObject.h"
#include "tests/support/TestFiles.h"

#include <cstring>
#include <functional>
#include <unistd.h>
#include <zlib.h>

namespace {

// Adds nothing to the fixture; it gives the tests below their suite name.
class CPackMgr : public PackTest { };

// Records each PB_ENUM_ITEM as "name-less" sizes and data, and each other message's value.
class ItemCollector : public IMObject {
public:
    // Tells the two kinds of enumeration apart by message: an item arrives as a record, while for
    // anything else the parameter itself is kept as the pack's pointer.
    MRESULT Msg(unsigned int msg, void* param) override
    {
        if (msg == PB_ENUM_ITEM) {
            auto* rec = static_cast<const MSGS_PbEnumItem*>(param);
            // Copied by length, not up to a zero byte, because a compressed item's bytes may
            // contain zeros.
            items.push_back(std::string(reinterpret_cast<const char*>(rec->data), rec->storedSize));
            unpacked.push_back(rec->unpackedSize);
            return 0;
        }
        handles.push_back(static_cast<const unsigned char*>(param));
        return 0;
    }
    std::vector<std::string> items;
    // Parallel to items: the entry at the same index is that item's size once inflated.
    std::vector<uint32_t> unpacked;
    std::vector<const unsigned char*> handles;
};

} // namespace

// The manager exists before the test body runs, so its slot and its notice to the system object
// can be checked at once.
TEST_F(CPackMgr, StoresItselfInSlot23AndTellsTheSystemObject)
{
    EXPECT_EQ(GPObj(GP_PACK_MGR), packs.get());
    EXPECT_EQ(sys.CountOf(SYSTEM_PACKMGR_CREATED), 1u);
    EXPECT_EQ(Send(OBJ_COPY), 0);
    EXPECT_EQ(Send(OBJ_TYPE_CODE), 0);
}

TEST_F(CPackMgr, AnEmptyPackHasNoItems)
{
    const unsigned char* pack = AddMemPack({});
    uint32_t size = 0;
    EXPECT_EQ(FindItem(pack, L"a", &size), "<none>");
    EXPECT_EQ(size, 0u);
    ItemCollector target;
    // A null wildcard asks for every item, so an empty result here means that the pack has none.
    MSGS_PbEnumItems rec { pack, nullptr, &target };
    EXPECT_EQ(Send(PB_ENUM_ITEMS, &rec), 0);
    EXPECT_TRUE(target.items.empty());
}

TEST_F(CPackMgr, FindsItemsIgnoringCaseAndGivesTheirStoredSize)
{
    const unsigned char* pack = AddMemPack({ PackItem("EULA.TXT", "terms"), PackItem("b", "bee") });
    uint32_t size = 0;
    EXPECT_EQ(FindItem(pack, L"eula.txt", &size), "terms");
    // "terms" is 5 bytes: the zero byte that follows an item is not counted in its size.
    EXPECT_EQ(size, 5u);
    EXPECT_EQ(FindItem(pack, L"B"), "bee");
    // A name that is just the beginning of an item's name does not match, and the failed lookup
    // sets size back from 5 to 0.
    EXPECT_EQ(FindItem(pack, L"eula.tx", &size), "<none>");
    EXPECT_EQ(size, 0u);
    // A pointer that is no registered pack is not walked.
    EXPECT_EQ(FindItem(pack + 4, L"b"), "<none>");
}

TEST_F(CPackMgr, EveryItemIsFollowedByAZeroByte)
{
    // "abcd" fills a multiple of 4 exactly, so padding to such a multiple would add no zero after
    // it; the terminator has to be there in its own right.
    const unsigned char* pack = AddMemPack({ PackItem("four", "abcd"), PackItem("three", "abc") });
    MSGS_PbFindItem rec { pack, L"four", nullptr };
    auto* data = reinterpret_cast<const char*>(Send(PB_FIND_ITEM, &rec));
    ASSERT_NE(data, nullptr);
    EXPECT_STREQ(data, "abcd");
}

// The pack's name is the file name without its folder and last extension, so "two.dots.pak"
// becomes "two.dots". Finding "setup.dat" as "SETUP" shows that case is ignored.
TEST_F(CPackMgr, NamesPackFilesAfterTheirFileAndMemoryPacksPackrsc)
{
    TempDir dir;
    const std::string pack = packw::BuildPack({ PackItem("x", "1") });
    struct Case {
        const char* file;
        const wchar_t* name;
    } cases[]
        = { { "setup.dat", L"SETUP" }, { "two.dots.pak", L"two.dots" }, { "plain", L"plain" } };
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteFileBytes(dir.file(c.file), pack));
        EXPECT_EQ(Send(PB_LOAD, dir.wfile(c.file).c_str()), 1) << c.file;
        uint32_t size = 0;
        MSGS_PbFind find { c.name, &size };
        EXPECT_NE(Send(PB_FIND, &find), 0) << c.file;
        EXPECT_EQ(size, pack.size()) << c.file;
    }
    // Both memory packs get the same name; the lookup must answer with the one registered first.
    const unsigned char* first = AddMemPack({});
    AddMemPack({});
    uint32_t size = 123;
    MSGS_PbFind mem { L"packrsc", &size };
    EXPECT_EQ(reinterpret_cast<const unsigned char*>(Send(PB_FIND, &mem)), first);
    EXPECT_EQ(size, 8u);
    // A pack that is not there leaves the size as it was.
    size = 123;
    // This differs from a failed item lookup, which sets the size to 0.
    MSGS_PbFind missing { L"nosuch", &size };
    EXPECT_EQ(Send(PB_FIND, &missing), 0);
    EXPECT_EQ(size, 123u);
}

TEST_F(CPackMgr, OutOfMemoryAnswersFailureAndThrowsNothing)
{
    TempDir dir;
    ASSERT_TRUE(WriteFileBytes(dir.file("a-pack-with-a-long-name.dat"), packw::BuildPack({ PackItem("x", "1") })));
    // The file and its wide name are made before allocations start to fail, because making them
    // allocates as well.
    const std::wstring name = dir.wfile("a-pack-with-a-long-name.dat");
    {
        ScopedAllocFailure failing;
        EXPECT_EQ(Send(PB_LOAD, name.c_str()), 0);
        // Shows that the load really ran into a refused allocation; an answer of 0 alone could
        // have another cause.
        EXPECT_GT(failing.Refused(), 0);
    }
    EXPECT_EQ(PackCount(), 0u);
}

TEST_F(CPackMgr, LoadOfAMissingFileRegistersNothing)
{
    EXPECT_EQ(Send(PB_LOAD, L"/nonexistent/setup.dat"), 0);
    EXPECT_EQ(PackCount(), 0u);
}

TEST_F(CPackMgr, OnlyARegularFileWithBytesIsLoaded)
{
    // A FIFO would block a plain open() until a writer came: it is refused at once, as are a
    // folder and an empty file.
    TempDir dir;
    ASSERT_EQ(mkfifo(dir.file("fifo.dat").c_str(), 0600), 0);
    ASSERT_EQ(mkdir(dir.file("folder.dat").c_str(), 0700), 0);
    ASSERT_TRUE(WriteFileBytes(dir.file("empty.dat"), ""));
    for (const char* name : { "fifo.dat", "folder.dat", "empty.dat" })
        EXPECT_EQ(Send(PB_LOAD, dir.wfile(name).c_str()), 0) << name;
    EXPECT_EQ(PackCount(), 0u);
}

TEST_F(CPackMgr, TheFirstLoadedPackWinsAndWildcardsChooseThePacks)
{
    TempDir dir;
    ASSERT_TRUE(
        WriteFileBytes(dir.file("one.pak"), packw::BuildPack({ PackItem("same", "first") })));
    ASSERT_TRUE(
        WriteFileBytes(dir.file("two.pak"), packw::BuildPack({ PackItem("same", "second") })));
    ASSERT_EQ(Send(PB_LOAD, dir.wfile("one.pak").c_str()), 1);
    ASSERT_EQ(Send(PB_LOAD, dir.wfile("two.pak").c_str()), 1);
    struct Case {
        const wchar_t* wildcard;
        const char* expected;
    } cases[]
        = { { nullptr, "first" }, { L"T*", "second" }, { L"?ne", "first" }, { L"x*", "<none>" } };
    for (const Case& c : cases) {
        // Starts at 99 so that a lookup that finds nothing is seen to write 0.
        uint32_t size = 99;
        // The item is stored as "same" in both packs, so the wildcard on the pack's name decides
        // which one answers; with none, it is the pack loaded first.
        MSGS_PbFindItemEx rec { c.wildcard, L"SAME", &size };
        auto* data = reinterpret_cast<const char*>(Send(PB_FIND_ITEM_EX, &rec));
        EXPECT_EQ(data ? std::string(data, size) : "<none>", c.expected);
        if (!data) {
            EXPECT_EQ(size, 0u);
        }
    }
}

TEST_F(CPackMgr, EnumeratesPacksAndItemsByWildcard)
{
    const unsigned char* a = AddMemPack({ PackItem("fwkw.rsc", "script"), PackItem("menu.mnu", "m"),
        PackItem("Setup.RSC", "other") });
    ItemCollector target;
    // The last field is the message that the target is sent for each matching pack; ItemCollector
    // files it under handles.
    MSGS_PbEnum packsOf { L"PACK*", &target, PB_ENUM_PACK };
    EXPECT_EQ(Send(PB_ENUM, &packsOf), 0);
    ASSERT_EQ(target.handles.size(), 1u);
    EXPECT_EQ(target.handles[0], a);
    // No pack has this name, so the collector must still hold the single handle from the
    // enumeration before.
    MSGS_PbEnum none { L"setup", &target, PB_ENUM_PACK };
    Send(PB_ENUM, &none);
    EXPECT_EQ(target.handles.size(), 1u);

    MSGS_PbEnumItems scripts { a, L"*.RSC", &target };
    Send(PB_ENUM_ITEMS, &scripts);
    // Items come in the order they have in the pack, and "Setup.RSC" matches as well as "fwkw.rsc"
    // because case is ignored.
    EXPECT_EQ(target.items, (std::vector<std::string> { "script", "other" }));
}

TEST_F(CPackMgr, CompressedItemsAreFoundAndEnumeratedAsStored)
{
    const std::string text(5000, 'q');
    const unsigned char* pack = AddMemPack({ PackItem("z.txt", text, true) });
    uint32_t size = 0;
    std::string stored = FindItem(pack, L"z.txt", &size);
    // Smaller than the 5000 characters put in, so the lookup gave the compressed bytes and left
    // the inflating to the caller.
    ASSERT_LT(size, text.size());
    std::string inflated(text.size(), '\0');
    // uncompress reads the buffer's capacity from n and writes the inflated length back to it.
    uLongf n = static_cast<uLongf>(inflated.size());
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(inflated.data()), &n,
                  reinterpret_cast<const Bytef*>(stored.data()), size),
        Z_OK);
    EXPECT_EQ(inflated, text);
    ItemCollector target;
    MSGS_PbEnumItems rec { pack, nullptr, &target };
    Send(PB_ENUM_ITEMS, &rec);
    ASSERT_EQ(target.unpacked.size(), 1u);
    // The enumeration record carries the inflated size, which tells a target how large a buffer it
    // needs.
    EXPECT_EQ(target.unpacked[0], text.size());
}

TEST_F(CPackMgr, RefusesMalformedBlocksWithOneLogLine)
{
    const std::string good = packw::BuildPack({ PackItem("a.txt", "hi") });
    // In turn: no bytes, four bytes alone, a block that begins with "pock", a good pack short of
    // its last 4 bytes, and a good pack whose bytes 4 to 7 are zeroed.
    const std::string bad[] = { "", "pack", "pock\xff\xff\xff\xff", good.substr(0, good.size() - 4),
        good.substr(0, 4) + std::string(4, '\0') + good.substr(8) };
    for (const std::string& b : bad) {
        sys.logLines.clear();
        MSGS_PbLoadMem rec { reinterpret_cast<const unsigned char*>(b.data()),
            static_cast<uint32_t>(b.size()) };
        EXPECT_EQ(Send(PB_LOAD_MEM, &rec), 0) << b.size();
        EXPECT_EQ(sys.logLines.size(), 1u);
    }
    EXPECT_EQ(PackCount(), 0u);
    ASSERT_FALSE(sys.logLines.empty());
    // The log is cleared for each block, so this line is about the last one, whose zeroed bytes
    // are reported as a bad entry length.
    EXPECT_EQ(sys.logLines[0].rfind(L"Pack refused: packrsc: bad entry length", 0), 0u)
        << NarrowName(sys.logLines[0].c_str());

    // A refused file's buffer goes back to the system object (checked at tear-down). Its log
    // line names the file, not the pack's name ("setup", the program's own name).
    TempDir dir;
    ASSERT_TRUE(WriteFileBytes(dir.file("setup.dat"), good.substr(0, 20)));
    sys.logLines.clear();
    EXPECT_EQ(Send(PB_LOAD, dir.wfile("setup.dat").c_str()), 0);
    EXPECT_EQ(PackCount(), 0u);
    ASSERT_EQ(sys.logLines.size(), 1u);
    EXPECT_EQ(sys.logLines[0].rfind(L"Pack refused: " + dir.wfile("setup.dat") + L": ", 0), 0u)
        << NarrowName(sys.logLines[0].c_str());
}

TEST_F(CPackMgr, LoadMemAddsToItsOwnListWhateverSlot23Holds)
{
    RecordingObject other;
    // Another object takes the slot before the pack is added. The pack must still be counted by
    // this manager, and the other object must receive no message.
    SetSlot(GP_PACK_MGR, &other);
    AddMemPack({ PackItem("a", "1") });
    EXPECT_EQ(PackCount(), 1u);
    EXPECT_TRUE(other.calls.empty());
}

TEST_F(CPackMgr, ATargetMayRegisterPacksDuringAnEnumeration)
{
    // Registering moves the records; the enumeration goes on over the packs it began with.
    AddMemPack({ PackItem("a", "1") });
    std::string extra = packw::BuildPack({});
    struct Loader : IMObject {
        MRESULT Msg(unsigned int, void*) override
        {
            // Registers the same block 100 times from inside the callback; each time makes a
            // record of its own, even though the bytes are the same.
            for (int i = 0; i < 100; ++i)
                mgr->Msg(PB_LOAD_MEM, &rec);
            ++calls;
            return 0;
        }
        IMObject* mgr = nullptr;
        MSGS_PbLoadMem rec {};
        int calls = 0;
    } loader;
    loader.mgr = packs.get();
    loader.rec = { reinterpret_cast<const unsigned char*>(extra.data()),
        static_cast<uint32_t>(extra.size()) };
    MSGS_PbEnum rec { nullptr, &loader, PB_ENUM_PACK };
    Send(PB_ENUM, &rec);
    // One call, for the pack that was there at the start; the 100 added meanwhile are counted
    // below (1 + 100) but not visited.
    EXPECT_EQ(loader.calls, 1);
    EXPECT_EQ(PackCount(), 101u);
}

// A pack file that another program cuts while this one runs: every lookup that would hand out
// its bytes finds nothing (with a log line) instead of killing the program when they are used,
// and an item found before the cut stays whole.
TEST_F(CPackMgr, LookupsInAPackFileCutMeanwhileFindNothingAndAnItemFoundBeforeStaysWhole)
{
    TempDir dir;
    // 262144 bytes, large enough that cutting off half of it, 131072 bytes, leaves the two small
    // items wholly before the cut.
    const std::string late(256 << 10, 'x');
    const std::string file = dir.file("setup.dat");
    ASSERT_TRUE(WriteFileBytes(file,
        packw::BuildPack({ PackItem("before.txt", "found before the cut"),
            PackItem("early.txt", "before the cut in the file"), PackItem("late.png", late) })));
    ASSERT_EQ(Send(PB_LOAD, dir.wfile("setup.dat").c_str()), 1);
    MSGS_PbFind findPack { L"setup", nullptr };
    auto* pack = reinterpret_cast<const unsigned char*>(Send(PB_FIND, &findPack));
    ASSERT_NE(pack, nullptr);
    MSGS_PbFindItem findBefore { pack, L"before.txt", nullptr };
    // Looked up before the cut and kept, so that this same pointer can be read again afterwards.
    auto* before = reinterpret_cast<const char*>(Send(PB_FIND_ITEM, &findBefore));
    ASSERT_NE(before, nullptr);

    // Cut in the middle of the last item, as a copy over the file truncates it.
    ASSERT_EQ(truncate(file.c_str(), static_cast<off_t>(ReadFileBytes(file).size() - late.size() / 2)), 0);

    EXPECT_STREQ(before, "found before the cut");
    EXPECT_EQ(FindItem(pack, L"before.txt"), "found before the cut");
    struct Lookup {
        const char* what;
        // Answers true when the lookup gave out something it should not have, so each entry must
        // come back false.
        std::function<bool()> findsSomething;
    };
    const Lookup lookups[] = {
        { "PB_FIND_ITEM past the cut", [&] { return FindItem(pack, L"late.png") != "<none>"; } },
        // The bytes before the cut may already be another file's: they are not trusted either.
        { "PB_FIND_ITEM before the cut", [&] { return FindItem(pack, L"early.txt") != "<none>"; } },
        { "PB_FIND_ITEM_EX",
            [&] {
                // Starts at 5, so a failed lookup must both answer 0 and write 0 here to count as
                // finding nothing.
                uint32_t size = 5;
                MSGS_PbFindItemEx rec { nullptr, L"late.png", &size };
                return Send(PB_FIND_ITEM_EX, &rec) != 0 || size != 0;
            } },
        { "PB_FIND_BLOCK_IMAGE",
            [&] {
                MSGS_PbFindBlockImage rec { nullptr, L"late.png" };
                auto* image = reinterpret_cast<IMObject*>(Send(PB_FIND_BLOCK_IMAGE, &rec));
                // Released even in the case that fails the test, so that an unexpected image does
                // not leak.
                if (image)
                    image->Release();
                return image != nullptr;
            } },
        { "PB_ENUM_ITEMS",
            [&] {
                ItemCollector target;
                MSGS_PbEnumItems rec { pack, nullptr, &target };
                Send(PB_ENUM_ITEMS, &rec);
                // The item found before the cut is still listed; the other two, untouched until
                // now by a successful lookup, must be left out.
                return target.items != std::vector<std::string> { "found before the cut" };
            } },
    };
    for (const Lookup& l : lookups)
        EXPECT_FALSE(l.findsSomething()) << l.what;
    // Looks for at least one such line and does not count them, since several of the lookups ask
    // for the same item.
    bool logged = false;
    for (const std::wstring& line : sys.logLines)
        logged |= line.find(L"late.png (the file was cut to ") != std::wstring::npos;
    EXPECT_TRUE(logged);
}
