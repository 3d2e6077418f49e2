// STR_TEXT2DATA: a typed datum read from the text, by type code. Each case reads into a buffer
// filled with 0xAA and checks the bytes stored and that none beyond the value's width changed.

#include "tests/fwkc/text/CStrScanFixture.h"

#include "fwkc/sdk/IArray.h"

#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Gives the value's bytes in the machine's own order, the same order in which a scanner stores it
// through a pointer. The type chosen by the caller sets the width that is checked, hence the casts
// in the tables.
template <class T> Bytes BytesOf(T v)
{
    Bytes b(sizeof v);
    std::memcpy(b.data(), &v, sizeof v);
    return b;
}

// Arrays need their own overload: passed by value they would decay to a pointer, and the bytes
// compared would be those of an address instead of the elements.
template <class T, size_t N> Bytes BytesOf(const T (&v)[N])
{
    Bytes b(sizeof v);
    std::memcpy(b.data(), v, sizeof v);
    return b;
}

// Values for type 19, indexed by the position of the name and ended by -1. With this table blue,
// at position 2, gives 30; kShortTable below ends before that position.
const int32_t kTable[] = { 10, 20, 30, -1 };
const int32_t kShortTable[] = { 10, -1 };
const double kIdentity[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
const double kTwo[2] = { 1, 2 };
const double kThree[3] = { 1, 2, 3 };

struct DataCase {
    const char* what;
    int32_t type;
    const wchar_t* text;
    const wchar_t* names;
    // Its use depends on the type. For 19 it is the address of a value table, or 0 to store the
    // name's position. For 23 it is the mask of the bits to change: over the 0xAA filling, mask 4
    // with the later name gives 0xAAAAAAAA | 4 = 0xAAAAAAAE, and mask 2 with the first name clears
    // that bit and leaves 0xAAAAAAA8.
    uintptr_t extra;
    // A result of 0 does not mean that the buffer is untouched: an integer without digits stores
    // 0, and three numbers where four are wanted stay stored.
    MRESULT result;
    Bytes stored; // the leading bytes of the buffer afterwards; empty: nothing stored
};

// clang-format off
const DataCase kDataCases[] = {
    {"u32", 2, L"42", nullptr, 0, 1, BytesOf(uint32_t(42))},
    {"u32 hex", 16, L" x10", nullptr, 0, 1, BytesOf(uint32_t(16))},
    {"i8 is one byte", 11, L"-1", nullptr, 0, 1, BytesOf(int8_t(-1))},
    {"u8 low byte", 12, L"300", nullptr, 0, 1, BytesOf(uint8_t(44))},
    {"i16", 13, L"-2", nullptr, 0, 1, BytesOf(int16_t(-2))},
    {"u16 low bits", 14, L"65537", nullptr, 0, 1, BytesOf(uint16_t(1))},
    {"i32", 15, L"-7", nullptr, 0, 1, BytesOf(int32_t(-7))},
    {"i32 without digits stores 0", 15, L"z", nullptr, 0, 0, BytesOf(int32_t(0))},
    {"i64", 17, L"-5", nullptr, 0, 1, BytesOf(int64_t(-5))},
    {"u64", 18, L"18446744073709551615", nullptr, 0, 1, BytesOf(UINT64_MAX)},
    // Booleans are one byte: nothing is written past it.
    {"bool yes", 10, L"yes,", nullptr, 0, 1, BytesOf(uint8_t(1))},
    {"bool no folds case", 10, L"No", nullptr, 0, 1, BytesOf(uint8_t(0))},
    {"bool other", 10, L"maybe", nullptr, 0, 0, {}},
    {"enum position", 19, L"GREEN", L"red\0green\0blue\0", 0, 1, BytesOf(uint32_t(1))},
    {"enum through table", 19, L"blue", L"red\0green\0blue\0", uintptr_t(kTable), 1, BytesOf(uint32_t(30))},
    // A name beyond the end of the value table has no value: nothing is read past the table.
    {"enum beyond the table", 19, L"blue", L"red\0green\0blue\0", uintptr_t(kShortTable), 0, {}},
    {"enum unknown", 19, L"pink", L"red\0green\0blue\0", 0, 0, {}},
    {"flag set by a later name", 23, L"on", L"off\0on\0", 4, 1, BytesOf(uint32_t(0xAAAAAAAE))},
    {"flag cleared by the first name", 23, L"off", L"off\0on\0", 2, 1, BytesOf(uint32_t(0xAAAAAAA8))},
    {"ip", 20, L"127.0.0.1", nullptr, 0, 1, BytesOf(uint32_t(0x7F000001))},
    {"ip malformed", 20, L"127.0.1", nullptr, 0, 0, {}},
    {"float", 30, L"1.5", nullptr, 0, 1, BytesOf(1.5f)},
    {"double", 31, L"2.25", nullptr, 0, 1, BytesOf(2.25)},
    {"double malformed", 34, L"x", nullptr, 0, 0, {}},
    {"bearing", 32, L"180", nullptr, 0, 1, BytesOf(180 * 3.141592654 / 180)},
    {"point2", 40, L"1,2", nullptr, 0, 1, BytesOf(kTwo)},
    {"point3", 43, L"1, 2, 3", nullptr, 0, 1, BytesOf(kThree)},
    {"matrix", 52, L"1,0,0,0\n0,1,0,0\n0 0 1 0, 0,0,0,1", nullptr, 0, 1, BytesOf(kIdentity)},
    {"four values, three given", 53, L"1,2,3", nullptr, 0, 0, BytesOf(kThree)},
    {"text type is not read", 3, L"abc", nullptr, 0, 0, {}},
    {"unknown type", 99, L"1", nullptr, 0, 0, {}},
};
// clang-format on

} // namespace

