// The string's structured scanning: data lines, INI sections, name-value lines, updating a value
// in a section, splitting, macros (cycles included), written escapes, and typed data from text.

#include "tests/fwkc/text/CStrScanFixture.h"

#include "fwkc/sdk/IArray.h"

#include <cstring>
#include <map>

namespace {

// Answers STR_MACRO_VALUE from a table and counts the questions.
class Resolver : public IMObject {
public:
    explicit Resolver(std::map<std::wstring, std::wstring> values)
        : m_values(std::move(values))
    {
    }
    // The name arrives in the record and the value is written into the record's string. For a name
    // outside the table that string is left alone, which makes the macro expand to nothing. The
    // answer is 0 in both cases, so the expansion has to go by the string.
    MRESULT Msg(unsigned int msg, void* param) override
    {
        if (msg != STR_MACRO_VALUE)
            return 0;
        ++asked;
        auto* rec = static_cast<MSGS_StrMacroValue*>(param);
        auto it = m_values.find(Text(rec->name));
        if (it != m_values.end())
            rec->value->Msg(STR_SET_TEXT_W, const_cast<wchar_t*>(it->second.c_str()));
        return 0;
    }
    int asked = 0;

private:
    std::map<std::wstring, std::wstring> m_values;
};

// Expands in place and returns the text. The resolver lives only for this call, and a new one is
// made for each expansion.
std::wstring Expand(const wchar_t* text, std::map<std::wstring, std::wstring> values)
{
    StrRef s = Str(text);
    Resolver r(std::move(values));
    s->Msg(STR_EXPAND_MACROS, &r);
    return Text(s.get());
}

} // namespace

TEST_F(StrScanTest, DataLinesPassOverBlankAndCommentLines)
{
    StrRef s = Str(L"\n   \n// c\n\tx = 1 // note\r\ny\n");
    StrRef line = Str(L"junk");
    // Passes over the empty line, the blank line and the comment line, then stores the fourth line
    // up to its comment. The result is the stored length, 7: a tab and the six characters of "x =
    // 1 ", blanks kept. The position goes past the comment and its CR LF to the y at 26.
    EXPECT_EQ(s->Msg(STR_SCAN_DATA_LINE, line.get()), 7);
    EXPECT_EQ(Text(line.get()), L"\tx = 1 ");
    EXPECT_EQ(ScanPos(s.get()), 26u);
    EXPECT_EQ(s->Msg(STR_SCAN_DATA_LINE, line.get()), 1);
    EXPECT_EQ(Text(line.get()), L"y");
    // At the end the answer is 0 and the output is emptied, so the earlier line cannot be mistaken
    // for a new one.
    EXPECT_EQ(s->Msg(STR_SCAN_DATA_LINE, line.get()), 0);
    EXPECT_EQ(Text(line.get()), L"");
}

// A header counts only after a line end, which is why one at the very start of the text is not
// found. The body runs from the line after the header up to the next header, blank lines and line
// ends included: section a of the CR LF case gives x=1 and the empty line after it.
TEST_F(StrScanTest, Sections)
{
    struct SectionCase {
        const char* what;
        const wchar_t* text;
        const wchar_t* section;
        const wchar_t* body; // null: not found
    };
    const SectionCase cases[] = {
        { "second line", L"x\n[b]\nk=v\n[c]\nq=1\n", L"b", L"k=v\n" },
        { "last section", L"x\n[b]\nk=v\n[c]\nq=1", L"c", L"q=1" },
        { "first line is not found", L"[b]\nk=v\n", L"b", nullptr },
        { "name is case-sensitive", L"\n[B]\nk=v\n", L"b", nullptr },
        { "empty at the end", L"\n[b]\n", L"b", nullptr },
        // The next header right after this one is not this section's body.
        { "empty before another", L"\n[a]\n[b]\nk=v\n", L"a", nullptr },
        { "CR LF lines", L"\r\n[a]\r\nx=1\r\n\r\n[b]\r\ny = 2\r\n", L"a", L"x=1\r\n\r\n" },
    };
    for (const SectionCase& c : cases) {
        StrRef s = Str(c.text);
        // Starts with text in it, so that a section that is not found must be seen to empty it.
        StrRef body = Str(L"junk");
        MSGS_StrSection rec { c.section, body.get() };
        MRESULT r = s->Msg(STR_SCAN_SECTION, &rec);
        if (!c.body) {
            EXPECT_EQ(r, 0) << c.what;
            EXPECT_EQ(Text(body.get()), L"") << c.what;
            continue;
        }
        EXPECT_EQ(r, reinterpret_cast<MRESULT>(body.get())) << c.what;
        EXPECT_EQ(Text(body.get()), c.body) << c.what;
    }
}

