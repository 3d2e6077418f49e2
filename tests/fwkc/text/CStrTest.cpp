// The string object: factories, growth, text that lies in the string's own buffer, conversions,
// the serial form and the operations that go through the services toolbox.

#include "tests/fwkc/text/CStrFixture.h"

#include "fwkc/sdk/IArray.h"
#include "fwkc/sdk/IServices.h"
#include "tests/support/ServicesDouble.h"
#include "tests/support/TestFiles.h"

#include <cstring>

namespace {

// Most callers pick lengths around the 260-character granule, where a terminator more or less
// decides whether the buffer has to grow.
std::wstring Repeat(size_t n, wchar_t c = L'x')
{
    return std::wstring(n, c);
}

// Appends n characters one at a time.
void AppendChars(IStr* s, size_t n)
{
    // The letters run from a to z and start over, so i = 25 appends 'z' and i = 26 appends 'a'
    // again.
    for (size_t i = 0; i < n; ++i)
        Send(s, STR_APPEND_C, L'a' + i % 26);
}

// Reads the array from its first byte to its count, whatever its current index. The length is
// passed explicitly because the streams hold 0 bytes that would otherwise end the text.
std::string StreamBytes(IArray* stream)
{
    auto* data = reinterpret_cast<const char*>(stream->Msg(ARY_DATA_PTR, nullptr));
    return std::string(data, static_cast<size_t>(stream->Msg(ARY_COUNT, nullptr)));
}

} // namespace

// ---- factories and the object ----

TEST_F(StrTest, FactoriesTakeTheirText)
{
    StrRef other = Str(L"hello");
    // All the strings are made while the table is being built, before the first check runs. Each
    // made pointer carries one reference, which the loop below has to take over.
    struct Case {
        const char* what;
        IStr* made;
        std::wstring text;
    } cases[] = {
        { "empty", MakeStr(), L"" },
        { "null narrow", MakeStr(static_cast<const char*>(nullptr)), L"" },
        { "null wide", MakeStr(static_cast<const wchar_t*>(nullptr)), L"" },
        { "wide n stops at 0", MakeStr(L"ab\0cd", 5u), L"ab" },
        { "narrow n", MakeStr("abcdef", 3u), L"abc" },
        { "sub text", MakeSubStr(L"hello", 1, 3), L"ell" },
        { "sub text start beyond", MakeSubStr(L"hi", 5, 2), L"" },
        { "sub string", MakeSubStr(other.get(), 3, 10), L"lo" },
        { "sub string start beyond", MakeSubStr(other.get(), 9, 1), L"" },
        { "copy", MakeStr(other.get()), L"hello" },
        { "copy of null", MakeStr(static_cast<IStr*>(nullptr)), L"" },
        { "with capacity", MakeStr(1000u), L"" },
        { "duplicate", reinterpret_cast<IStr*>(Send(other.get(), STR_DUPLICATE)), L"hello" },
        { "object copy", reinterpret_cast<IStr*>(Send(other.get(), OBJ_COPY)), L"hello" },
    };
    for (Case& c : cases) {
        // StrRef adopts the reference it is given without adding one. That is why the count below
        // is 1, and why the string is released at the end of each round.
        StrRef s(c.made);
        ASSERT_TRUE(s) << c.what;
        EXPECT_EQ(Text(s.get()), c.text) << c.what;
        // A copy or duplicate must be an object of its own. Handing out other itself with one more
        // reference would show here as a count above 1.
        EXPECT_EQ(s->RefCount(), 1) << c.what;
    }
    EXPECT_EQ(Send(other.get(), OBJ_GET_KIND), OBJKIND_STRING);
    EXPECT_EQ(Send(other.get(), STR_IS_STR), 1);
}

TEST_F(StrTest, IdsWithoutOperationAnswerZeroAndChangeNothing)
{
    StrRef s = Str(L"abc");
    for (unsigned int msg :
        { STR_FLIP_BYTE_ORDER, STR_CUR_DOC_PATH, STR_MACRO_VALUE, 0x2156u, 0x21a9u + 1, 0x2200u }) {
        EXPECT_EQ(Send(s.get(), msg, 5), 0) << std::hex << msg;
        EXPECT_EQ(Text(s.get()), L"abc");
    }
}

// ---- growth ----

