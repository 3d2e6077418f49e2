/*
 * These tests pin down wide-text helpers that work on raw pointers and caller-supplied buffers:
 * comparison, path parts, conversion between encodings and substring search. The conversions
 * return the number of units written, which the tests use to trim their buffers. Most cases sit in
 * tables of input and expected result, chosen around the edges: null, malformed sequences, and
 * buffers one unit too small. The search is also checked against the wildcard matcher, so the two
 * must keep the same rules.
 */
#include "fwkc/text/WideText.h"

#include <gtest/gtest.h>

#include <string>

using namespace WideText;

namespace {

std::wstring Decode8(const std::string& bytes)
{
    // One character per byte is always room enough, since even an invalid byte yields just one
    // character; the returned count then trims the string.
    std::wstring out(bytes.size(), L'\0');
    out.resize(Utf8Decode(bytes.data(), bytes.size(), out.data()));
    return out;
}

std::string Encode8(const std::wstring& text, size_t capacity = 64)
{
    // The capacity includes the terminator, so at most capacity - 1 bytes of text fit. The
    // terminator is checked before the resize cuts it off.
    std::string out(capacity, '\x7f');
    size_t n = Utf8Encode(text.data(), text.size(), out.data(), capacity);
    EXPECT_EQ(out[n], '\0') << "the bytes end with a 0";
    out.resize(n);
    return out;
}

} // namespace

TEST(WideTextTest, LengthOfNullIsZero)
{
    EXPECT_EQ(Length(nullptr), 0u);
    EXPECT_EQ(Length(L"abc"), 3u);
}

TEST(WideTextTest, ComparisonsFoldOnlyAsciiLettersAndSortNullFirst)
{
    struct Case {
        const wchar_t* a;
        const wchar_t* b;
        int folded;
        int exact;
    };
    // The results are exactly -1, 0 or 1, not just a sign. '_' is 0x5F, between 'A' (0x41) and 'a'
    // (0x61), which is why the two orders differ for it.
    const Case cases[] = {
        { L"apple", L"APPLE", 0, 1 }, { L"a", L"b", -1, -1 }, { L"ab", L"a", 1, 1 },
        { nullptr, L"a", -1, -1 }, { L"a", nullptr, 1, 1 }, { nullptr, nullptr, 0, 0 },
        { L"\u00e9", L"\u00c9", 1, 1 }, // only a to z fold
        { L"_", L"a", 1, -1 }, // folding goes to upper case: '_' sorts after 'A'
        { L"\xffffffff", L"a", -1, -1 }, // characters compare as signed values
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Compare(c.a, c.b), c.folded)
            << (c.a ? c.a : L"null") << " / " << (c.b ? c.b : L"null");
        EXPECT_EQ(CompareCS(c.a, c.b), c.exact)
            << (c.a ? c.a : L"null") << " / " << (c.b ? c.b : L"null");
    }
}

TEST(WideTextTest, CompareNStopsAfterNAndAtTheEnd)
{
    EXPECT_EQ(CompareN(L"abcX", L"ABCY", 3), 0);
    EXPECT_EQ(CompareN(L"abcX", L"ABCY", 4), -1);
    EXPECT_EQ(CompareN(L"ab", L"ab", 10), 0); // both end inside n
    EXPECT_EQ(CompareN(L"a", L"b", 0), 0);
    EXPECT_EQ(CompareN(nullptr, L"b", 2), -1);
    EXPECT_EQ(CompareN(L"b", nullptr, 2), 1);
    // Reading stops at the shorter text's terminator: no character past it is touched.
    const wchar_t shortText[] = { L'%', L'2', 0 };
    // At the third position the terminator meets '0' and sorts lower, so the result is -1 and the
    // comparison ends there.
    EXPECT_EQ(CompareN(shortText, L"%20", 3), -1);
}

TEST(WideTextTest, ListFindIsOneBasedAndFolds)
{
    // The written \0 ends "copy" and the literal's implicit terminator closes the list.
    const wchar_t list[] = L"quot\0amp\0copy\0";
    EXPECT_EQ(ListFind(list, L"quot"), 1u);
    EXPECT_EQ(ListFind(list, L"AMP"), 2u);
    EXPECT_EQ(ListFind(list, L"copy"), 3u);
    EXPECT_EQ(ListFind(list, L"cop"), 0u);
    EXPECT_EQ(ListFind(L"", L"a"), 0u);
    EXPECT_EQ(ListFind(nullptr, L"a"), 0u);
}