TEST_F(StrScanTest, SectionIntoANewString)
{
    StrRef s = Str(L"\n[a]\nk=v\n");
    // Without a target string the scanner makes one and answers it; the Ref below takes charge of
    // it.
    MSGS_StrSection rec { L"a", nullptr };
    StrRef body(reinterpret_cast<IStr*>(s->Msg(STR_SCAN_SECTION, &rec)));
    ASSERT_TRUE(body);
    EXPECT_EQ(Text(body.get()), L"k=v\n");
}

TEST_F(StrScanTest, NameValueLoopStopsAtTheFirstOtherLine)
{
    StrRef s = Str(L"a=1\nb = 2\n=x\nc=3\n");
    StrRef name = Str(L"");
    StrRef value = Str(L"");
    MSGS_StrNameValue rec { name.get(), value.get() };
    std::vector<std::wstring> read;
    // Blanks around the = stay with their side, so the second line gives "b " and " 2". The line
    // =x has no name and ends the loop at position 10, the sum of 4 characters for the first line
    // and 6 for the second; c=3 is never reached. The failing call also empties both strings.
    while (s->Msg(STR_SCAN_NAME_VALUE, &rec))
        read.push_back(Text(name.get()) + L"|" + Text(value.get()));
    EXPECT_EQ(read, (std::vector<std::wstring> { L"a|1", L"b | 2" }));
    EXPECT_EQ(ScanPos(s.get()), 10u) << "the line that is not a pair is not consumed";
    EXPECT_EQ(Text(name.get()), L"");
    EXPECT_EQ(Text(value.get()), L"");
}

// The search for the name stays inside the section: in the case with [t], the n=1 that follows
// there is left alone and a new line goes in before the header. Names are compared without regard
// to case, and a replaced line keeps its own spelling and line end, so N=old becomes N=v. The
// result is 0 whether a value was replaced or added.
TEST_F(StrScanTest, UpdatingAValue)
{
    struct UpdCase {
        const char* what;
        const wchar_t* text;
        const wchar_t* after;
    };
    const UpdCase cases[] = {
        { "new section appended", L"x", L"x\n[s]\nn=v\n" },
        { "new section before [END]", L"a\n[END]\n", L"a\n[s]\nn=v\n\n[END]\n" },
        { "value replaced, CR LF kept", L"\n[s]\nN=old\r\nm=2\n", L"\n[s]\nN=v\r\nm=2\n" },
        { "value replaced at the end", L"\n[s]\nn=old", L"\n[s]\nn=v" },
        { "name added before the next section", L"\n[s]\na=1\n[t]\nn=1\n",
            L"\n[s]\na=1\nn=v\n[t]\nn=1\n" },
        { "name added at the end", L"\n[s]\na=1\n", L"\n[s]\na=1\nn=v\n" },
        // The last line keeps its own line: the new one is not joined to it.
        { "name added after a last line without its end", L"\n[s]\na=1", L"\n[s]\na=1\nn=v\n" },
        { "a comment line is passed over", L"\n[s]\n// n=1\n", L"\n[s]\n// n=1\nn=v\n" },
    };
    for (const UpdCase& c : cases) {
        StrRef s = Str(c.text);
        MSGS_StrUpdNameValue rec { L"s", L"n", L"v" };
        EXPECT_EQ(s->Msg(STR_UPD_NAME_VALUE, &rec), 0) << c.what;
        EXPECT_EQ(Text(s.get()), c.after) << c.what;
    }
}

TEST_F(StrScanTest, Split)
{
    StrRef s = Str(L"k=v=w");
    StrRef part = Str(L"junk");
    // The cut is at the first separator, which goes to neither side: k stays in the string and
    // v=w, with its own =, moves to the part.
    MSGS_StrSplit rec { L"=", part.get() };
    EXPECT_EQ(s->Msg(STR_SPLIT, &rec), reinterpret_cast<MRESULT>(part.get()));
    EXPECT_EQ(Text(s.get()), L"k");
    EXPECT_EQ(Text(part.get()), L"v=w");

    // An absent separator leaves the text as it was but still empties the part.
    MSGS_StrSplit absent { L";", part.get() };
    EXPECT_EQ(s->Msg(STR_SPLIT, &absent), 0);
    EXPECT_EQ(Text(s.get()), L"k");
    EXPECT_EQ(Text(part.get()), L"");

    MSGS_StrSplit whole { L"", nullptr };
    // With no part string in the record, one is made and answered, and it is held here so that it
    // gets released.
    StrRef made(reinterpret_cast<IStr*>(s->Msg(STR_SPLIT, &whole)));
    ASSERT_TRUE(made);
    EXPECT_EQ(Text(made.get()), L"k");
    EXPECT_EQ(Text(s.get()), L"");
}

