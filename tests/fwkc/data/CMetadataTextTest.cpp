// The metadata manager's text forms: a small object's properties exported as text and imported
// back, saved as "name=value" lines and loaded back, and imported text that is refused.

#include "tests/fwkc/data/CMetadataFixture.h"

#include "fwkc/sdk/IDbObject.h"

#include <cstddef>
#include <cstring>
#include <cwchar>

namespace {

// A small object with one property of each type that text carries. Standard layout, so that
// each property is found by its offset.
struct Small {
    // Registered as "count" with type 2: export writes it as unsigned text but import refuses it,
    // so it has no row in kTypes and is not compared after an import.
    uint32_t u2;
    uint8_t b10;
    int8_t i11;
    uint8_t u12;
    int16_t i13;
    uint16_t u14;
    int32_t i15;
    uint32_t u16;
    // Holds one of the numbers in kColourValues, not an index: 30 is the third number and so goes
    // by the third name, "blue".
    uint32_t e19;
    uint32_t ip20;
    uint32_t bits23;
    double d31;
    double p40[2];
    double p41[3];
    double p42[2];
    double p43[3];
    // A counted reference that the fixture holds: SetUp makes the string and TearDown releases it,
    // so code that overwrites the whole object must keep this pointer.
    IStr* s50;
    double m52[16];
    double q53[4];
    wchar_t w55[32];
    uint32_t c60;
    uint32_t u64;
    uint32_t u66;
};

// Runs parallel to kColourValues: red is 10, green 20 and blue 30. Each name ends with a zero, and
// the literal's own terminator leaves an empty name after "blue", yet importing an empty text must
// still be refused.
const wchar_t kColours[] = L"red\0green\0blue\0";

// The values an object starts with; names bits23 = 0x5 with the property's mask 0x4.
Small Original()
{
    // The braces zero every field, so s50 is null until SetUp fills it, and the characters of w55
    // past its text are zero. The latter matters because all 32 characters are compared.
    Small s {};
    // Above 2147483647, so it would come out negative if it were written as a signed number; u16
    // and u64 are chosen the same way.
    s.u2 = 4000000001u;
    s.b10 = 1;
    s.i11 = -5;
    s.u12 = 200;
    s.i13 = -30000;
    s.u14 = 60000;
    s.i15 = -123456;
    s.u16 = 4000000000u;
    s.e19 = 30;
    s.ip20 = 0x7f000001;
    s.bits23 = 0x5;
    // This and the other fractions below are exact in binary and need no more than six decimals,
    // so the exported text reads back to the very same bytes.
    s.d31 = -2.25;
    s.p40[0] = 1.25, s.p40[1] = -2.5;
    s.p41[0] = 1, s.p41[1] = 2, s.p41[2] = 3.5;
    s.p42[0] = 0.5, s.p42[1] = 4;
    s.p43[0] = -1, s.p43[1] = 0, s.p43[2] = 7.75;
    for (int i = 0; i < 16; ++i)
        s.m52[i] = i + 0.5;
    s.q53[0] = 0.25, s.q53[1] = 0.5, s.q53[2] = 0.75, s.q53[3] = 1;
    // The leading blanks and the tab must survive both ways of writing the text, so neither reader
    // may trim a buffer's value.
    std::wcscpy(s.w55, L"  two words\tand a tab");
    s.c60 = 0xff00ff;
    s.u64 = 3000000000u;
    s.u66 = 7;
    return s;
}

// One property that goes out as text and comes back. The offset and size locate its bytes in any
// Small, which lets one loop compare the live object with a fresh Original().
struct TypeCase {
    const wchar_t* name;
    uint32_t type;
    size_t offset;
    size_t size;
    const wchar_t* exported; // null: the type is exported without text
};

// Expands to two initialisers, so a single AT(...) in a row fills both offset and size and the two
// cannot name different fields.
#define AT(field) offsetof(Small, field), sizeof(Small::field)

// clang-format off
const TypeCase kTypes[] = {
    {L"bool",     10, AT(b10),    L"yes"},
    {L"i8",       11, AT(i11),    L"-5"},
    {L"u8",       12, AT(u12),    L"200"},
    {L"i16",      13, AT(i13),    L"-30000"},
    {L"u16",      14, AT(u14),    L"60000"},
    {L"u32",      16, AT(u16),    L"4000000000"},
    {L"colour",   19, AT(e19),    L"blue"},
    {L"address",  20, AT(ip20),   L"127.000.000.001"},
    {L"bit",      23, AT(bits23), L"yes"},
    {L"real",     31, AT(d31),    L"-2.250000"},
    {L"p40",      40, AT(p40),    L"1.250000,-2.500000"},
    {L"p41",      41, AT(p41),    L"1.000000,2.000000,3.500000"},
    {L"p42",      42, AT(p42),    L"0.500000,4.000000"},
    {L"p43",      43, AT(p43),    L"-1.000000,0.000000,7.750000"},
    {L"matrix",   52, AT(m52),
        L"0.500000 1.500000 2.500000 3.500000\r\n4.500000 5.500000 6.500000 7.500000\r\n"
        L"8.500000 9.500000 10.500000 11.500000\r\n12.500000 13.500000 14.500000 15.500000\r\n"},
    {L"quad",     53, AT(q53),    L"0.250000 0.500000 0.750000 1.000000\r\n"},
    {L"buffer",   55, AT(w55),    L"  two words\tand a tab"},
    {L"rgb",      60, AT(c60),    L"0xff00ff"},
    {L"weight",   64, AT(u64),    L"3000000000"},
    {L"u66",      66, AT(u66),    L"7"},
};
// clang-format on

const int32_t kColourValues[] = { 10, 20, 30, -1 };

// Offers the properties of one Small through the fixture's provider. The provider is given
// addresses inside obj, so an import changes obj directly and the tests read the result there.
class MetadataTextTest : public MetadataTest {
protected:
    void SetUp() override
    {
        MetadataTest::SetUp();
        // Must come before s50 is set: the assignment copies a null s50 over whatever pointer obj
        // holds.
        obj = Original();
        obj.s50 = MakeStr(L"a \"quoted\" text");
        for (const TypeCase& c : kTypes) {
            const wchar_t* names = c.type == 19 ? kColours : nullptr;
            // What the extra value means depends on the type: the list of numbers for the enum,
            // the mask of the property's bit for type 23, and the capacity in characters for the
            // buffer of type 55.
            uintptr_t extra = c.type == 19 ? reinterpret_cast<uintptr_t>(kColourValues)
                : c.type == 23             ? 0x4
                : c.type == 55             ? 32
                                           : 0;
            provider.Add(
                c.name, reinterpret_cast<unsigned char*>(&obj) + c.offset, c.type, names, extra);
        }
        // Registered apart from the table because its field is a pointer: comparing its bytes
        // would say nothing about the string's text, which needs a check of its own.
        provider.Add(L"text", &obj.s50, 50);
        provider.Add(L"count", &obj.u2, 2);
        provider.Add(L"signed", &obj.i15, 15);
        // Has no value behind it, hence the null address; export lists its name without text and
        // import refuses it.
        provider.Add(L"heading", nullptr, 199);
    }