TEST(WideTextTest, PathParts)
{
    struct Case {
        const wchar_t* path;
        const wchar_t* name;
        const wchar_t* type;
    };
    // The name starts after the last slash, backslash or colon. The type starts at the last '.'
    // within that name and includes it, so the dot in the directory "a.b" gives "file" no type.
    const Case cases[] = {
        { L"/home/u/a.b/file.txt", L"file.txt", L".txt" },
        { L"/home/u/a.b/file", L"file", L"" },
        { L"dir\\x.tar.gz", L"x.tar.gz", L".gz" },
        { L"C:name.ext", L"name.ext", L".ext" },
        { L"plain", L"plain", L"" },
        { L"/a.b/", L"", L".b/" }, // no name part: the last '.' of the whole path
        { L"", L"", L"" },
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(NameInPath(c.path), c.name) << c.path;
        EXPECT_STREQ(FileTypeInPath(c.path), c.type) << c.path;
    }
}

TEST(WideTextTest, Utf8DecodeKeepsInvalidBytesAsTheirOwnCodes)
{
    struct Case {
        std::string bytes;
        std::wstring text;
    };
    // A rejected sequence does not swallow its bytes: each one becomes a character with the byte's
    // own value, and decoding goes on after it.
    const Case cases[] = {
        { "a\xC3\xA9\xE2\x82\xAC", L"a\u00e9\u20ac" },
        { "\xF0\x9F\x98\x80", L"\U0001F600" },
        { "\xE9t\xE9", L"\u00e9t\u00e9" }, // Latin-1 survives
        { "a\xC3", L"a\u00c3" }, // sequence cut off by the end
        { "\xC0\xAF", L"\u00c0\u00af" }, // overlong
        { "\xED\xA0\x80", L"\u00ed\u00a0\u0080" }, // encoded surrogate
        { "\xF4\x90\x80\x80", L"\u00f4\u0090\u0080\u0080" }, // above U+10FFFF
        { "\xE2\x82x", L"\u00e2\u0082x" }, // bad continuation byte
        { std::string("a\0b", 3), std::wstring(L"a\0b", 3) },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Decode8(c.bytes), c.text);
}