TEST_F(StrTest, NewStringHoldsOneGranuleAndGrowsByGranules)
{
    StrRef s(MakeStr());
    // 260 characters of four bytes each, 1040 bytes, are requested as soon as the string is made,
    // even though it is empty.
    EXPECT_EQ(system.allocs, std::vector<uint32_t> { 260 * 4 });
    AppendChars(s.get(), 259);
    EXPECT_TRUE(system.resizes.empty()) << "259 characters fit the first granule";
    AppendChars(s.get(), 1);
    // The 260th character needs 261 places with its terminator, one more than the granule has, so
    // the capacity goes to two granules at once.
    EXPECT_EQ(system.resizes, std::vector<uint32_t> { 520 * 4 });
    EXPECT_EQ(Send(s.get(), STR_GET_COUNT), 260);
}

TEST_F(StrTest, EmptyingShrinksOnlyBuffersOfMoreThanFourGranules)
{
    StrRef big(MakeStr());
    // The size asked for leaves out the terminator: 1299 + 1 = 1300 characters, exactly five
    // granules.
    Send(big.get(), STR_CHECK_SIZE, 1299);
    ASSERT_EQ(system.resizes, std::vector<uint32_t> { 1300 * 4 });
    Send(big.get(), STR_EMPTY);
    EXPECT_EQ(system.resizes.back(), 260u * 4);

    StrRef four(MakeStr());
    // Both strings record into the same system double, so the resizes of big are dropped before
    // those of four are compared.
    system.resizes.clear();
    // 1039 + 1 = 1040 characters are exactly four granules, the largest buffer that emptying
    // leaves alone.
    Send(four.get(), STR_CHECK_SIZE, 1039);
    Send(four.get(), STR_EMPTY);
    EXPECT_EQ(system.resizes, std::vector<uint32_t> { 1040 * 4 })
        << "four granules keep their buffer";
    // ...but count one granule: the 260th character asks for two again.
    AppendChars(four.get(), 260);
    // The buffer still has 1040 places, but the string reckons with 260 after emptying. 260
    // characters and a terminator are 261, so it asks for 520.
    EXPECT_EQ(system.resizes.back(), 520u * 4);
}

TEST_F(StrTest, SizingMessages)
{
    StrRef s = Str(L"abc");
    system.resizes.clear();
    Send(s.get(), STR_EXACT_SIZE);
    // Three characters and the terminator, four bytes each. The buffer is then full, so the append
    // that follows has to grow it first.
    EXPECT_EQ(system.resizes, std::vector<uint32_t> { 4 * 4 });
    Send(s.get(), STR_APPEND_C, L'd');
    EXPECT_EQ(Text(s.get()), L"abcd");

    // Granularity 0 grows exactly; emptying still leaves room for the terminator.
    Send(s.get(), STR_SET_GRANULARITY, 0);
    Send(s.get(), STR_CHECK_SIZE, 300);
    // 300 characters and the terminator, not rounded up to a multiple of 260.
    EXPECT_EQ(system.resizes.back(), 301u * 4);
    Send(s.get(), STR_EMPTY);
    EXPECT_EQ(system.resizes.back(), 1u * 4);
    Send(s.get(), STR_APPEND_W, uintptr_t(L"ok"));
    EXPECT_EQ(Text(s.get()), L"ok");
}

TEST_F(StrTest, CallerWrittenCharactersAreCounted)
{
    StrRef s = Str(L"ab");
    // Room is reserved before the address is taken, since growing may move the buffer and leave an
    // older address dangling.
    Send(s.get(), STR_CHECK_SIZE, 10);
    auto* buffer = const_cast<wchar_t*>(TextPtr(s.get()));
    buffer[2] = L'c';
    buffer[3] = L'd';
    // The string can't notice characters written straight into its buffer. This raises its count
    // from 2 to 4 so that later operations include them.
    Send(s.get(), STR_ADD_COUNT, 2);
    // The terminator goes to index 4, right behind the new count, through an address fetched again
    // after the message.
    const_cast<wchar_t*>(TextPtr(s.get()))[4] = 0;
    EXPECT_EQ(Text(s.get()), L"abcd");

    // Lowering the count cuts the text off: of "abcd" only the first character is left.
    Send(s.get(), STR_SET_COUNT, 1);
    EXPECT_EQ(Text(s.get()), L"a");
}