TEST_F(StrScanTest, Macros)
{
    // A becomes B, and C, which the resolver does not know, becomes nothing: x, B, y, z.
    EXPECT_EQ(Expand(L"x$(A)y$(C)z", { { L"A", L"B" } }), L"xByz");
    // A value may contain macros of its own: $(A) gives [$(B)], which gives [b].
    EXPECT_EQ(Expand(L"$(A)", { { L"A", L"[$(B)]" }, { L"B", L"b" } }), L"[b]");
    EXPECT_EQ(Expand(L"$(B)$(B)", { { L"B", L"b" } }), L"bb");
    // A macro that is not closed is left in the text as it stands.
    EXPECT_EQ(Expand(L"a$(A", { { L"A", L"B" } }), L"a$(A");
    EXPECT_EQ(Expand(L"$()", {}), L"");
    // The search starts again from the beginning, so a $( that a value completes is expanded.
    EXPECT_EQ(Expand(L"$$(A)", { { L"A", L"(B)" }, { L"B", L"b" } }), L"b");
}

TEST_F(StrScanTest, MacroCyclesEnd)
{
    // Inside its own value a name expands to nothing, so a$(A) leaves a. The next line shows the
    // same through three names: A, B and C lead back to A, and the x remains.
    EXPECT_EQ(Expand(L"<$(A)>", { { L"A", L"a$(A)" } }), L"<a>");
    EXPECT_EQ(Expand(L"$(A)", { { L"A", L"$(B)" }, { L"B", L"$(C)" }, { L"C", L"x$(A)" } }), L"x");
    // The same name used again outside its own value is still expanded.
    EXPECT_EQ(Expand(L"$(A)-$(A)", { { L"A", L"a$(A)" } }), L"a-a");
    // Values that only ever name new macros (N0 gives $(N1), and so on) stop too.
    class Endless : public IMObject {
    public:
        // Answers each name with the next number: for N0, substr(1) gives 0, and the value becomes
        // $(N1). No name ever repeats, so a check for repeated names alone would not end the
        // expansion.
        MRESULT Msg(unsigned int msg, void* param) override
        {
            if (msg != STR_MACRO_VALUE)
                return 0;
            auto* rec = static_cast<MSGS_StrMacroValue*>(param);
            std::wstring next
                = L"$(N" + std::to_wstring(std::stoi(Text(rec->name).substr(1)) + 1) + L")";
            rec->value->Msg(STR_SET_TEXT_W, const_cast<wchar_t*>(next.c_str()));
            return 0;
        }
    } endless;
    StrRef s = Str(L"$(N0)");
    EXPECT_EQ(s->Msg(STR_EXPAND_MACROS, &endless), 0);
    // Where the expansion gives up is left open; the check asks only that an unexpanded macro is
    // still there.
    EXPECT_EQ(Text(s.get()).substr(0, 3), L"$(N");
}

TEST_F(StrScanTest, WrittenEscapes)
{
    // Real line ends are dropped and written ones take effect: backslash n becomes a line feed,
    // backslash r a carriage return, and a doubled backslash a single one. An unknown pair such as
    // backslash x stays whole, and so does a lone backslash at the end.
    StrRef s = Str(L"a\\nb\r\nc\\\\d\\x\\r\\");
    EXPECT_EQ(s->Msg(STR_EXPLICIT_EOL_ONLY, nullptr), 0);
    EXPECT_EQ(Text(s.get()), L"a\nbc\\d\\x\r\\");
}

TEST_F(StrScanTest, AppendNamedItem)
{
    StrRef s = Str(L"a\n");
    StrRef value = Str(L"1");
    // The name brings its own =; the message adds the value and a line end, but nothing between
    // name and value.
    MSGS_StrAppendNamedItem rec { L"x=", value.get() };
    s->Msg(STR_APPEND_NAMED_ITEM, &rec);
    EXPECT_EQ(Text(s.get()), L"a\nx=1\n");
}
