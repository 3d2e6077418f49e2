// The string's text operations as a table: a starting text, one message, the text it leaves
// and the answer it gives.

#include "tests/fwkc/text/CStrFixture.h"

#include <functional>

namespace {

using Op = std::function<MRESULT(IStr*)>;

// Builds an Op for a message whose parameter is a bare value: Send passes the integer through
// MsgParam, so a character, an index or a pointer cast to uintptr_t all fit. Left out, the
// parameter is 0.
Op Plain(unsigned int msg, uintptr_t value = 0)
{
    // The capture is by value because the Op runs only when TextOperations walks the table, long
    // after this function has returned.
    return [=](IStr* s) { return Send(s, msg, value); };
}

// Builds an Op for a message that takes the address of a record. The record travels as an untyped
// pointer, so the compiler cannot tell whether its type suits the message; each row has to pair
// them correctly.
template <class Record> Op Rec(unsigned int msg, Record rec)
{
    // SendRec takes its own copy of the record, so whatever the string writes back is lost here. A
    // test that wants to see it must pass a local record to Msg itself, as
    // CompareNWritesTheMeasuredLengthBack does.
    return [=](IStr* s) { return SendRec(s, msg, rec); };
}

// A pointer answer as the index it points at in the text after the operation; -1 for null.
Op At(unsigned int msg, const wchar_t* arg = nullptr)
{
    return [=](IStr* s) -> MRESULT {
        // The operation runs before TextPtr is asked, because a change of length may move the text
        // to another block and the subtraction below needs both pointers in the same one.
        auto* p = reinterpret_cast<const wchar_t*>(Send(s, msg, uintptr_t(arg)));
        // The difference counts characters, not bytes. In "/home/u/a.b/file.txt" the name starts
        // at 12 and the type at 16, which is the dot itself. An operation that answers with the
        // text's start gives 0, even when the text is now empty.
        return p ? p - TextPtr(s) : -1;
    };
}

// Joins a name onto the folder part of the path: the folder is kept with its separator.
Op JoinName(const wchar_t* name)
{
    // Only the pointer to the name is captured, so the name must live as long as the Op; the table
    // passes literals.
    return [=](IStr* s) {
        // The answer of this step is dropped and the row checks that of the append.
        // "/u/a.b/old.txt" becomes "/u/a.b/" and then "/u/a.b/new.md"; "old.txt" has no folder,
        // becomes empty and ends as "new.md".
        Send(s, STR_TRUNCATE_PATH);
        return Send(s, STR_APPEND_W, uintptr_t(name));
    };
}

// One row of the table. Rows are filled by position, so a new or moved field means changing each
// of them.
struct Case {
    // Printed when a check fails. All rows share one test, so this is what tells them apart.
    const char* what;
    // Handed over through c_str(), so a zero character inside it would end the starting text
    // early.
    std::wstring input;
    Op op;
    // Compared by length, so it may hold zero characters if the row builds it with an explicit
    // count, as "append n exactly" does with 4. In "html bare #" the literal is also split after
    // \0, since \041 would be read as one octal escape.
    std::wstring text;
    // For replace this is the index just after the last replacement when the count is used up, and
    // -1 when the text runs out first. "replace two" turns "banana" into "bxynxyna" and stops
    // behind the second "xy", at 6; with a count of 0 the start index comes back.
    MRESULT result;
};

// clang-format off
const Case kCases[] = {
    // Replace and find ignore case; replace continues after each replacement.
    {"replace all", L"banana", Rec(STR_REPLACE_W, MSGS_StrReplace{L"a", L"xy", 0, 100}), L"bxynxynxy", -1},
    {"replace two", L"banana", Rec(STR_REPLACE_W, MSGS_StrReplace{L"a", L"xy", 0, 2}), L"bxynxyna", 6},
    {"replace folds case", L"BANANA", Rec(STR_REPLACE_W, MSGS_StrReplace{L"an", L"-", 0, 100}), L"B--A", -1},
    {"replace from start", L"aXa", Rec(STR_REPLACE_W, MSGS_StrReplace{L"a", L"b", 1, 100}), L"aXb", -1},
    {"replace count 0", L"banana", Rec(STR_REPLACE_W, MSGS_StrReplace{L"a", L"x", 3, 0}), L"banana", 3},
    {"replace empty pattern", L"ab", Rec(STR_REPLACE_W, MSGS_StrReplace{L"", L"x", 0, 100}), L"ab", -1},
    {"replace never rematches its own text", L"aXa", Rec(STR_REPLACE_W, MSGS_StrReplace{L"a", L"aa", 0, 100}), L"aaXaa", -1},
    {"replace shrinking, count reached", L"abcabcabc", Rec(STR_REPLACE_W, MSGS_StrReplace{L"bc", L"", 1, 2}), L"aaabc", 2},
    {"replace with nothing", L"banana", Rec(STR_REPLACE_W, MSGS_StrReplace{L"an", nullptr, 0, 100}), L"ba", -1},
    {"find folds case", L"banana", Rec(STR_FIND_W, MSGS_StrFind{L"ANA", 0}), L"banana", 1},
    {"find from start", L"banana", Rec(STR_FIND_W, MSGS_StrFind{L"ana", 2}), L"banana", 3},
    {"find past the end", L"banana", Rec(STR_FIND_W, MSGS_StrFind{L"na", 5}), L"banana", -1},
    {"find at terminator", L"banana", Rec(STR_FIND_W, MSGS_StrFind{L"", 6}), L"banana", -1},

    // Paths.
    {"name in path", L"/home/u/a.b/file.txt", At(STR_NAME_IN_PATH), L"/home/u/a.b/file.txt", 12},
    {"type in path", L"/home/u/a.b/file.txt", At(STR_TYPE_IN_PATH), L"/home/u/a.b/file.txt", 16},
    {"no type in path", L"/a.b/file", At(STR_TYPE_IN_PATH), L"/a.b/file", -1},
    {"truncate path", L"/home/u/a.b/file.txt", At(STR_TRUNCATE_PATH), L"/home/u/a.b/", 0},
    {"truncate bare name", L"plain", At(STR_TRUNCATE_PATH), L"", 0},
    {"change file type", L"/u/a.b/file.txt", At(STR_CHG_FILE_TYPE, L".md"), L"/u/a.b/file.md", 0},
    {"add file type", L"/a.b/file", At(STR_CHG_FILE_TYPE, L".md"), L"/a.b/file.md", 0},
    {"join name", L"/u/a.b/old.txt", JoinName(L"new.md"), L"/u/a.b/new.md", 0},
    {"join name to bare name", L"old.txt", JoinName(L"new.md"), L"new.md", 0},
    {"truncate file type", L"x.tar.gz", At(STR_TRUNCATE_FILE_TYPE), L"x.tar", 0},
    {"truncate no file type", L"a.b\\x", At(STR_TRUNCATE_FILE_TYPE), L"a.b\\x", 0},

    // Trimming: space, tab, LF and CR only.
    {"trim left", L" \t\r\nab \n", Plain(STR_TRIM_LEFT), L"ab \n", 0},
    {"trim right", L" \t\r\nab \n", Plain(STR_TRIM_RIGHT), L" \t\r\nab", 0},
    {"trim", L" \t\r\nab \n", Plain(STR_TRIM), L"ab", 0},
    {"trim right empty", L"", Plain(STR_TRIM_RIGHT), L"", 0},
    {"trim stops at control", L"\x01 a", Plain(STR_TRIM_LEFT), L"\x01 a", 0},

    // Case: ASCII letters only.
    {"lower case", L"AbC\u00c9z", At(STR_CVT_LOWER_CASE), L"abc\u00c9z", 0},
    {"upper case", L"aBc\u00e9", At(STR_CVT_UPPER_CASE), L"ABC\u00e9", 0},

    // Clean file name: letters, space and ()+-.[]_| stay; digits and the rest become '_'.
    {"clean file name", L"a:b/c 1.txt", Plain(STR_CLEAN_FILE_NAME), L"a_b_c _.txt", 0},
    {"clean keeps its set", L"([x+y]-z)|_.~\u00e9", Plain(STR_CLEAN_FILE_NAME), L"([x+y]-z)|_.__", 0},

    // Character entities.
    {"html names", L"a&lt;b&gt;", Plain(STR_HTML_DECODE), L"a<b>", 0},
    {"html number", L"&#65;x", Plain(STR_HTML_DECODE), L"Ax", 0},
    {"html folds case", L"&AMP;", Plain(STR_HTML_DECODE), L"&", 0},
    {"html unknown name", L"&foo;", Plain(STR_HTML_DECODE), L"foo;", 0},
    {"html all names", L"&quot;&copy;&reg;&nbsp;", Plain(STR_HTML_DECODE), L"\"\u00a9\u00ae ", 0},
    {"html bare #", L"&#x41;", Plain(STR_HTML_DECODE), std::wstring(L"\0" L"41;", 4), 0},
    {"html long name", L"&verylongname;", Plain(STR_HTML_DECODE), L"verylongname;", 0},
    {"html &# at end", L"x&#", Plain(STR_HTML_DECODE), L"x", 0},
    {"html & at end", L"x&", Plain(STR_HTML_DECODE), L"x", 0},
    {"html number at end", L"&#65", Plain(STR_HTML_DECODE), L"A", 0},
    {"html name at end", L"&amp", Plain(STR_HTML_DECODE), L"&", 0},

    // Percent-encoding.
    {"url encode", L"a b?c", Plain(STR_URL_ENCODE), L"a+b%3Fc", 0},
    {"url keeps", L"x=1&y/+", Plain(STR_URL_ENCODE), L"x=1&y/+", 0},
    {"url specials", L"#%:@\x7f\u00e9", Plain(STR_URL_ENCODE), L"%23%25%3A%40%7F%E9", 0},
    {"url above 255", L"\u20ac", Plain(STR_URL_ENCODE), L"%E2%82%AC", 0},

    // Web names and file names.
    {"web to file", L"a%20b%40c", Plain(STR_CVT_WEB_TO_FILE_NAME), L"a b@c", 0},
    {"web to file entities", L"&gt;&LT;&apos;&amp;&nbsp;&copy;", Plain(STR_CVT_WEB_TO_FILE_NAME), L"><'& \u00a9", 0},
    {"web to file %2 at end", L"x%2", Plain(STR_CVT_WEB_TO_FILE_NAME), L"x%2", 0},
    {"web to file & at end", L"x&am", Plain(STR_CVT_WEB_TO_FILE_NAME), L"x&am", 0},
    {"file to web", L"a b@c", Plain(STR_CVT_FILE_TO_WEB_NAME), L"a%20b%40c", 0},

    // White space.
    {"shrink", L"  a\t\tb   c  ", Plain(STR_SHRINK_WHITE_SPACE), L"a b c", 0},
    {"shrink keeps quoted", L"  'a  b'  c  ", Plain(STR_SHRINK_WHITE_SPACE), L"'a  b' c", 0},

    // Lines.
    {"lines empty", L"", Plain(STR_LINE_COUNT), L"", 0},
    {"lines letter", L"a", Plain(STR_LINE_COUNT), L"a", 1},
    {"lines letter LF", L"a\n", Plain(STR_LINE_COUNT), L"a\n", 1},
    {"lines CR LF", L"a\r\nb", Plain(STR_LINE_COUNT), L"a\r\nb", 2},
    {"lines two LF", L"\n\n", Plain(STR_LINE_COUNT), L"\n\n", 2},
    {"lines CR", L"a\rb", Plain(STR_LINE_COUNT), L"a\rb", 2},
    {"line to index", L"ab\ncd\nef", Plain(STR_LINE_TO_INDEX, 2), L"ab\ncd\nef", 6},
    {"line to index beyond", L"ab\ncd\nef", Plain(STR_LINE_TO_INDEX, 5), L"ab\ncd\nef", 8},
    {"index to line", L"ab\ncd\nef", Plain(STR_INDEX_TO_LINE, 4), L"ab\ncd\nef", 1},
    {"index to line beyond", L"ab\ncd\nef", Plain(STR_INDEX_TO_LINE, 99), L"ab\ncd\nef", 2},

    // Line-end conversion.
    {"eol to CR LF", L"a\nb\rc", Plain(STR_CVT_EOL_TYPE, STR_EOL_CRLF), L"a\r\nb\r\nc", 0},
    {"eol CR CR LF is one", L"a\r\r\nb", Plain(STR_CVT_EOL_TYPE, STR_EOL_CRLF), L"a\r\nb", 0},
    {"eol to LF", L"a\r\nb\r\rc", Plain(STR_CVT_EOL_TYPE, STR_EOL_LF), L"a\nb\n\nc", 0},
    {"eol to CR", L"a\nb\r\n", Plain(STR_CVT_EOL_TYPE, STR_EOL_CR), L"a\rb\r", 0},
    {"eol native is LF", L"a\r\nb", Plain(STR_CVT_EOL_TYPE, STR_EOL_NATIVE), L"a\nb", 0},
    {"eol unknown type", L"a\r\nb", Plain(STR_CVT_EOL_TYPE, 9), L"a\r\nb", 0},

    // Deleting and inserting.
    {"delete clipped", L"abcdef", Rec(STR_DELETE, MSGS_StrDelete{3, 10}), L"abc", 3},
    {"delete beyond", L"abcdef", Rec(STR_DELETE, MSGS_StrDelete{7, 1}), L"abcdef", 6},
    {"insert at -1", L"ab", Rec(STR_INSERT_C, MSGS_StrInsertC{L'x', -1}), L"abx", 0},
    {"insert at 99", L"ab", Rec(STR_INSERT_C, MSGS_StrInsertC{L'x', 99}), L"abx", 0},
    {"insert inside", L"ab", Rec(STR_INSERT_C, MSGS_StrInsertC{L'x', 1}), L"axb", 0},
    {"insert n chars", L"ab", Rec(STR_INSERT_W, MSGS_StrInsertW{L"xyz", 1, 2}), L"axyb", 0},
    {"insert n past text", L"ab", Rec(STR_INSERT_W, MSGS_StrInsertW{L"xy", 0, 50}), L"xyab", 0},

    // Typed keys.
    {"key backspace", L"ab", Plain(STR_KEY, 8), L"a", 0},
    {"key backspace empty", L"", Plain(STR_KEY, 8), L"", 0},
    {"key CR", L"a", Plain(STR_KEY, 13), L"a\n", 1},
    {"key LF", L"a", Plain(STR_KEY, 10), L"a\n", 1},
    {"key escape", L"ab", Plain(STR_KEY, 27), L"\x1b", 1},
    {"key letter", L"a", Plain(STR_KEY, L'z'), L"az", 0},

    // Single characters.
    {"remove last any", L"ab", Plain(STR_RMV_LAST_CHR, 0), L"a", 1},
    {"remove last other", L"ab", Plain(STR_RMV_LAST_CHR, L'x'), L"ab", 0},
    {"remove last match", L"ab", Plain(STR_RMV_LAST_CHR, L'b'), L"a", 1},
    {"remove last empty", L"", Plain(STR_RMV_LAST_CHR, 0), L"", 0},
    {"remove all", L"banana", Plain(STR_REMOVE_ALL_C, L'a'), L"bnn", 0},
    {"remove all 0", L"banana", Plain(STR_REMOVE_ALL_C, 0), L"banana", 0},
    {"truncate at", L"a.b.c", Plain(STR_TRUNCATE_AT_CHR, L'.'), L"a", 1},
    {"truncate at none", L"abc", Plain(STR_TRUNCATE_AT_CHR, L'.'), L"abc", 0},
    {"append char", L"ab", Plain(STR_APPEND_C, L'x'), L"abx", 3},
    {"append eol", L"a", Plain(STR_APPEND_EOL), L"a\n", 0},
    {"append lf", L"a", Plain(STR_APPEND_LF), L"a\n", 0},
    {"get char", L"ab", Plain(STR_GET_C, 1), L"ab", L'b'},
    {"get char beyond", L"ab", Plain(STR_GET_C, 2), L"ab", 0},
    {"latin-1 needs no unicode", L"a\u00ff", Plain(STR_NEED_UNICODE), L"a\u00ff", 0},
    {"needs unicode", L"a\u0100", Plain(STR_NEED_UNICODE), L"a\u0100", 1},
    {"size16", L"abc", Plain(STR_SIZE16), L"abc", 8},

    // Setting and comparing.
    {"set to delimiter", L"old", Rec(STR_SET_TEXT_WD, MSGS_StrTextDelim{L"key=value", L'='}), L"key", 3},
    {"set n chars", L"old", Rec(STR_SET_TEXT_WN, MSGS_StrTextWN{L"abc", 2}), L"ab", 2},
    {"set null empties", L"old", Plain(STR_SET_TEXT_W, 0), L"", 0},
    {"append n exactly", L"a", Rec(STR_APPEND_WN, MSGS_StrTextWN{L"b\0c", 3}), std::wstring(L"ab\0c", 4), 0},
    {"compare folds", L"apple", Plain(STR_COMPARE_W, uintptr_t(L"APPLE")), L"apple", 0},
    {"compare less", L"a", Plain(STR_COMPARE_W, uintptr_t(L"b")), L"a", -1},
    {"compare null", L"a", Plain(STR_COMPARE_W, 0), L"a", 1},
    {"compare case", L"apple", Plain(STR_COMPARE_CS, uintptr_t(L"APPLE")), L"apple", 1},
    {"compare n", L"abcX", Rec(STR_COMPARE_N, MSGS_StrTextWN{L"ABCY", 3}), L"abcX", 0},
    {"compare n = whole", L"abcX", Rec(STR_COMPARE_N, MSGS_StrTextWN{L"ABCD", 0}), L"abcX", 1},
};
// clang-format on

} // namespace

