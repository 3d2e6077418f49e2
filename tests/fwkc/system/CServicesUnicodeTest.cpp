/*
 * Sends the toolbox's text conversion messages and checks the answer, the characters written and
 * what lies behind them. UTF-8 is turned into wide text and back, through string objects and
 * through the caller's buffers; plain widening, narrowing and wildcard matching follow. Two
 * helpers turn answers into standard strings, so that tests compare whole texts. The expected
 * counts take a character above U+FFFF as one wchar_t, so they hold where wchar_t has 32 bits.
 */
#include "tests/fwkc/system/CServicesFixture.h"

#include "fwkc/sdk/IArray.h"

#include <string>

namespace {

class CServicesUnicode : public ServicesTest {
protected:
    std::wstring DecodeN(const std::string& bytes)
    {
        MSGS_SvcUtf8N rec { bytes.data(), static_cast<uint32_t>(bytes.size()) };
        return TakeStr(Send(SVC_UTF8_TO_STR_N, &rec));
    }

    // The bytes of the array SVC_STR_TO_UTF8 makes of text, its 0 byte included.
    std::string Encode(const wchar_t* text)
    {
        Ref<IStr> s(MakeStr(text));
        Ref<IArray> bytes(reinterpret_cast<IArray*>(Send(SVC_STR_TO_UTF8, s.get())));
        // A null answer becomes a readable text, so the comparison fails instead of the next line
        // calling through null.
        if (!bytes)
            return "<null>";
        auto* data = reinterpret_cast<const char*>(bytes->Msg(ARY_DATA_PTR, nullptr));
        // The length comes from the array's count, not from a search for a 0 byte, so the closing
        // 0 is compared too.
        return std::string(data, static_cast<size_t>(bytes->Msg(ARY_COUNT, nullptr)));
    }
};

constexpr wchar_t FFFD = 0xFFFD;

} // namespace

TEST_F(CServicesUnicode, StringToUtf8AndBackKeepsEveryCharacter)
{
    // The length 6 is 2 bytes, 3 bytes and the 0; without it std::string would stop before the 0.
    EXPECT_EQ(Encode(L"\u00e9\u20ac"), std::string("\xC3\xA9\xE2\x82\xAC\0", 6));

    const wchar_t* text = L"a\u00e9\u4e2d\U0001F600\U00010348z";
    std::string utf8 = Encode(text);
    EXPECT_EQ(utf8, std::string("a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80\xF0\x90\x8D\x88z\0", 16));
    Ref<IArray> bytes(MakeArrayCopy(reinterpret_cast<const unsigned char*>(utf8.data()),
        static_cast<unsigned int>(utf8.size())));
    EXPECT_EQ(TakeStr(Send(SVC_UTF8_TO_STR, bytes.get())), text); // the 0 byte ends the text
}

TEST_F(CServicesUnicode, BadSequencesBecomeReplacementsAndDecodingGoesOn)
{
    // Some literals are split because a hex escape takes in every hex digit after it: "\xFF" "b"
    // written as one would be a single escape.
    struct {
        std::string bytes;
        std::wstring text;
    } cases[] = {
        { "a\xC3", { L'a', FFFD } }, // cut off at the end
        { "a\xFF"
          "b",
            { L'a', FFFD, L'b' } }, // cannot begin a sequence
        { "\xED\xA0\x80"
          "b",
            { FFFD, FFFD, FFFD, L'b' } }, // an encoded surrogate
        { "\xC0\xAF", { FFFD, FFFD } }, // overlong
        { "\xF0\x9F\x98"
          "b",
            { FFFD, L'b' } }, // one break, one replacement
        { "\xF4\x90\x80\x80", { FFFD, FFFD, FFFD, FFFD } }, // above U+10FFFF
        { "\xE2\x82\xAC\x80", { 0x20AC, FFFD } }, // a stray continuation byte
    };
    for (auto& c : cases)
        EXPECT_EQ(DecodeN(c.bytes), c.text) << testing::PrintToString(c.bytes);
}

TEST_F(CServicesUnicode, Utf8ToWideNeverWritesPastTheCapacity)
{
    // The canary lies right behind out, so a fifth character written would land in it.
    struct {
        wchar_t out[4];
        wchar_t canary[2];
    } buf;
    buf.canary[0] = buf.canary[1] = L'#';
    // The capacity of 4 counts the closing 0: a, b and the emoji fit, the rest is dropped, and the
    // answer 3 leaves the 0 out.
    MSGS_SvcUtf8ToW rec { buf.out, 4,
        "ab\xF0\x9F\x98\x80"
        "cdef",
        0 };
    EXPECT_EQ(Send(SVC_UTF8_TO_W, &rec), 3);
    EXPECT_EQ(std::wstring(buf.out), L"ab\U0001F600");
    EXPECT_EQ(buf.canary[0], L'#');

    // The last field limits the source to 2 bytes; the 0 used above reads up to the text's end.
    rec = { buf.out, 4, "xyz-ignored", 2 };
    EXPECT_EQ(Send(SVC_UTF8_TO_W, &rec), 2);
    EXPECT_EQ(std::wstring(buf.out), L"xy");
    rec = { buf.out, 0, "x", 0 };
    EXPECT_EQ(Send(SVC_UTF8_TO_W, &rec), 0);
}

TEST_F(CServicesUnicode, WideToUtf8WritesWholeSequencesOnly)
{
    char out[8] = "#######";
    // U+10000 needs 4 bytes and the 0 a fifth, so nothing but the 0 is written.
    MSGS_SvcWToUtf8 rec { L"\U00010000", out, 4 };
    EXPECT_EQ(Send(SVC_W_TO_UTF8, &rec), 0);
    EXPECT_EQ(out[0], 0);
    rec = { L"\u00e9x", out, 4 };
    EXPECT_EQ(Send(SVC_W_TO_UTF8, &rec), 3);
    EXPECT_EQ(std::string(out), "\xC3\xA9x");
}

TEST_F(CServicesUnicode, PlainWideningAndNarrowing)
{
    wchar_t wide[8];
    // Each byte becomes the character of the same number: E9 is U+00E9 here, not the start of a
    // UTF-8 sequence.
    MSGS_SvcToUnicode to { wide,
        "\xE9"
        "ab",
        0 };
    EXPECT_EQ(Send(SVC_TO_UNICODE, &to), 3);
    EXPECT_EQ(std::wstring(wide), L"\u00e9ab");
    to = { wide, "abcdef", 2 };
    EXPECT_EQ(Send(SVC_TO_UNICODE, &to), 2);
    EXPECT_EQ(std::wstring(wide), L"ab");

    char narrow[8];
    // U+0100 does not fit in one byte and becomes '_'.
    MSGS_SvcFromUnicode from { narrow, L"\u00e9\u0100x", 0 };
    EXPECT_EQ(Send(SVC_FROM_UNICODE, &from), 3);
    EXPECT_EQ(std::string(narrow), "\xE9_x");
}

TEST_F(CServicesUnicode, MatchUtf8DecodesBeforeMatching)
{
    MSGS_SvcMatchUtf8 rec { L"*\u00e9?.TXT",
        "caf\xC3\xA9"
        "1.txt" };
    EXPECT_EQ(Send(SVC_MATCH_UTF8, &rec), 1);
    rec = { L"caf?", "caf\xFF" }; // a bad byte is one character
    EXPECT_EQ(Send(SVC_MATCH_UTF8, &rec), 1);
}
