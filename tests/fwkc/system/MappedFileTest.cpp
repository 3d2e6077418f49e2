// Bytes of a mapped file read through ReadMappedBytes: right while the file is as it was
// mapped, and an error that says why (never a signal) once another program has cut or
// rewritten it.

#include "fwkc/system/MappedFile.h"

#include "tests/support/TestFiles.h"

#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

TEST(MappedFile, ReadsTheFileAsMappedAndSaysWhyOnceAnotherProgramChangedIt)
{
    const std::string bytes(3 << 16, 'p');
    struct Change {
        const char* what;
        std::function<void(const std::string& path)> make;
        const char* why; // the start of the text said
    };
    const Change changes[] = {
        { "cut in the middle", [](const std::string& p) { ASSERT_EQ(truncate(p.c_str(), 4096), 0); },
            "the file was cut to 4096 of its 196608 bytes" },
        { "cut to nothing", [](const std::string& p) { ASSERT_EQ(truncate(p.c_str(), 0), 0); },
            "the file was cut to 0 of its" },
        { "written over at its size",
            [&](const std::string& p) {
                ASSERT_TRUE(WriteFileBytes(p, std::string(bytes.size(), 'q')));
                // As a write a moment later marks it, whatever the clock's grain.
                struct timespec later[2] = { { 0, UTIME_OMIT }, { time(nullptr) + 5, 0 } };
                ASSERT_EQ(utimensat(AT_FDCWD, p.c_str(), later, 0), 0);
            },
            "the file was written to" },
        { "grown", [](const std::string& p) { ASSERT_EQ(truncate(p.c_str(), 1 << 20), 0); },
            "the file was written to" },
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir.file("setup.dat");
        ASSERT_TRUE(WriteFileBytes(path, bytes));
        uint32_t size = 0;
        const unsigned char* map = MapFileReadOnly(path, &size);
        ASSERT_NE(map, nullptr);
        ASSERT_EQ(size, bytes.size());
        std::string out(8192, 0);
        auto* to = reinterpret_cast<unsigned char*>(out.data());
        EXPECT_EQ(ReadMappedBytes(map + 8192, out.size(), to), "");
        EXPECT_EQ(out, bytes.substr(8192, out.size()));
        EXPECT_NE(ReadMappedBytes(map + size - 10, 11, to), "") << "past the mapping's end";

        c.make(path);
        for (const unsigned char* at : { map, map + 8192, map + size - out.size() }) {
            std::string why = ReadMappedBytes(at, out.size(), to);
            EXPECT_EQ(why.rfind(c.why, 0), 0u) << why;
        }
        UnmapFile(map, size);
    }
    // Other memory is copied as it is.
    const char text[] = "in memory";
    std::string out(sizeof text, 0);
    EXPECT_EQ(ReadMappedBytes(reinterpret_cast<const unsigned char*>(text), sizeof text,
                  reinterpret_cast<unsigned char*>(out.data())),
        "");
    EXPECT_STREQ(out.c_str(), text);
}
