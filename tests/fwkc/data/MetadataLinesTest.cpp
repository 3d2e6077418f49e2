// The line index of a text being loaded: each look-up of a name gives the next line of that name
// in the order of the text, with the scan position just past its '='.

#include "fwkc/data/MetadataLines.h"

#include "fwkc/object/Ref.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct LookupCase {
    const char* what;
    const wchar_t* text;
    std::vector<const wchar_t*> names; // looked up in this order
    std::vector<int> positions;        // the scan position after each, -1: not found
};

class MetadataLinesTest : public ::testing::TestWithParam<LookupCase> { };

TEST_P(MetadataLinesTest, GivesTheNextLineOfEachName)
{
    const LookupCase& c = GetParam();
    Ref<IStr> text(MakeStr(c.text));
    MetadataLines lines(text.get());
    std::vector<int> got;
    for (const wchar_t* name : c.names)
        got.push_back(lines.Next(name) ? int(text->Msg(STR_GET_SCAN_POS, nullptr)) : -1);
    EXPECT_EQ(got, c.positions) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, MetadataLinesTest,
    ::testing::Values(
        LookupCase { "the first line and a later one", L"a=1\nbb=2\n", { L"bb", L"a" }, { 7, 2 } },
        LookupCase { "a name is not a prefix of a longer one", L"ab=1\na=2\n", { L"a", L"ab" }, { 7, 3 } },
        LookupCase { "a value's own '=' is no name", L"a=b=c\nb=1", { L"b", L"a=b" }, { 8, 4 } },
        LookupCase { "the nth look-up of a name, the n+1th fails", L"x=1\r\ny=2\r\nx=3\r\n",
            { L"x", L"x", L"x" }, { 2, 12, -1 } },
        LookupCase { "a line without '=' and a name not there", L"a\nb=1", { L"a", L"c", L"b" }, { -1, -1, 4 } },
        LookupCase { "an empty text", L"", { L"a" }, { -1 } },
        LookupCase { "a name spelled over two lines", L"a\nb=1\na\nb=2", { L"a\nb", L"a\nb" }, { 4, 10 } }),
    [](const ::testing::TestParamInfo<LookupCase>& info) { return "Case" + std::to_string(info.index); });

TEST(MetadataLinesChangedTest, AChangedTextIsIndexedAgainWithTheNamesAlreadyGivenOut)
{
    Ref<IStr> text(MakeStr(L"a=1\na=2\n"));
    MetadataLines lines(text.get());
    ASSERT_TRUE(lines.Next(L"a"));
    text->Msg(STR_SET_TEXT_W, const_cast<wchar_t*>(L"b=0\na=1\na=2\n"));
    lines.Changed();
    ASSERT_TRUE(lines.Next(L"a"));
    EXPECT_EQ(text->Msg(STR_GET_SCAN_POS, nullptr), 10);
    EXPECT_FALSE(lines.Next(L"a"));
}

} // namespace