TEST_F(StrTest, RefusedGrowthLeavesTheText)
{
    StrRef s = Str(L"abc");
    // Set only after the string has its buffer, because the refusal is meant for the growth below
    // and not for making the string.
    system.failAfter = 0;
    // 3 + 300 characters and a terminator need 304 places, more than the 260 at hand, so this
    // can't be done without growing.
    Send(s.get(), STR_APPEND_W, uintptr_t(Repeat(300).c_str()));
    // A count the buffer can't hold must be ignored when growth is refused. Taking it would let
    // readers run past the end of the buffer.
    Send(s.get(), STR_SET_COUNT, 5000);
    Send(s.get(), STR_ADD_COUNT, 5000);
    EXPECT_EQ(Text(s.get()), L"abc");
}

// ---- text from the string's own buffer ----

TEST_F(StrTest, SetAppendAndInsertOfItself)
{
    StrRef s = Str(L"abc");
    // Emptying the string before reading the source would lose the text here, as both are the same
    // object. The answer is the length of the text.
    EXPECT_EQ(s->Msg(STR_SET_TEXT, s.get()), 3);
    EXPECT_EQ(Text(s.get()), L"abc");

    // Inserting at index 1 gives "a" + "abc" + "bc".
    SendRec(s.get(), STR_INSERT, MSGS_StrInsert { s.get(), 1, 0 }); // n = 0: the whole source
    EXPECT_EQ(Text(s.get()), L"aabcbc");

    StrRef t = Str(L"abc");
    // Position -1 stands for the end of the text, and an n of 10 is cut down to the three
    // characters the source has.
    SendRec(t.get(), STR_INSERT, MSGS_StrInsert { t.get(), -1, 10 }); // n beyond the source
    EXPECT_EQ(Text(t.get()), L"abcabc");

    // Appending itself grows (and moves) the buffer while the source is read.
    std::wstring long200 = Repeat(200, L'q');
    // 200 characters fit the first granule, but the doubled text needs 401 places, so the append
    // can't stay in the same buffer size.
    StrRef u = Str(long200.c_str());
    u->Msg(STR_APPEND, u.get());
    EXPECT_EQ(Text(u.get()), long200 + long200);
}

TEST_F(StrTest, WideTextFromInsideTheBuffer)
{
    std::wstring text259 = Repeat(258, L'x') + L"y";
    StrRef s = Str(text259.c_str());
    // The source is the 258 characters from index 1 on. Together with the 259 present and a
    // terminator that makes 518 places, rounded up to 520.
    Send(s.get(), STR_APPEND_W, uintptr_t(TextPtr(s.get()) + 1)); // must grow to 520
    EXPECT_EQ(Text(s.get()), text259 + text259.substr(1));

    StrRef t = Str(L"abcdef");
    // The source is "def" at index 3. Opening a gap of three at index 1 shifts it to index 6, so
    // reading it from the old address after the shift would give the wrong characters.
    SendRec(t.get(), STR_INSERT_W, MSGS_StrInsertW { TextPtr(t.get()) + 3, 1, 0 });
    EXPECT_EQ(Text(t.get()), L"adefbcdef");

    // A five-granule buffer shrinks (and moves) when set emptying it.
    StrRef u = Str(L"hello world");
    Send(u.get(), STR_CHECK_SIZE, 1299);
    // The address is taken after the resize above, because a pointer from before it could be
    // stale. Offset 6 is the 'w' of "hello world".
    EXPECT_EQ(SendRec(u.get(), STR_SET_TEXT_WN, MSGS_StrTextWN { TextPtr(u.get()) + 6, 5 }), 5);
    EXPECT_EQ(Text(u.get()), L"world");

    // Setting the text to its own start changes nothing and answers 0, not the length. With an
    // offset of 2, below, the answer is the new length again.
    EXPECT_EQ(Send(u.get(), STR_SET_TEXT_W, uintptr_t(TextPtr(u.get()))), 0);
    EXPECT_EQ(Text(u.get()), L"world");
    EXPECT_EQ(Send(u.get(), STR_SET_TEXT_W, uintptr_t(TextPtr(u.get()) + 2)), 3);
    EXPECT_EQ(Text(u.get()), L"rld");
}

