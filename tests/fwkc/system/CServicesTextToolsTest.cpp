/*
 * Runs the text, comparison, copy, rectangle, id and packed-list messages of the services toolbox.
 * A test fills the record that a message takes, sends it through ServicesTest and checks the
 * answer, the output buffer or both. Positions don't follow one convention: searches answer from
 * one so that 0 can mean not found, while indexes passed in count from zero.
 */
#include "tests/fwkc/system/CServicesFixture.h"

#include <cstring>
#include <cwchar>

namespace {

class CServicesTextTools : public ServicesTest { };

const wchar_t* W(MRESULT r)
{
    return reinterpret_cast<const wchar_t*>(r);
}

} // namespace

TEST_F(CServicesTextTools, WildcardMatchTable)
{
    // The pattern must cover the whole text, so "abc" fails on "abcd". In "*b*d" the first star
    // takes a and the second c. A long run of a without a b can be split among the stars in many
    // ways, and the answer must still come.
    struct {
        const wchar_t* pattern;
        const wchar_t* text;
        MRESULT match;
    } cases[] = {
        { L"*.TXT", L"a.txt", 1 },
        { L"a?c", L"abc", 1 },
        { L"a?c", L"ac", 0 },
        { L"*", L"", 1 },
        { L"a*b", L"a", 0 },
        { L"*b*d", L"abcd", 1 },
        { L"abc", L"abcd", 0 },
        { L"*a*a*a*b", L"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", 0 },
        { L"\u00e9*", L"\u00c9x", 0 }, // only a to z fold
        { L"?", L"\U0001F600", 1 },
    };
    for (auto& c : cases) {
        MSGS_SvcMatchW rec { c.pattern, c.text };
        EXPECT_EQ(Send(SVC_MATCH_W, &rec), c.match)
            << testing::PrintToString(c.pattern) << " " << testing::PrintToString(c.text);
    }
}

TEST_F(CServicesTextTools, ContainsAndFind)
{
    MSGS_SvcFindW contains { L"LO", L"Hello", 0 };
    EXPECT_EQ(Send(SVC_CONTAINS_W, &contains), 1);
    contains = { L"xyz", L"Hello", 0 };
    EXPECT_EQ(Send(SVC_CONTAINS_W, &contains), 0);
    contains = { L"He", L"Hello", 1 };
    EXPECT_EQ(Send(SVC_CONTAINS_W, &contains), 0);

    // Unlike SVC_CONTAINS_W this search minds the case. It answers the index plus one, counted
    // from the start of the text even when the search begins later: "lo" at 3 gives 4, and an
    // empty text sought from 2 gives 3.
    MSGS_SvcFindW find { L"lo", L"hello", 0 };
    EXPECT_EQ(Send(SVC_FIND_SUB_STR_W, &find), 4);
    find = { L"Lo", L"hello", 0 };
    EXPECT_EQ(Send(SVC_FIND_SUB_STR_W, &find), 0);
    find = { L"", L"hello", 2 };
    EXPECT_EQ(Send(SVC_FIND_SUB_STR_W, &find), 3);
    find = { L"lo", L"hello", 4 };
    EXPECT_EQ(Send(SVC_FIND_SUB_STR_W, &find), 0);

    EXPECT_EQ(Send(SVC_IS_PATTERN, L"a?"), 1);
    EXPECT_EQ(Send(SVC_IS_PATTERN, L"ab"), 0);
}