TEST_F(StrScanTest, TypedDataFromText)
{
    for (const DataCase& c : kDataCases) {
        StrRef s = Str(c.text);
        // The matrix case spreads its sixteen numbers over three lines, so line ends must be
        // passed over like blanks.
        s->Msg(STR_SET_SKIP_EOL, MsgParam(1));
        // The widest value, the matrix, takes 16 * 8 = 128 bytes, so at least 32 filled bytes lie
        // behind any value to show a write past its end.
        Bytes buffer(160, 0xAA);
        MSGS_StrDatum rec { c.type, buffer.data(), c.names, c.extra };
        EXPECT_EQ(s->Msg(STR_TEXT2DATA, &rec), c.result) << c.what;
        Bytes expected = c.stored;
        // Pads the expected bytes with the filling, so that one comparison covers both the value
        // and everything behind it. With nothing stored, the whole buffer must still be 0xAA.
        expected.resize(buffer.size(), 0xAA);
        EXPECT_EQ(buffer, expected) << c.what;
    }
}

TEST_F(StrScanTest, QuotedTextIntoABoundedBuffer)
{
    StrRef s = Str(L"\"hello\"");
    wchar_t buffer[8];
    std::fill(std::begin(buffer), std::end(buffer), L'#');
    // For type 55 the last field is the capacity in characters, terminating zero included: hello
    // needs 5 + 1 = 6, so 6 fits and the 5 used below does not.
    MSGS_StrDatum fits { 55, buffer, nullptr, 6 };
    EXPECT_EQ(s->Msg(STR_TEXT2DATA, &fits), 1);
    EXPECT_STREQ(buffer, L"hello");

    std::fill(std::begin(buffer), std::end(buffer), L'#');
    // The first read moved the position past the quoted text; without the reset the second would
    // fail for lack of text and prove nothing about the capacity.
    s->Msg(STR_SCAN_RESET, nullptr);
    MSGS_StrDatum tooSmall { 55, buffer, nullptr, 5 };
    EXPECT_EQ(s->Msg(STR_TEXT2DATA, &tooSmall), 0);
    EXPECT_EQ(buffer[0], L'#') << "nothing is written when the text does not fit";
}

TEST_F(StrScanTest, QuotedTextIntoAString)
{
    // The text holds a backslash and an n as two characters, which the scanner turns into one line
    // end. The blank before the quote is skipped.
    StrRef s = Str(L" \"a\\nb\"");
    StrRef target = Str(L"junk");
    MSGS_StrDatum rec { 50, target.get(), nullptr, 0 };
    EXPECT_EQ(s->Msg(STR_TEXT2DATA, &rec), 1);
    EXPECT_EQ(Text(target.get()), L"a\nb");
}