TEST_F(StrTest, EightBitTextFromInsideTheBuffer)
{
    // The bytes of the last character, read as 8-bit text: "y" and then 0 bytes. The string
    // is full, so appending grows (and moves) the buffer the bytes lie in.
    std::wstring text259 = Repeat(258, L'x') + L"y";
    StrRef s = Str(text259.c_str());
    // This relies on the low byte of a character being stored first, so that 'y' reads as 79
    // followed by zeros.
    auto* bytes = reinterpret_cast<const char*>(TextPtr(s.get()) + 258);
    Send(s.get(), STR_APPEND_A, uintptr_t(bytes));
    EXPECT_EQ(Text(s.get()), text259 + L"y");

    // Setting empties first, and a five-granule buffer shrinks (and moves) when emptied.
    StrRef t = Str(L"hello");
    Send(t.get(), STR_CHECK_SIZE, 1299);
    EXPECT_EQ(Send(t.get(), STR_SET_TEXT_A, uintptr_t(TextPtr(t.get()) + 1)), 1);
    EXPECT_EQ(Text(t.get()), L"e");
    // The set above shrank the buffer on emptying, so it is enlarged again to make the next set
    // move it as well.
    Send(t.get(), STR_CHECK_SIZE, 1299);
    auto* last = reinterpret_cast<const char*>(TextPtr(t.get()));
    // The four bytes are 'e' and three zeros. The text ends at the first 0 although n is 4, hence
    // the answer 1.
    EXPECT_EQ(SendRec(t.get(), STR_SET_TEXT_AN, MSGS_StrTextAN { last, 4 }), 1);
    EXPECT_EQ(Text(t.get()), L"e");
}

TEST_F(StrTest, ReplaceAndFileTypeFromInsideTheBuffer)
{
    StrRef s = Str(L"ab");
    // One replacement is allowed: the 'a' of "ab" becomes "ab", which gives "abb". The answer 2
    // matches the index just behind the inserted text.
    EXPECT_EQ(SendRec(s.get(), STR_REPLACE_W, MSGS_StrReplace { L"a", TextPtr(s.get()), 0, 1 }), 2);
    EXPECT_EQ(Text(s.get()), L"abb");

    StrRef t = Str(L"aXa");
    // The search text is the last 'a' of the string itself. After the first replacement the string
    // is "bbXa" and index 2 holds 'X', so a search text read in place would no longer match.
    EXPECT_EQ(
        SendRec(t.get(), STR_REPLACE_W, MSGS_StrReplace { TextPtr(t.get()) + 2, L"bb", 0, 100 }),
        -1);
    EXPECT_EQ(Text(t.get()), L"bbXbb");

    StrRef u = Str(L"a.txt");
    // The inner message answers an address within the name, so the new type is read from the very
    // part that is being replaced.
    Send(u.get(), STR_CHG_FILE_TYPE, uintptr_t(Send(u.get(), STR_TYPE_IN_PATH)));
    EXPECT_EQ(Text(u.get()), L"a.txt");
}

// ---- conversions ----

TEST_F(StrTest, EightBitTextIsDecodedAsUtf8)
{
    const char* utf8 = "h\xC3\xA9\xE2\x82\xAC";
    const std::wstring decoded = L"h\u00e9\u20ac";
    EXPECT_EQ(Text(StrRef(MakeStr(utf8)).get()), decoded);
    // E9 would open a three-byte sequence, but 't' is no trailing byte, so the byte is taken as
    // the character U+00E9 instead.
    EXPECT_EQ(Text(StrRef(MakeStr("\xE9t\xE9")).get()), L"\u00e9t\u00e9") << "Latin-1 survives";
    // The length counts bytes, not characters: three bytes are 'h' and the two of U+00E9.
    EXPECT_EQ(Text(StrRef(MakeStr(utf8, 3u)).get()), L"h\u00e9");

    StrRef s = Str(L"old");
    EXPECT_EQ(Send(s.get(), STR_SET_TEXT_A, uintptr_t(utf8)), 3);
    EXPECT_EQ(Text(s.get()), decoded);
    Send(s.get(), STR_APPEND_A, uintptr_t("\xC3\xA9"));
    EXPECT_EQ(Text(s.get()), decoded + L"\u00e9");
    EXPECT_EQ(SendRec(s.get(), STR_SET_TEXT_AN, MSGS_StrTextAN { "\xC3\xA9xyz", 3 }), 2);
    EXPECT_EQ(Text(s.get()), L"\u00e9x");
    // Here the 0 among the four bytes is kept and counted, unlike in a set with a length, which
    // stops at it.
    SendRec(s.get(), STR_APPEND_AN, MSGS_StrTextAN { "a\0\xC3\xA9", 4 });
    EXPECT_EQ(Text(s.get()), std::wstring(L"\u00e9xa\0\u00e9", 5));
}