    void TearDown() override
    {
        // Drops the reference taken in SetUp while the base fixture is still standing; its own
        // tear-down comes last.
        if (obj.s50)
            obj.s50->Release();
        MetadataTest::TearDown();
    }

    // Every value of the object other than the string's pointer, set to a pattern.
    void Clobber()
    {
        // Kept aside because the memset below overwrites the pointer too; without it the string
        // would be lost and TearDown would release a garbage address.
        IStr* s = obj.s50;
        std::memset(&obj, 0x5a, sizeof obj);
        // The pattern would leave the buffer without a terminator, and any of it left behind the
        // restored text would fail the comparison of the whole array.
        std::memset(obj.w55, 0, sizeof obj.w55);
        // 0x5 without 0x4 is 0x1, so reading "yes" has to set the bit again and leave 0x1 alone to
        // get back to 0x5.
        obj.bits23 = Original().bits23 & ~0x4u; // only the property's bit is its value
        obj.s50 = s;
        s->Msg(STR_SET_TEXT_W, const_cast<wchar_t*>(L"clobbered"));
    }

    // Compares the bytes of each kTypes field with a fresh Original(), and the string by its text.
    // The fields behind "count" and "signed" are left out, since Clobber changes them and the text
    // does not bring them back.
    void ExpectOriginalValues()
    {
        const Small original = Original();
        for (const TypeCase& c : kTypes) {
            const auto* now = reinterpret_cast<const unsigned char*>(&obj) + c.offset;
            const auto* then = reinterpret_cast<const unsigned char*>(&original) + c.offset;
            EXPECT_EQ(std::memcmp(now, then, c.size), 0) << "type " << c.type;
        }
        EXPECT_EQ(StrText(obj.s50), L"a \"quoted\" text");
    }