TEST_F(StrTest, TextOperations)
{
    for (const Case& c : kCases) {
        // Each row gets a new string, so no text or capacity carries over from the row before. The
        // reference is dropped at the end of the round, which the fixture's count of live blocks
        // relies on.
        StrRef s(MakeStr(c.input.c_str()));
        // The operation must run before the text is read below. EXPECT rather than ASSERT lets the
        // remaining rows run after a failure.
        EXPECT_EQ(c.op(s.get()), c.result) << c.what;
        EXPECT_EQ(Text(s.get()), c.text) << c.what;
    }
}

// Replacing every match of a long text takes one pass: with exact growth (granularity 0), a
// resize and a move of the tail per match take time that grows with the square of the length
// (many seconds here, against a few milliseconds).
TEST_F(StrTest, ReplaceAllOnALongTextIsOnePass)
{
    // Under an exact granularity every resize shows; replacing match by match would resize once
    // per match (and move the rest of the text each time), which made a long text hang.
    constexpr uint32_t kLength = 20000; // half of it the letter to replace
    StrRef s = Str(L"");
    // Set before the text is built, so that it governs the growth in the loop as well as in the
    // replacement.
    Send(s.get(), STR_SET_GRANULARITY, 0);
    // Even positions get '-' and odd ones 'a', giving "-a-a..." with 10000 matches, none of them
    // adjacent.
    for (uint32_t i = 0; i < kLength; ++i)
        Send(s.get(), STR_APPEND_C, i % 2 ? L'a' : L'-');
    // Building the text has already asked for many blocks, so only the difference from here on
    // counts. Both lists are added up because a string may grow by a new block or by a resize.
    size_t blocksBefore = system.allocs.size() + system.resizes.size();
    // The count is far above the number of matches, so the text runs out first and the answer is
    // -1.
    EXPECT_EQ(SendRec(s.get(), STR_REPLACE_W, MSGS_StrReplace { L"a", L"xyz", 0, 0xFFFFFFFFu }), -1);
    // A resize per match would add about 10000 here.
    EXPECT_LE(system.allocs.size() + system.resizes.size() - blocksBefore, 2u);
    std::wstring text = Text(s.get());
    // 10000 dashes stay and 10000 letters become three characters each: 40000, twice the starting
    // length.
    ASSERT_EQ(text.size(), kLength * 2u);
    EXPECT_EQ(text.substr(0, 8), L"-xyz-xyz");
    // Starting at 4 skips the first "xyz", which stands at 1 to 3. The next three become "b" at 5,
    // 7 and 9, so the scan stops at 10. The upper-case pattern shows that case is still folded.
    EXPECT_EQ(SendRec(s.get(), STR_REPLACE_W, MSGS_StrReplace { L"XYZ", L"b", 4, 3 }), 10);
    // The local copy still holds the text from before this second replacement; three matches each
    // lost two characters.
    EXPECT_EQ(text.size() - 6, Text(s.get()).size());
    EXPECT_EQ(Text(s.get()).substr(0, 12), L"-xyz-b-b-b-x");
}

// A length of 0 asks the string to measure the other text itself, and the record then carries the
// measured length.
TEST_F(StrTest, CompareNWritesTheMeasuredLengthBack)
{
    StrRef s = Str(L"abc");
    MSGS_StrTextWN rec { L"ABCD", 0 };
    // The record's own address is passed, as SendRec would hand over a copy and hide the written
    // length. "abc" matches the first three letters with case folded, then ends before the "D",
    // hence -1.
    EXPECT_EQ(s->Msg(STR_COMPARE_N, &rec), -1);
    EXPECT_EQ(rec.n, 4u);
}

// Here the parameter is another string object, where STR_COMPARE_W takes a pointer to characters.
TEST_F(StrTest, CompareTakesAnotherString)
{
    StrRef a = Str(L"Apple");
    StrRef b = Str(L"apple");
    EXPECT_EQ(a->Msg(STR_COMPARE, b.get()), 0);
    // A null string sorts before this text, the same answer as the "compare null" row gives for
    // null characters.
    EXPECT_EQ(a->Msg(STR_COMPARE, nullptr), 1);
}