TEST(WideTextTest, Utf8EncodeWritesWholeSequencesOnly)
{
    EXPECT_EQ(Encode8(L"\u00e9\u20ac"), "\xC3\xA9\xE2\x82\xAC");
    EXPECT_EQ(Utf8Size(L"\u00e9\u20ac", 2), 5u);
    EXPECT_EQ(Encode8(L"\U00010000"), "\xF0\x90\x80\x80");
    EXPECT_EQ(Encode8(L"\U00010000", 4), ""); // needs 4 bytes, only 3 fit before the 0
    // "ab" leaves one byte before the terminator, and the last character needs two, so it is
    // dropped whole instead of being split.
    EXPECT_EQ(Encode8(L"ab\u00e9", 4), "ab");
    const wchar_t surrogate[] = { 0xD800, 0 };
    EXPECT_EQ(Encode8(surrogate), "\xED\xA0\x80");
    // Values above 0x10FFFF, and negative ones, become U+FFFD, three bytes each; Utf8Size must
    // count them the same way.
    const wchar_t tooBig[] = { 0x110000, static_cast<wchar_t>(0x80000000), 0 };
    EXPECT_EQ(Encode8(tooBig), "\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(Utf8Size(tooBig, 2), 6u);
    char none[1] = { 'x' };
    // With capacity 0 there is no room even for the terminator, so nothing is written.
    EXPECT_EQ(Utf8Encode(L"a", 1, none, 0), 0u);
    EXPECT_EQ(none[0], 'x');
}

TEST(WideTextTest, Utf16DecodeCombinesSurrogatePairs)
{
    // 0xD83D and 0xDE00 join as 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, so seven units give six
    // characters. Surrogates without a partner, including one at the very end, pass through
    // unchanged.
    const unsigned short units[] = { 0x61, 0xD83D, 0xDE00, 0xDC00, 0xD800, 0x62, 0xD800 };
    wchar_t out[7] = {};
    ASSERT_EQ(Utf16Decode(units, 7, out), 6u);
    EXPECT_EQ(std::wstring(out, 6), (std::wstring { L'a', 0x1F600, 0xDC00, 0xD800, L'b', 0xD800 }));
}

TEST(WideTextTest, NarrowReplacesCharactersAbove255)
{
    const wchar_t text[] = { L'a', 0xE9, 0x100, static_cast<wchar_t>(-1) };
    // Four characters and the terminator fill this buffer exactly.
    char out[5];
    EXPECT_EQ(Narrow(text, 4, out), 4u);
    EXPECT_EQ(std::string(out), "a\xE9__");
}

TEST(WideTextTest, OsNamesRoundTripEveryByteString)
{
    const std::string cases[] = { "", "plain", "caf\xc3\xa9", "caf\xe9", "\xff\xfe", "ok\xc3",
        "\xed\xa0\x80", "\xf0\x9f\x98\x80", "\xc0\xaf", "a\x80z" };
    for (const std::string& bytes : cases) {
        std::wstring wide(bytes.size(), L'\0');
        // The Os form maps a stray byte to 0xDC00 plus its value, so 0xE9 becomes 0xDCE9. Unlike a
        // plain decode, this keeps it distinct from a real U+00E9, and the encoder can restore the
        // original byte.
        wide.resize(WideText::Utf8DecodeOs(bytes.data(), bytes.size(), wide.data()));
        std::string back(WideText::Utf8Size(wide.data(), wide.size()) + 1, '\0');
        back.resize(WideText::Utf8EncodeOs(wide.data(), wide.size(), back.data(), back.size()));
        EXPECT_EQ(back, bytes);
    }
    // A stray byte is one character; a good sequence decodes as usual.
    std::wstring wide(4, L'\0');
    wide.resize(WideText::Utf8DecodeOs("\xe9\xc3\xa9", 3, wide.data()));
    EXPECT_EQ(wide, L"\xdce9\u00e9");
    // The capacity holds whole characters and the terminator.
    char small[3];
    // The stray byte takes one byte and U+00E9 two; with the terminator that makes 4, so only the
    // first fits in 3.
    EXPECT_EQ(WideText::Utf8EncodeOs(L"\xdce9\u00e9", 2, small, sizeof small), 1u);
    EXPECT_EQ(std::string(small), "\xe9");
}

// The plain search must find exactly what the wildcard form "*needle*" matches.
TEST(WideTextTest, ContainsSearchAgreesWithTheWildcardMatch)
{
    struct Case {
        const wchar_t* needle;
        const wchar_t* text;
        bool found;
    };
    // In "aaab" the third 'a' fails against 'b', but the last two still form the start of "aab".
    // Starting afresh after the mismatch would miss the match at offset 1.
    const Case cases[] = {
        { L"", L"abc", true },
        { L"abc", L"xxABCxx", true },
        { L"aab", L"aaab", true },        // a restart inside a partial match
        { L"abab", L"abaabab", true },
        { L"abac", L"ababac", true },
        { L"abc", L"ab", false },
        { L"\u00e9", L"\u00c9", false }, // only a to z fold
        { L"a*c", L"xabbcx", true },      // wildcards keep the matcher
        { L"a?c", L"xabcx", true },
        { L"a?c", L"xacx", false },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ContainsSearch(c.needle).In(c.text), c.found) << testing::PrintToString(std::wstring(c.needle));
        std::wstring pattern = L"*" + std::wstring(c.needle) + L"*";
        EXPECT_EQ(Match(pattern.c_str(), c.text), c.found);
    }
    // Long self-similar text and needle: each character is looked at a bounded number of times.
    std::wstring text(56000, L'a'), needle(28000, L'a');
    // Trying each start separately would cost about 28,001 * 28,000, or 784 million, comparisons.
    // Nothing is timed here, so a slower search would show only as a long run.
    needle.back() = L'b';
    EXPECT_FALSE(ContainsSearch(needle.c_str()).In(text.c_str()));
    // The needle now matches at the very end of the text, where 'B' also has to fold to 'b'.
    text.back() = L'B';
    EXPECT_TRUE(ContainsSearch(needle.c_str()).In(text.c_str()));
}