    Small obj {};
};

// Goes the full circle: export, compare each text with the table, overwrite the object, then
// import the exported texts and compare the values.
TEST_F(MetadataTextTest, ExportThenImportGivesBackTheSameValues)
{
    ExportReceiver receiver;
    MSGS_MdmExport rec { &provider, &receiver };
    EXPECT_EQ(Send(MDM_OBJ_EXPORT, &rec), 0);

    for (const TypeCase& c : kTypes) {
        const ExportReceiver::Item* item = receiver.Find(c.name);
        ASSERT_NE(item, nullptr) << "type " << c.type;
        EXPECT_EQ(item->type, c.type);
        EXPECT_EQ(item->text, c.exported) << "type " << c.type;
    }
    ASSERT_NE(receiver.Find(L"text"), nullptr);
    EXPECT_EQ(receiver.Find(L"text")->text, L"a \"quoted\" text");
    // u32 written unsigned; an i32 is not exported; a heading comes without text.
    ASSERT_NE(receiver.Find(L"count"), nullptr);
    EXPECT_EQ(receiver.Find(L"count")->text, L"4000000001");
    EXPECT_EQ(receiver.Find(L"signed"), nullptr);
    ASSERT_NE(receiver.Find(L"heading"), nullptr);
    EXPECT_FALSE(receiver.Find(L"heading")->hasText);

    // Overwriting first proves that the values come from the imports. The loop leaves out "count"
    // and "heading", which import refuses with a log line that would fail the check for an empty
    // log.
    Clobber();
    for (const ExportReceiver::Item& item : receiver.items)
        if (item.name != L"count" && item.name != L"heading")
            Import(item.name.c_str(), item.text.c_str());
    ExpectOriginalValues();
    EXPECT_TRUE(sys.logLines.empty());
    // Each import told the object which value changed.
    EXPECT_EQ(provider.ChangedValues().size(), std::size(kTypes) + 1);
    // One notice for each of the 20 rows of kTypes and one for the string make 21.
    EXPECT_EQ(provider.CountOf(DBOBJECT_SET_BIT8), std::size(kTypes) + 1);
}

// A number of more than 255 digits is exported whole, decimal point included.
TEST_F(MetadataTextTest, AHugeNumberIsExportedWithEveryDigit)
{
    double big = 1e300;
    PropertyProvider one;
    one.Add(L"big", &big, 31);
    ExportReceiver receiver;
    MSGS_MdmExport rec { &one, &receiver };
    Send(MDM_OBJ_EXPORT, &rec);
    ASSERT_NE(receiver.Find(L"big"), nullptr);
    std::wstring text = receiver.Find(L"big")->text;
    // 1e300 has 301 digits before the point; the point and six decimals add 7, which makes 308
    // characters.
    ASSERT_EQ(text.size(), 301u + 7u);
    EXPECT_EQ(text.substr(text.size() - 7), L".000000");
    EXPECT_EQ(std::wcstod(text.c_str(), nullptr), big);
}

// The same record serves both directions: saving fills the string and loading reads it. Both
// answer 1 on success, whereas the export message answers 0.
TEST_F(MetadataTextTest, SaveThenLoadGivesBackEveryValue)
{
    Ref<IStr> text(MakeStr());
    MSGS_MdmStr rec { &provider, text.get() };
    EXPECT_EQ(Send(MDM_SAVE_STR, &rec), 1);
    // The first property is on the first line, with no line feed before it.
    EXPECT_EQ(StrText(text.get()).rfind(L"bool=yes\n", 0), 0u);

    Clobber();
    EXPECT_EQ(Send(MDM_LOAD_STR, &rec), 1);
    ExpectOriginalValues();
}

TEST_F(MetadataTextTest, LoadReadsTheNthLineForTheNthPropertyOfOneName)
{
    // Two quads: their fields share the names x, y, z and w.
    double first[4] = { 1, 2, 3, 4 };
    double second[4] = { 5, 6, 7, 8 };
    PropertyProvider two;
    two.Add(L"first", first, 53);
    two.Add(L"second", second, 53);
    Ref<IStr> text(MakeStr());
    MSGS_MdmStr rec { &two, text.get() };
    Send(MDM_SAVE_STR, &rec);

    // Zeroed so that the checks below cannot pass on values left over from before the load.
    std::memset(first, 0, sizeof first);
    std::memset(second, 0, sizeof second);
    EXPECT_EQ(Send(MDM_LOAD_STR, &rec), 1);
    EXPECT_EQ(first[3], 4);
    // The saved text has two "x" lines, 1 and then 5. A reader that took the first match each time
    // would put 1 here.
    EXPECT_EQ(second[0], 5);
    EXPECT_EQ(second[3], 8);
}

// A load is not all or nothing: "a" takes its 7 although "b" has no line and keeps its 2. The line
// for "c" matches no property and sets nothing.
TEST_F(MetadataTextTest, LoadAnswersZeroWhenALineIsMissing)
{
    uint32_t a = 1, b = 2;
    PropertyProvider small;
    small.Add(L"a", &a, 16);
    small.Add(L"b", &b, 16);
    Ref<IStr> text(MakeStr(L"a=7\r\nc=9\r\n"));
    MSGS_MdmStr rec { &small, text.get() };
    EXPECT_EQ(Send(MDM_LOAD_STR, &rec), 0);
    EXPECT_EQ(a, 7u);
    EXPECT_EQ(b, 2u);
}

// One import that must fail. The name may be null, and log is the entire expected line, in which a
// line feed from the name appears as "?".
struct RefusedCase {
    const char* what;
    const wchar_t* name;
    const wchar_t* text;
    const wchar_t* log;
};

// clang-format off
const RefusedCase kRefused[] = {
    {"no such property",     L"nosuch",  L"1",          L"Import refused, no property named: nosuch"},
    {"a name with a case",   L"U8",      L"1",          L"Import refused, no property named: U8"},
    {"no name",              nullptr,    L"1",          L"Import refused, no property named: "},
    {"a name forging a line", L"x\nLog forged", L"1",      L"Import refused, no property named: x?Log forged"},
    {"not set from text",    L"count",   L"5",          L"Import refused, property cannot be set from text: count"},
    {"a heading",            L"heading", L"5",          L"Import refused, property cannot be set from text: heading"},
    {"i8 out of range",      L"i8",      L"300",        L"Import refused, bad value for property: i8"},
    {"u16 negative",         L"u16",     L"-1",         L"Import refused, bad value for property: u16"},
    {"u32 too large",        L"u32",     L"4294967296", L"Import refused, bad value for property: u32"},
    {"trailing text",        L"u8",      L"12abc",      L"Import refused, bad value for property: u8"},
    {"no number",            L"real",    L"abc",        L"Import refused, bad value for property: real"},
    {"not finite",           L"real",    L"1e999",      L"Import refused, bad value for property: real"},
    {"a point short",        L"p41",     L"1,2",        L"Import refused, bad value for property: p41"},
    {"a matrix short",       L"matrix",  L"1 2 3",      L"Import refused, bad value for property: matrix"},
    {"enum name unknown",    L"colour",  L"purple",     L"Import refused, bad value for property: colour"},
    {"enum name empty",      L"colour",  L"",           L"Import refused, bad value for property: colour"},
    {"address short",        L"address", L"1.2.3",      L"Import refused, bad value for property: address"},
    {"buffer too long",      L"buffer",  L"0123456789012345678901234567890123456789",
                                                        L"Import refused, bad value for property: buffer"},
};
// clang-format on

TEST_F(MetadataTextTest, ImportRefusesBadTextWithOneLogLineAndNoNotice)
{
    for (const RefusedCase& c : kRefused) {
        SCOPED_TRACE(c.what);
        // Both records are emptied for each row, so the single log line and the absence of notices
        // belong to this import alone.
        sys.logLines.clear();
        provider.calls.clear();
        EXPECT_EQ(Import(c.name, c.text), 0);
        ASSERT_EQ(sys.logLines.size(), 1u);
        EXPECT_EQ(sys.logLines[0], c.log);
        // Nothing changed, and the object is not told of a change (not even with a null value).
        EXPECT_EQ(provider.CountOf(SESSION_ENT_DATA_CHANGED), 0u);
        EXPECT_EQ(provider.CountOf(DBOBJECT_SET_BIT8), 0u);
        // The object still holds its starting values here, so a value stored before the text was
        // found bad would show: "12abc" must not leave 12 where 200 was.
        ExpectOriginalValues();
    }
}

// One import that must succeed, with the bytes it should leave at offset. Only size bytes are
// compared, so fields of different widths share one table.
struct AcceptedCase {
    const wchar_t* name;
    const wchar_t* text;
    size_t offset;
    uint64_t value; // the value's bytes, little-endian
    size_t size;
};

// clang-format off
const AcceptedCase kAccepted[] = {
    {L"bool",   L"Yes",        offsetof(Small, b10),    0,          1}, // "yes" is compared with case
    {L"bool",   L"yes",        offsetof(Small, b10),    1,          1},
    {L"bit",    L"no",         offsetof(Small, bits23), 0x1,        4},
    {L"u32",    L" 42 ",       offsetof(Small, u16),    42,         4},
    {L"u32",    L"4294967295", offsetof(Small, u16),    0xffffffff, 4},
    {L"rgb",    L"0x1F",       offsetof(Small, c60),    0x1f,       4},
    {L"colour", L"red",        offsetof(Small, e19),    10,         4},
    {L"address", L"10.0.0.255", offsetof(Small, ip20),  0x0a0000ff, 4},
};
// clang-format on

TEST_F(MetadataTextTest, ImportStoresWhatTheTypeReads)
{
    // The rows run in order on one object and build on each other: "Yes" turns the starting 1 into
    // 0, and "yes" then turns it back into 1. For the bit, "no" takes 0x5 to 0x1.
    for (const AcceptedCase& c : kAccepted) {
        SCOPED_TRACE(std::string(c.text, c.text + std::wcslen(c.text)));
        Import(c.name, c.text);
        // Cleared first because the copy fills just the low c.size bytes; the rest must be zero
        // for the comparison with c.value.
        uint64_t value = 0;
        std::memcpy(&value, reinterpret_cast<unsigned char*>(&obj) + c.offset, c.size);
        EXPECT_EQ(value, c.value);
    }
    EXPECT_TRUE(sys.logLines.empty());
}

} // namespace