TEST_F(CServicesTextTools, ComparisonTable)
{
    // Null sorts before text, and two nulls are equal. With case kept, 'a' (0x61) is above 'A'
    // (0x41), hence 1.
    struct {
        unsigned int id;
        const wchar_t* a;
        const wchar_t* b;
        MRESULT result;
    } wide[] = {
        { SVC_CMP_UNICODE, L"apple", L"APPLE", 0 },
        { SVC_CMP_UNICODE, L"a", L"b", -1 },
        { SVC_CMP_UNICODE, nullptr, L"a", -1 },
        { SVC_CMP_UNICODE, L"a", nullptr, 1 },
        { SVC_CMP_UNICODE, nullptr, nullptr, 0 },
        { SVC_CMP_UNICODE_CS, L"abc", L"ABC", 1 },
    };
    for (auto& c : wide) {
        MSGS_SvcCmp rec { c.a, c.b };
        EXPECT_EQ(Send(c.id, &rec), c.result) << testing::PrintToString(c.a);
    }
    MSGS_SvcCmpN n { L"abcX", L"ABCY", 3 };
    EXPECT_EQ(Send(SVC_CMP_UNICODE_N, &n), 0);

    struct {
        unsigned int id;
        const char* a;
        const char* b;
        MRESULT result;
    } bytes[] = {
        { SVC_ST_CMP, "abc", "ABD", -1 },
        { SVC_ST_CMP_CS, "abc", "ABC", 1 },
        { SVC_CMP_UTF8, "abc", "ABD", -1 },
        { SVC_CMP_UTF8_CS, "abc", "ABC", 1 },
        { SVC_ST_CMP, "\xC3\xA9", "a", 1 }, // bytes compare as unsigned values
        { SVC_ST_CMP, nullptr, "a", -1 },
    };
    for (auto& c : bytes) {
        MSGS_SvcCmpA rec { c.a, c.b };
        EXPECT_EQ(Send(c.id, &rec), c.result) << std::hex << c.id;
    }
    MSGS_SvcCmpAN an { "abcX", "ABCY", 3 };
    EXPECT_EQ(Send(SVC_ST_CMP_N, &an), 0);
}

TEST_F(CServicesTextTools, CopiesLinesAndSubstrings)
{
    wchar_t buf[16];
    std::wmemset(buf, L'#', 16);
    MSGS_SvcCopyNW nw { buf, L"abcdef", 3 };
    Send(SVC_COPY_NW, &nw);
    EXPECT_STREQ(buf, L"abc");

    MSGS_SvcCopyWD wd { buf, L"key=value", L'=' };
    EXPECT_EQ(Send(SVC_COPY_WD, &wd), 3);
    EXPECT_STREQ(buf, L"key");

    // The answer points at the terminator, so a further copy can go on from there.
    MSGS_SvcCopyW copy { buf, L"ab" };
    EXPECT_EQ(W(Send(SVC_COPY_W, &copy)), buf + 2);
    MSGS_SvcCopyW append { buf, L"cd" };
    Send(SVC_APPEND_W, &append);
    EXPECT_STREQ(buf, L"abcd");

    MSGS_SvcGetSubStrW sub { buf, L"hello", 0, 3 };
    Send(SVC_GET_SUB_STR_W, &sub);
    EXPECT_STREQ(buf, L"hel");
    sub = { buf, L"hello", 0, 0 };
    Send(SVC_GET_SUB_STR_W, &sub);
    EXPECT_STREQ(buf, L"");

    // CR LF counts as one line end: the length is 2 and the cursor moves 4. After x it stops on
    // the terminator, which is how a loop sees the end.
    const wchar_t* text = L"ab\r\ncd\rx";
    const wchar_t* cursor = text;
    EXPECT_EQ(Send(SVC_NEXT_LINE_W, &cursor), 2);
    EXPECT_EQ(cursor, text + 4);
    EXPECT_EQ(Send(SVC_NEXT_LINE_W, &cursor), 2);
    EXPECT_EQ(Send(SVC_NEXT_LINE_W, &cursor), 1);
    EXPECT_EQ(*cursor, 0);

    MSGS_SvcCopyW line { buf, L"first\nsecond" };
    EXPECT_EQ(W(Send(SVC_GET_LINE_W, &line)), buf + 5);
    EXPECT_STREQ(buf, L"first");
}

TEST_F(CServicesTextTools, ReplaceIsCutToTheCapacity)
{
    // The full result a+++b+++c has 9 characters; a capacity of 8 includes the terminator and
    // leaves 7, so the second replacement is cut.
    struct {
        wchar_t out[8];
        wchar_t canary[2];
    } buf;
    buf.canary[0] = buf.canary[1] = L'#';
    MSGS_SvcReplaceW rec { buf.out, L"a-b-c", L"-", L"+++", 0, 2, 8 };
    Send(SVC_REPLACE_W, &rec);
    EXPECT_STREQ(buf.out, L"a+++b++");
    EXPECT_EQ(buf.canary[0], L'#');
}

