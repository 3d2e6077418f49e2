/*
 * Packs a sample with CompressZLib, unpacks it with UnCompressZLib and compares the two. Both
 * functions answer the number of bytes written, and 0 when the input is damaged or the target too
 * small.
 */
#include "fwkc/sdk/IServices.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Mostly a repeating run of seven letters, which packs well, broken up by 51 other bytes in every
// 251. At i = 200 that byte is 6200 mod 256 = 56. The data is the same on each run.
std::vector<unsigned char> Sample()
{
    std::vector<unsigned char> data;
    for (unsigned int i = 0; i < 70000; ++i)
        data.push_back(static_cast<unsigned char>(i % 251 < 200 ? 'a' + i % 7 : i * 31));
    return data;
}

// A failure answers 0 and so gives an empty vector, which the round trip's size check catches.
std::vector<unsigned char> Compress(const std::vector<unsigned char>& data)
{
    std::vector<unsigned char> packed(data.size() + 1024);
    packed.resize(CompressZLib(data.data(), static_cast<unsigned int>(data.size()), packed.data(),
        static_cast<unsigned int>(packed.size())));
    return packed;
}

} // namespace

TEST(CServicesZLib, RoundTrip)
{
    std::vector<unsigned char> data = Sample();
    std::vector<unsigned char> packed = Compress(data);
    ASSERT_GT(packed.size(), 2u);
    EXPECT_LT(packed.size(), data.size());
    EXPECT_EQ(packed[0], 0x78); // a zlib header

    std::vector<unsigned char> out(data.size());
    EXPECT_EQ(UnCompressZLib(packed.data(), static_cast<unsigned int>(packed.size()), out.data(),
                  static_cast<unsigned int>(out.size())),
        data.size());
    EXPECT_EQ(out, data);
}

TEST(CServicesZLib, RefusesTruncatedOversizedAndForeignInput)
{
    std::vector<unsigned char> data = Sample();
    std::vector<unsigned char> packed = Compress(data);
    std::vector<unsigned char> out(data.size());
    // Passes smaller sizes than the buffers really have, so one packed sample serves every case.
    auto inflate = [&](size_t sourceSize, size_t capacity) {
        return UnCompressZLib(packed.data(), static_cast<unsigned int>(sourceSize), out.data(),
            static_cast<unsigned int>(capacity));
    };
    EXPECT_EQ(inflate(packed.size() - 1, out.size()), 0u); // the checksum cut off
    EXPECT_EQ(inflate(packed.size() / 2, out.size()), 0u);
    EXPECT_EQ(inflate(packed.size(), out.size() - 1), 0u); // does not fit the target

    const unsigned char junk[] = "not a zlib stream";
    EXPECT_EQ(UnCompressZLib(junk, sizeof junk, out.data(), 100), 0u);

    unsigned char tiny[8];
    EXPECT_EQ(
        CompressZLib(data.data(), static_cast<unsigned int>(data.size()), tiny, sizeof tiny), 0u);
}