TEST_F(StrTest, SixteenBitTextInCombinesSurrogatePairs)
{
    // The pair combines to 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The second DC00 has no high
    // half before it and passes through unchanged.
    const unsigned short units[] = { L'a', 0xD83D, 0xDE00, 0xDC00, 0 };
    const std::wstring text { L'a', 0x1F600, 0xDC00 };
    // A length of 0 means reading up to the terminating 0. With a length given, as below, a 0 is
    // an ordinary character.
    EXPECT_EQ(Text(StrRef(MakeStr16(units, 0)).get()), text);
    const unsigned short withZero[] = { L'a', 0, 0xD83D, 0xDE00 };
    EXPECT_EQ(Text(StrRef(MakeStr16(withZero, 4)).get()), (std::wstring { L'a', 0, 0x1F600 }));

    StrRef s = Str(L"old");
    EXPECT_EQ(s->Msg(STR_LOAD_TEXT, const_cast<unsigned short*>(units)), 3);
    EXPECT_EQ(Text(s.get()), text);
    // Null counts as an empty text: the old one is dropped instead of being left in place.
    EXPECT_EQ(s->Msg(STR_LOAD_TEXT, nullptr), 0);
    EXPECT_EQ(Text(s.get()), L"");
}

TEST_F(StrTest, TextOutAsSixteenBitNarrowAndBoundedWide)
{
    StrRef s = Str(L"a\u00e9\u0100\U0001F600");
    unsigned short units[5];
    // Four characters and the terminator at two bytes each, so the size is in bytes and a
    // character above U+FFFF still takes one unit.
    ASSERT_EQ(Send(s.get(), STR_SIZE16B), int(sizeof units));
    EXPECT_EQ(s->Msg(STR_SAVE_TEXT, units), 4);
    // F600 is the low half of 1F600. No surrogate pair is written, so such a character doesn't
    // survive a save and a load.
    const unsigned short expected16[] = { L'a', 0xE9, 0x100, 0xF600, 0 };
    EXPECT_EQ(std::memcmp(units, expected16, sizeof units), 0);

    char narrow[5];
    EXPECT_EQ(s->Msg(STR_GET_TEXT_A, narrow), 4);
    // Characters up to U+00FF become one byte each, not UTF-8, and the two above that become
    // underscores.
    EXPECT_STREQ(narrow, "a\xE9__");

    wchar_t wide[3] = { L'#', L'#', L'#' };
    MSGS_StrCopyOut small { wide, 3 };
    // The size of 3 includes the terminator, so two characters are copied and the rest is cut off
    // without an error.
    EXPECT_EQ(s->Msg(STR_GET_TEXT_W_COPY, &small), 2);
    EXPECT_EQ(std::wstring(wide, 3), std::wstring(L"a\u00e9\0", 3));
    wchar_t whole[8];
    MSGS_StrCopyOut large { whole, 8 };
    EXPECT_EQ(s->Msg(STR_GET_TEXT_W_COPY, &large), 4);
    EXPECT_STREQ(whole, L"a\u00e9\u0100\U0001F600");
    // With no places at all not even a terminator may be written, and the answer is 0.
    MSGS_StrCopyOut none { wide, 0 };
    EXPECT_EQ(s->Msg(STR_GET_TEXT_W_COPY, &none), 0);
}

// ---- serial form and Base64 ----

TEST_F(StrTest, SerialFormIsLengthThenSixteenBitUnits)
{
    Ref<IArray> stream(MakeArray(0u));
    ASSERT_TRUE(stream);
    StrRef ab = Str(L"AB");
    EXPECT_EQ(ab->Msg(OBJ_SERIALIZE, stream.get()), 1);
    // A four-byte count, low byte first, and then two bytes for each character: 4 + 2 * 2 = 8.
    EXPECT_EQ(StreamBytes(stream.get()), std::string("\x02\0\0\0\x41\0\x42\0", 8));

    StrRef wide = Str(L"\U0001F600");
    wide->Msg(OBJ_SERIALIZE, stream.get());
    // Both strings lie in one stream, one behind the other. After going back to the start, each
    // read has to leave the index exactly behind its own text for the next to succeed.
    stream->Msg(ARY_SET_IX, MsgParam(0));
    EXPECT_EQ(Text(StrRef(MakeStr(stream.get())).get()), L"AB");
    StrRef back = Str(L"old");
    EXPECT_EQ(back->Msg(OBJ_DESERIALIZE, stream.get()), 0);
    EXPECT_EQ(Text(back.get()), std::wstring(1, wchar_t(0xF600))) << "high bits are lost";
}