TEST_F(CServicesTextTools, Rectangles)
{
    RECT r { 0, 0, 10, 10 };
    // The right and bottom edges belong to the rectangle: 10 is inside and 11 is not.
    MSGS_SvcInsideRect in { 10, 10, &r };
    EXPECT_EQ(Send(SVC_INSIDE_RECT, &in), 1);
    in = { 11, 0, &r };
    EXPECT_EQ(Send(SVC_INSIDE_RECT, &in), 0);
    RECT inner { 2, 2, 10, 5 }, apart { 11, 0, 20, 10 };
    MSGS_SvcRects pair { &r, &inner };
    EXPECT_EQ(Send(SVC_COVER_RECT, &pair), 1);
    pair = { &inner, &r };
    EXPECT_EQ(Send(SVC_COVER_RECT, &pair), 0);
    EXPECT_EQ(Send(SVC_OVERLAP_RECT, &pair), 1);
    pair = { &r, &apart };
    EXPECT_EQ(Send(SVC_OVERLAP_RECT, &pair), 0);
}

TEST_F(CServicesTextTools, Ids)
{
    // The letter fills the top byte and three decimal digits the others. 1234 keeps only 234, so
    // numbers that differ by 1000 share an id.
    MSGS_SvcGenId id { 'R', 7 };
    EXPECT_EQ(Send(SVC_GEN_ID, &id), MRESULT('R') << 24 | '0' << 16 | '0' << 8 | '7');
    id = { 'R', 1234 };
    EXPECT_EQ(Send(SVC_GEN_ID, &id), MRESULT('R') << 24 | '2' << 16 | '3' << 8 | '4');

    wchar_t buf[16];
    // The digits run from the lowest up and are filled with zeros to a width of 4: 123 gives 3210.
    MSGS_SvcGenIdW w { buf, L"id", 123, 4 };
    Send(SVC_GEN_ID_W, &w);
    EXPECT_STREQ(buf, L"id3210");
}

TEST_F(CServicesTextTools, HexDumpLine)
{
    Ref<IStr> text(MakeStr());
    const unsigned char data[] = { 'A', 0x01, 'z' };
    MSGS_SvcHexDump rec { text.get(), data, 3, 0x10, 1 };
    Send(SVC_STR_HEX_DUMP, &rec);
    // The hex column is 50 wide and three bytes take 8 of it, so 42 spaces follow; 01 has no
    // printable form and shows as a dot.
    std::wstring expected = L"0x00000010:  41 01 7A" + std::wstring(50 - 8, L' ') + L"A.z\n";
    EXPECT_EQ(W(text->Msg(STR_GET_TEXT_W, nullptr)), expected);
}

TEST_F(CServicesTextTools, BinaryMatchFindsTheEndOfTheFirstMatch)
{
    const char data[] = "xx key: v\nAB1";
    auto* bytes = reinterpret_cast<const unsigned char*>(data);
    auto search = [&](const char* pattern) -> MRESULT {
        MSGS_SvcBinaryMatch rec { bytes, sizeof data - 1,
            reinterpret_cast<const unsigned char*>(pattern),
            static_cast<uint32_t>(std::strlen(pattern)) };
        // The answer is the address just past the match, turned into an offset here; 0 means no
        // match and becomes -1. "KEY:" covers 3 to 6 and gives 7.
        MRESULT past = Send(SVC_BINARY_MATCH, &rec);
        return past ? past - reinterpret_cast<MRESULT>(bytes) : -1;
    };
    EXPECT_EQ(search("KEY:"), 7);
    EXPECT_EQ(search("k*v"), 9);
    EXPECT_EQ(search("k*1"), -1); // '*' stays within the line
    EXPECT_EQ(search("ab?"), 13);
}

TEST_F(CServicesTextTools, PackedListIdsWrapTheListFunctions)
{
    // A single zero is an empty list. "a" and "bb" with their terminators and the closing zero
    // take 2 + 3 + 1 = 6. The find counts from one and the get from zero, so 2 and 1 mean the same
    // entry.
    wchar_t list[16] = { 0 };
    MSGS_SvcListAppend a { list, L"a" };
    EXPECT_EQ(Send(SVC_LIST_APPEND_STR, &a), 1);
    a.str = L"bb";
    EXPECT_EQ(Send(SVC_LIST_APPEND_STR, &a), 2);
    EXPECT_EQ(Send(SVC_LIST_COUNT, list), 2);
    EXPECT_EQ(Send(SVC_LIST_LENGTH, list), 6);
    MSGS_SvcListFind find { list, L"BB" };
    EXPECT_EQ(Send(SVC_LIST_FIND_STR_NR, &find), 2);
    MSGS_SvcListGetStr get { list, 1 };
    EXPECT_STREQ(W(Send(SVC_LIST_GET_STR, &get)), L"bb");
}
