// Base64 coding into and out of byte arrays.

#include "tests/fwkc/object/CArrayFixture.h"

#include <gtest/gtest.h>

namespace {

using CArrayBase64Test = ArrayTest;

// Hands out the string's own storage without copying it, so the pointer holds only while that
// string lives unchanged.
const unsigned char* U(const std::string& s)
{
    return reinterpret_cast<const unsigned char*>(s.data());
}

std::string Encode(const std::string& bytes)
{
    Ref<IArray> a(MakeArrayToBase64(U(bytes), static_cast<unsigned int>(bytes.size())));
    return a ? BytesOf(a.get()) : "<null>";
}

// The decoded bytes, or "<null>" when there is no array.
std::string Decode(const std::string& text)
{
    Ref<IArray> a(MakeArrayFromBase64(U(text), static_cast<unsigned int>(text.size())));
    return a ? BytesOf(a.get()) : "<null>";
}

TEST_F(CArrayBase64Test, EncodesLinesOfSeventyTwoEndedByCrLfAndAZero)
{
    // The length 7 counts 4 characters, CR LF and the literal's own closing zero. 54 bytes are 18
    // groups of 3 and just fill one line of 72; the 55th byte starts a second line with its own
    // line end, and the single zero comes after that.
    struct Case {
        std::string in, out;
    } cases[] = {
        { "Man", std::string("TWFu\r\n", 7) },
        { "Ma", std::string("TWE=\r\n", 7) },
        { "M", std::string("TQ==\r\n", 7) },
        { "", std::string(1, '\0') },
        { std::string(54, '\0'), std::string(72, 'A') + std::string("\r\n", 3) },
        { std::string(55, '\0'), std::string(72, 'A') + "\r\nAA==\r\n" + std::string(1, '\0') },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Encode(c.in), c.out) << c.in.size() << " bytes";
}

TEST_F(CArrayBase64Test, RoundTripsExactly)
{
    std::string all;
    for (int i = 0; i < 256; ++i)
        all += static_cast<char>(i);
    std::string longer;
    for (int i = 0; i < 1000; ++i)
        longer += static_cast<char>((i * 7919) >> 3);
    for (const std::string& in :
        { std::string(), std::string("a"), std::string("ab"), std::string("abc"), all, longer }) {
        Ref<IArray> text(MakeArrayToBase64(U(in), static_cast<unsigned int>(in.size())));
        ASSERT_TRUE(text);
        // Decoding the whole array, its 0 byte included, gives the bytes back.
        Ref<IArray> back(MakeArrayFromBase64(DataOf(text.get()), CountOf(text.get())));
        ASSERT_TRUE(back) << in.size() << " bytes";
        EXPECT_EQ(BytesOf(back.get()), in);
        // Even an empty result keeps room for one record, so the expected capacity does not fall
        // below 1.
        EXPECT_EQ(CapacityOf(back.get()), std::max<uint32_t>(1, static_cast<uint32_t>(in.size())));
    }
    // 1000 bytes make 1336 characters: 18 full lines and one of 40.
    std::string encoded = Encode(longer);
    // 1000 bytes need 334 groups of 4, the last one padded; 19 line ends of 2 and the closing zero
    // bring the total to 1375.
    EXPECT_EQ(encoded.size(), 1336u + 19 * 2 + 1);
    EXPECT_EQ(encoded.substr(72, 2), "\r\n");
    EXPECT_EQ(encoded.substr(encoded.size() - 3), std::string("\r\n", 3));
}

TEST_F(CArrayBase64Test, BadCharactersGiveNoArray)
{
    // One foreign character voids the whole text, even behind a complete group, as with TWFu
    // followed by 0xff.
    for (const std::string& text :
        { std::string("*"), std::string("TW\x80u"), std::string("TWFu\xff"), std::string("TWFu-") })
        EXPECT_EQ(Decode(text), "<null>") << text;
}

TEST_F(CArrayBase64Test, SkipsWhiteSpaceAndStopsAtTheFirstPad)
{
    EXPECT_EQ(Decode("T W\tF\r\nu"), "Man");
    // What follows the first pad has no effect: the second group is dropped here, and the star
    // below is accepted although it is refused when it comes before a pad.
    EXPECT_EQ(Decode("TQ==TWFu"), "M");
    EXPECT_EQ(Decode("TWFu=*"), "Man");
    EXPECT_EQ(Decode(""), "");
}

} // namespace