TEST_F(StrTest, DeserialisingAShortStreamGivesAnEmptyString)
{
    // Claims 100 characters but holds one.
    Ref<IArray> stream(MakeArray(0u));
    // The count is written by hand as four bytes and followed by a single unit, the layout a
    // serialised string has.
    stream->Msg(ARY_IX_ADD_UINT, MsgParam(100));
    stream->Msg(ARY_IX_ADD_USHORT, MsgParam(L'A'));
    stream->Msg(ARY_SET_IX, MsgParam(0));
    StrRef s = Str(L"old");
    s->Msg(OBJ_DESERIALIZE, stream.get());
    // Neither the old text nor the one character that was there remains, so a caller never sees
    // half a text.
    EXPECT_EQ(Text(s.get()), L"");
}

TEST_F(StrTest, Base64RoundTrip)
{
    const unsigned char bytes[] = { 'a', 'b', 'c', 0xFF };
    StrRef text(MakeStrBase64(bytes, 4));
    // "abc" fills one group of four, the lone FF gives two characters padded with "==", and the
    // line end is part of the text.
    EXPECT_EQ(Text(text.get()), L"YWJj/w==\r\n");
    Ref<IArray> decoded(reinterpret_cast<IArray*>(Send(text.get(), STR_CVT_BASE64)));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(StreamBytes(decoded.get()), std::string("abc\xFF", 4));
    // '*' isn't in the Base64 alphabet, so no array is made and nothing has to be released.
    EXPECT_EQ(Send(Str(L"a*b").get(), STR_CVT_BASE64), 0);
}

// ---- through the services toolbox ----

class StrServicesTest : public StrTest {
protected:
    // Not put into its slot by the fixture: each test first tries its messages without a toolbox
    // and then sets the slot itself.
    ServicesDouble services;
    TempDir dir;
};

TEST_F(StrServicesTest, FilesGoThroughTheToolbox)
{
    std::wstring name = dir.wfile("t.txt");
    StrRef s = Str(L"h\u00e9");
    EXPECT_EQ(Send(s.get(), STR_SAVE_FILE, uintptr_t(name.c_str())), 0) << "no toolbox";
    EXPECT_EQ(MakeStrFile(name.c_str()), nullptr);

    SetSlot(GP_SERVICES, &services);
    EXPECT_EQ(Send(s.get(), STR_SAVE_FILE, uintptr_t(name.c_str())), 1);
    // The file holds the text as UTF-8, with neither a byte order mark nor a terminator.
    EXPECT_EQ(ReadFileBytes(dir.file("t.txt")), "h\xC3\xA9");
    StrRef loaded(MakeStrFile(name.c_str()));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(Text(loaded.get()), L"h\u00e9");
    EXPECT_EQ(MakeStrFile(dir.wfile("missing").c_str()), nullptr);
}

TEST_F(StrServicesTest, FullFileNameNeverWritesPastAPath)
{
    StrRef s = Str(L"~/a.txt");
    Send(s.get(), STR_FULL_FILE_NAME);
    EXPECT_EQ(Text(s.get()), L"~/a.txt") << "no toolbox: unchanged";

    SetSlot(GP_SERVICES, &services);
    Send(s.get(), STR_FULL_FILE_NAME);
    EXPECT_EQ(Text(s.get()), L"~/a.txt");

    std::wstring longName = L"/" + Repeat(400);
    StrRef tooLong = Str(longName.c_str());
    Send(tooLong.get(), STR_FULL_FILE_NAME);
    // The name of 401 characters is cut so that a terminator still fits within FWK_MAX_PATH.
    EXPECT_EQ(Text(tooLong.get()), longName.substr(0, FWK_MAX_PATH - 1));
}