TEST_F(StrScanTest, PointArrays)
{
    Ref<IArray> points(MakeArray(16, 4, 8));
    // The array's count, not the text, decides how many points are read: two here, so the single
    // pair scanned further down is a failure.
    points->Msg(ARY_SET_COUNT, MsgParam(2));
    StrRef s = Str(L"1,2, 3,4");
    MSGS_StrDatum rec { 205, points.get(), nullptr, 0 };
    EXPECT_EQ(s->Msg(STR_TEXT2DATA, &rec), 1);
    double got[4];
    // The address of each record is asked for separately, so the check does not depend on how the
    // array lays them out.
    std::memcpy(got, reinterpret_cast<void*>(points->Msg(ARY_ITEM_PTR, MsgParam(0))), 16);
    std::memcpy(got + 2, reinterpret_cast<void*>(points->Msg(ARY_ITEM_PTR, MsgParam(1))), 16);
    EXPECT_EQ(std::vector<double>(got, got + 4), (std::vector<double> { 1, 2, 3, 4 }));

    StrRef missing = Str(L"1,2");
    EXPECT_EQ(missing->Msg(STR_TEXT2DATA, &rec), 0);

    // Records too small for a point are not written.
    Ref<IArray> narrow(MakeArray(8, 4, 8));
    // Records of 8 bytes hold one double, while a point needs two.
    narrow->Msg(ARY_SET_COUNT, MsgParam(2));
    StrRef text = Str(L"1,2,3,4");
    MSGS_StrDatum small { 205, narrow.get(), nullptr, 0 };
    EXPECT_EQ(text->Msg(STR_TEXT2DATA, &small), 0);
}

TEST_F(StrScanTest, TypedDataReadBackWhatTheFormatterWrote)
{
    // Enumeration names are looked up through the real toolbox.
    Ref<IServices> toolbox(MakeServices());
    SetSlot(GP_SERVICES, toolbox.get());
    struct RoundTrip {
        int32_t type;
        Bytes value;
        const wchar_t* names;
        uintptr_t extra;
    };
    const double p3[3] = { 2.5, -0.125, 1e6 };
    const RoundTrip cases[] = {
        { 2, BytesOf(uint32_t(4000000000u)), nullptr, 0 },
        { 10, BytesOf(uint8_t(1)), nullptr, 0 },
        { 11, BytesOf(int8_t(-128)), nullptr, 0 },
        { 14, BytesOf(uint16_t(65535)), nullptr, 0 },
        { 15, BytesOf(int32_t(INT32_MIN)), nullptr, 0 },
        { 17, BytesOf(int64_t(INT64_MIN)), nullptr, 0 },
        { 18, BytesOf(UINT64_MAX), nullptr, 0 },
        { 19, BytesOf(uint32_t(20)), L"red\0green\0blue\0", uintptr_t(kTable) },
        { 20, BytesOf(uint32_t(0x7F000001)), nullptr, 0 },
        { 21, BytesOf(uint32_t(0xdeadbeef)), nullptr, 0 },
        { 23, BytesOf(uint32_t(4)), L"no\0yes\0", 4 },
        { 31, BytesOf(-0.125), nullptr, 0 },
        { 41, BytesOf(p3), nullptr, 0 },
        { 52, BytesOf(kIdentity), nullptr, 0 },
    };
    // The string starts empty with its position at 0, so the scanner meets the formatted text from
    // its beginning without a reset.
    for (const RoundTrip& c : cases) {
        StrRef s = Str(L"");
        Bytes in = c.value;
        MSGS_StrDatum out { c.type, in.data(), c.names, c.extra };
        s->Msg(STR_DATA2TEXT, &out);
        s->Msg(STR_SET_SKIP_EOL, MsgParam(1));
        // Must start as zeros: type 23 changes just the masked bit, so 0 with mask 4 set becomes
        // the expected 4, whereas other bits left in the buffer would survive and spoil the
        // comparison.
        Bytes back(in.size(), 0);
        MSGS_StrDatum read { c.type, back.data(), c.names, c.extra };
        EXPECT_EQ(s->Msg(STR_TEXT2DATA, &read), 1) << "type " << c.type;
        EXPECT_EQ(back, in) << "type " << c.type;
    }

    // Quoted text with every escape the formatter writes.
    StrRef source = Str(L"a \"b\"\\c\nd\re\tf");
    StrRef s = Str(L"");
    MSGS_StrDatum out { 50, source.get(), nullptr, 0 };
    s->Msg(STR_DATA2TEXT, &out);
    StrRef back = Str(L"");
    MSGS_StrDatum read { 50, back.get(), nullptr, 0 };
    EXPECT_EQ(s->Msg(STR_TEXT2DATA, &read), 1);
    EXPECT_EQ(Text(back.get()), Text(source.get()));
}
